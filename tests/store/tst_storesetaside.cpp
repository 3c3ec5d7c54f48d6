#include "StoreRuns.h"

#include <QHash>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

// What a start sets aside, and what it says of it: a log that damages the store is set
// aside and the file kept as it was; logs set aside are never deleted, and each start that
// sets one aside says how many earlier ones are kept; a stamp that cannot be written is
// said once. The kills run this executable again as the writer (see runAndKill).
class TestStoreSetAside : public QObject
{
    Q_OBJECT

private slots:
    // A log nothing vouches for (no stamp, nothing in it about the file's first page) that
    // the store does not read whole through is not kept: the file is as it was before the
    // log was read (its copy put back), the log is set aside and the user told where. Its
    // page may be one of a table, or one of an index only, which every row of the tables
    // read in full never meets, but SQLite's quick check does.
    void logThatDamagesTheStoreIsSetAside_data()
    {
        QTest::addColumn<QString>("damaged");
        QTest::newRow("a table's page") << "FoodEntity";
        QTest::newRow("an index's page only") << "FoodEntity_date";
    }
    void logThatDamagesTheStoreIsSetAside()
    {
        QFETCH(QString, damaged);
        QTemporaryDir home;
        const QString root = home.path() + QStringLiteral("/data");
        QVERIFY(QDir().mkpath(root));
        QStringList expected = runAndQuit(root, QStringLiteral("Kept"), 3, 100);
        const QString store = storeIn(root);
        QVERIFY(QFile::remove(store + QStringLiteral("-stamp")));
        const QByteArray before = fileBytes(store);
        // That page, written as no page of a table or an index looks.
        int page = 0;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pages"));
            db.setDatabaseName(store);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.prepare(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?")));
            query.addBindValue(damaged);
            QVERIFY(query.exec());
            QVERIFY(query.next());
            page = query.value(0).toInt();
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("pages"));
        QVERIFY(page > 1);
        QVERIFY(!QFile::exists(store + QStringLiteral("-wal")));
        QVERIFY(writeFileBytes(store + QStringLiteral("-wal"),
            logWritingPage(quint32(page), QByteArray(4096, char(0x7f)), quint32(before.size() / 4096))));

        checkTwoStarts(root, expected, true);
    }

    // Logs set aside are never deleted, and never pile up unseen: each start that sets one
    // aside also says how many it set aside before are still kept, the room they take and
    // the folder they are in.
    void earlierSetAsideLogsAreToldNotDeleted()
    {
        QTemporaryDir home;
        const QString root = home.path() + QStringLiteral("/data");
        QVERIFY(QDir().mkpath(root));
        const QStringList expected = runAndQuit(root, QStringLiteral("Backup"), 3, 100);
        const QString backupFile = home.path() + QStringLiteral("/backup.sqlite");
        QVERIFY(run(QStringLiteral("cp"), { storeIn(root), backupFile }));
        const QString folder = QFileInfo(fileOf(root)).path();
        QHash<QString, qint64> keptBefore; // each file set aside, with its size
        for (int round = 1; round <= 4; ++round) {
            // The file moves on past the backup, then a kill leaves the log of the later file.
            runAndQuit(root, QStringLiteral("Middle %1").arg(round), 5, 3000);
            runAndKill(root, QStringLiteral("Later %1").arg(round), 10 * round, 2000);
            QVERIFY(run(QStringLiteral("cp"), { backupFile, storeIn(root) }));
            qint64 room = 0;
            for (auto it = keptBefore.cbegin(); it != keptBefore.cend(); ++it)
                room += it.value();
            const Start seen = startOn(root);
            QCOMPARE(seen.contents.foods, expected);
            QCOMPARE(seen.setAside.size(), round);
            const QStringList lines = seen.notice.split(QLatin1Char('\n'));
            const int earlier = round - 1;
            const QString told = earlier == 0 ? QString()
                : earlier == 1 ? QStringLiteral("Brivo also keeps 1 log it set aside before (%1).")
                                     .arg(QLocale().formattedDataSize(room))
                               : QStringLiteral("Brivo also keeps %1 logs it set aside before (%2 in all).")
                                     .arg(earlier)
                                     .arg(QLocale().formattedDataSize(room));
            if (earlier == 0) {
                QVERIFY2(!seen.notice.contains(QStringLiteral("also keeps")), qPrintable(seen.notice));
            } else {
                QVERIFY2(seen.notice.contains(told), qPrintable(seen.notice + QStringLiteral(" / ") + told));
                QVERIFY2(lines.contains(QDir::toNativeSeparators(folder)), qPrintable(seen.notice));
            }
            // Every one set aside before is still there, as it was; the new one (and its
            // index) join them.
            for (auto it = keptBefore.cbegin(); it != keptBefore.cend(); ++it)
                QCOMPARE(QFileInfo(it.key()).size(), it.value());
            const QStringList all
                = QDir(folder).entryList({ QStringLiteral("Model.sqlite-wal.replaced-*"),
                                             QStringLiteral("Model.sqlite-shm.replaced-*") },
                    QDir::Files);
            for (const QString &name : all)
                keptBefore.insert(
                    folder + QLatin1Char('/') + name, QFileInfo(folder + QLatin1Char('/') + name).size());
        }
    }

    // A stamp that cannot be written (something put in its place while the app runs) is
    // said once, however often the store stamps; the next start clears its place and
    // stamps again.
    void stampThatCannotBeWrittenIsSaidOnce()
    {
        QTemporaryDir home;
        UseDataRoot use(home.path());
        const QString stamp = storeIn(home.path()) + QStringLiteral("-stamp");
        LogCapture log;
        {
            PersistenceController store(kTestAppGroup, false);
            QVERIFY(QFile::remove(stamp));
            QVERIFY(QDir().mkpath(stamp + QStringLiteral("/inside")));
            // Enough saves for the log to be copied in and started anew more than once.
            addFoods(store, QStringLiteral("Many"), 300, 16000, true);
        }
        QStringList said;
        for (const QString &line : log.lines())
            if (line.contains(QStringLiteral("cannot be written")))
                said.append(line);
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.constFirst().contains(stamp), qPrintable(said.constFirst()));
        QVERIFY(QFileInfo(stamp).isDir());

        {
            PersistenceController store(kTestAppGroup, false);
        }
        QVERIFY(QFileInfo(stamp).isFile());
        QCOMPARE(QDir(QFileInfo(stamp).path())
                     .entryList({ QStringLiteral("Model.sqlite-stamp.unusable-*") })
                     .size(),
            1);
    }

    // Run in a child process only (see runAndKill, which starts this executable again:
    // QCoreApplication::applicationFilePath()).
    void saveFoodsAndDie()
    {
        const QStringList order = qEnvironmentVariable("BRIVO_TRAVEL_WRITER").split(QLatin1Char(':'));
        if (order.size() < 3)
            QSKIP("only run as a child of the other tests");
        writeFoodsThenDie(order);
    }
};

QTEST_GUILESS_MAIN(TestStoreSetAside)
#include "tst_storesetaside.moc"
