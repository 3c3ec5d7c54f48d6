#include "store/FoodActionsFirebase.h"

#include "model/JsonCoding.h"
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

namespace {

using Services = std::shared_ptr<FoodActionsFirebase::Services>;

QString idText(const QUuid &id)
{
    return Coding::uuidText(id);
}

// Finishes one queued job: reports to the caller, then lets the next job of the food run.
FoodActionsFirebase::Completion finisher(
    FoodActionsFirebase::Completion completion, CloudWriteQueue::Done done)
{
    return [completion = std::move(completion), done = std::move(done)](
               const std::optional<FirebaseFoodError> &error) {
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

} // namespace

FirebaseFoodError FirebaseFoodError::noDocument()
{
    return { Kind::noDocument,
        QStringLiteral("No user is signed in, so there is no food collection to write to.") };
}

FoodActionsFirebase::FoodActionsFirebase(DocumentStore &documents, ObjectStore &objects, AuthClient &auth)
    : m_services(std::make_shared<Services>(Services { &documents, &objects, &auth }))
{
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

QString FoodActionsFirebase::photoPath(const QUuid &foodId)
{
    return QStringLiteral("food_images/") + idText(foodId);
}

void FoodActionsFirebase::uploadFood(const Food &food, const QByteArray &png, Completion completion)
{
    m_queue.enqueue(
        idText(food.id), [services = m_services, food, png, completion](CloudWriteQueue::Done done) {
            const Completion finish = finisher(completion, done);
            const auto writeDocument = [services, food, finish] {
                const std::optional<DocumentPath> foods = services->foodsCollection();
                if (!foods) {
                    finish(FirebaseFoodError::noDocument());
                    return;
                }
                writeRecord(
                    services, foods->document(idText(food.id)), FirebaseFoodRecord::fromFood(food), finish);
            };
            if (png.isEmpty()) {
                writeDocument();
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

void FoodActionsFirebase::updateFood(
    const QUuid &id, const Food &food, const FoodHistoryItem::EditType &editType, Completion completion)
{
    Q_UNUSED(id); // the document is always the one of the food's own id
    m_queue.enqueue(
        idText(food.id), [services = m_services, food, editType, completion](CloudWriteQueue::Done done) {
            const Completion finish = finisher(completion, done);
            const std::optional<DocumentPath> foods = services->foodsCollection();
            if (!foods) {
                finish(FirebaseFoodError::noDocument());
                return;
            }
            const DocumentPath document = foods->document(idText(food.id));
            services->documents->getDocument(document,
                [services, document, food, editType, finish](
                    const DocumentSnapshot &snapshot, const std::optional<DocumentError> &error) {
                    if (error) {
                        finish(documentError(*error));
                        return;
                    }
                    if (!snapshot.exists) {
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
}

void FoodActionsFirebase::deleteFood(const QUuid &id, bool touchPhoto, Completion completion)
{
    m_queue.enqueue(
        idText(id), [services = m_services, id, touchPhoto, completion](CloudWriteQueue::Done done) {
            const Completion finish = finisher(completion, done);
            const auto deleteDocument = [services, id, finish] {
                const std::optional<DocumentPath> foods = services->foodsCollection();
                if (!foods) {
                    finish(FirebaseFoodError::noDocument());
                    return;
                }
                services->documents->deleteDocument(
                    foods->document(idText(id)), [finish](const std::optional<DocumentError> &error) {
                        finish(
                            error ? std::optional<FirebaseFoodError>(documentError(*error)) : std::nullopt);
                    });
            };
            if (!touchPhoto) {
                deleteDocument();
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
