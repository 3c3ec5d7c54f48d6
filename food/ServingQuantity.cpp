#include "food/ServingQuantity.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {
constexpr double kThird = 1.0 / 3.0;
constexpr double kNamed[] = { 1.0, 0.5, kThird, 0.25 }; // largest first

QString wholePart(double quantity)
{
    const double whole = std::trunc(quantity);
    // Beyond the 64-bit range (or infinite) there is no whole-number text to give;
    // the plain decimal form is the honest answer.
    if (!(std::fabs(whole) < 9.2e18))
        return QString::number(quantity, 'g', QLocale::FloatingPointShortest);
    return QString::number(qint64(whole));
}
} // namespace

namespace ServingQuantity {

QString text(double quantity)
{
    if (quantity == 0.5)
        return QStringLiteral("½");
    if (quantity == kThird)
        return QStringLiteral("⅓");
    if (quantity == 0.25)
        return QStringLiteral("¼");
    if (std::fmod(quantity, 1.0) == 0.5)
        return wholePart(quantity) + QStringLiteral(".5");
    if (quantity >= 1)
        return wholePart(quantity);
    QString shortest = QString::number(quantity, 'g', QLocale::FloatingPointShortest);
    if (!shortest.contains(QLatin1Char('.')) && !shortest.contains(QLatin1Char('e'))
        && !shortest.contains(QLatin1String("nan")) && !shortest.contains(QLatin1String("inf")))
        shortest += QStringLiteral(".0");
    return shortest;
}

QString suffix(double quantity)
{
    if (quantity == 1.0)
        return QStringLiteral(" x2");
    return QStringLiteral(" x") + text(quantity);
}

double increased(double quantity)
{
    if (quantity == 0.25)
        return kThird;
    if (quantity == kThird)
        return 0.5;
    if (quantity == 0.5)
        return 1.0;
    if (quantity >= 10)
        return quantity + 1;
    return quantity + 0.5;
}

double decreased(double quantity)
{
    if (quantity == 0.25)
        return 0.25;
    if (quantity > 10)
        return quantity - 1;
    if (quantity - 0.5 >= 1)
        return quantity - 0.5;
    // Below here half steps would leave the named fractions (0.75, 0.25 - 0.5, ...):
    // go to the next named fraction below instead, and never under ¼.
    for (double named : kNamed) {
        if (named < quantity)
            return named;
    }
    return quantity;
}

} // namespace ServingQuantity
