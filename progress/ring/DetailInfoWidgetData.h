#pragma once

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

// The figures of a calories-and-macronutrients card: the day's calorie goal and what is
// left of it (below 0 when the user is over), and consumed and goal grams of protein,
// carbohydrates and fats. Whoever shows the card computes it.
struct DetailInfoWidgetData
{
    Q_GADGET
    QML_VALUE_TYPE(detailInfoWidgetData)
    Q_PROPERTY(qint64 totalCaloriesGoal MEMBER totalCaloriesGoal)
    Q_PROPERTY(qint64 caloriesLeft MEMBER caloriesLeft)
    Q_PROPERTY(qint64 proteinConsumed MEMBER proteinConsumed)
    Q_PROPERTY(qint64 proteinGoal MEMBER proteinGoal)
    Q_PROPERTY(qint64 carbConsumed MEMBER carbConsumed)
    Q_PROPERTY(qint64 carbGoal MEMBER carbGoal)
    Q_PROPERTY(qint64 fatConsumed MEMBER fatConsumed)
    Q_PROPERTY(qint64 fatGoal MEMBER fatGoal)

public:
    qint64 totalCaloriesGoal = 0;
    qint64 caloriesLeft = 0;
    qint64 proteinConsumed = 0;
    qint64 proteinGoal = 0;
    qint64 carbConsumed = 0;
    qint64 carbGoal = 0;
    qint64 fatConsumed = 0;
    qint64 fatGoal = 0;

    bool operator==(const DetailInfoWidgetData &) const = default;
};
