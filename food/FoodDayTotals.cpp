/*
 * Adds up the nutrients of a list of foods, or of the foods stored for one day, which forDay
 * fetches and passes to of; an empty list gives zeros.
 */
#include "food/FoodDayTotals.h"

#include "model/Food.h"
#include "platform/Clock.h"
#include "store/Persistence.h"
#include "store/RecordReads.h"

FoodDayTotals FoodDayTotals::of(const QList<Food> &foods)
{
    FoodDayTotals totals;
    for (const Food &food : foods) {
        totals.calories += food.totalCalories();
        totals.carbs += food.totalCarbs();
        totals.protein += food.totalProtein();
        totals.fats += food.totalFats();
    }
    return totals;
}

FoodDayTotals FoodDayTotals::forDay(PersistenceController &store, const Clock &clock, const QDate &day)
{
    // The day's start is included and the next day's is not, so a food logged at midnight counts
    // for one day only. Taking both bounds from the clock also fits days of 23 or 25 hours.
    FetchRequest request = FoodEntity::fetchRequest();
    request.where(QStringLiteral("date"), clock.dayStart(day), Condition::GreaterOrEqual)
        .where(QStringLiteral("date"), clock.dayStart(day.addDays(1)), Condition::Less);
    return of(RecordReads::foods(store.viewContext(), request));
}
