/*
 * Carries a bookmark change across the four kinds of record it touches: the original's row, the
 * saved food, the row being edited and the other copies. followEdit starts from an edited
 * original, while toggle runs toggleSteps inside one atomic write for any other stored food. Saved
 * foods and copies are both found through originalId, so clearing that link is what takes a row
 * out of the group. Row writes go through CopyLogActions, which saves after each one; flag updates
 * for the copies go directly to the store.
 */
#include "store/BookmarkRule.h"

#include "model/Food.h"
#include "platform/Clock.h"
#include "store/CopyLogActions.h"
#include "store/Entities.h"
#include "store/EntityConversions.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"
#include "store/SavedFoodActions.h"
#include "store/StoreLog.h"
#include "store/ViewContextSupport.h"

namespace {

// Being marked as never returning lets the helpers below end in a catch block without a return
// value. The throw also has to leave toggleSteps, so that the surrounding atomic write sees the
// failure.
[[noreturn]] void fail(const StoreError &error)
{
    qCInfo(lcStore).noquote() << QStringLiteral("Error ") + error.localizedDescription();
    throw error;
}

// Leaves originalId alone, so the food still names its original after losing the flag; detached
// cuts that link as well.
Food unbookmarked(Food food)
{
    food.isBookmarked = false;
    food.bookmarkedDate.reset();
    food.isOriginal = false;
    food.isForEdtingSavedFood = false;
    return food;
}

// Makes an edited copy a food of its own. With originalId gone, a later setBookmarked for the
// former original no longer matches its row.
Food detached(Food food)
{
    food.isBookmarked = false;
    food.bookmarkedDate.reset();
    food.isOriginal = true;
    food.originalId.reset();
    food.isForEdtingSavedFood = false;
    return food;
}

// A new saved food with the food's values, saved now, pointing at the original.
SavedFood newSavedFood(const Food &food, const QUuid &originalId, const QDateTime &now)
{
    SavedFood saved;
    saved.barcode = food.barcode;
    saved.carbs = food.carbs;
    saved.fats = food.fats;
    saved.ethanolCarbRatio = food.ethanolCarbRatio;
    saved.image = food.image;
    saved.ingredients = food.ingredients;
    saved.name = food.name;
    saved.protein = food.protein;
    saved.quantity = food.quantity;
    saved.servingCalories = food.servingCalories;
    // A food without a health rating leaves the rating and the tips at the defaults of SavedFood.
    if (food.healthRating) {
        saved.rating = food.healthRating->rating;
        saved.tip1 = food.healthRating->tip1;
        saved.tip2 = food.healthRating->tip2;
        saved.tip3 = food.healthRating->tip3;
    }
    saved.bookmarkedDate = now;
    // The saved food gets an id of its own, which deletion uses; lookups from the original or a
    // copy go through originalId instead.
    saved.id = QUuid::createUuid();
    saved.isOriginal = false;
    saved.originalId = originalId;
    return saved;
}

QList<SavedFoodEntityPtr> savedFoodsOf(PersistenceController &store, const QUuid &originalId)
{
    try {
        return SavedFoodActions::fetchSavedFoods(store, originalId);
    } catch (const StoreError &error) {
        fail(error);
    }
}

void setBookmarkedOrFail(PersistenceController &store, const QUuid &originalId, bool value)
{
    try {
        BookmarkRule::setBookmarked(store, originalId, value);
    } catch (const StoreError &error) {
        fail(error);
    }
}

void save(PersistenceController &store)
{
    ViewContextSupport::saveChanges(store.viewContext());
}

// The copy as the page left it, still a bookmarked copy of its original: its serving
// count and every other edit the saved food does not compare land in its row.
Food keptCopy(Food food)
{
    food.isBookmarked = true;
    food.bookmarkedDate.reset();
    food.isOriginal = false;
    food.isForEdtingSavedFood = false;
    return food;
}

} // namespace

// Acts on the pair of flags: a bookmarked copy changes nothing else, a bookmarked original updates
// or creates its saved food, and an original without the flag drops it. A food that is neither
// bookmarked nor original matches no branch and is left alone.
void BookmarkRule::followEdit(PersistenceController &store, const Food &food)
{
    try {
        if (food.isBookmarked && !food.isOriginal) {
            qCInfo(lcStore, "This a copy logged using saved food");
        } else if (food.isBookmarked && food.isOriginal) {
            const auto saved = SavedFoodActions::fetchSavedFoods(store, food.id);
            if (!saved.isEmpty()) {
                SavedFood updated = SavedFood::fromFood(food);
                // Puts back the date of the stored saved food, so an edit does not count as a new
                // bookmarking.
                updated.bookmarkedDate = saved.first()->bookmarkedDate;
                SavedFoodActions::updateSavedFoodByOriginalId(store, updated);
            } else {
                SavedFood made = SavedFood::fromFood(food, false);
                made.bookmarkedDate = store.clock().now();
                SavedFoodActions::addSavedFood(store, made);
            }
        } else if (!food.isBookmarked && food.isOriginal) {
            const auto saved = SavedFoodActions::fetchSavedFoods(store, food.id);
            if (!saved.isEmpty() && saved.first()->id)
                SavedFoodActions::deleteSavedFood(store, *saved.first()->id);
            // Runs even when no saved food was found, so copies still carrying the flag are
            // cleared too.
            setBookmarked(store, food.id, false);
        }
    } catch (const StoreError &error) {
        ViewContextSupport::failBookmarking(error);
    }
}

void BookmarkRule::toggle(PersistenceController &store, const QUuid &id, const Food &food)
{
    // Every step lands, or none: a refused write leaves saved food, row and flags as they were.
    store.viewContext().performAtomically([&] { toggleSteps(store, id, food); });
}

