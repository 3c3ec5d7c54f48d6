/*
 * Works out what the calorie ring shows from two figures, the goal and the calories left, and
 * signals when either changes. percentUsed and summary build on progress, so the drawn ring and
 * its words follow one formula. Setting an equal value emits nothing.
 */
#include "progress/ring/DetailInfoCaloriesModel.h"

#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

double DetailInfoCaloriesModel::progress(qint64 totalCaloriesGoal, qint64 caloriesLeft)
{
    if (totalCaloriesGoal <= 0)
        return caloriesLeft < 0 ? 1.0 : 0.0;
    // For a goal of 2000, 500 left gives 0.75, 200 over (-200) gives 1.1, and 2300 left gives
    // -0.15, which percentUsed raises to 0.
    return 1.0 - double(caloriesLeft) / double(totalCaloriesGoal);
}

QString DetailInfoCaloriesModel::caloriesText(qint64 caloriesLeft)
{
    return QString::number(Numbers::magnitude(caloriesLeft));
}

qint64 DetailInfoCaloriesModel::percentUsed(qint64 totalCaloriesGoal, qint64 caloriesLeft)
{
    return std::llround(std::max(0.0, progress(totalCaloriesGoal, caloriesLeft)) * 100);
}

QString DetailInfoCaloriesModel::summary(qint64 totalCaloriesGoal, qint64 caloriesLeft)
{
    if (totalCaloriesGoal <= 0)
        return QStringLiteral("No calorie goal");
    return QStringLiteral("%1% of the %2 calorie goal used")
        .arg(percentUsed(totalCaloriesGoal, caloriesLeft))
        .arg(totalCaloriesGoal);
}

void DetailInfoCaloriesModel::setData(const DetailInfoWidgetData &data)
{
    if (data.totalCaloriesGoal == m_goal && data.caloriesLeft == m_left)
        return;
    // Both figures change before the one signal, so no listener sees the new goal beside the old
    // calories left.
    m_goal = data.totalCaloriesGoal;
    m_left = data.caloriesLeft;
    emit dataChanged();
}

void DetailInfoCaloriesModel::setTotalCaloriesGoal(const QVariant &value)
{
    const qint64 goal = DayFigures::figureFromQml(value);
    if (goal == m_goal)
        return;
    m_goal = goal;
    emit dataChanged();
}

void DetailInfoCaloriesModel::setCaloriesLeft(const QVariant &value)
{
    const qint64 left = DayFigures::figureFromQml(value);
    if (left == m_left)
        return;
    m_left = left;
    emit dataChanged();
}
