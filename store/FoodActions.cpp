#include "store/FoodActions.h"

#include "store/FoodActionsCoreData.h"
#include "store/FoodActionsFirebase.h"
#include "store/FoodImageUtil.h"
#include "store/Persistence.h"
#include "store/StoreError.h"
#include "store/StoreLog.h"

#include <QPromise>
#include <QThreadPool>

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

} // namespace

QFuture<void> FoodActions::addFood(
    PersistenceController &store, const Food &food, const std::optional<QImage> &image)
{
    if (!image || image->isNull()) {
        if (FoodActionsFirebase *cloud = cloudOf(store))
            cloud->uploadFood(food, {}, printCloudFailure);
        FoodActionsCoreData::addFood(store, food);
        return finished();
    }
    // Encoding and writing a photo is slow: done off the main thread, then back to it
    // for the cloud and the store, which belong to the main thread.
    auto encoded = std::make_shared<QPromise<QByteArray>>();
    encoded->start();
    QFuture<QByteArray> png = encoded->future();
    QThreadPool::globalInstance()->start([food, photo = *image, encoded] {
        const QByteArray bytes = FoodImageUtil::pngData(photo);
        FoodImageUtil::savePng(bytes, Coding::uuidText(food.id));
        encoded->addResult(bytes);
        encoded->finish();
    });
    return png.then(&store, [target = &store, food](const QByteArray &bytes) {
        if (FoodActionsFirebase *cloud = cloudOf(*target))
            cloud->uploadFood(food, bytes, printCloudFailure);
        FoodActionsCoreData::addFood(*target, food);
    });
}

QFuture<void> FoodActions::updateFood(PersistenceController &store, const QUuid &id, const Food &food,
    const FoodHistoryItem::EditType &editType)
{
    if (FoodActionsFirebase *cloud = cloudOf(store))
        cloud->updateFood(id, food, editType, printCloudFailure);
    FoodActionsCoreData::updateFood(store, id, food);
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
    if (FoodActionsFirebase *cloud = cloudOf(store))
        cloud->deleteFood(id, touchPhoto, printCloudFailure);
    FoodActionsCoreData::deleteFood(store, id);
    return finished();
}
