#pragma once

#include <QList>

// Axis values for the charts: "nice" steps of 1, 2 or 5 times a power of ten.
namespace ChartScale {

// The nice step that splits span into about desiredCount parts.
double niceStep(double span, int desiredCount);
// The multiples of a nice step that lie within [lower, upper], for about desiredCount
// marks. An empty or reversed range gives just lower.
QList<double> ticks(double lower, double upper, int desiredCount);
// The smallest multiple of the nice step at or above max, so that bars reaching max
// stay inside the plot; at least one step.
double niceUpper(double max, int desiredCount);

} // namespace ChartScale
