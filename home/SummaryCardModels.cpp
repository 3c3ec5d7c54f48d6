#include "home/SummaryCardModels.h"

#include "model/DayFigures.h"
#include "model/Numbers.h"

#include <QtGlobal>

CaloriesCardFigures CaloriesCardFigures::compute(
    qint64 burned, qint64 eaten, qint64 goal, bool addBurnedCalories)
{
    SummaryData totals;
    totals.burnedCalories = burned;
    totals.totalCalories = eaten;
    const DayFigures day
        = DayFigures::of({ .calories = goal }, totals, burnedCaloriesAsPreferenceSays(addBurnedCalories));
    CaloriesCardFigures f;
    f.caloriesLeft = day.left;
    f.over = day.over();
    f.badgeVisible = burned >= 1 && addBurnedCalories;
    f.badgeText = QStringLiteral("+") + QString::number(burned);
    // A goal that is not set has nothing to measure against: an empty ring and no figure.
    if (goal <= 0) {
        f.figureText.clear();
        f.over = false;
        f.ringFraction = 0;
        return f;
    }
    f.figureText = QString::number(Numbers::magnitude(f.caloriesLeft));
    f.ringFraction = double(qMax<qint64>(0, Numbers::subtract(eaten, burned))) / double(goal);
    return f;
}

MacroCardFigures MacroCardFigures::compute(qint64 eaten, qint64 goal)
{
    MacroCardFigures f;
    if (goal <= 0)
        return f;
    const DayFigures::Nutrient nutrient = DayFigures::nutrient(eaten, goal);
    f.figureText = QString::number(Numbers::magnitude(nutrient.left)) + QStringLiteral("g");
    f.over = nutrient.over();
    f.ringFraction = double(eaten) / double(goal);
    return f;
}
