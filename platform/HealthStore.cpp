/*
 * Keeps step counts, active energy and workouts in an SQLite file, through a named connection of
 * each store's own. Opening inspects an existing file over a separate read-only connection, then
 * creates what is missing and loads the stored authorisation status. Writes need the file to have
 * opened; reads also need the status to be sharingAuthorized, and otherwise give empty results or
 * zeros. Times are stored as milliseconds since the epoch, and each range query takes samples by
 * their start, from the lower bound up to but not including the upper one.
 */
#include "platform/HealthStore.h"
#include "platform/Numbers.h"
#include "platform/PlatformLog.h"

#include "platform/Sandbox.h"
#include "platform/Shared.h"

#include <QFileInfo>
#include <QHash>
#include <QMetaEnum>
#include <QMetaObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

const QString kSteps = QStringLiteral("steps");
const QString kActiveEnergy = QStringLiteral("activeEnergy");
const QString kStatusKey = QStringLiteral("authorizationStatus");

QVariant stamp(const QDateTime &date)
{
    return date.toMSecsSinceEpoch();
}

QDateTime fromStamp(const QVariant &value)
{
    return QDateTime::fromMSecsSinceEpoch(value.toLongLong(), Qt::UTC);
}

// A span of no length passes, so something recorded at a single moment is accepted; only an end
// before the start or an invalid date fails.
bool validSpan(const QDateTime &start, const QDateTime &end)
{
    return start.isValid() && end.isValid() && end >= start;
}

// A figure a write takes: a finite number, not below zero. Another program's file may hold
// anything; what a write would refuse is read as not there, by the app and the widget alike.
bool usableFigure(double value)
{
    return std::isfinite(value) && value >= 0;
}
// The same of a sample's value, in a query (text and blobs fail it too).
const QString kUsableValue = QStringLiteral("value >= 0 AND value <= 1.7976931348623157e308");

} // namespace

// Whole minutes, with the rest dropped: a workout of 119 seconds counts as 1.
qint64 HealthWorkout::durationMinutes() const
{
    return start.secsTo(end) / 60;
}

HealthStore::HealthStore(QObject *parent)
    : HealthStore(defaultFilePath(), parent)
{
}

// Qt keeps its database connections in one table by name, so the object's address goes into the
// name: two stores alive at once, even on the same file, do not replace each other's connection.
HealthStore::HealthStore(const QString &filePath, QObject *parent)
    : QObject(parent)
    , m_connectionName(QStringLiteral("brivo-health-%1").arg(quintptr(this), 0, 16))
{
    open(filePath);
}

