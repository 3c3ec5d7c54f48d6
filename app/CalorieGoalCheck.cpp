/*
 * Adds up one day's food and exercise calories and decides whether the goal event is sent.
 * fromStore() builds the sources over the store and the health repository; run() asks them for
 * yesterday's figures, compares the balance with the goal and only then checks whether today's
 * event has already gone out. The date of the last hit, kept in the preferences, is what carries
 * over from one run to the next. The source functions hold references to the store and the
 * preferences, so both must outlive them.
 */
#include "app/CalorieGoalCheck.h"

#include "activity/HealthDataRepository.h"
#include "activity/HealthFigures.h"
#include "model/Food.h"
#include "platform/ConsoleLine.h"

#include "platform/AnalyticsClient.h"
#include "platform/Clock.h"
#include "platform/HealthStore.h"
#include "services/Preferences.h"
#include "store/Entities.h"
#include "store/Persistence.h"
#include "store/RecordReads.h"
#include "store/StoreError.h"

#include <QTextStream>

#include <memory>

namespace {

// The range is half-open: an entry dated exactly at end belongs to the next day, so neighbouring
// days never share one.
FetchRequest dayRequest(FetchRequest request, const QDateTime &start, const QDateTime &end)
{
    return request.where(QStringLiteral("date"), start, Condition::GreaterOrEqual)
        .where(QStringLiteral("date"), end, Condition::Less);
}
} // namespace

CalorieDaySources CalorieDaySources::fromStore(
    PersistenceController &store, HealthStore &health, const Clock &clock, const Preferences &preferences)
{
    CalorieDaySources sources;
    sources.foods = [&store](const QDateTime &start, const QDateTime &end,
                        QString *error) -> std::optional<QList<Food>> {
        // A StoreError becomes an empty optional plus its text, which keeps a failed fetch apart
        // from a day without entries (an empty list).
        try {
            return RecordReads::foods(
                store.viewContext(), dayRequest(FoodEntity::fetchRequest(), start, end));
        } catch (const StoreError &e) {
            *error = e.localizedDescription();
            return std::nullopt;
        }
    };
    sources.exercises = [&store](const QDateTime &start, const QDateTime &end,
                            QString *error) -> std::optional<QList<Exercise>> {
        try {
            return RecordReads::exercises(
                store.viewContext(), dayRequest(ExerciseEntity::fetchRequest(), start, end), store.clock());
        } catch (const StoreError &e) {
            *error = e.localizedDescription();
            return std::nullopt;
        }
    };
    // The check runs at once on the main thread, so the repository's direct reads serve.
    const auto repository = std::make_shared<HKHealthDataRepository>(&health, &clock);
    // This function and the next share ownership of the repository, which therefore lives as long
    // as either of them or a copy.
    sources.healthExercises = [repository](const QDateTime &day) { return repository->exercisesNow(day); };
    sources.stepCountPastTwoWeeks = [repository] { return repository->stepCountNow(14); };
    sources.caloriesBurnedFromSteps
        = [&preferences](qint64 steps) { return HealthFigures::caloriesBurnedFromSteps(steps, preferences); };
    return sources;
}

bool CalorieGoalCheck::isWithinGoal(qint64 eaten, qint64 burned, qint64 calorieGoal)
{
    // Both limits count, above and below the goal. With a goal of 2000, 2300 eaten and 250 burned
    // leave a difference of 50, which is within; 2300 eaten and 150 burned leave 150, which is
    // not.
    return qAbs(eaten - burned - calorieGoal) <= 100;
}

CalorieGoalCheck::Outcome CalorieGoalCheck::run(const CalorieDaySources &sources, qint64 calorieGoal,
    Preferences &preferences, const Clock &clock, AnalyticsClient &analytics)
{
    const QTimeZone zone = clock.timeZone();
    const QDateTime now = clock.now().toTimeZone(zone);
    const QDateTime yesterday = now.addDays(-1);
    // The whole of yesterday: from its start up to, not including, the start of today.
    const QDateTime start = yesterday.date().startOfDay(zone);
    const QDateTime end = now.date().startOfDay(zone);

    QString error;
    const std::optional<QList<Food>> foods = sources.foods(start, end, &error);
    std::optional<QList<Exercise>> exercises;
    // Exercises are fetched only once the foods have succeeded, so error keeps the reason of the
    // first failure.
    if (foods)
        exercises = sources.exercises(start, end, &error);
    if (!foods || !exercises) {
        printLine(QStringLiteral("Error fetching yesterday's data: ") + error);
        return Outcome::FetchFailed;
    }

    qint64 eaten = 0;
    for (const Food &food : *foods)
        eaten += food.totalCalories();
    qint64 burned = 0;
    for (const Exercise &exercise : *exercises + sources.healthExercises(yesterday))
        burned += exercise.calories();
    // The walking estimate is added on top of the workouts. A day missing from the hash counts as
    // 0 steps.
    burned += sources.caloriesBurnedFromSteps(sources.stepCountPastTwoWeeks().value(12, 0));

    if (!isWithinGoal(eaten, burned, calorieGoal)) {
        printLine(QStringLiteral("Calorie goal not within 100 calories."));
        return Outcome::NotWithin;
    }
    // An invalid date means no hit was recorded yet. A hit recorded at 23:50 the evening before
    // lies before the start of today and does not block this one.
    const QDateTime last = preferences.lastDayLoggedCalorieGoal();
    if (last.isValid() && last >= now.date().startOfDay(zone)) {
        printLine(QStringLiteral("Already logged calorie goal for today"));
        return Outcome::AlreadyLogged;
    }
    printLine(QStringLiteral("Calorie goal within 100 calories, sending calorie_goal_hit"));
    analytics.track(QStringLiteral("calorie_goal_hit"), { { QStringLiteral("date"), yesterday } });
    // The time stored is today's, not that of the day judged, because the check above compares it
    // with the start of today. The other outcomes leave it alone, so a later run on the same day
    // can still report a hit.
    preferences.setLastDayLoggedCalorieGoal(now);
    return Outcome::Hit;
}
