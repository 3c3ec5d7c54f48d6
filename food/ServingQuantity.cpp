#include "food/ServingQuantity.h"

#include "engagement/ServingQuantityText.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {
constexpr double kThird = 1.0 / 3.0;
constexpr double kNamed[] = { 1.0, 0.5, kThird, 0.25 }; // largest first

} // namespace

namespace ServingQuantity {

QString text(double quantity)
{
    return servingQuantityText(quantity);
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
