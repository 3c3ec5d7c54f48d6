#include "store/FoodActionsFirebase.h"

#include "model/Food.h"
#include "model/JsonCoding.h"
#include "platform/AccountScope.h"
#include "platform/AuthClient.h"
#include "platform/ObjectStore.h"
#include "store/CloudWriteQueue.h"

#include <QPointer>

#include <memory>

// What a write in flight works with; shared with the write, so that it can finish after
// the mirror is gone. A service that is gone meanwhile counts as nobody to write for.
struct FoodActionsFirebase::Services
{
    QPointer<DocumentStore> documents;
    QPointer<ObjectStore> objects;
    QPointer<AuthClient> auth;
    QPointer<const AccountScope> accounts;
    // Writes under way with a service: started, not yet answered and not waiting for a
    // hold on their account to be released.
    int active = 0;
    QList<std::function<void()>> quiet;

    std::optional<DocumentPath> foodsCollection() const
    {
        if (!auth || !documents)
            return std::nullopt;
        const std::optional<AuthUser> user = auth->currentUser();
        if (!user)
            return std::nullopt;
        const DocumentPath foods = DocumentPath::root()
                                       .collection(QStringLiteral("users"))
                                       .document(user->uid)
                                       .collection(QStringLiteral("foods"));
        if (!foods.isValid())
            return std::nullopt;
        return foods;
    }
};

struct FoodActionsFirebase::Tracked
{
    UnsentWrite write;
    AccountScope::Ticket account;
};

namespace {

using Services = std::shared_ptr<FoodActionsFirebase::Services>;
using UnsentWrites = std::shared_ptr<FoodActionsFirebase::UnsentWrites>;

// The account a write is for, as it was asked for: its food collection then (none when
// nobody was signed in), and whether it is still signed in.
struct MirrorAccount
{
    AccountScope::Ticket account;
    std::optional<DocumentPath> foods;

    static MirrorAccount of(const Services &services)
    {
        return { services->accounts ? services->accounts->ticket() : AccountScope::Ticket(),
            services->foodsCollection() };
    }
    QString userId() const { return foods ? foods->segments().value(1) : QString(); }
    // Whether the account ended, or another is signed in in its place.
    bool ended(const Services &services) const
    {
        return !account.live() || (foods && services->auth && services->foodsCollection() != foods);
    }
    // Why nothing more of the write may be done, if anything: the account ended, nobody was
    // signed in, or a service went.
    std::optional<FirebaseFoodError> refusal(const Services &services) const
    {
        if (ended(services))
            return FirebaseFoodError::accountEnded();
        if (!foods || !services->auth || !services->documents)
            return FirebaseFoodError::noDocument();
        return std::nullopt;
    }
};

QString idText(const QUuid &id)
{
    return Coding::uuidText(id);
}

void callIfQuiet(const Services &services)
{
    if (services->active > 0)
        return;
    const QList<std::function<void()>> calls = std::exchange(services->quiet, {});
    for (const std::function<void()> &call : calls)
        call();
}

// Runs the next part of a write now, or once its account is no longer held (a deletion of
// it runs): nothing new is sent online for an account that may be about to go, and
// nothing is lost for one that stays.
void afterHold(const Services &services, std::function<void()> go)
{
    const AccountScope *accounts = services->accounts.data();
    if (!accounts || !accounts->holding()) {
        go();
        return;
    }
    --services->active;
    callIfQuiet(services);
    accounts->whenReleased([services, go = std::move(go)] {
        ++services->active;
        go();
    });
}

// Finishes one queued job: it is sent no more, its caller is told, then the next job of
// the food runs.
FoodActionsFirebase::Completion finisher(FoodActionsFirebase::Completion completion,
    CloudWriteQueue::Done done, const Services &services, const UnsentWrites &unsent, quint64 write)
{
    return [completion = std::move(completion), done = std::move(done), services, unsent, write](
               const std::optional<FirebaseFoodError> &error) {
        unsent->remove(write);
        --services->active;
        callIfQuiet(services);
        if (completion)
            completion(error);
        done();
    };
}

FirebaseFoodError documentError(const DocumentError &error)
{
    return { FirebaseFoodError::Kind::document, error.localizedDescription };
}

void writeRecord(const Services &services, const DocumentPath &document, const FirebaseFoodRecord &record,
    const FoodActionsFirebase::Completion &finish)
{
    if (!services->documents) {
        finish(FirebaseFoodError::noDocument());
        return;
    }
    // The write is awaited, so the next write for this food sees it and a failure is
    // reported instead of lost.
    services->documents->setData(
        document, record.toDocument(), true, [finish](const std::optional<DocumentError> &error) {
            finish(error ? std::optional<FirebaseFoodError>(documentError(*error)) : std::nullopt);
        });
}

// Runs one write of a food, once its turn comes, for the account signed in now; until it
// is answered it is kept among the unsent writes.
using WriteRun = std::function<void(
    const Services &services, const MirrorAccount &owner, const FoodActionsFirebase::Completion &finish)>;
void queueWrite(CloudWriteQueue &queue, const Services &services, const UnsentWrites &unsent, quint64 &next,
    FoodActionsFirebase::UnsentWrite write, FoodActionsFirebase::Completion completion, WriteRun run)
{
    const MirrorAccount owner = MirrorAccount::of(services);
    write.userId = owner.userId();
    const QString food = idText(write.foodId);
    const quint64 key = next++;
    unsent->insert(key, FoodActionsFirebase::Tracked { std::move(write), owner.account });
    queue.enqueue(food,
        [services, owner, unsent, key, completion = std::move(completion), run = std::move(run)](
            CloudWriteQueue::Done done) {
            ++services->active;
            afterHold(
                services, [services, owner, unsent, key, completion, run, done = std::move(done)]() mutable {
                    run(services, owner, finisher(completion, std::move(done), services, unsent, key));
                });
        });
}

} // namespace

