#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QTimeZone>

class HealthStore;

// The steps of calendar days, by one rule for the home page, the activity card, the
// calorie-goal check and the widgets, so that all of them count the same steps: a sample
// belongs to the day, in the given time zone, on which it starts, and counts for the whole
// of that day (a sample recorded for later today already counts today, whatever the time
// now); a day's sum is truncated to whole steps.
namespace DaySteps {

// The starts of the `days` days ending on lastDay, then the start of the day after it.
QList<QDateTime> boundaries(const QDate &lastDay, int days, const QTimeZone &zone);

// The steps of each of the `days` days ending on lastDay, oldest first; empty when the
// health data cannot be read (or days is not positive).
QList<qint64> perDay(const HealthStore &store, const QDate &lastDay, int days, const QTimeZone &zone);

} // namespace DaySteps
