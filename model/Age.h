#pragma once

#include <QDateTime>
#include <QTimeZone>
#include <QtGlobal>

// A person's age, as the plan formula, the profile and the analytics copy of the profile
// all count it.
namespace Age {

// Whole calendar years from `birth` to `now`, both taken in `zone`: a year is counted once
// its anniversary has come (a birthday on 29 February has it on 28 February in other
// years). Negative when `birth` is later; 0 when either moment is invalid.
qint64 inWholeYears(const QDateTime &birth, const QDateTime &now, const QTimeZone &zone);

} // namespace Age
