#include "store/StreakDaysSync.h"

#include "store/PersistenceStamp.h"

#include "platform/AsyncWork.h"
#include "platform/Clock.h"
#include "store/Entities.h"
#include "store/ManagedObjectContext.h"
#include "store/StoreLog.h"

#include <QFileInfo>
#include <QPointer>
#include <QSet>

#include <sqlite3.h>

#include <limits>
#include <memory>

namespace {

StoreError sqliteError(sqlite3 *connection, int code)
{
    return StoreError(QStringLiteral("SQLite"), code, QString::fromUtf8(sqlite3_errmsg(connection)));
}

QString foodDatesSql()
{
    return QStringLiteral("SELECT \"date\" FROM \"%1\" WHERE \"date\" IS NOT NULL ORDER BY \"date\" DESC")
        .arg(FoodEntity::entityDescription().name);
}

bool exec(sqlite3 *connection, const char *sql)
{
    return sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The column values of the streak rows the worker wrote, for the change it announces.
using WrittenRows = QList<QVariantList>;

// Reads the dates and writes the days on a connection of its own, in one transaction that
// first looks at the days already recorded; nullopt when that cannot be done (nothing is
// written then, and the caller does the work on the store's own connection).
std::optional<WrittenRows> rebuildOnOwnConnection(
    const QString &path, const QDate &today, const QTimeZone &zone)
{
    sqlite3 *connection = nullptr;
    std::optional<WrittenRows> written;
    if (sqlite3_open_v2(
            path.toUtf8().constData(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        sqlite3_close(connection);
        return written;
    }
    sqlite3_busy_timeout(connection, 5000);
    // Only the store's own connection copies the log into the file: it notes each copy,
    // so that its saves can tell them from another program's change of the file. Neither
    // as it commits nor as it closes, even when it finds no other connection holding the
    // file then.
    sqlite3_wal_autocheckpoint(connection, 0);
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The same promise as the store's own commits: the rows survive a power loss.
    sqlite3_stmt *select = nullptr;
    sqlite3_stmt *insert = nullptr;
    try {
        if (!exec(connection, "PRAGMA synchronous=FULL"))
            throw sqliteError(connection, sqlite3_errcode(connection));
        const QList<QDateTime> dates
            = StreakDaysSync::streakDates(StreakDaysSync::foodDates(connection), today, zone);
        // Like the store's own first write of a new log, it starts with the mark that
        // records which file the log was written over.
        if (!exec(connection, "BEGIN IMMEDIATE")
            || !exec(connection, StoreFileRecord::markSql().toLatin1().constData()))
            throw sqliteError(connection, sqlite3_errcode(connection));
        // Days recorded meanwhile (a food logged while the dates were read) keep their row.
        const QString table = StreaksDayEnity::entityDescription().name;
        const QString selectSql
            = QStringLiteral("SELECT \"date\" FROM \"%1\" WHERE \"date\" IS NOT NULL").arg(table);
        const QString insertSql
            = QStringLiteral("INSERT INTO \"%1\" (\"id\", \"date\", \"hasLoggedToday\") VALUES (?, ?, 1)")
                  .arg(table);
        if (sqlite3_prepare16_v2(connection, selectSql.utf16(), -1, &select, nullptr) != SQLITE_OK
            || sqlite3_prepare16_v2(connection, insertSql.utf16(), -1, &insert, nullptr) != SQLITE_OK)
            throw sqliteError(connection, sqlite3_errcode(connection));
        QSet<QDate> recorded;
        while (sqlite3_step(select) == SQLITE_ROW) {
            if (sqlite3_column_type(select, 0) == SQLITE_INTEGER)
                recorded.insert(QDateTime::fromMSecsSinceEpoch(sqlite3_column_int64(select, 0), Qt::UTC)
                                    .toTimeZone(zone)
                                    .date());
        }
        WrittenRows rows;
        for (const QDateTime &date : dates) {
            if (!recorded.isEmpty() && recorded.contains(date.toTimeZone(zone).date()))
                continue;
            const QByteArray id = StoreValue::uuidText(QUuid::createUuid()).toLatin1();
            const qint64 ms = date.toMSecsSinceEpoch();
            sqlite3_bind_text(insert, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(insert, 2, ms);
            if (sqlite3_step(insert) != SQLITE_DONE)
                throw sqliteError(connection, sqlite3_errcode(connection));
            sqlite3_reset(insert);
            rows.append({ QString::fromLatin1(id), qlonglong(ms), qlonglong(1) });
        }
        sqlite3_finalize(select);
        sqlite3_finalize(insert);
        select = insert = nullptr;
        if (!exec(connection, "COMMIT"))
            throw sqliteError(connection, sqlite3_errcode(connection));
        written = std::move(rows);
    } catch (const StoreError &) {
        sqlite3_finalize(select);
        sqlite3_finalize(insert);
        exec(connection, "ROLLBACK");
    }
    sqlite3_close(connection);
    return written;
}

// Whether the store's file holds at least bytes bytes: one stat, where asking the database
// would prepare a statement before the first frame. Saved rows reach the file at each
// checkpoint, so its size follows the number of foods.
bool storeAtLeast(const QString &path, qint64 bytes)
{
    return bytes <= 0 || QFileInfo(path).size() >= bytes;
}

void writeDays(ManagedObjectContext &context, const QList<QDateTime> &dates, const QTimeZone &zone,
    const std::function<void(int)> &done)
{
    try {
        // Days recorded meanwhile (a food logged while the dates were read) keep their row.
        QSet<QDate> recorded;
        if (context.count(StreaksDayEnity::fetchRequest()) > 0) {
            for (const auto &row : context.fetch<StreaksDayEnity>(StreaksDayEnity::fetchRequest())) {
                if (row->date)
                    recorded.insert(row->date->toTimeZone(zone).date());
            }
        }
        int written = 0;
        for (const QDateTime &date : dates) {
            if (!recorded.isEmpty() && recorded.contains(date.toTimeZone(zone).date()))
                continue;
            auto row = context.insertNew<StreaksDayEnity>();
            row->id = QUuid::createUuid();
            row->date = date;
            row->hasLoggedToday = true;
            ++written;
        }
        context.save();
        if (done)
            done(written);
    } catch (const StoreError &error) {
        // The failed save keeps none of the rows; the streak counts the days recorded so far.
        qCInfo(lcStore).noquote() << QStringLiteral("Error rebuilding streak days: ")
                + error.localizedDescription();
    }
}

} // namespace

QList<qint64> StreakDaysSync::foodDates(sqlite3 *connection)
{
    const QString sql = foodDatesSql();
    sqlite3_stmt *statement = nullptr;
    int code
        = sqlite3_prepare16_v2(connection, sql.utf16(), int(sql.size() * sizeof(QChar)), &statement, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(statement);
        throw sqliteError(connection, code);
    }
    QList<qint64> dates;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        if (sqlite3_column_type(statement, 0) == SQLITE_INTEGER) {
            dates.append(sqlite3_column_int64(statement, 0));
            continue;
        }
        // A date kept in another form reads as the store's rows read it: a number or
        // numeric text counts, anything else is no date.
        const QVariant value = sqlite3_column_type(statement, 0) == SQLITE_FLOAT
            ? QVariant(sqlite3_column_double(statement, 0))
            : QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)),
                sqlite3_column_bytes(statement, 0)));
        bool ok = false;
        const qlonglong ms = value.toLongLong(&ok);
        if (ok)
            dates.append(ms);
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE)
        throw sqliteError(connection, code);
    return dates;
}

