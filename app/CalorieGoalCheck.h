#pragma once

#include "model/Exercise.h"

#include <QDateTime>
#include <QHash>
#include <QList>

#include <functional>
#include <optional>

class AnalyticsClient;
class Clock;
struct Food;
class HealthStore;
class PersistenceController;
class Preferences;

// Where the calorie check finds one day's entries. A store source answers none, with
// the reason in error, when its fetch fails.
struct CalorieDaySources
{
    std::function<std::optional<QList<Food>>(const QDateTime &start, const QDateTime &end, QString *error)>
        foods;
    std::function<std::optional<QList<Exercise>>(
        const QDateTime &start, const QDateTime &end, QString *error)>
        exercises;
    // Workouts of the health data source that lie within the calendar day of the date.
    std::function<QList<Exercise>(const QDateTime &day)> healthExercises;
    // Steps of the 14 days ending today by day index (0 thirteen days ago, 12 yesterday).
    std::function<QHash<int, qint64>()> stepCountPastTwoWeeks;
    std::function<qint64(qint64 steps)> caloriesBurnedFromSteps;

    // Foods and exercises from the store; workouts and steps through the health
    // repository over health, days in the clock's time zone; the walking estimate from
    // the user's unit, weight and height in preferences.
    static CalorieDaySources fromStore(PersistenceController &store, HealthStore &health, const Clock &clock,
        const Preferences &preferences);
};

// Judges the day before today: when what was eaten minus what was burned came within
// 100 calories of the goal, "calorie_goal_hit" is sent, at most once a calendar day.
class CalorieGoalCheck
{
public:
    enum class Outcome { FetchFailed, Hit, AlreadyLogged, NotWithin };

    // "Yesterday" is the day before the clock's today; the event goes to analytics.
    static Outcome run(const CalorieDaySources &sources, qint64 calorieGoal, Preferences &preferences,
        const Clock &clock, AnalyticsClient &analytics);

    // |eaten - burned - goal| <= 100.
    static bool isWithinGoal(qint64 eaten, qint64 burned, qint64 calorieGoal);
};
