#include "store/FoodActions.h"

#include "store/FoodActionsCoreData.h"
#include "store/FoodActionsFirebase.h"
#include "store/FoodImageUtil.h"
#include "store/Persistence.h"
#include "store/StoreError.h"
#include "store/StoreLog.h"

#include <QPointer>
#include <QPromise>
#include <QThreadPool>

#include <functional>
#include <memory>

namespace {

void printCloudFailure(const std::optional<FirebaseFoodError> &error)
{
    if (error)
        qCInfo(lcStore).noquote() << QStringLiteral("Upload to firebase failed: ")
                + error->localizedDescription;
}

// The cloud part of a write; without a mirror there is nobody to write for.
FoodActionsFirebase *cloudOf(PersistenceController &store)
{
    FoodActionsFirebase *cloud = store.cloud();
    if (!cloud)
        printCloudFailure(FirebaseFoodError::noDocument());
    return cloud;
}

QFuture<void> finished()
{
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

// Hands the cloud part of a write to the mirror once the local write is kept: a write the
// store refuses, or that an atomic run around it rolls back, reaches no cloud.
void mirrorWhenKept(PersistenceController &store, std::function<void(FoodActionsFirebase &)> write)
{
    QPointer<PersistenceController> target(&store);
    store.viewContext().afterCommit([target, write = std::move(write)] {
        if (!target)
            return;
        if (FoodActionsFirebase *cloud = cloudOf(*target))
            write(*cloud);
    });
}

// The photo's bytes and, when its file could not be written, why.
struct SavedPhoto
{
    QByteArray png;
    QString failure;
};

} // namespace

QFuture<void> FoodActions::addFood(
    PersistenceController &store, const Food &food, const std::optional<QImage> &image)
{
    if (!image || image->isNull()) {
        FoodActionsCoreData::addFood(store, food);
        mirrorWhenKept(
            store, [food](FoodActionsFirebase &cloud) { cloud.uploadFood(food, {}, printCloudFailure); });
        return finished();
    }
    // Encoding and writing a photo is slow: done off the main thread, then back to it
    // for the store and the cloud, which belong to the main thread.
    auto encoded = std::make_shared<QPromise<SavedPhoto>>();
    encoded->start();
    QFuture<SavedPhoto> photo = encoded->future();
    QThreadPool::globalInstance()->start([food, image = *image, encoded] {
        SavedPhoto saved { FoodImageUtil::pngData(image), {} };
        // A photo the encoder gives no bytes for has no file to write; the food is stored
        // without it, as it always was.
        if (!saved.png.isEmpty())
            FoodImageUtil::savePng(saved.png, Coding::uuidText(food.id), &saved.failure);
        encoded->addResult(saved);
        encoded->finish();
    });
    return photo.then(&store, [target = &store, food](const SavedPhoto &saved) {
        // A food whose photo did not reach its file is not stored: it would show no photo
        // for good, while the card that holds the photo can try again.
        if (!saved.failure.isEmpty())
            throw StoreError(QStringLiteral("Photo"), 1, saved.failure);
        FoodActionsCoreData::addFood(*target, food);
        mirrorWhenKept(*target, [food, png = saved.png](FoodActionsFirebase &cloud) {
            cloud.uploadFood(food, png, printCloudFailure);
        });
    });
}

QFuture<void> FoodActions::updateFood(PersistenceController &store, const QUuid &id, const Food &food,
    const FoodHistoryItem::EditType &editType)
{
    FoodActionsCoreData::updateFood(store, id, food);
    mirrorWhenKept(store, [id, food, editType](FoodActionsFirebase &cloud) {
        cloud.updateFood(id, food, editType, printCloudFailure);
    });
    return finished();
}

QFuture<void> FoodActions::deleteFood(PersistenceController &store, const QUuid &id)
{
    // The photo object is touched only for a food that has a photo; without a row to
    // tell, it is tried (an object that does not exist counts as removed).
    bool touchPhoto = true;
    try {
        if (const FoodEntityPtr row = FoodActionsCoreData::fetchFoodEntity(store, id))
            touchPhoto = row->image.has_value() && !row->image->isEmpty();
    } catch (const StoreError &) {
    }
    FoodActionsCoreData::deleteFood(store, id);
    mirrorWhenKept(store, [id, touchPhoto](FoodActionsFirebase &cloud) {
        cloud.deleteFood(id, touchPhoto, printCloudFailure);
    });
    return finished();
}