QList<QDateTime> StreakDaysSync::streakDates(
    const QList<qint64> &foodDatesNewestFirst, const QDate &today, const QTimeZone &zone)
{
    // Whole local days are known by their bounds in milliseconds, so a date is placed in
    // its day by two comparisons; only the first entry of a day is converted.
    QList<QDateTime> dates;
    QDate lastDay;
    qint64 lastStart = 0;
    qint64 lastEnd = 0;
    for (const qint64 ms : foodDatesNewestFirst) {
        if (ms >= lastStart && ms < lastEnd)
            continue;
        const QDateTime date = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
        const QDate day = date.toTimeZone(zone).date();
        // An entry dated after today has no streak day yet.
        if (day > today || day == lastDay)
            continue;
        dates.append(date);
        // The next day back usually ends where this one starts.
        lastEnd
            = day == lastDay.addDays(-1) ? lastStart : day.addDays(1).startOfDay(zone).toMSecsSinceEpoch();
        lastStart = day.startOfDay(zone).toMSecsSinceEpoch();
        lastDay = day;
    }
    return dates;
}

QFuture<void> StreakDaysSync::syncStreakDays(AsyncWork &work, ManagedObjectContext &context,
    const Clock &clock, std::function<void(int)> done, qint64 backgroundFromBytes,
    std::function<bool()> beforeWorkerWrites)
{
    const QDate today = clock.date();
    const QTimeZone zone = clock.timeZone();
    QPointer<ManagedObjectContext> target(&context);
    // Runs on context's thread: announces what the worker wrote, or does the work there.
    auto finish = [target, today, zone, done = std::move(done)](std::optional<WrittenRows> written) {
        if (!target)
            return;
        if (written) {
            target->announceInserted(StreaksDayEnity::entityDescription(), *written);
            if (done)
                done(int(written->size()));
            return;
        }
        QList<qint64> foodDates;
        try {
            foodDates = StreakDaysSync::foodDates(target->connectionHandle());
        } catch (const StoreError &error) {
            // A damaged file is explained to the user like any other; any other failure
            // leaves the rebuild undone.
            target->reportIfCorrupt(error);
            qCInfo(lcStore).noquote()
                << QStringLiteral("Error rebuilding streak days: ") + error.localizedDescription();
            return;
        }
        writeDays(*target, streakDates(foodDates, today, zone), zone, done);
    };

    // A small store is rebuilt on the context's thread once it is back in its event loop (a
    // few milliseconds); a large one on a worker thread with a connection of its own.
    const QString path = context.database().databaseName();
    const bool ownConnection = !path.isEmpty() && path != QLatin1String(":memory:")
        && !path.startsWith(QLatin1String("file:")) && storeAtLeast(path, backgroundFromBytes);
    if (!ownConnection) {
        work.post(&context, [finish = std::move(finish)] { finish(std::nullopt); });
        return {};
    }
    QFuture<std::optional<WrittenRows>> worker = work.run([path, today, zone, beforeWorkerWrites] {
        if (beforeWorkerWrites && !beforeWorkerWrites())
            return std::optional<WrittenRows>();
        // A zone of the worker's own: zones share cached data between copies.
        return rebuildOnOwnConnection(path, today, zone.isValid() ? QTimeZone(zone.id()) : zone);
    });
    work.then(worker, &context,
        [finish = std::move(finish)](const std::optional<WrittenRows> &written) { finish(written); });
    return QFuture<void>(worker);
}
