#include "model/Numbers.h"

#include <cmath>
#include <limits>

namespace Numbers {

qint64 truncateToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (t >= 9223372036854775808.0)
        return std::numeric_limits<qint64>::max();
    if (t < -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(t);
}

qint64 roundToInt64(double value)
{
    // std::round rounds halves away from zero.
    return truncateToInt64(std::round(value));
}

} // namespace Numbers
