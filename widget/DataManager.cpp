#include "widget/DataManager.h"

#include "platform/Clock.h"
#include "platform/Sandbox.h"
#include "services/AppConfig.h"
#include "store/ManagedObjectContext.h"
#include "store/Persistence.h"
#include "store/RecordReads.h"

#include <QAtomicInteger>
#include <QDebug>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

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
    return startOfToday(clock).addDays(1).addSecs(-1);
}

namespace {

QString nextConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("brivo-widget-store-%1").arg(counter.fetchAndAddRelaxed(1));
}

// Opens the store read-only; an error text when it cannot be had.
QString openReadOnly(QSqlDatabase &db, const QString &path)
{
    if (!QFileInfo::exists(path))
        return QStringLiteral("no store at ") + QFileInfo(path).fileName();
    // With no write-ahead log beside it (the app is not running and closed the store
    // cleanly) every row is in the file itself: it is read as immutable, which takes no
    // locks and creates no side files. While the app runs, or after it ended uncleanly,
    // the newest rows are in the log, which SQLite reads through the shared-memory file.
    if (QFileInfo::exists(path + QStringLiteral("-wal"))) {
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    } else {
        db.setDatabaseName(
            QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=ro&immutable=1"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
    }
    if (!db.open())
        return db.lastError().text();
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return query.lastError().text();
    const int version = query.value(0).toInt();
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
    QSqlDatabase::removeDatabase(connection);
    return rows;
}
