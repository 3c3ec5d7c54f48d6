#pragma once

#include "model/DayFigures.h"
#include "model/SummaryData.h"

#include <QString>
#include <QVariantMap>
#include <QtGlobal>

#include <optional>

// The eight figures of the calories-and-macronutrients card: the goals and what the day
// has eaten and left. The settings page's widget preview and the widget program fill it
// from a day's figures (model/DayFigures), each with its own burned-calories choice.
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

    // The card of a day's figures.
    static DetailInfoWidgetData from(const DayFigures &day)
    {
        return {
            day.goal,
            day.left,
            day.protein.eaten,
            day.protein.goal,
            day.carbs.eaten,
            day.carbs.goal,
            day.fats.eaten,
            day.fats.goal,
        };
    }

    // The settings page's preview: from the goals and a day's totals (none yet counts as
    // zero everywhere), calories left adding what was burned, whatever the burned-calories
    // preference says.
    static DetailInfoWidgetData make(const DayGoals &goals, const std::optional<SummaryData> &day)
    {
        return from(DayFigures::of(goals, day.value_or(SummaryData {}), BurnedCalories::added));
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

    bool operator==(const DetailInfoWidgetData &) const = default;
};
