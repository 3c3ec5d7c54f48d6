/*
 * Stateless helpers that turn stored profile values and plan figures into the texts and ratios the
 * settings pages show.
 */
#include "settings/ProfileTexts.h"

#include "services/Preferences.h"

#include <QDate>

namespace ProfileTexts {

QString weightUnit(MeasurementType type)
{
    return type == MeasurementType::metric ? QStringLiteral("kg") : QStringLiteral("lbs");
}

QString weightText(MeasurementType type, qint64 weight)
{
    return QString::number(weight) + QLatin1Char(' ') + weightUnit(type);
}

// The unit is read once and serves both the conversion and the suffix, so a figure in kilograms
// can't end up labelled "lbs".
QString shownText(const Preferences &preferences, BodyMeasures::Quantity quantity)
{
    const MeasurementType unit = preferences.measurementType();
    const qint64 figure = BodyMeasures::body(preferences).shown(quantity, unit);
    return quantity == BodyMeasures::Quantity::height ? heightText(unit, figure) : weightText(unit, figure);
}

QString goalHeadline(qint64 offset)
{
    if (offset > 0)
        return QStringLiteral("Gain weight");
    if (offset < 0)
        return QStringLiteral("Lose weight");
    return QStringLiteral("Maintain weight");
}

double shareOf(qint64 consumed, qint64 goal)
{
    // This also keeps zero out of the division. There is no upper cap: 150 of 100 gives 1.5.
    if (goal <= 0)
        return 0;
    return double(consumed) / double(goal);
}

QString planValueText(const QString &label, qint64 value)
{
    return label == QLatin1String("Calories") ? QString::number(value)
                                              : QString::number(value) + QLatin1Char('g');
}

int daysInMonth(int year, int month)
{
    // QDate counts 0 days for an invalid date, so month 13 has to be caught here. February 2024
    // passes through and gives 29.
    if (month < 1 || month > 12)
        return 31;
    return QDate(year, month, 1).daysInMonth();
}

} // namespace ProfileTexts
