#include "platform/Numbers.h"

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

qint64 add(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    // Only two numbers of the same sign overflow, and then toward that sign.
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

qint64 subtract(qint64 a, qint64 b)
{
    qint64 difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference))
        return difference;
    return b < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

quint64 magnitude(qint64 value)
{
    return value < 0 ? 0 - quint64(value) : quint64(value);
}

} // namespace Numbers
