/*
 * Turns the typed minutes into a number, a capped duration and a reason why saving is blocked.
 * duration and saveBlockedReason both build on parse, so they agree on what counts as a number.
 */
#include "activity/ExerciseMinutes.h"

#include <limits>

namespace ExerciseMinutes {

std::optional<qint64> parse(const QString &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Catches empty text and a sign with no digits after it.
    if (i == text.size())
        return std::nullopt;
    // Accumulated as a negative number, which reaches the lowest 64-bit value too.
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        // Tests before multiplying, since signed overflow is undefined. The division rounds toward
        // zero: after -922337203685477580 a digit 8 still fits, and a 9 is refused.
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    // The lowest value has no positive counterpart in 64 bits, so negating it would overflow.
    if (value == std::numeric_limits<qint64>::min())
        return std::nullopt;
    return -value;
}

qint64 duration(const QString &text)
{
    const std::optional<qint64> number = parse(text);
    // "2000" gives 1440, while "-5" stays -5 and is stopped by the minimum check in
    // saveBlockedReason.
    return number ? std::min(*number, maximum) : 0;
}

QString saveBlockedReason(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("Enter the minutes of your workout");
    // Has to come before the minimum check: duration gives 0 for unreadable text, which would then
    // be reported as too short.
    if (!parse(text))
        return QStringLiteral("Minutes must be a whole number");
    if (duration(text) < minimum)
        return QStringLiteral("A workout lasts at least 1 minute");
    return {};
}

} // namespace ExerciseMinutes
