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
// A scale whose marks lie a whole number of units apart.
struct Axis
{
    double lower = 0;
    double upper = 0;
    QList<double> ticks;
};
// Marks a whole number of units apart (1, 2 or 5 times a power of ten, never below 1) over
// [lower, upper], as near desiredCount as the range allows and always two to four of
// them, so a label never reads like its neighbour and a wide spread is never left with
// one line. When no step gives two marks inside the range (a range narrower than a unit,
// or one that falls between the multiples of the step that would fit), the range widens
// outward to the next multiple, so whatever lay inside it still does.
Axis wholeUnitAxis(double lower, double upper, int desiredCount);
// The smallest multiple of the nice step at or above max, so that bars reaching max
// stay inside the plot; at least one step.
double niceUpper(double max, int desiredCount);

} // namespace ChartScale
