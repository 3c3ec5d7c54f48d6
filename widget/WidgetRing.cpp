/*
 * Forwards both figures to the ring model unchanged, keeping that model's header out of this
 * unit's own header.
 */
#include "widget/WidgetRing.h"

#include "progress/ring/DetailInfoCaloriesModel.h"

namespace WidgetRing {

double progress(qint64 caloriesGoal, qint64 caloriesLeft)
{
    return DetailInfoCaloriesModel::progress(caloriesGoal, caloriesLeft);
}

QString caloriesText(qint64 caloriesLeft)
{
    return DetailInfoCaloriesModel::caloriesText(caloriesLeft);
}

} // namespace WidgetRing
