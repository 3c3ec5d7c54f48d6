/*
 * Turns the stored weight rows into WeightLog values in date order, by one of two routes. readAll
 * asks the Qt driver for its SQLite connection and steps through the rows with SQLite's own C API;
 * when no such connection can be had, readWithQuery does the same work through Qt SQL. Both routes
 * run the same statement, map the unit the same way, and leave out rows whose id or date is
 * missing or whose id does not parse.
 */
#include "progress/WeightLogReader.h"

#include "store/Entities.h"
#include "store/StoreError.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace {

// The history grows by one entry a day at most: the last size is a good reservation.
qsizetype s_lastCount = 0;

QString selectSql()
{
    // Only the four attributes of the entity, by name; entries without id or date are
    // left out below, as their records would be.
    return QStringLiteral("SELECT \"id\", \"date\", \"weight\", \"measurementType\" = 'imperial' "
                          "FROM \"%1\" ORDER BY \"date\"")
        .arg(WeightLogEntity::entityDescription().name);
}

sqlite3 *handleOf(const QSqlDatabase &database)
{
    const QSqlDriver *driver = database.driver();
    if (!driver || database.driverName() != QLatin1String("QSQLITE"))
        return nullptr;
    const QVariant handle = driver->handle();
    // The variant holds the connection pointer itself, so constData() gives the address of that
    // pointer and the cast below needs one more dereference. Checking the type name first keeps
    // the cast from reading some other type.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// The store keeps ids as 36 hex digits with dashes (8-4-4-4-12); a hand parse of that
// form is ten times quicker than the general one, which takes any other form.
QUuid parseId(const char *text, int size)
{
    // The size is tested first, so the dash positions are read only when the text is long enough
    // to have them.
    if (size == 36 && text[8] == '-' && text[13] == '-' && text[18] == '-' && text[23] == '-') {
        uchar bytes[16];
        int at = 0;
        bool ok = true;
        const auto nibble = [&ok](char c) -> uchar {
            if (c >= '0' && c <= '9')
                return uchar(c - '0');
            if (c >= 'A' && c <= 'F')
                return uchar(c - 'A' + 10);
            if (c >= 'a' && c <= 'f')
                return uchar(c - 'a' + 10);
            ok = false;
            return 0;
        };
        for (int i = 0; i < 36 && ok; ++i) {
            // Without its four dashes the text leaves 32 digits, which at counts from 0 to 31, two
            // to each byte. For "3F" at the start, the first digit stores 0x30 in bytes[0] and the
            // second adds 0x0F, giving 0x3F.
            if (i == 8 || i == 13 || i == 18 || i == 23)
                continue;
            bytes[at / 2]
                = at % 2 == 0 ? uchar(nibble(text[i]) << 4) : uchar(bytes[at / 2] | nibble(text[i]));
            ++at;
        }
        if (ok)
            return QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char *>(bytes), 16));
    }
    // Other forms and texts with a digit that is not hex end here; what cannot be parsed gives a
    // null id, which readAll skips.
    return QUuid::fromString(QLatin1StringView(text, size));
}

// The SQL comparison gives 1 for 'imperial', 0 for another text and NULL for a missing unit. Both
// routes read NULL as 0, so everything but 'imperial' becomes metric.
MeasurementType unitOf(bool imperial)
{
    return imperial ? MeasurementType::imperial : MeasurementType::metric;
}

// The portable way, through Qt SQL; several times slower on long histories.
QList<WeightLog> readWithQuery(const QSqlDatabase &database)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!query.prepare(selectSql()) || !query.exec())
        throw StoreError::fromSql(query.lastError());
    QList<WeightLog> logs;
    while (query.next()) {
        const QUuid id = QUuid::fromString(query.value(0).toString());
        if (id.isNull() || query.value(1).isNull())
            continue;
        logs.append(WeightLog { id, QDateTime::fromMSecsSinceEpoch(query.value(1).toLongLong(), Qt::UTC),
            query.value(2).toLongLong(), unitOf(query.value(3).toInt() == 1) });
    }
    return logs;
}

} // namespace

QList<WeightLog> WeightLogReader::readAll(const QSqlDatabase &database)
{
    sqlite3 *db = handleOf(database);
    if (!db)
        return readWithQuery(database);

    sqlite3_stmt *statement = nullptr;
    const QByteArray sql = selectSql().toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK)
        throw StoreError(
            QStringLiteral("SQLite"), sqlite3_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
    QList<WeightLog> logs;
    logs.reserve(s_lastCount);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        // Tested before reading, because SQLite would give a null pointer for a NULL id and 0, the
        // start of 1970, for a NULL date.
        if (sqlite3_column_type(statement, 0) == SQLITE_NULL
            || sqlite3_column_type(statement, 1) == SQLITE_NULL)
            continue;
        // The text is fetched before its size, so that the size counts the bytes of this UTF-8
        // form. The pointer lasts only until the next step, which is why the id is parsed at once.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
        const QUuid id = parseId(text, sqlite3_column_bytes(statement, 0));
        if (id.isNull())
            continue;
        logs.append(
            WeightLog { id, QDateTime::fromMSecsSinceEpoch(sqlite3_column_int64(statement, 1), Qt::UTC),
                sqlite3_column_int64(statement, 2), unitOf(sqlite3_column_int(statement, 3) == 1) });
    }
    // The loop ends on SQLITE_DONE or on an error. Code and message are copied before the
    // statement is finalized, and it is finalized before the throw so that a failed read does not
    // leak it.
    const int code = step == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    if (code != SQLITE_OK)
        throw StoreError(QStringLiteral("SQLite"), code, message);
    s_lastCount = logs.size();
    return logs;
}
