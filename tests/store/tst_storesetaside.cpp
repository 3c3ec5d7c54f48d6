#include "ReadOnlyFolder.h"
#include "StoreRuns.h"

#include <QHash>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// What a start sets aside, and what it says of it: a log that damages the store is set
// aside and the file kept as it was; logs set aside are never deleted, and each start that
// sets one aside says how many earlier ones are kept; a stamp that cannot be written is
// said once. The kills run this executable again as the writer (see runAndKill).
Q_DECLARE_METATYPE(ReadOnlyFolder::Reach)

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

    // The store's folder loses its write right while the app runs (a sync or backup tool,
    // an administrator's chmod -R, a home folder's access rules): saves go on into the log
    // SQLite already has open, and the stamp, which can no longer be replaced, is written
    // in place. Where it cannot be written at all (its own file read-only too) and a save
    // would need it, the saves stop with the store's failure, said. Either way, a kill or
    // a quit afterwards, then a start with the folder writable again, keeps every food
    // whose save returned, and sets nothing aside.
    void readOnlyFolderWhileRunningLosesNoFood_data()
    {
        QTest::addColumn<ReadOnlyFolder::Reach>("reach");
        QTest::addColumn<int>("pauseAfter");
        QTest::addColumn<bool>("large");
        QTest::addColumn<bool>("quit");
        // Whether the saves after it are refused (the stamp can be neither kept nor removed,
        // and a save must start the log anew).
        QTest::addColumn<bool>("refused");
        using Reach = ReadOnlyFolder::Reach;
        QTest::newRow("folder read-only before the first save, then a kill")
            << Reach::entries << 0 << false << false << false;
        QTest::newRow("folder read-only after some saves, then a kill")
            << Reach::entries << 10 << false << false << false;
        QTest::newRow("folder read-only before the log is copied in, then a kill")
            << Reach::entries << 100 << true << false << false;
        QTest::newRow("folder read-only before the first save, then a quit")
            << Reach::entries << 0 << false << true << false;
        QTest::newRow("folder read-only before the log is copied in, then a quit")
            << Reach::entries << 100 << true << true << false;
        QTest::newRow("folder and files read-only before the first save")
            << Reach::everything << 0 << false << false << true;
        QTest::newRow("folder and files read-only after some saves, then a kill")
            << Reach::everything << 10 << false << false << false;
        QTest::newRow("folder and files read-only before the log is copied in")
            << Reach::everything << 100 << true << false << true;
        QTest::newRow("folder and files read-only after some saves, then a quit")
            << Reach::everything << 10 << false << true << false;
    }
    void readOnlyFolderWhileRunningLosesNoFood()
    {
        QFETCH(ReadOnlyFolder::Reach, reach);
        QFETCH(int, pauseAfter);
        QFETCH(bool, large);
        QFETCH(bool, quit);
        QFETCH(bool, refused);
        QTemporaryDir home;
        const QString root = home.path() + QStringLiteral("/data");
        QVERIFY(QDir().mkpath(root));
        QStringList expected = runAndQuit(root, QStringLiteral("Before"), 3, 100);
        const QString folder = QFileInfo(storeIn(root)).path();
        std::optional<ReadOnlyFolder> readOnly;
        WriterOrder order { QStringLiteral("During"), large ? 260 : 30, large ? 16000 : 2000 };
        order.quit = quit;
        order.pauseAfter = pauseAfter;
        const WriterRun writer = runWriter(root, order, [&] { readOnly.emplace(folder, reach); });
        QVERIFY(readOnly);
        if (!readOnly->valid())
            QSKIP(qPrintable(QStringLiteral("the folder cannot be made read-only here: ") + readOnly->why()));
        readOnly->undo();
        expected += writer.saved;
        expected.sort();

        for (int start = 1; start <= 2; ++start) {
            const Start seen = startOn(root);
            QCOMPARE(seen.contents.integrity, QStringLiteral("ok"));
            QCOMPARE(seen.contents.foods, expected);
            QVERIFY(seen.setAside.isEmpty());
            QVERIFY2(seen.notice.isEmpty(), qPrintable(seen.notice));
        }
        if (refused) {
            QVERIFY2(!writer.refused.isEmpty(), "every save was taken");
            QVERIFY2(writer.refused.contains(QStringLiteral("stamp")), qPrintable(writer.refused));
            QVERIFY(writer.saved.size() < order.count);
        } else {
            QVERIFY2(writer.refused.isEmpty(), qPrintable(writer.refused));
            QCOMPARE(writer.saved.size(), order.count);
            QCOMPARE(writer.quit, quit);
            QCOMPARE(writer.killed, !quit);
        }
    }

    // A start removes the write-check files a start killed at that moment left beside the
    // store (regular files of the store's own pattern only); anything else of that name is
    // left as it is and named in the log.
    void leftWriteChecksAreRemoved_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removed");
        QTest::newRow("a file left by a kill") << "file"
                                               << ".Model.sqlite-write-check-a1B2c3" << true;
        QTest::newRow("a folder of that name") << "folder"
                                               << ".Model.sqlite-write-check-d4E5f6" << false;
        QTest::newRow("a link of that name") << "link"
                                             << ".Model.sqlite-write-check-g7H8i9" << false;
        QTest::newRow("a file of another name") << "file"
                                                << ".Model.sqlite-write-check-a1B2c3d" << false;
        QTest::newRow("a file without the dot") << "file"
                                                << "Model.sqlite-write-check-a1B2c3" << false;
    }
    void leftWriteChecksAreRemoved()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(bool, removed);
        QTemporaryDir home;
        const QString root = home.path() + QStringLiteral("/data");
        QVERIFY(QDir().mkpath(root));
        const QStringList expected = runAndQuit(root, QStringLiteral("Kept"), 3, 100);
        const QString folder = QFileInfo(storeIn(root)).path();
        const QString left = folder + QLatin1Char('/') + name;
        const QString target = home.path() + QStringLiteral("/target");
        QVERIFY(writeFileBytes(target, "another file's bytes"));
        if (kind == QLatin1String("file"))
            QVERIFY(writeFileBytes(left, QByteArray()));
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(left + QStringLiteral("/inside")));
        else
            QVERIFY(symlinkTo(target, left));

        LogCapture log;
        const Start seen = startOn(root);
        QCOMPARE(seen.contents.foods, expected);
        QCOMPARE(QFileInfo(left).exists() || QFileInfo(left).isSymLink(), !removed);
        QCOMPARE(fileBytes(target), QByteArray("another file's bytes"));
        if (kind == QLatin1String("folder"))
            QVERIFY(QFileInfo(left + QStringLiteral("/inside")).isDir());
        QStringList named;
        for (const QString &line : log.lines())
            if (line.contains(left))
                named.append(line);
        // Left as it is: said once. Removed, or not of the store's pattern: not said.
        const bool ours = name.startsWith(QLatin1Char('.'))
            && name.size() == QStringLiteral(".Model.sqlite-write-check-").size() + 6;
        QCOMPARE(named.size(), ours && !removed ? 1 : 0);
        // No write check of the store's pattern is left by this start either.
        const QStringList checks = QDir(folder).entryList({ QStringLiteral(".Model.sqlite-write-check-*") },
            QDir::AllEntries | QDir::Hidden | QDir::System);
        QCOMPARE(checks.size(), removed ? 0 : int(name.startsWith(QLatin1Char('.'))));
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
#include "store/Persistence.h"
#include "tst_storesetaside.moc"
