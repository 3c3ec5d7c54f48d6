/*
 * Each fetch opens the store on a fresh SQL connection, checks its model version, reads the day's
 * exercises and then foods through one context, and drops the connection again. No connection is
 * kept between calls, so the object holds nothing but the path. An open or version error yields no
 * result, while a failed fetch only leaves its own list empty.
 */
#include "widget/DataManager.h"

#include "platform/Clock.h"
#include "platform/Sandbox.h"
#include "services/AppConfig.h"
#include "store/ManagedObjectContext.h"
#include "store/Persistence.h"
#include "store/ReadOnlyStore.h"
#include "store/RecordReads.h"

#include <QAtomicInteger>
#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

CoreDataManager::CoreDataManager(QString storePath)
    : m_storePath(std::move(storePath))
{
}

QString CoreDataManager::defaultStorePath()
{
    return Sandbox::appGroupContainer(AppConfig::appGroupIdentifier()) + QStringLiteral("/Model.sqlite");
}

QDateTime CoreDataManager::startOfToday(const Clock &clock)
{
    return clock.dayStart(clock.date());
}

QDateTime CoreDataManager::endOfDay(const Clock &clock)
{
    // The step is a calendar day, not 24 hours: from 00:00 on 5 March it reaches 00:00 on 6 March,
    // then 23:59:59 on the 5th, even where the clocks change.
    return startOfToday(clock).addDays(1).addSecs(-1);
}

namespace {

QString nextConnectionName()
{
    // Qt keeps connections in one process-wide registry by name, so overlapping loads need
    // distinct names; the count is atomic for loads on several threads.
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("brivo-widget-store-%1").arg(counter.fetchAndAddRelaxed(1));
}

// Opens the store read-only, leaving nothing beside it (see ReadOnlyStore); an error text
// when it cannot be had.
QString openReadOnly(QSqlDatabase &db, const QString &path)
{
    if (const QString error = ReadOnlyStore::open(db, path); !error.isEmpty())
        return error;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return query.lastError().text();
    const int version = query.value(0).toInt();
    // An older or a newer store is refused alike, before any row is read.
    if (version != PersistenceController::schemaVersion)
        return QStringLiteral("the store's model version %1 is not %2")
            .arg(version)
            .arg(PersistenceController::schemaVersion);
    return {};
}

} // namespace

std::optional<CoreDataManager::TodayRows> CoreDataManager::fetchToday(const Clock &clock) const
{
    const QString connection = nextConnectionName();
    std::optional<TodayRows> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        const QString error = openReadOnly(db, m_storePath);
        if (!error.isEmpty()) {
            qWarning().noquote() << QStringLiteral("Unresolved error ") + error;
        } else {
            ManagedObjectContext context(
                connection, { &ExerciseEntity::entityDescription(), &FoodEntity::entityDescription() });
            const QDateTime from = startOfToday(clock);
            const QDateTime to = endOfDay(clock);
            auto today = [&](FetchRequest request) {
                return request.where(QStringLiteral("date"), from, Condition::GreaterOrEqual)
                    .where(QStringLiteral("date"), to, Condition::Less)
                    .sortedBy(QStringLiteral("date"), false);
            };
            // Set before the fetches, so a store that opened gives a result even if both fail; the
            // loader shows its placeholder only without one.
            rows.emplace();
            qDebug().noquote() << "fetching";
            try {
                rows->exercises
                    = RecordReads::exercises(context, today(ExerciseEntity::fetchRequest()), clock);
            } catch (const StoreError &) {
                // An exercise fetch that fails counts as no exercise, silently.
            }
            try {
                rows->foods = RecordReads::foods(context, today(FoodEntity::fetchRequest()));
            } catch (const StoreError &failure) {
                qWarning().noquote() << QStringLiteral("Fetch failed: ") + failure.localizedDescription();
            }
        }
        db.close();
    }
    // The block above has ended, so the database handle, query and context are gone; Qt warns of a
    // connection still in use if one outlives this call.
    QSqlDatabase::removeDatabase(connection);
    return rows;
}
