#include "store/FoodActions.h"

#include "store/FoodActionsCoreData.h"
#include "store/FoodActionsFirebase.h"
#include "store/FoodImageUtil.h"
#include "store/StoreError.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPromise>
#include <QThreadPool>

#include <memory>

namespace {

void printCloudFailure(const std::optional<FirebaseFoodError> &error)
{
    if (error)
        qInfo().noquote() << QStringLiteral("Upload to firebase failed: ") + error->localizedDescription;
}

QFuture<void> finished()
{
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

} // namespace

QFuture<void> FoodActions::addFood(const Food &food, const std::optional<QImage> &image)
{
    if (!image || image->isNull()) {
        FoodActionsFirebase::uploadFood(food, {}, printCloudFailure);
        FoodActionsCoreData::addFood(food);
        return finished();
    }
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    // Encoding and writing a photo is slow: done off the main thread, then back to it
    // for the cloud and the store, which belong to the main thread.
    QThreadPool::globalInstance()->start([food, photo = *image, promise] {
        const QByteArray png = FoodImageUtil::pngData(photo);
        FoodImageUtil::savePng(png, Coding::uuidText(food.id));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [food, png, promise] {
                FoodActionsFirebase::uploadFood(food, png, printCloudFailure);
                FoodActionsCoreData::addFood(food);
                promise->finish();
            },
            Qt::QueuedConnection);
    });
    return future;
}

QFuture<void> FoodActions::updateFood(
    const QUuid &id, const Food &food, const FoodHistoryItem::EditType &editType)
{
    FoodActionsFirebase::updateFood(id, food, editType, printCloudFailure);
    FoodActionsCoreData::updateFood(id, food);
    return finished();
}

QFuture<void> FoodActions::deleteFood(const QUuid &id)
{
    // The photo object is touched only for a food that has a photo; without a row to
    // tell, it is tried (an object that does not exist counts as removed).
    bool touchPhoto = true;
    try {
        if (const FoodEntityPtr row = FoodActionsCoreData::fetchFoodEntity(id))
            touchPhoto = row->image.has_value() && !row->image->isEmpty();
    } catch (const StoreError &) {
    }
    FoodActionsFirebase::deleteFood(id, touchPhoto, printCloudFailure);
    FoodActionsCoreData::deleteFood(id);
    return finished();
}
