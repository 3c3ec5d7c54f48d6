/*
 * Words and small calculations behind the onboarding pages, kept as free functions without state.
 * The sign of a goal offset picks most of the wording: negative loses, zero maintains, positive
 * gains. The goal's date text feeds the amount line, and a rate range feeds the speed band, whose
 * number then picks its caption.
 */
#include "onboarding/OnboardingTexts.h"

#include <QLocale>

#include <cmath>

QString rawValue(GoalType value)
{
    switch (value) {
    case GoalType::cut:
        return QStringLiteral("Lose weight");
    case GoalType::maintain:
        return QStringLiteral("Maintain");
    case GoalType::bulk:
        return QStringLiteral("Gain weight");
    }
    return {};
}

// Matches the exact, case-sensitive text that rawValue gives, so rewording a goal there also
// changes what is recognised here; any other text gives nullopt.
template<> std::optional<GoalType> fromRaw<GoalType>(const QString &raw)
{
    for (GoalType goal : { GoalType::cut, GoalType::maintain, GoalType::bulk })
        if (rawValue(goal) == raw)
            return goal;
    return std::nullopt;
}

namespace OnboardingTexts {

QString unitText(MeasurementType unit)
{
    return unit == MeasurementType::metric ? QStringLiteral("kg") : QStringLiteral("lbs");
}

QString goalDateText(const QDateTime &goal, const QDateTime &now, const QLocale &locale)
{
    // An empty text makes goalAmount leave out its "by" part.
    if (!goal.isValid())
        return QString();
    const QString pattern
        = goal.date().year() == now.date().year() ? QStringLiteral("MMMM d") : QStringLiteral("MMMM d, yyyy");
    return locale.toString(goal.date(), pattern);
}

int daysInMonth(int month, int year)
{
    // month counts from 0: month 1 of 2024 is February and gives 29. A month outside 0 to 11 makes
    // an invalid date, which has 0 days.
    return QDate(year, month + 1, 1).daysInMonth();
}

QString lossOrGain(int goalOffset)
{
    // Zero counts as "Loss" here, unlike in directionLine, which has a word for maintaining.
    return goalOffset < 1 ? QStringLiteral("Loss") : QStringLiteral("Gain");
}

QString goalHeading(int goalOffset)
{
    if (goalOffset < 0)
        return QStringLiteral("You should lose:");
    if (goalOffset == 0)
        return QStringLiteral("You should maintain:");
    return QStringLiteral("You should gain:");
}

QString goalAmount(int goalOffset, int weight, MeasurementType unit, const QString &dateText)
{
    // With nothing to change, the line shows the weight itself instead of a difference of 0.
    if (goalOffset == 0)
        return QStringLiteral("%1 %2").arg(weight).arg(unitText(unit));
    // A plan that does not reach the goal has no date to promise.
    if (dateText.isEmpty())
        return QStringLiteral("%1 %2").arg(std::abs(goalOffset)).arg(unitText(unit));
    // The sign is dropped because the heading already tells the direction: -10 in pounds with
    // "June 3" reads "10 lbs by June 3".
    return QStringLiteral("%1 %2 by %3").arg(std::abs(goalOffset)).arg(unitText(unit), dateText);
}

QString floorNote(int goalOffset, qint64 floorCalories, qint64 maintenanceCalories, bool heldAtFloor)
{
    if (!heldAtFloor)
        return QString();
    const QString held
        = QStringLiteral("This plan holds the daily minimum of %1 kcal, the lowest any plan goes.")
              .arg(floorCalories);
    // How far the floor lies above what the body uses. With a floor of 1200 and maintenance of
    // 1150 it is 50, so a loss goal is out of reach; at exactly 0 it is too, as nothing is burned
    // beyond what is eaten.
    const qint64 surplus = floorCalories - maintenanceCalories;
    if (goalOffset < 0 && surplus >= 0)
        return held
            + QStringLiteral(
                " Your body uses about %1 kcal a day, so following this plan will not bring your "
                "weight down: it will not reach this goal.")
                  .arg(maintenanceCalories);
    // The floor is still below maintenance here, so weight does fall, only more slowly.
    if (goalOffset < 0)
        return held
            + QStringLiteral(
                " You lose weight more slowly than the rate you chose, and reach your goal later.");
    if (goalOffset == 0)
        return held
            + QStringLiteral(" That is about %1 kcal a day more than your body uses, so your weight may rise "
                             "slowly.")
                  .arg(surplus);
    return held + QStringLiteral(" You gain weight faster than the rate you chose.");
}

QString directionLine(int offset)
{
    const QString word = offset > 0 ? QStringLiteral("Gain")
        : offset == 0               ? QStringLiteral("Maintain")
                                    : QStringLiteral("Lose");
    return word + QStringLiteral(" weight");
}

QString motivationLead(int goalOffset)
{
    return goalOffset > 0 ? QStringLiteral("Gaining") : QStringLiteral("Losing");
}

RateRange rateRange(MeasurementType unit)
{
    if (unit == MeasurementType::metric)
        return { 0.1, 1.5, QStringLiteral("0.8") };
    return { 0.2, 3.0, QStringLiteral("1.5") };
}

int speedBand(double rate, const RateRange &range)
{
    // The slider moves in steps of 0.1; compare in tenths so that 0.3 + 0.1 is 0.4.
    const auto tenths = [](double v) { return std::llround(v * 10.0 * 1000.0); };
    // The factor is 10,000 in all, which keeps the quarter bounds exact: the metric 1.5 * 0.25 =
    // 0.375 becomes 3750 instead of being rounded to a tenth.
    const auto v = tenths(rate);
    const auto lower = tenths(range.lower);
    const auto upper = tenths(range.upper);
    // Bands split at a quarter and three quarters of the upper limit, each bound belonging to the
    // faster band. For metric, 0.3 is band 0, 0.8 is band 1 and 1.2 is band 2; a rate outside the
    // range gives -1.
    if (lower <= v && v < tenths(range.upper * 0.25))
        return 0;
    if (tenths(range.upper * 0.25) <= v && v < tenths(range.upper * 3 * 0.25))
        return 1;
    if (tenths(range.upper * 3 * 0.25) <= v && v <= upper)
        return 2;
    return -1;
}

QString speedBandText(int band, GoalType goal)
{
    if (band == 0)
        return QStringLiteral("Slow and Steady");
    if (band == 2)
        return goal == GoalType::cut ? QStringLiteral("You may feel very tired and develop loose skin")
                                     : QStringLiteral("You may develop loose skin");
    // Also the answer for -1, a rate outside the range.
    return QStringLiteral("Recommended");
}

int rulerValue(double offsetX)
{
    // Ten units of offset make one step, and the ruler's value grows as the offset goes negative:
    // -1200 gives 120. Halves round away from zero, so -1205 gives 121.
    return static_cast<int>(std::round(offsetX / -10.0));
}

} // namespace OnboardingTexts
