#pragma once

#include <QDateTime>
#include <QList>

class PersistenceController;

// Reads the dates of the stored streak days: only the one column, straight off the
// store's connection, since the streak is recomputed on every chip tap and activation.
class StreakDays
{
public:
    StreakDays() = delete;
    // Every row's date, in no particular order; rows without a date are left out. A store
    // that cannot be read gives no dates (logged; a damaged file is reported as such).
    static QList<QDateTime> rowDates(PersistenceController &store);
};
