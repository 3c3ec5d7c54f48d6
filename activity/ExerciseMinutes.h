#pragma once

#include <QString>

#include <optional>

// The minutes field of the intensity page.
namespace ExerciseMinutes {

inline constexpr qint64 maximum = 1440; // the minutes of a day
inline constexpr qint64 minimum = 1;

// The text read as a whole decimal number: an optional "+" or "-" and one or more digits,
// nothing else, within 64 bits; none otherwise (also for empty text).
std::optional<qint64> parse(const QString &text);
// The duration the text sets: 0 for empty or unreadable text, otherwise the number capped
// at a day (no lower bound).
qint64 duration(const QString &text);
// Why the duration of this text cannot be saved, or an empty text when it can (1 to 1440
// minutes after the cap).
QString saveBlockedReason(const QString &text);

} // namespace ExerciseMinutes
