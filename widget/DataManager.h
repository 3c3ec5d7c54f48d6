#pragma once

#include "model/Exercise.h"
#include "model/Food.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class Clock;

// Today's rows of the app's shared store, read-only: the file is opened with SQLite's
// read-only flag (never created, never written, never migrated, nothing made beside it:
// see ReadOnlyStore), so the app may write at the same time (WAL readers see the last
// committed state).
class CoreDataManager
{
public:
    struct TodayRows
    {
        QList<Food> foods; // newest first
        QList<Exercise> exercises; // newest first
    };

    // storePath: the store file ("Model.sqlite" in the app-group container).
    explicit CoreDataManager(QString storePath);

    // The store in the app-group container of this build.
    static QString defaultStorePath();

    // Rows dated from the start of today up to, not including, the last second of the
    // day (23:59:59), in the clock's zone. None when the store is missing or cannot be
    // opened; that is logged once per load ("Unresolved error " with the error).
    std::optional<TodayRows> fetchToday(const Clock &clock) const;

    // The instants the window runs between.
    static QDateTime startOfToday(const Clock &clock);
    static QDateTime endOfDay(const Clock &clock);

private:
    QString m_storePath;
};
