#pragma once

#include <QtGlobal>

// Conversions from computed doubles to whole numbers. Plain casts of NaN or of values
// beyond the 64-bit range are undefined behaviour in C++, so every record formula goes
// through these: NaN gives 0 and out-of-range values saturate at the 64-bit limits.
namespace Numbers {

// Toward zero (the cast a formula means by "truncate").
qint64 truncateToInt64(double value);
// To the nearest whole number, halves away from zero (2.5 gives 3, -2.5 gives -3).
qint64 roundToInt64(double value);

} // namespace Numbers