HealthStore::~HealthStore()
{
    {
        // The inner block ends the life of this handle before removeDatabase, which must not run
        // while a handle to the connection exists. The false keeps a connection that is not open
        // from being opened here. If open() gave up before adding one, the handle is merely
        // invalid.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString HealthStore::defaultFilePath()
{
    return Sandbox::dataRoot() + QStringLiteral("/Health.sqlite");
}

HealthStore &HealthStore::shared()
{
    return Shared<HealthStore>::get();
}

// On every early return m_open is not set, and the other methods rely on that: writes then return
// false and reads come back empty. A failure is only logged, so a caller gets a usable object
// either way.
void HealthStore::open(const QString &filePath)
{
    // A file that is there already is looked at first, without changing it: one that holds
    // anything but this app's tables belongs to someone else and is left exactly as it is
    // (its journal mode, tables and permissions included).
    if (QFileInfo::exists(filePath)) {
        QString why;
        if (!holdsOnlyAppTables(filePath, &why)) {
            qCWarning(lcPlatform).noquote() << why + filePath;
            return;
        }
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(filePath);
    if (!db.open()) {
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("Could not open the health data: ") + db.lastError().text();
        return;
    }
    Sandbox::restrictFile(filePath);
    QSqlQuery query(db);
    const QStringList schema {
        QStringLiteral("PRAGMA journal_mode=WAL"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS quantities (id TEXT PRIMARY KEY, kind TEXT NOT NULL, "
                       "start INTEGER NOT NULL, end INTEGER NOT NULL, value REAL NOT NULL)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS quantities_by_start ON quantities (kind, start)"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS workouts (id TEXT PRIMARY KEY, activityType TEXT NOT NULL, "
            "start INTEGER NOT NULL, end INTEGER NOT NULL, energy REAL)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS workouts_by_start ON workouts (start)"),
    };
    // Each statement can be run again on a file that already has the tables, and each index comes
    // after its table. WAL mode lets other connections read while one writes. The first failure
    // ends the loop before m_open is set.
    for (const QString &statement : schema) {
        if (!query.exec(statement)) {
            qCWarning(lcPlatform).noquote()
                << QStringLiteral("Could not prepare the health data: ") + query.lastError().text();
            return;
        }
    }
    m_open = true;
    query.prepare(QStringLiteral("SELECT value FROM settings WHERE key = ?"));
    query.addBindValue(kStatusKey);
    // The status is stored as the name of its enum key, not as a number, so reordering the enum
    // does not change what a file means. A missing row or an unknown name leaves m_status as it
    // was.
    if (query.exec() && query.next()) {
        bool ok = false;
        const int value = QMetaEnum::fromType<AuthorizationStatus>().keyToValue(
            query.value(0).toString().toLatin1().constData(), &ok);
        if (ok)
            m_status = AuthorizationStatus(value);
    }
}

// Checks that every table in the file is a known one and has at least the expected columns.
// Missing tables pass, since open() creates them afterwards, and so do extra columns; a database
// without tables is therefore accepted. The reason is written to why only when the answer is
// false, and ends so that the caller can append the path.
bool HealthStore::holdsOnlyAppTables(const QString &filePath, QString *why) const
{
    // The tables this app keeps, with the columns it reads. A file made by other tools may
    // hold other tables, or tables of these names with other columns.
    const QHash<QString, QStringList> expected {
        { QStringLiteral("settings"), { QStringLiteral("key"), QStringLiteral("value") } },
        { QStringLiteral("quantities"),
            { QStringLiteral("id"), QStringLiteral("kind"), QStringLiteral("start"), QStringLiteral("end"),
                QStringLiteral("value") } },
        { QStringLiteral("workouts"),
            { QStringLiteral("id"), QStringLiteral("activityType"), QStringLiteral("start"),
                QStringLiteral("end"), QStringLiteral("energy") } },
    };
    // A name of its own keeps this look apart from the store's connection, which open() adds only
    // after the check has passed.
    const QString name = m_connectionName + QStringLiteral("-layout");
    bool ours = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(filePath);
        // Read-only: nothing about the file is changed by looking (not even its journal).
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            *why = QStringLiteral("Could not read the health data (%1); it is left as it is: ")
                       .arg(db.lastError().text());
        } else {
            QSqlQuery query(db);
            // An underscore in LIKE matches any character, so it is escaped: only names that
            // really begin with "sqlite_", which SQLite reserves for itself, are skipped. A table
            // called "sqliteX" would still be checked.
            ours = query.exec(QStringLiteral(
                "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE "
                "'\\'"));
            if (!ours)
                *why = QStringLiteral("Could not read the health data (%1); it is left as it is: ")
                           .arg(query.lastError().text());
            QStringList tables;
            while (ours && query.next())
                tables.append(query.value(0).toString());
            query.finish();
            for (const QString &table : std::as_const(tables)) {
                // Only the app's own table names reach this statement.
                const auto columnsWanted = expected.constFind(table);
                ours = columnsWanted != expected.cend()
                    && query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
                QStringList columns;
                // In the rows of table_info, column 0 is the position and column 1 the name.
                while (ours && query.next())
                    columns.append(query.value(1).toString());
                query.finish();
                // Testing ours first also protects the iterator: for an unknown table
                // columnsWanted is the end of the hash and must not be dereferenced. The names are
                // compared with case, so "Start" does not stand in for "start".
                for (qsizetype i = 0; ours && i < columnsWanted->size(); ++i)
                    ours = columns.contains(columnsWanted->at(i));
                if (!ours) {
                    *why = QStringLiteral("The health data file has another layout; no health data is read "
                                          "and the file is left as it is: ");
                    break;
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ours;
}

HealthStore::AuthorizationStatus HealthStore::authorizationStatus() const
{
    return m_status;
}

// The status in memory changes first and holds for this object even when the file is not open or
// the write fails; in those cases a later store does not read it back.
void HealthStore::setAuthorizationStatus(AuthorizationStatus status)
{
    m_status = status;
    if (!m_open)
        return;
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)"));
    query.addBindValue(kStatusKey);
    query.addBindValue(
        QString::fromLatin1(QMetaEnum::fromType<AuthorizationStatus>().valueToKey(int(status))));
    if (!query.exec())
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("Could not store the health authorisation: ") + query.lastError().text();
}

// Only an undecided status is turned into an authorised one; any other is kept. The answer is
// worked out now but delivered through the event loop, so completion runs after this call has
// returned, and a later change of status does not alter it. It is false when the file did not
// open, whatever the status. If the store is destroyed first, completion is not called.
void HealthStore::requestAuthorization(std::function<void(bool granted)> completion)
{
    if (m_status == AuthorizationStatus::notDetermined)
        setAuthorizationStatus(AuthorizationStatus::sharingAuthorized);
    QMetaObject::invokeMethod(
        this, [granted = readable(), completion = std::move(completion)] { completion(granted); },
        Qt::QueuedConnection);
}

bool HealthStore::readable() const
{
    return m_open && m_status == AuthorizationStatus::sharingAuthorized;
}

// Each call makes a row with a fresh id, so recording the same sample twice counts it twice. False
// means that the input was refused or that the insert failed.
bool HealthStore::insertQuantity(
    const QString &kind, const QDateTime &start, const QDateTime &end, double value)
{
    if (!m_open || !validSpan(start, end) || !usableFigure(value))
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    query.prepare(
        QStringLiteral("INSERT INTO quantities (id, kind, start, end, value) VALUES (?, ?, ?, ?, ?)"));
    query.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    query.addBindValue(kind);
    query.addBindValue(stamp(start));
    query.addBindValue(stamp(end));
    query.addBindValue(value);
    return query.exec();
}

// A negative count is refused by insertQuantity, while zero is stored. The conversion to double is
// exact up to 2^53.
bool HealthStore::recordSteps(const QDateTime &start, const QDateTime &end, qint64 count)
{
    return insertQuantity(kSteps, start, end, double(count));
}

bool HealthStore::recordActiveEnergy(const QDateTime &start, const QDateTime &end, double kilocalories)
{
    return insertQuantity(kActiveEnergy, start, end, kilocalories);
}

bool HealthStore::recordWorkout(const HealthWorkout &workout)
{
    if (!m_open || !validSpan(workout.start, workout.end) || workout.activityType.isEmpty())
        return false;
    // A workout may come without energy, but a negative or non-finite figure refuses the whole
    // workout instead of dropping the figure.
    if (workout.totalEnergyBurned && !usableFigure(*workout.totalEnergyBurned))
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    query.prepare(QStringLiteral(
        "INSERT OR REPLACE INTO workouts (id, activityType, start, end, energy) VALUES (?, ?, ?, ?, ?)"));
    // A workout that brings an id replaces the row stored under it, so recording it again updates
    // it; one with a null id becomes a new row. The id is text to SQLite, which compares it with
    // case, so the same upper-case form has to be written each time for the replacement to work.
    const QUuid id = workout.id.isNull() ? QUuid::createUuid() : workout.id;
    query.addBindValue(id.toString(QUuid::WithoutBraces).toUpper());
    query.addBindValue(workout.activityType);
    query.addBindValue(stamp(workout.start));
    query.addBindValue(stamp(workout.end));
    // An invalid QVariant is bound as NULL, which workouts() reads back as no known energy.
    query.addBindValue(workout.totalEnergyBurned ? QVariant(*workout.totalEnergyBurned) : QVariant());
    return query.exec();
}

// A sample belongs wholly to the range its start falls in: one from 23:50 to 00:10 counts for the
// first day only, so adjoining ranges neither share nor split it. Ordering by id as well keeps
// samples with equal starts in a stable order. A failed query looks the same as no samples.
QList<HealthQuantitySample> HealthStore::quantities(
    const QString &kind, const QDateTime &from, const QDateTime &to) const
{
    QList<HealthQuantitySample> samples;
    if (!readable())
        return samples;
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    query.prepare(QStringLiteral("SELECT id, start, end, value FROM quantities "
                                 "WHERE kind = ? AND start >= ? AND start < ? AND %1 ORDER BY start, id")
                      .arg(kUsableValue));
    query.addBindValue(kind);
    query.addBindValue(stamp(from));
    query.addBindValue(stamp(to));
    if (!query.exec())
        return samples;
    // An id that is not a UUID, which another program may have written, becomes a null one; the
    // sample is still returned.
    while (query.next())
        samples.append({ QUuid::fromString(query.value(0).toString()), fromStamp(query.value(1)),
            fromStamp(query.value(2)), query.value(3).toDouble() });
    return samples;
}

QList<HealthQuantitySample> HealthStore::stepSamples(const QDateTime &from, const QDateTime &to) const
{
    return quantities(kSteps, from, to);
}

QList<HealthQuantitySample> HealthStore::activeEnergySamples(const QDateTime &from, const QDateTime &to) const
{
    return quantities(kActiveEnergy, from, to);
}

qint64 HealthStore::stepCount(const QDateTime &from, const QDateTime &to) const
{
    // Two boundaries enclose a single interval, so the first entry is the whole result.
    return stepCounts({ from, to }).value(0, 0);
}

// The result has one entry for each interval whatever happens: 8 boundaries give 7 counts, all 0
// if the sums cannot be read. qMax covers an empty list, whose size less one would be negative.
// Truncation comes after summing, so two samples of 0.5 make 1 step, not 0.
QList<qint64> HealthStore::stepCounts(const QList<QDateTime> &boundaries) const
{
    QList<qint64> counts(qMax(qsizetype(0), boundaries.size() - 1), 0);
    const QList<double> sums = stepSums(boundaries);
    // Samples another program wrote may sum past any whole number: the count is held at
    // the 64-bit limit, as every step figure is.
    for (qsizetype i = 0; i < sums.size() && i < counts.size(); ++i)
        counts[i] = Numbers::truncateToInt64(sums[i]);
    return counts;
}

// Sums the steps between each boundary and the next. With boundaries at 0:00, 1:00 and 2:00, a
// sample starting at exactly 1:00 goes into the second sum. An empty list means that nothing could
// be read or that there were fewer than two boundaries; intervals without samples give 0 instead.
QList<double> HealthStore::stepSums(const QList<QDateTime> &boundaries) const
{
    QList<double> sums;
    if (!readable() || boundaries.size() < 2)
        return sums;
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    query.setForwardOnly(true);
    // The statement is prepared once and only rebound for each interval. TOTAL gives 0.0 where SUM
    // would give NULL for no rows, and it adds in floating point, so large whole numbers cannot
    // raise an integer overflow.
    if (!query.prepare(QStringLiteral(
            "SELECT TOTAL(value) FROM quantities WHERE kind = ? AND start >= ? AND start < ? AND %1")
                           .arg(kUsableValue)))
        return sums;
    sums.reserve(boundaries.size() - 1);
    for (qsizetype i = 0; i + 1 < boundaries.size(); ++i) {
        query.bindValue(0, kSteps);
        query.bindValue(1, stamp(boundaries[i]));
        query.bindValue(2, stamp(boundaries[i + 1]));
        // One failed interval discards the sums made so far, so a caller does not get a shorter
        // list whose entries look complete.
        if (!query.exec() || !query.next())
            return {};
        sums.append(query.value(0).toDouble());
    }
    return sums;
}

// Adds up the samples that pass the checks in quantities(); 0 stands both for no samples and for
// data that may not be read.
double HealthStore::activeEnergy(const QDateTime &from, const QDateTime &to) const
{
    double total = 0;
    for (const HealthQuantitySample &sample : activeEnergySamples(from, to))
        total += sample.value;
    return total;
}

QList<HealthWorkout> HealthStore::workouts(const QDateTime &from, const QDateTime &to) const
{
    QList<HealthWorkout> result;
    if (!readable())
        return result;
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    query.prepare(QStringLiteral("SELECT id, activityType, start, end, energy FROM workouts "
                                 "WHERE start >= ? AND start < ? ORDER BY start, id"));
    query.addBindValue(stamp(from));
    query.addBindValue(stamp(to));
    if (!query.exec())
        return result;
    while (query.next()) {
        HealthWorkout workout { QUuid::fromString(query.value(0).toString()), query.value(1).toString(),
            fromStamp(query.value(2)), fromStamp(query.value(3)), std::nullopt };
        // A workout whose energy is negative or endless still took place: it burned no
        // known energy, as one without a figure.
        bool number = false;
        const double energy = query.value(4).toDouble(&number);
        // NULL is asked about separately because it could otherwise convert to 0, which is a
        // usable figure, and turn an unknown energy into none burned. Text that is no number fails
        // through number.
        if (!query.value(4).isNull() && number && usableFigure(energy))
            workout.totalEnergyBurned = energy;
        result.append(workout);
    }
    return result;
}
