/*
 * Turns a day's figures into what the summary cards show and what a screen reader says. The
 * compute functions depend on their argument alone; the models keep the last input, compute again
 * when it differs, and announce everything through one changed signal.
 */
#include "home/SummaryCardModels.h"

#include "model/Numbers.h"

#include <QtGlobal>

CaloriesCardFigures CaloriesCardFigures::compute(const DayFigures &day)
{
    CaloriesCardFigures f;
    f.over = day.over();
    f.badgeVisible = day.burnedCalories >= 1 && day.burnedCaloriesAdded;
    f.badgeText = QStringLiteral("+") + QString::number(day.burnedCalories);
    const QString burned
        = f.badgeVisible ? QStringLiteral(", ") + f.badgeText + QStringLiteral(" burned") : QString();
    // A goal that is not set has nothing to measure against: an empty ring and no figure.
    if (day.totalCaloriesGoal <= 0) {
        f.over = false;
        f.readerName = QStringLiteral("No calorie goal") + burned;
        return f;
    }
    // The sign is dropped because the words carry it, as in "150 calories over".
    f.figureText = QString::number(Numbers::magnitude(day.caloriesLeft));
    f.readerName = f.figureText
        + (f.over ? QStringLiteral(" calories over") : QStringLiteral(" calories left")) + burned;
    // The ring counts what was burned against what was eaten whatever the preference says.
    f.ringFraction = double(qMax<qint64>(0, Numbers::subtract(day.totalCalories, day.burnedCalories)))
        / double(day.totalCaloriesGoal);
    // With 1800 eaten, 300 burned and a goal of 2000 the ring is at 0.75. Burning more than was
    // eaten gives 0, and nothing here caps the fraction at 1.
    return f;
}

QString MacroCardFigures::readerName(const QString &name) const
{
    return name + QStringLiteral(": ")
        + (figureText.isEmpty() ? QStringLiteral("no goal")
                                : figureText + (over ? QStringLiteral(" over") : QStringLiteral(" left")));
}

MacroCardFigures MacroCardFigures::compute(const DayFigures::Nutrient &nutrient)
{
    MacroCardFigures f;
    // Leaves figureText empty, which readerName speaks as "no goal".
    if (nutrient.goal <= 0)
        return f;
    f.figureText = QString::number(Numbers::magnitude(nutrient.left)) + QStringLiteral("g");
    f.over = nutrient.over();
    f.ringFraction = double(nutrient.eaten) / double(nutrient.goal);
    return f;
}

void CaloriesCardModel::setFigures(const QVariant &figures)
{
    const DayFigures day = DayFigures::fromQml(figures);
    if (day == m_day)
        return;
    m_day = day;
    m_card = CaloriesCardFigures::compute(m_day);
    emit changed();
}

void MacroCardModel::setFigures(const QVariant &figures)
{
    const DayFigures day = DayFigures::fromQml(figures);
    if (day == m_day)
        return;
    m_day = day;
    update();
}

void MacroCardModel::setNutrient(const QString &nutrient)
{
    if (nutrient == m_nutrient)
        return;
    m_nutrient = nutrient;
    update();
}

void MacroCardModel::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    // The name plays no part in the figures, so they are not computed again.
    emit changed();
}

void MacroCardModel::update()
{
    // A nutrient name that the day does not know falls back to a default Nutrient.
    m_card = MacroCardFigures::compute(m_day.nutrient(m_nutrient).value_or(DayFigures::Nutrient {}));
    emit changed();
}
