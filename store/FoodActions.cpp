#include "store/FoodActions.h"

#include "platform/AsyncWork.h"
#include "store/FoodActionsCoreData.h"
#include "store/FoodActionsFirebase.h"
#include "store/FoodImageUtil.h"
#include "store/Persistence.h"
#include "store/StoreError.h"
#include "store/StoreLog.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPromise>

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
    // The file this save wrote, where there was none before: it goes again when the food's
    // row is not stored after all.
    QString written;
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
    // for the store and the cloud, which belong to the main thread. Both belong to the
    // store's work, which the app lets end before the store closes: a food whose photo
    // is written gets its row, or loses the photo again.
    AsyncWork &work = store.work();
    QFuture<SavedPhoto> photo = work.run([food, image = *image] {
        SavedPhoto saved { FoodImageUtil::pngData(image), {}, {} };
        // A photo the encoder gives no bytes for has no file to write; the food is stored
        // without it, as it always was.
        if (saved.png.isEmpty())
            return saved;
        const QString name = Coding::uuidText(food.id);
        const QString path = FoodImageUtil::imageFilePath(name + QStringLiteral(".png"));
        const bool existed = QFileInfo::exists(path);
        if (FoodImageUtil::savePng(saved.png, name, &saved.failure) && !existed)
            saved.written = path;
        return saved;
    });
    return work.then(
        photo, &store,
        [target = &store, food](const SavedPhoto &saved) {
            // A food whose photo did not reach its file is not stored: it would show no
            // photo for good, while the card that holds the photo can try again.
            if (!saved.failure.isEmpty())
                throw StoreError(QStringLiteral("Photo"), 1, saved.failure);
            FoodActionsCoreData::addFood(*target, food);
            mirrorWhenKept(*target, [food, png = saved.png](FoodActionsFirebase &cloud) {
                cloud.uploadFood(food, png, printCloudFailure);
            });
        },
        [](const QFuture<SavedPhoto> &photo) {
            // No row names the photo: the store refused it, went, or the app stopped first.
            if (photo.isFinished() && photo.resultCount() > 0 && !photo.result().written.isEmpty())
                QFile::remove(photo.result().written);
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
