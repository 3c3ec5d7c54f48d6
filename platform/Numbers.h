#pragma once

#include <QtGlobal>

// Conversions from computed doubles to whole numbers, and sums of whole numbers. Plain
// casts of NaN or of values beyond the 64-bit range, and sums past it, are undefined
// behaviour in C++, so every record formula and every figure read from outside (health
// samples, workouts) goes through these: NaN gives 0 and out-of-range values saturate at
// the 64-bit limits. The app and the widget use the same ones, so they show the same
// figures for the same data, however large.
namespace Numbers {

// Toward zero (the cast a formula means by "truncate").
qint64 truncateToInt64(double value);
// To the nearest whole number, halves away from zero (2.5 gives 3, -2.5 gives -3).
qint64 roundToInt64(double value);

// a + b and a - b, held at the 64-bit limits instead of wrapping around.
qint64 add(qint64 a, qint64 b);
qint64 subtract(qint64 a, qint64 b);

// |value|, also of the lowest value, which has no positive counterpart in qint64.
quint64 magnitude(qint64 value);

} // namespace Numbers
