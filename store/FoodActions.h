#pragma once

#include "model/FirebaseFoodRecord.h"

#include <QFuture>
#include <QImage>
#include <QUuid>

#include <optional>

struct Food;
class PersistenceController;
class QJsonObject;

// Where the analysis queue and the food page store, change and remove a logged food:
// each operation writes the photo file when adding, then the local row on the main
// thread, and only once that row is kept hands the change to the store's cloud mirror
// (not awaited; a failure is only printed as "Upload to firebase failed: ..."). A write
// the store refuses throws StoreError and reaches no cloud; the local write happens
// whatever the cloud does.
class FoodActions
{
public:
    FoodActions() = delete;

    // Stores a new food. With a photo: encodes it and writes the file (food id + ".png")
    // on a thread of the store's work, then saves the row, then uploads the photo and
    // writes the document. A photo whose file could not be written (a full disk) stores
    // nothing: the future fails with a StoreError saying why. The future finishes once the
    // row is saved. A row the store refuses (the future fails) or that is never written
    // (the store went, or the app stopped first: the future is cancelled) takes the photo
    // file this save wrote with it, so no photo is left without its food.
    static QFuture<void> addFood(
        PersistenceController &store, const Food &food, const std::optional<QImage> &image = std::nullopt);
    // A food an analysis answered with, not stored yet (its card's bar settles first): it
    // is recorded as being saved, so a process killed before its row is written names it
    // at the next start (UnkeptMeals). addFood clears the record once the row is written;
    // forgetFoodInHand does when the food will not be stored (its account ended).
    static void noteFoodInHand(PersistenceController &store, const Food &food);
    static void forgetFoodInHand(PersistenceController &store, const QUuid &id);
    // A correction (its own id) of the stored food existing that an analysis answered with,
    // not stored yet: it is recorded as being saved with what the food's row holds once it
    // is (correctionHolds of corrected), so that a process killed before names it at the
    // next start when the row does not hold that, by the name and day the person knows the
    // food by. forgetFoodInHand(store, correction) clears the record once it is stored,
    // refused or dropped.
    static void noteCorrectionInHand(
        PersistenceController &store, const QUuid &correction, const Food &existing, const Food &corrected);
    // What a correction writes into a food's row, as its record keeps it and a start reads it
    // from the row: the name, the figures and servings as the row keeps them, and the
    // ingredients (each answer's are new) when it writes them.
    static QJsonObject correctionHolds(const Food &food);
    // Overwrites the stored food and records the edit in the cloud history; a stored
    // original whose cloud document is missing gets it whole. The photo file and object are
    // not touched.
    static QFuture<void> updateFood(PersistenceController &store, const QUuid &id, const Food &food,
        const FoodHistoryItem::EditType &editType);
    // Removes the food's row, its cloud document and, when the food has a photo, its
    // photo object. The photo file stays.
    static QFuture<void> deleteFood(PersistenceController &store, const QUuid &id);

    // As the app ends: the cloud writes not answered yet (a meal saved as it ends, say)
    // are kept in a note beside the store, for the next start to send; nothing is written
    // when none is left, nor when the note holds them already.
    static void keepUnsentCloudWrites(PersistenceController &store);
    // As the app starts: sends the kept writes of the account signed in now, each from
    // what the store holds of its food now (its row and photo file), and removes the note.
    // The writes of another account are not sent: they were not this one's. A note that
    // does not read is said in the log and kept aside, not removed.
    static void sendKeptCloudWrites(PersistenceController &store);
};