FirebaseFoodError FirebaseFoodError::noDocument()
{
    return { Kind::noDocument,
        QStringLiteral("No user is signed in, so there is no food collection to write to.") };
}

FirebaseFoodError FirebaseFoodError::accountEnded()
{
    return { Kind::accountEnded,
        QStringLiteral("The account this was to be written for signed out, so nothing more of it was "
                       "written.") };
}

FoodActionsFirebase::FoodActionsFirebase(
    DocumentStore &documents, ObjectStore &objects, AuthClient &auth, const AccountScope *accounts)
    : m_services(std::make_shared<Services>(Services { &documents, &objects, &auth, accounts }))
    , m_unsent(std::make_shared<FoodActionsFirebase::UnsentWrites>())
{
}

QList<FoodActionsFirebase::UnsentWrite> FoodActionsFirebase::unsent() const
{
    QList<UnsentWrite> writes;
    for (const Tracked &tracked : std::as_const(*m_unsent)) {
        if (tracked.account.live() && !tracked.write.userId.isEmpty())
            writes.append(tracked.write);
    }
    return writes;
}

std::optional<QString> FoodActionsFirebase::signedInUser() const
{
    const std::optional<DocumentPath> foods = m_services->foodsCollection();
    if (!foods)
        return std::nullopt;
    return foods->segments().value(1);
}

FoodActionsFirebase::~FoodActionsFirebase() = default;

std::optional<DocumentPath> FoodActionsFirebase::foodsCollection() const
{
    return m_services->foodsCollection();
}

int FoodActionsFirebase::pending(const QUuid &foodId) const
{
    return m_queue.pending(idText(foodId));
}

int FoodActionsFirebase::pending() const
{
    return m_queue.pending();
}

void FoodActionsFirebase::whenSettled(std::function<void()> settled)
{
    m_queue.whenSettled(std::move(settled));
}

void FoodActionsFirebase::whenQuiet(std::function<void()> quiet)
{
    m_services->quiet.append(std::move(quiet));
    callIfQuiet(m_services);
}

QString FoodActionsFirebase::photoPath(const QUuid &foodId)
{
    return QStringLiteral("food_images/") + idText(foodId);
}

