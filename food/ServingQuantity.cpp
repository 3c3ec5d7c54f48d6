#include "food/ServingQuantity.h"

#include "engagement/ServingQuantityText.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {
constexpr double kThird = 1.0 / 3.0;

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
    if (quantity == 1.0)
        return 0.5;
    if (quantity == 0.5)
        return kThird;
    if (quantity == kThird)
        return 0.25;
    if (quantity == 0.25)
        return 0.25;
    if (quantity > 10)
        return quantity - 1;
    if (quantity >= 0.5)
        return quantity - 0.5;
    // Only a food that arrives with such a count gets here: half a serving less would
    // reach zero or below, so it stops at ¼, and a count already under ¼ stays.
    return quantity > 0.25 ? 0.25 : quantity;
}

} // namespace ServingQuantity
