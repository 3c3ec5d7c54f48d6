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

Axis wholeUnitAxis(double lower, double upper, int desiredCount)
{
    if (!std::isfinite(lower) || !std::isfinite(upper))
        return { lower, upper, {} };
    if (!(upper > lower))
        upper = lower;
    constexpr int kFewest = 2;
    constexpr int kMost = 4;
    const double target = std::clamp(desiredCount, kFewest, kMost);
    // The multiples k * step inside the range run from first to last.
    const auto firstIndex = [&](double step) { return std::ceil(lower / step); };
    const auto lastIndex = [&](double step) { return std::floor(upper / step); };
    const auto count = [&](double step) { return lastIndex(step) - firstIndex(step) + 1; };

    double chosen = 0;
    double widenWith = 0;
    // Steps of 1, 2, 5, 10, 20, ... until one is wider than the range (it holds one mark
    // at most, as does every wider step).
    for (double magnitude = 1; widenWith == 0; magnitude *= 10) {
        for (const double factor : { 1.0, 2.0, 5.0 }) {
            const double step = factor * magnitude;
            const double marks = count(step);
            if (marks < kFewest) {
                widenWith = step;
                break;
            }
            if (marks <= kMost
                && (chosen == 0 || std::abs(marks - target) < std::abs(count(chosen) - target)))
                chosen = step;
        }
    }

    Axis axis { lower, upper, {} };
    if (chosen == 0) {
        // Widen by the least that brings in a second multiple of the narrowest step that
        // gave fewer than two: with none inside, out to the multiples on either side;
        // with one, one step past it on the side nearer an end.
        chosen = widenWith;
        if (count(chosen) < 1) {
            axis.lower = std::floor(lower / chosen) * chosen;
            axis.upper = std::ceil(upper / chosen) * chosen;
        } else {
            const double mark = firstIndex(chosen) * chosen;
            if (lower - (mark - chosen) <= (mark + chosen) - upper)
                axis.lower = mark - chosen;
            else
                axis.upper = mark + chosen;
        }
    }
    const double first = std::ceil(axis.lower / chosen);
    const double last = std::floor(axis.upper / chosen);
    for (double k = first; k <= last; ++k)
        axis.ticks.append(k * chosen == 0 ? 0.0 : k * chosen);
    return axis;
}

double niceUpper(double max, int desiredCount)
{
    if (!(max > 0))
        return 1;
    const double step = niceStep(max, desiredCount);
    return std::max(step, std::ceil(max / step) * step);
}

} // namespace ChartScale
