#pragma once

#include "model/FirebaseFoodRecord.h"
#include "model/Food.h"
#include "platform/DocumentStore.h"
#include "store/CloudWriteQueue.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class AuthClient;
class ObjectStore;

// A failure of the cloud mirror; the cloud task prints its description.
struct FirebaseFoodError
{
    enum class Kind { noDocument, photo, document, decoding };
    Kind kind = Kind::noDocument;
    QString localizedDescription;

    static FirebaseFoodError noDocument();
};

// Mirrors the foods stored through FoodActions to the signed-in user's documents
// (users / uid / foods / food id) and their photos to the object store
// ("food_images/" + food id), over the services it is given. Writes for one food run one
// after another in the order asked. Main thread; every completion runs there, exactly
// once; a write in flight finishes even when the mirror is gone.
class FoodActionsFirebase
{
public:
    using Completion = std::function<void(const std::optional<FirebaseFoodError> &)>;

    // The services are not owned and must outlive the writes.
    FoodActionsFirebase(DocumentStore &documents, ObjectStore &objects, AuthClient &auth);
    ~FoodActionsFirebase();
    FoodActionsFirebase(const FoodActionsFirebase &) = delete;
    FoodActionsFirebase &operator=(const FoodActionsFirebase &) = delete;

    // The signed-in user's food collection, or nullopt when nobody is signed in (or the
    // user id cannot name a document).
    std::optional<DocumentPath> foodsCollection() const;
    static QString photoPath(const QUuid &foodId);

    // Uploads the photo (when png is not empty), then writes the food's document with
    // merge and an empty history. A failed upload writes no document.
    void uploadFood(const Food &food, const QByteArray &png, Completion completion = {});
    // Reads the food's document, applies the edit rule and writes the result back with
    // merge. The document is chosen by food.id; a missing document is not created.
    void updateFood(const QUuid &id, const Food &food, const FoodHistoryItem::EditType &editType,
        Completion completion = {});
    // Removes the photo object (when touchPhoto; one that does not exist counts as
    // removed), then the document. Another photo failure keeps the document.
    void deleteFood(const QUuid &id, bool touchPhoto, Completion completion = {});

    // Writes queued or running for the food with id.
    int pending(const QUuid &foodId) const;

    // What a write in flight holds (defined with the writes).
    struct Services;

private:
    std::shared_ptr<Services> m_services;
    CloudWriteQueue m_queue;
};
