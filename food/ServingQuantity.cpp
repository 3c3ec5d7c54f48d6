#include "food/ServingQuantity.h"

#include "engagement/ServingQuantityText.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {
constexpr double kThird = 1.0 / 3.0;
constexpr double kQuarter = 0.25;

// A step of a half or a whole serving on a count that is no exact binary fraction (0.8 from
// an analysis) leaves the subtraction's rounding error in the result: 0.8 - 0.5 is
// 0.30000000000000004. Fifteen significant digits, all a double holds for sure, give back
// the count the user would write down. At the top of the range those digits round past
// the largest double (1.7976931348623157e308 reads 1.79769313486232e308, which is
// infinite): the count is then kept as it is, still finite.
double withoutNoise(double quantity)
{
    if (!std::isfinite(quantity))
        return quantity;
    bool ok = false;
    const double written = QString::number(quantity, 'g', 15).toDouble(&ok);
    return ok && std::isfinite(written) ? written : quantity;
}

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
        return withoutNoise(quantity + 1);
    return withoutNoise(quantity + 0.5);
}

double decreased(double quantity)
{
    if (quantity == 1.0)
        return 0.5;
    if (quantity == 0.5)
        return kThird;
    if (quantity == kThird)
        return kQuarter;
    if (quantity == kQuarter)
        return kQuarter;
    if (quantity > 10)
        return withoutNoise(quantity - 1);
    // Half a serving less than an analysed count under ¾ (0.6, say) would leave less than
    // a quarter: the step stops at ¼, and a count already under ¼ stays where it is.
    const double lower = withoutNoise(quantity - 0.5);
    if (lower >= kQuarter)
        return lower;
    return quantity > kQuarter ? kQuarter : quantity;
}

} // namespace ServingQuantity
