/*
 * Works out a body-mass index, sorts it into a band and gives that band its label, colour and
 * wording. value() rounds to one decimal, and its result is what the other functions are meant to
 * take: 70 kg at 175 cm gives 22.857, so 22.9, which is Healthy. BMIScale hands the same functions
 * to QML.
 */
#include "progress/BMICategory.h"

#include <QVariantMap>

#include <cmath>

namespace Bmi {

BMICategory category(double bmi)
{
    if (bmi < 18.5)
        return BMICategory::underweight;
    if (bmi >= 18.5 && bmi < 25)
        return BMICategory::healthy;
    if (bmi >= 25 && bmi < 30)
        return BMICategory::overweight;
    if (bmi >= 30)
        return BMICategory::obese;
    // Reached only by NaN, for which every comparison above is false.
    return BMICategory::healthy;
}

QList<BMICategory> allCases()
{
    return { BMICategory::underweight, BMICategory::healthy, BMICategory::overweight, BMICategory::obese };
}

QString label(BMICategory category)
{
    switch (category) {
    case BMICategory::underweight:
        return QStringLiteral("Underweight");
    case BMICategory::healthy:
        return QStringLiteral("Healthy");
    case BMICategory::overweight:
        return QStringLiteral("Overweight");
    case BMICategory::obese:
        return QStringLiteral("Obese");
    }
    return {};
}

QColor color(BMICategory category)
{
    // The platform's standard blue, green, yellow and red.
    switch (category) {
    case BMICategory::underweight:
        return QColor(0x00, 0x7A, 0xFF);
    case BMICategory::healthy:
        return QColor(0x34, 0xC7, 0x59);
    case BMICategory::overweight:
        return QColor(0xFF, 0xCC, 0x00);
    case BMICategory::obese:
        return QColor(0xFF, 0x3B, 0x30);
    }
    return {};
}

std::optional<double> value(double weight, double height, MeasurementType type)
{
    // Written as a negation so that a NaN height is refused too; height <= 0 would let it through.
    if (!(height > 0))
        return std::nullopt;
    const double w = weight;
    const double h = height;
    // 10000 turns square centimetres into square metres; 703 does the same job for pounds and
    // inches, so 154 lb at 69 in gives 22.7.
    const double factor = type == MeasurementType::metric ? 10000.0 : 703.0;
    const double raw = w / (h * h) * factor;
    // Halves away from zero, as std::round does.
    return std::round(raw * 10.0) / 10.0;
}

QString text(const std::optional<double> &bmi)
{
    // An infinite or NaN index counts as none, so it never shows as "inf" or "nan".
    if (!bmi || !std::isfinite(*bmi))
        return QStringLiteral("–");
    return QString::asprintf("%.1f", *bmi);
}

QString scaleSummary(const std::optional<double> &bmi)
{
    const QString scale = QStringLiteral("the scale from 0 to %1").arg(scaleMax);
    if (!bmi || !std::isfinite(*bmi))
        return QStringLiteral("No marker on %1: Underweight below 18.5, Healthy below 25, Overweight below "
                              "30, Obese from 30")
            .arg(scale);
    // Number and band agree for an index rounded by value(); an unrounded 24.96 would print as
    // 25.0 but still be called Healthy.
    return QStringLiteral("Marker at %1 on %2, in the %3 band").arg(text(bmi), scale, label(category(*bmi)));
}

} // namespace Bmi

QVariantList BMIScale::legend() const
{
    QVariantList list;
    for (BMICategory c : Bmi::allCases())
        list.append(QVariantMap {
            { QStringLiteral("label"), Bmi::label(c) }, { QStringLiteral("color"), Bmi::color(c) } });
    return list;
}
