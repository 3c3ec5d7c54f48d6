#include "store/FoodActions.h"

#include "model/Food.h"
#include "platform/AsyncWork.h"
#include "platform/FileWriting.h"
#include "store/Entities.h"
#include "store/EntityConversions.h"
#include "store/FoodActionsCoreData.h"
#include "store/FoodActionsFirebase.h"
#include "store/FoodImageUtil.h"
#include "store/Persistence.h"
#include "store/StoreError.h"
#include "store/StoreLog.h"
#include "store/UnkeptMeals.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QPromise>
#include <QScopeGuard>

#include <algorithm>
#include <functional>
#include <limits>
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

// Where the cloud writes the app could not send before it ended wait for the next start.
QString unsentNotePath(const PersistenceController &store)
{
    if (store.isInMemory())
        return {};
    return store.storePath() + QStringLiteral("-cloud-unsent");
}

// The most the note of unsent writes is read of.
constexpr qint64 kUnsentNoteMaxBytes = 4 << 20;

QString unsentKindName(FoodActionsFirebase::UnsentWrite::Kind kind)
{
    using Kind = FoodActionsFirebase::UnsentWrite::Kind;
    switch (kind) {
    case Kind::upload:
        return QStringLiteral("upload");
    case Kind::update:
        return QStringLiteral("update");
    case Kind::remove:
        break;
    }
    return QStringLiteral("remove");
}

std::optional<FoodActionsFirebase::UnsentWrite::Kind> unsentKindOf(const QString &name)
{
    using Kind = FoodActionsFirebase::UnsentWrite::Kind;
    for (const Kind kind : { Kind::upload, Kind::update, Kind::remove })
        if (unsentKindName(kind) == name)
            return kind;
    return std::nullopt;
}

// The account a meal being saved is for, as its notes beside the store say it.
UnkeptMeals::Owner ownerOf(const PersistenceController &store)
{
    const FoodActionsFirebase *cloud = store.cloud();
    return cloud ? cloud->signedInUser() : std::nullopt;
}

} // namespace

QFuture<void> FoodActions::addFood(
    PersistenceController &store, const Food &food, const std::optional<QImage> &image)
{
    const QString storePath = store.isInMemory() ? QString() : store.storePath();
    if (!image || image->isNull()) {
        // Stored or refused (the caller is told why), its answer is no longer only in hand.
        const auto handled = qScopeGuard([&] { UnkeptMeals::saved(storePath, food.id); });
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
    // Why the save may end without its row: the store refused it (the caller is told), its
    // account ended (it is the account's no more), or neither (the app stopped first: the
    // next start tells which meal was not kept).
    const AccountScope::Ticket account = work.ticket();
    auto refused = std::make_shared<bool>(false);
    // On the disk before the encode starts: a process killed from here to the row (a
    // second signal, SIGKILL, a power cut) leaves the record, and the next start names
    // the meal.
    const UnkeptMeals::Owner owner = ownerOf(store);
    UnkeptMeals::saving(storePath, food.id, food.name, food.date, owner);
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
        [target = &store, food, refused, storePath](const SavedPhoto &saved) {
            // A food whose photo did not reach its file is not stored: it would show no
            // photo for good, while the card that holds the photo can try again.
            *refused = true;
            if (!saved.failure.isEmpty())
                throw StoreError(QStringLiteral("Photo"), 1, saved.failure);
            FoodActionsCoreData::addFood(*target, food);
            *refused = false;
            UnkeptMeals::saved(storePath, food.id);
            mirrorWhenKept(*target, [food, png = saved.png](FoodActionsFirebase &cloud) {
                cloud.uploadFood(food, png, printCloudFailure);
            });
        },
        [account, refused, storePath, food, owner](const QFuture<SavedPhoto> &photo) {
            // No row names the photo: the store refused it, went, or the app stopped first,
            // or the account ended.
            if (photo.isFinished() && photo.resultCount() > 0 && !photo.result().written.isEmpty())
                QFile::remove(photo.result().written);
            // The person is told of it: by the refusal, or at the next start by the note.
            // An account that ended has nothing told: the meal was its own.
            if (!*refused && account.live())
                UnkeptMeals::note(storePath, food.name, food.date, owner);
            UnkeptMeals::saved(storePath, food.id);
        });
}

