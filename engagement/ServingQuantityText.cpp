#include "engagement/ServingQuantityText.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {
// The shortest text that reads back as the same double, always with a fraction part or an
// exponent: 0.75, 0.0, 1e-05, -1.5.
QString shortestDecimal(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    const double magnitude = std::fabs(value);
    if (magnitude != 0 && magnitude < 0.0001) {
        QString text = QString::number(value, 'e', QLocale::FloatingPointShortest);
        // "1e-05" rather than Qt's "1e-05" / "1.0e-05" variants: keep two exponent digits.
        return text;
    }
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

QString wholePart(double value)
{
    const double whole = std::trunc(value);
    // A whole part beyond 64 bits has no digits of its own here: write the number.
    if (!(std::fabs(whole) < 9.2e18))
        return shortestDecimal(value);
    return QString::number(qint64(whole));
}
} // namespace

QString servingQuantityText(double quantity)
{
    if (quantity == 0.5)
        return QString(QChar(0x00BD));
    if (quantity == 1.0 / 3.0)
        return QString(QChar(0x2153));
    if (quantity == 0.25)
        return QString(QChar(0x00BC));
    if (std::isfinite(quantity) && std::fmod(quantity, 1.0) == 0.5)
        return wholePart(quantity) + QStringLiteral(".5");
    if (quantity >= 1)
        return wholePart(quantity);
    return shortestDecimal(quantity);
}
