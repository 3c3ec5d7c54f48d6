#pragma once

#include "model/FirebaseFoodRecord.h"
#include "model/Food.h"
#include "platform/DocumentStore.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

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
// ("food_images/" + food id). Writes for one food run one after another in the order
// asked (CloudWriteQueue). Main thread; every completion runs there, exactly once.
class FoodActionsFirebase
{
public:
    FoodActionsFirebase() = delete;

    using Completion = std::function<void(const std::optional<FirebaseFoodError> &)>;

    // The signed-in user's food collection, or nullopt when nobody is signed in (or the
    // user id cannot name a document).
    static std::optional<DocumentPath> foodsCollection();
    static QString photoPath(const QUuid &foodId);

    // Uploads the photo (when png is not empty), then writes the food's document with
    // merge and an empty history. A failed upload writes no document.
    static void uploadFood(const Food &food, const QByteArray &png, Completion completion = {});
    // Reads the food's document, applies the edit rule and writes the result back with
    // merge. The document is chosen by food.id; a missing document is not created.
    static void updateFood(const QUuid &id, const Food &food, const FoodHistoryItem::EditType &editType,
        Completion completion = {});
    // Removes the photo object (when touchPhoto; one that does not exist counts as
    // removed), then the document. Another photo failure keeps the document.
    static void deleteFood(const QUuid &id, bool touchPhoto, Completion completion = {});
};
