#include "progress/ChartScale.h"

#include <algorithm>
#include <cmath>

namespace ChartScale {

double niceStep(double span, int desiredCount, double minStep)
{
    if (!(span > 0) || desiredCount < 1)
        return std::max(1.0, minStep);
    const double rough = span / desiredCount;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    const double fraction = rough / magnitude;
    double nice = 10;
    if (fraction <= 1)
        nice = 1;
    else if (fraction <= 2)
        nice = 2;
    else if (fraction <= 5)
        nice = 5;
    return std::max(nice * magnitude, minStep);
}

QList<double> ticks(double lower, double upper, int desiredCount, double minStep)
{
    if (!(upper > lower))
        return { lower };
    const double step = niceStep(upper - lower, desiredCount, minStep);
    QList<double> values;
    // A small tolerance keeps a mark that lands on an end despite rounding.
    const double epsilon = step * 1e-9;
    for (double v = std::ceil((lower - epsilon) / step) * step; v <= upper + epsilon; v += step)
        values.append(std::abs(v) < epsilon ? 0.0 : v);
    return values;
}

double niceUpper(double max, int desiredCount)
{
    if (!(max > 0))
        return 1;
    const double step = niceStep(max, desiredCount);
    return std::max(step, std::ceil(max / step) * step);
}

} // namespace ChartScale