// Branches on whether the row exists, then on the bookmark flag, then on whether the food names an
// original. Call it through toggle: several steps save on their own, and only the atomic block
// around them undoes the earlier ones when a later one throws.
void BookmarkRule::toggleSteps(PersistenceController &store, const QUuid &id, const Food &food)
{
    FoodEntityPtr row;
    try {
        row = CopyLogActions::fetchFoodEntity(store, id);
    } catch (const StoreError &error) {
        fail(error);
    }

    // With no row under id, a food is logged only if it names an original whose saved food still
    // exists; otherwise the call ends without a change.
    if (!row) {
        if (!food.originalId)
            return;
        const auto saved = savedFoodsOf(store, *food.originalId);
        if (saved.isEmpty())
            return;
        // Unchanged values are logged with the flag and link the food came with. Edited values
        // lose both first, so the new row does not pass for the saved food.
        if (sameValues(EntityConversions::savedFood(*saved.first()), food)) {
            CopyLogActions::insertFoodEntity(store, food);
        } else {
            qCInfo(lcStore, "User has edited the food");
            CopyLogActions::insertFoodEntity(store, detached(food));
        }
        return;
    }

    if (food.isBookmarked) {
        // A bookmarked food without a link serves as its own original: the saved food points at
        // food.id, and a later lookup by that id finds it.
        if (!food.originalId) {
            SavedFoodActions::addSavedFood(store, newSavedFood(food, food.id, store.clock().now()));
            CopyLogActions::updateFoodEntity(store, food.id, keptCopy(food));
            save(store);
            return;
        }
        const QUuid originalId = *food.originalId;
        qCInfo(lcStore, "original food id");
        // The original needs its own update, because setBookmarked below matches rows by their
        // originalId and so reaches the copies.
        if (auto original = FoodActionsCoreData::getFoodEntity(store, originalId))
            original->isBookmarked = true;
        const auto saved = savedFoodsOf(store, originalId);
        // A missing saved food is made again from the page's values. If one exists and differs,
        // the row is detached and the saved food stays as it was: with 20 protein saved and 25 on
        // the page, the row becomes a separate food with 25.
        if (saved.isEmpty()) {
            SavedFoodActions::addSavedFood(store, newSavedFood(food, originalId, store.clock().now()));
            CopyLogActions::updateFoodEntity(store, food.id, keptCopy(food));
            save(store);
        } else if (!sameValues(EntityConversions::savedFood(*saved.first()), food)) {
            qCInfo(lcStore, "User has edited the food");
            CopyLogActions::updateFoodEntity(store, food.id, detached(food));
        } else {
            CopyLogActions::updateFoodEntity(store, food.id, keptCopy(food));
        }
        // Comes after the row was rewritten and saved: a row detached above no longer has this
        // originalId, so the update passes it by and flags just the remaining copies.
        setBookmarkedOrFail(store, originalId, true);
        save(store);
        return;
    }

    qCInfo(lcStore, "Not bookmarked");
    qCInfo(lcStore).noquote() << QStringLiteral("Original Id ")
            + (food.originalId ? StoreValue::uuidText(*food.originalId) : QStringLiteral("nil"));
    if (!food.originalId) {
        CopyLogActions::updateFoodEntity(store, food.id, unbookmarked(food));
        return;
    }
    const QUuid originalId = *food.originalId;
    if (auto original = FoodActionsCoreData::getFoodEntity(store, originalId))
        original->isBookmarked = false;
    const auto saved = savedFoodsOf(store, originalId);
    if (!saved.isEmpty()) {
        if (saved.first()->id)
            SavedFoodActions::deleteSavedFood(store, *saved.first()->id);
        qCInfo(lcStore).noquote() << QStringLiteral("Saved foods %1").arg(saved.size());
    }
    // The row keeps its originalId, so the update below matches it as well and writes the same
    // cleared flag.
    CopyLogActions::updateFoodEntity(store, food.id, unbookmarked(food));
    setBookmarkedOrFail(store, originalId, false);
    // The original's flag is normally stored by the saves above; never leave it pending.
    save(store);
}

// Leaves row.originalId untouched when the food is not bookmarked, so pass a newly inserted row;
// one that already had a link would keep it.
void BookmarkRule::markCopy(FoodEntity &row, const Food &food)
{
    row.isOriginal = false;
    row.isBookmarked = food.isBookmarked;
    if (food.isBookmarked)
        row.originalId = food.originalId;
}

// If B and C were logged from A, passing A's id changes B and C. A's own row is matched only if
// its originalId holds that id too.
void BookmarkRule::setBookmarked(PersistenceController &store, const QUuid &originalId, bool isBookmarked)
{
    store.viewContext().batchUpdate(FoodEntity::entityDescription().name, QStringLiteral("isBookmarked"),
        isBookmarked, { { QStringLiteral("originalId"), Condition::Equal, originalId } });
}

void BookmarkRule::clearBookmark(PersistenceController &store, const QUuid &id)
{
    store.viewContext().batchUpdate(FoodEntity::entityDescription().name, QStringLiteral("isBookmarked"),
        false, { { QStringLiteral("id"), Condition::Equal, id } });
}

// Serving count, image, barcode, ethanol ratio and health rating are not compared, so going from
// one serving to two still counts as the same food. A saved food without a name never matches.
bool BookmarkRule::sameValues(const SavedFood &savedFood, const Food &food)
{
    const QList<FoodIngredient> none;
    return savedFood.carbs == food.carbs && savedFood.fats == food.fats
        && savedFood.ingredients.value_or(none) == food.ingredients.value_or(none)
        && savedFood.protein == food.protein && savedFood.servingCalories == food.servingCalories
        && savedFood.name && *savedFood.name == food.name;
}
