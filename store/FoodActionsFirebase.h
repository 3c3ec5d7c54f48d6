#pragma once

#include "model/FirebaseFoodRecord.h"
#include "platform/DocumentStore.h"
#include "store/CloudWriteQueue.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class AccountScope;
class AuthClient;
struct Food;
class ObjectStore;

// A failure of the cloud mirror; the cloud task prints its description.
struct FirebaseFoodError
{
    enum class Kind { noDocument, photo, document, decoding, accountEnded };
    Kind kind = Kind::noDocument;
    QString localizedDescription;

    static FirebaseFoodError noDocument();
    static FirebaseFoodError accountEnded();
};

// Mirrors the foods stored through FoodActions to the signed-in user's documents
// (users / uid / foods / food id) and their photos to the object store
// ("food_images/" + food id), over the services it is given. Writes for one food run one
// after another in the order asked. Each write is for the account signed in when it is
// asked for: it goes to that account's documents, and what is left of it once that account
// ended (its document after its photo, say) is dropped. Main thread; every completion runs
// there, exactly once; a write in flight finishes even when the mirror is gone.
class FoodActionsFirebase
{
public:
    using Completion = std::function<void(const std::optional<FirebaseFoodError> &)>;

    // The services are not owned and must outlive the writes; so must accounts, whose end
    // ends the writes asked for until then (none: nothing ends them).
    FoodActionsFirebase(DocumentStore &documents, ObjectStore &objects, AuthClient &auth,
        const AccountScope *accounts = nullptr);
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
    // merge. The document is chosen by food.id. A missing document (its upload never made
    // it) is written whole from food when writeWholeIfMissing, else not created.
    void updateFood(const QUuid &id, const Food &food, const FoodHistoryItem::EditType &editType,
        Completion completion = {}, bool writeWholeIfMissing = false);
    // Removes the photo object (when touchPhoto; one that does not exist counts as
    // removed), then the document. Another photo failure keeps the document.
    void deleteFood(const QUuid &id, bool touchPhoto, Completion completion = {});

    // Writes queued or running for the food with id, and for every food.
    int pending(const QUuid &foodId) const;
    int pending() const;
    // Calls settled once every write asked for so far has ended (those of an account that
    // ended end as their turn comes, writing nothing): at once when none is left.
    void whenSettled(std::function<void()> settled);
    // Calls quiet once no write is under way online: each one asked for so far has ended,
    // or waits for the hold on its account to be released (AccountScope::hold). At once
    // when none is under way.
    void whenQuiet(std::function<void()> quiet);

    // A write not answered yet, as a later run can ask for it again.
    struct UnsentWrite
    {
        enum class Kind { upload, update, remove };
        Kind kind = Kind::upload;
        QUuid foodId;
        QString userId; // the account it was asked for
        FoodHistoryItem::EditType editType; // of an update
        bool touchPhoto = true; // of a removal
    };
    // The writes queued or under way for an account still signed in, oldest first.
    QList<UnsentWrite> unsent() const;
    // The id of the user signed in now, if anyone is.
    std::optional<QString> signedInUser() const;

    // What a write in flight holds, and what is kept of a write until it is answered
    // (defined with the writes).
    struct Services;
    struct Tracked;
    using UnsentWrites = QMap<quint64, Tracked>;

private:
    std::shared_ptr<Services> m_services;
    CloudWriteQueue m_queue;
    std::shared_ptr<UnsentWrites> m_unsent;
    quint64 m_nextWrite = 1;
};