void FoodActionsFirebase::uploadFood(const Food &food, const QByteArray &png, Completion completion)
{
    queueWrite(m_queue, m_services, m_unsent, m_nextWrite, { UnsentWrite::Kind::upload, food.id },
        std::move(completion), [food, png](const auto &services, const auto &owner, const auto &finish) {
            const auto writeDocument = [services, owner, food, finish] {
                afterHold(services, [services, owner, food, finish] {
                    if (const auto refused = owner.refusal(services)) {
                        finish(refused);
                        return;
                    }
                    writeRecord(services, owner.foods->document(idText(food.id)),
                        FirebaseFoodRecord::fromFood(food), finish);
                });
            };
            if (png.isEmpty()) {
                writeDocument();
                return;
            }
            if (owner.ended(services)) {
                finish(FirebaseFoodError::accountEnded());
                return;
            }
            if (!services->objects) {
                finish(FirebaseFoodError::noDocument());
                return;
            }
            services->objects->putData(photoPath(food.id), png,
                [finish, writeDocument](const std::optional<ObjectStoreError> &error) {
                    if (error) {
                        finish(FirebaseFoodError {
                            FirebaseFoodError::Kind::photo, error->localizedDescription });
                        return;
                    }
                    writeDocument();
                });
        });
}

void FoodActionsFirebase::updateFood(const QUuid &id, const Food &food,
    const FoodHistoryItem::EditType &editType, Completion completion, bool writeWholeIfMissing)
{
    Q_UNUSED(id); // the document is always the one of the food's own id
    queueWrite(m_queue, m_services, m_unsent, m_nextWrite,
        { UnsentWrite::Kind::update, food.id, {}, editType }, std::move(completion),
        [food, editType, writeWholeIfMissing](const auto &services, const auto &owner, const auto &finish) {
            if (const auto refused = owner.refusal(services)) {
                finish(refused);
                return;
            }
            const DocumentPath document = owner.foods->document(idText(food.id));
            services->documents->getDocument(document,
                [services, owner, document, food, editType, finish, writeWholeIfMissing](
                    const DocumentSnapshot &snapshot, const std::optional<DocumentError> &error) {
                    if (error) {
                        finish(documentError(*error));
                        return;
                    }
                    afterHold(services,
                        [services, owner, document, food, editType, finish, writeWholeIfMissing, snapshot] {
                            if (const auto refused = owner.refusal(services)) {
                                finish(refused);
                                return;
                            }
                            if (!snapshot.exists) {
                                // The food's upload never made it (the app ended first, say): the
                                // edit writes the whole food, so the document is missing no longer.
                                if (writeWholeIfMissing) {
                                    writeRecord(
                                        services, document, FirebaseFoodRecord::fromFood(food), finish);
                                    return;
                                }
                                finish(FirebaseFoodError { FirebaseFoodError::Kind::decoding,
                                    QStringLiteral("The data couldn’t be read because it is missing.") });
                                return;
                            }
                            DecodingError decodingError;
                            const std::optional<FirebaseFoodRecord> stored = FirebaseFoodRecord::fromDocument(
                                snapshot.data, snapshot.documentId(), &decodingError);
                            if (!stored) {
                                finish(FirebaseFoodError {
                                    FirebaseFoodError::Kind::decoding, decodingError.toString() });
                                return;
                            }
                            writeRecord(services, document, stored->updated(food, editType), finish);
                        });
                });
        });
}

void FoodActionsFirebase::deleteFood(const QUuid &id, bool touchPhoto, Completion completion)
{
    queueWrite(m_queue, m_services, m_unsent, m_nextWrite,
        { UnsentWrite::Kind::remove, id, {}, {}, touchPhoto }, std::move(completion),
        [id, touchPhoto](const auto &services, const auto &owner, const auto &finish) {
            const auto deleteDocument = [services, owner, id, finish] {
                afterHold(services, [services, owner, id, finish] {
                    if (const auto refused = owner.refusal(services)) {
                        finish(refused);
                        return;
                    }
                    services->documents->deleteDocument(owner.foods->document(idText(id)),
                        [finish](const std::optional<DocumentError> &error) {
                            finish(error ? std::optional<FirebaseFoodError>(documentError(*error))
                                         : std::nullopt);
                        });
                });
            };
            if (!touchPhoto) {
                deleteDocument();
                return;
            }
            if (owner.ended(services)) {
                finish(FirebaseFoodError::accountEnded());
                return;
            }
            if (!services->objects) {
                finish(FirebaseFoodError::noDocument());
                return;
            }
            services->objects->deleteObject(
                photoPath(id), [finish, deleteDocument](const std::optional<ObjectStoreError> &error) {
                    // A food whose photo never reached the store is still removed.
                    if (error && error->code != ObjectStoreError::Code::NotFound) {
                        finish(FirebaseFoodError {
                            FirebaseFoodError::Kind::photo, error->localizedDescription });
                        return;
                    }
                    deleteDocument();
                });
        });
}
