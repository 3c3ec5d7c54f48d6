#include "progress/ring/DetailInfoCaloriesModel.h"

#include <cstdlib>

double DetailInfoCaloriesModel::progress(qint64 totalCaloriesGoal, qint64 caloriesLeft)
{
    if (totalCaloriesGoal <= 0)
        return caloriesLeft < 0 ? 1.0 : 0.0;
    return 1.0 - double(caloriesLeft) / double(totalCaloriesGoal);
}

QString DetailInfoCaloriesModel::caloriesText(qint64 caloriesLeft)
{
    // std::llabs of the lowest value is undefined; no calorie count gets there.
    return QString::number(caloriesLeft < 0 ? -caloriesLeft : caloriesLeft);
}

void DetailInfoCaloriesModel::setData(const DetailInfoWidgetData &data)
{
    if (data == m_data)
        return;
    m_data = data;
    emit dataChanged();
}

DetailInfoWidgetData DetailInfoCaloriesModel::make(qint64 totalCaloriesGoal, qint64 caloriesLeft,
    qint64 proteinConsumed, qint64 proteinGoal, qint64 carbConsumed, qint64 carbGoal, qint64 fatConsumed,
    qint64 fatGoal)
{
    return { totalCaloriesGoal, caloriesLeft, proteinConsumed, proteinGoal, carbConsumed, carbGoal,
        fatConsumed, fatGoal };
}
