#pragma once

#include "model/Numbers.h"
#include "model/SummaryData.h"

#include <QtGlobal>

#include <optional>

// The eight figures of the calories-and-macronutrients card: the goals and what the day
// has eaten and left. One definition for the app's widget preview and the widget program;
// it depends on the records only.
struct DetailInfoWidgetData
{
    qint64 totalCaloriesGoal = 0;
    qint64 caloriesLeft = 0; // negative when the day is over budget
    qint64 proteinConsumed = 0;
    qint64 proteinGoal = 0;
    qint64 carbConsumed = 0;
    qint64 carbGoal = 0;
    qint64 fatConsumed = 0;
    qint64 fatGoal = 0;

    struct Goals
    {
        qint64 calories = 0;
        qint64 protein = 0;
        qint64 carbs = 0;
        qint64 fats = 0;
    };

    // From the goals and a day's totals (none yet counts as zero everywhere). Calories left
    // add what was burned, whatever the burned-calories preference says; held at the 64-bit
    // limits and taken in the widget's order (goal less eaten-less-burned), so both agree.
    static DetailInfoWidgetData make(const Goals &goals, const std::optional<SummaryData> &day)
    {
        const SummaryData totals = day.value_or(SummaryData {});
        return {
            goals.calories,
            Numbers::subtract(goals.calories, Numbers::subtract(totals.totalCalories, totals.burnedCalories)),
            totals.totalProtein,
            goals.protein,
            totals.totalCarbs,
            goals.carbs,
            totals.totalFats,
            goals.fats,
        };
    }
};
