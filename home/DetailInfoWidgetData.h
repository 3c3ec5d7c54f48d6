#pragma once

#include "model/Numbers.h"
#include "model/SummaryData.h"

#include <QString>
#include <QVariantMap>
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

    // The figures for QML, under the field names. The ring's two calorie figures go as
    // decimal text: a QML number is a double, which drops digits past 2^53.
    QVariantMap toVariantMap() const
    {
        return {
            { QStringLiteral("totalCaloriesGoal"), QString::number(totalCaloriesGoal) },
            { QStringLiteral("caloriesLeft"), QString::number(caloriesLeft) },
            { QStringLiteral("proteinConsumed"), proteinConsumed },
            { QStringLiteral("proteinGoal"), proteinGoal },
            { QStringLiteral("carbConsumed"), carbConsumed },
            { QStringLiteral("carbGoal"), carbGoal },
            { QStringLiteral("fatConsumed"), fatConsumed },
            { QStringLiteral("fatGoal"), fatGoal },
        };
    }
};
