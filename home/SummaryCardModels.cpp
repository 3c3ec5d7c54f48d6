#include "home/SummaryCardModels.h"

#include "model/Numbers.h"

#include <QtGlobal>

CaloriesCardFigures CaloriesCardFigures::compute(
    qint64 burned, qint64 eaten, qint64 goal, bool addBurnedCalories)
{
    CaloriesCardFigures f;
    // Held at the 64-bit limits, in the widget's order: a health file may report any energy.
    f.caloriesLeft = Numbers::subtract(goal, Numbers::subtract(eaten, addBurnedCalories ? burned : 0));
    f.over = f.caloriesLeft < 0;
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
    f.figureText = QString::number(qAbs(goal - eaten)) + QStringLiteral("g");
    f.over = eaten > goal;
    f.ringFraction = double(eaten) / double(goal);
    return f;
}