void FoodActions::noteFoodInHand(PersistenceController &store, const Food &food)
{
    if (!store.isInMemory())
        UnkeptMeals::saving(store.storePath(), food.id, food.name, food.date, ownerOf(store));
}

void FoodActions::forgetFoodInHand(PersistenceController &store, const QUuid &id)
{
    if (!store.isInMemory())
        UnkeptMeals::saved(store.storePath(), id);
}

void FoodActions::noteCorrectionInHand(
    PersistenceController &store, const QUuid &correction, const Food &existing, const Food &corrected)
{
    if (!store.isInMemory())
        UnkeptMeals::correcting(store.storePath(), correction, existing.id, existing.name, existing.date,
            correctionHolds(corrected), ownerOf(store));
}

QJsonObject FoodActions::correctionHolds(const Food &food)
{
    // The row keeps each figure in 32 bits (see FoodActionsCoreData::writeCommon).
    const auto kept = [](qint64 figure) {
        return double(std::clamp<qint64>(
            figure, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
    };
    QJsonObject holds { { QStringLiteral("name"), food.name },
        { QStringLiteral("calories"), kept(food.servingCalories) },
        { QStringLiteral("carbs"), kept(food.carbs) }, { QStringLiteral("protein"), kept(food.protein) },
        { QStringLiteral("fats"), kept(food.fats) }, { QStringLiteral("servings"), food.quantity } };
    // An absent list is not written: the row keeps the ingredients it has.
    if (food.ingredients) {
        QStringList ids;
        for (const FoodIngredient &ingredient : *food.ingredients)
            ids.append(Coding::uuidText(ingredient.id));
        ids.sort();
        holds.insert(QStringLiteral("ingredients"), QJsonArray::fromStringList(ids));
    }
    return holds;
}

QFuture<void> FoodActions::updateFood(PersistenceController &store, const QUuid &id, const Food &food,
    const FoodHistoryItem::EditType &editType)
{
    FoodActionsCoreData::updateFood(store, id, food);
    // A stored original whose document never reached the cloud (its upload was overtaken)
    // gets it whole with this edit. A copy has none by design, nor does a food no longer
    // stored get one.
    bool stored = false;
    try {
        stored = FoodActionsCoreData::fetchFoodEntity(store, id) != nullptr;
    } catch (const StoreError &) {
    }
    const bool writeWholeIfMissing = stored && food.isOriginal;
    mirrorWhenKept(store, [id, food, editType, writeWholeIfMissing](FoodActionsFirebase &cloud) {
        cloud.updateFood(id, food, editType, printCloudFailure, writeWholeIfMissing);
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

void FoodActions::keepUnsentCloudWrites(PersistenceController &store)
{
    const FoodActionsFirebase *cloud = store.cloud();
    const QString path = unsentNotePath(store);
    if (!cloud || path.isEmpty())
        return;
    const QList<FoodActionsFirebase::UnsentWrite> writes = cloud->unsent();
    if (writes.isEmpty())
        return;
    QJsonArray kept;
    for (const FoodActionsFirebase::UnsentWrite &write : writes) {
        QJsonObject entry { { QStringLiteral("kind"), unsentKindName(write.kind) },
            { QStringLiteral("id"), Coding::uuidText(write.foodId) },
            { QStringLiteral("user"), write.userId } };
        if (write.kind == FoodActionsFirebase::UnsentWrite::Kind::update)
            entry.insert(
                QStringLiteral("editType"), QJsonObject::fromVariantMap(write.editType.toDocument()));
        if (write.kind == FoodActionsFirebase::UnsentWrite::Kind::remove)
            entry.insert(QStringLiteral("touchPhoto"), write.touchPhoto);
        kept.append(entry);
    }
    const QByteArray bytes = QJsonDocument(kept).toJson(QJsonDocument::Compact);
    // The end may keep them more than once (its quit and its teardown): a note that holds
    // them already is not written, nor logged, again.
    if (QFile note(path);
        note.open(QIODevice::ReadOnly) && note.size() == bytes.size() && note.readAll() == bytes)
        return;
    if (const std::optional<FileWriteError> failure = FileWriting::replaceFile(path, bytes))
        qCInfo(lcStore).noquote() << QStringLiteral("The cloud writes not sent could not be kept: ")
                + failure->reason;
    else
        qCInfo(lcStore).noquote()
            << QStringLiteral("%1 cloud writes not sent yet are kept for the next start").arg(writes.size());
}

void FoodActions::sendKeptCloudWrites(PersistenceController &store)
{
    const QString path = unsentNotePath(store);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    QFile note(path);
    const bool opened = note.open(QIODevice::ReadOnly);
    const bool tooLarge = opened && note.size() > kUnsentNoteMaxBytes;
    const QByteArray bytes = opened && !tooLarge ? note.read(kUnsentNoteMaxBytes) : QByteArray();
    note.close();
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (!opened || tooLarge || error.error != QJsonParseError::NoError || !document.isArray()) {
        // Writes that cannot be read cannot be sent; what the note held is kept for a
        // person to look at, never thrown away unseen.
        const QString kept = FileWriting::keepAside(path);
        qCWarning(lcStore).noquote() << QStringLiteral(
            "The cloud writes kept at the last end could not be read (%1); the note is kept as %2")
                                            .arg(!opened ? note.errorString()
                                                    : tooLarge
                                                    ? QStringLiteral("over %1 bytes").arg(kUnsentNoteMaxBytes)
                                                    : error.errorString(),
                                                kept.isEmpty() ? path : kept);
        return;
    }
    note.remove();
    FoodActionsFirebase *cloud = store.cloud();
    const std::optional<QString> user = cloud ? cloud->signedInUser() : std::nullopt;
    if (!user)
        return;
    using Kind = FoodActionsFirebase::UnsentWrite::Kind;
    const QJsonArray kept = document.array();
    for (const QJsonValue &value : kept) {
        const QJsonObject entry = value.toObject();
        const std::optional<Kind> kind = unsentKindOf(entry.value(QStringLiteral("kind")).toString());
        const std::optional<QUuid> id = Coding::uuidFromText(entry.value(QStringLiteral("id")).toString());
        if (!kind || !id || entry.value(QStringLiteral("user")).toString() != *user)
            continue;
        if (*kind == Kind::remove) {
            cloud->deleteFood(*id, entry.value(QStringLiteral("touchPhoto")).toBool(true), printCloudFailure);
            continue;
        }
        std::optional<Food> food;
        try {
            if (const FoodEntityPtr row = FoodActionsCoreData::fetchFoodEntity(store, *id))
                food = EntityConversions::food(*row);
        } catch (const StoreError &) {
        }
        // A food no longer stored has nothing to send (its removal, if any, follows).
        if (!food)
            continue;
        if (*kind == Kind::upload) {
            QByteArray png;
            if (const QString photo = FoodImageUtil::imageFilePath(food->image); !photo.isEmpty()) {
                QFile file(photo);
                if (file.open(QIODevice::ReadOnly))
                    png = file.readAll();
            }
            cloud->uploadFood(*food, png, printCloudFailure);
        } else {
            const auto editType = FoodHistoryItem::EditType::fromDocument(
                entry.value(QStringLiteral("editType")).toObject().toVariantMap());
            cloud->updateFood(*id, *food, editType.value_or(FoodHistoryItem::EditType::manually()),
                printCloudFailure, food->isOriginal);
        }
    }
}
