#pragma once

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

// What a store file holds, read by a connection of the test's own: the names of its foods
// in order, the number of streak days, and SQLite's verdict on the file.
struct StoreFileContents
{
    QStringList foods;
    int streakDays = -1;
    QString integrity;

    // Reads the file at path; live (through its log, as SQLite reads the pair) or as the
    // file alone (immutable: nothing is created beside it).
    static StoreFileContents read(const QString &path, bool live)
    {
        StoreFileContents contents;
        const QString name = QStringLiteral("store-file-contents");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            if (live) {
                db.setDatabaseName(path);
                db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
            } else {
                db.setDatabaseName(QStringLiteral("file:") + path + QStringLiteral("?immutable=1"));
                db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
            }
            if (db.open()) {
                QSqlQuery query(db);
                if (query.exec(QStringLiteral("PRAGMA integrity_check"))) {
                    QStringList verdict;
                    while (query.next())
                        verdict.append(query.value(0).toString());
                    contents.integrity = verdict.join(QLatin1Char('\n'));
                } else {
                    contents.integrity = query.lastError().text();
                }
                if (query.exec(QStringLiteral("SELECT name FROM FoodEntity ORDER BY name")))
                    while (query.next())
                        contents.foods.append(query.value(0).toString());
                if (query.exec(QStringLiteral("SELECT count(*) FROM StreaksDayEnity")) && query.next())
                    contents.streakDays = query.value(0).toInt();
                query.finish();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return contents;
    }
};

// The bytes of the file at path; empty when it cannot be read.
inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes bytes over the file at path in place, as cp does; whether all were written.
inline bool writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
