#include "store/StoreErrorText.h"

#include "store/StoreError.h"

#include <array>

namespace {

struct SqliteFailureText
{
    int code; // SQLite's primary result code
    const char *sqliteText; // SQLite's own message for it
    const char *reason;
};

// SQLite's failures a user can meet, by the code and by the message that names them (a
// refused commit reaches us through Qt's driver without its code).
constexpr std::array<SqliteFailureText, 9> kSqliteFailureTexts { {
    { 13, "disk is full", "the disk is full" },
    { 10, "disk I/O error", "the disk could not be read or written" },
    { 8, "readonly database", "the data file cannot be written" },
    { 5, "database is locked", "another program is using the data file" },
    { 6, "database table is locked", "another program is using the data file" },
    { 11, "database disk image is malformed", "the data file is damaged" },
    { 26, "file is not a database", "the data file is damaged" },
    { 14, "unable to open database file", "the data file cannot be opened" },
    { 7, "out of memory", "the computer ran out of memory" },
} };

} // namespace

namespace StoreErrorText {

QString forUser(const StoreError &error)
{
    if (error.domain() != QLatin1String("SQLite"))
        return error.localizedDescription();
    const int primary = error.code() & 0xff;
    for (const SqliteFailureText &failure : kSqliteFailureTexts)
        if (failure.code == primary)
            return QString::fromLatin1(failure.reason);
    for (const SqliteFailureText &failure : kSqliteFailureTexts)
        if (error.localizedDescription().contains(QLatin1String(failure.sqliteText), Qt::CaseInsensitive))
            return QString::fromLatin1(failure.reason);
    return QStringLiteral("the data could not be stored");
}

} // namespace StoreErrorText
