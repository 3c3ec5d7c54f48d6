#pragma once

#include <QString>

// The calories-left ring's figures, from the ring the app draws too (kept in a unit of its
// own: the ring module names its card data differently from the home folder's).
namespace WidgetRing {
double progress(qint64 caloriesGoal, qint64 caloriesLeft);
QString caloriesText(qint64 caloriesLeft);
} // namespace WidgetRing
