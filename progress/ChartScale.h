#pragma once

#include <QList>

// Axis values for the charts: "nice" steps of 1, 2 or 5 times a power of ten.
namespace ChartScale {

// The nice step that splits span into about desiredCount parts, never below minStep (a
// nice step itself, or 0 for none).
double niceStep(double span, int desiredCount, double minStep = 0);
// The multiples of a nice step that lie within [lower, upper], for about desiredCount
// marks, each step at least minStep: marks labelled in whole units take 1, so no two of
// them read alike. An empty or reversed range gives just lower.
QList<double> ticks(double lower, double upper, int desiredCount, double minStep = 0);
// The smallest multiple of the nice step at or above max, so that bars reaching max
// stay inside the plot; at least one step.
double niceUpper(double max, int desiredCount);

} // namespace ChartScale
