#pragma once

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <functional>

class AsyncWork;
class Clock;
class ManagedObjectContext;
struct sqlite3;

// The one-time rebuild of streak days from the stored foods: one "StreaksDayEnity" row
// per calendar day (up to today) that has a food entry, dated by that day's newest entry.
// It reads the food dates alone; on a large store file it reads and writes on a worker
// thread with a connection of its own, so the first frame does not wait for it.
class StreakDaysSync
{
public:
    StreakDaysSync() = delete;

    // Reads the food dates and writes the rows, then calls done on context's thread with
    // the number of days written; today and its time zone are clock's as of this call. The
    // worker, and the step that follows it on context's thread, belong to work.
    // When the store is a file of at least backgroundFromBytes (2 MiB: some 6,000 foods), a
    // worker thread does both on a connection of its own (committed with the store's
    // durability) and context then announces the new rows as its own saves would; otherwise
    // context's thread does them once it is back in its event loop. Either way the caller does not wait. A
    // day that already has a streak row (recorded while the dates were read) gets no second one. A failed
    // read or save is logged and writes nothing, and done is not called (the worker's
    // failure hands the work to context first). The answer is the worker's run (a finished
    // one when there is no worker): the owner of the store waits for it before the store's
    // connection closes, so that close is the file's last and copies the log into it.
    // beforeWorkerWrites, when given, runs on the worker thread before the worker's
    // connection writes anything; when it says no, the worker writes nothing and hands the
    // work to context.
    static QFuture<void> syncStreakDays(AsyncWork &work, ManagedObjectContext &context, const Clock &clock,
        std::function<void(int)> done = {}, qint64 backgroundFromBytes = 2 << 20,
        std::function<bool()> beforeWorkerWrites = {});

    // The dates of every dated food on connection, newest first, in milliseconds since the
    // epoch: the one column the rebuild needs. Throws StoreError.
    static QList<qint64> foodDates(sqlite3 *connection);

    // The dates that stand for each day of food dates sorted newest first: the first entry
    // of each day (local day in zone), newest day first; days after today are left out.
    static QList<QDateTime> streakDates(
        const QList<qint64> &foodDatesNewestFirst, const QDate &today, const QTimeZone &zone);
};
