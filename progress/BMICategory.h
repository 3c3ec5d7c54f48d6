#pragma once

#include "model/MeasurementType.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

// The band a body-mass index falls into, with the label and colour it is shown under.
enum class BMICategory { underweight, healthy, overweight, obese };

namespace Bmi {
// Below 18.5 underweight, below 25 healthy, below 30 overweight, else obese; a value
// that is not a number is healthy.
BMICategory category(double bmi);
QList<BMICategory> allCases();
QString label(BMICategory category);
QColor color(BMICategory category);

// The index from a weight and height in one unit system (kilograms and centimetres, or
// pounds and inches), rounded to one decimal with halves away from zero. None for a
// height of 0 or below, which has no index.
std::optional<double> value(double weight, double height, MeasurementType type);
// "%.1f" of the index, or "–" when there is none.
QString text(const std::optional<double> &bmi);

// The scale runs from 0 to 40.
inline constexpr double scaleMax = 40.0;
// What the scale draws, in words: "Marker at 22.9 on the scale from 0 to 40, in the
// Healthy band", or, with no index, the scale's bands alone.
QString scaleSummary(const std::optional<double> &bmi);
// Where the marker's leading edge stands on the scale, as a fraction of its width; not
// clamped, so an index above 40 lies past the end.
inline double markerFraction(double bmi)
{
    return bmi / scaleMax;
}
} // namespace Bmi

// The same for QML, as the singleton BMIScale.
class BMIScale : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // [{label, color}] in the order of the categories.
    Q_PROPERTY(QVariantList legend READ legend CONSTANT)
    Q_PROPERTY(double maxBMI READ maxBMI CONSTANT)

public:
    using QObject::QObject;

    QVariantList legend() const;
    double maxBMI() const { return Bmi::scaleMax; }
    Q_INVOKABLE QString label(double bmi) const { return Bmi::label(Bmi::category(bmi)); }
    Q_INVOKABLE QColor color(double bmi) const { return Bmi::color(Bmi::category(bmi)); }
    Q_INVOKABLE double markerFraction(double bmi) const { return Bmi::markerFraction(bmi); }
    // The scale in words, with the marker when `marked`.
    Q_INVOKABLE QString summary(double bmi, bool marked) const
    {
        return Bmi::scaleSummary(marked ? std::optional<double>(bmi) : std::nullopt);
    }
};
