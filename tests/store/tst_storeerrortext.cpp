#include "StoreFixtures.h"
#include "model/Food.h"
#include "store/FoodActionsCoreData.h"
#include "store/StoreError.h"
#include "store/StoreErrorText.h"

#include <QSqlError>
#include <QTest>

// The reason a page gives when the store refused a write: SQLite's failures in words a
// user reads, by SQLite's code or, where Qt's driver dropped the code, by SQLite's message;
// the store's own reasons as they are.
class TestStoreErrorText : public QObject
{
    Q_OBJECT

private slots:
    void forUser_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full, by code") << "SQLite" << 13 << "database or disk is full"
                                       << "the disk is full";
        // A refused commit: Qt's driver gives SQLite's text and its own, without the code.
        QTest::newRow("full, a refused commit")
            << "SQLite" << 1 << "database or disk is full Unable to commit transaction"
            << "the disk is full";
        QTest::newRow("full, raised by a trigger") << "SQLite" << 19 << "database or disk is full"
                                                   << "the disk is full";
        QTest::newRow("write error, extended code") << "SQLite" << (10 | (3 << 8)) << "disk I/O error"
                                                    << "the disk could not be read or written";
        QTest::newRow("read-only file") << "SQLite" << 8 << "attempt to write a readonly database"
                                        << "the data file cannot be written";
        QTest::newRow("busy") << "SQLite" << 5 << "database is locked"
                              << "another program is using the data file";
        QTest::newRow("damaged") << "SQLite" << 11 << "database disk image is malformed"
                                 << "the data file is damaged";
        QTest::newRow("not a database, without a code")
            << "SQLite" << 1 << "file is not a database Unable to fetch row"
            << "the data file is damaged";
        QTest::newRow("any other failure") << "SQLite" << 19 << "UNIQUE constraint failed: FoodEntity.id"
                                           << "the data could not be stored";
        QTest::newRow("the store's own reason")
            << "Store" << 1 << "The store file was changed by another program, so nothing more is saved"
            << "The store file was changed by another program, so nothing more is saved";
    }
    void forUser()
    {
        QFETCH(QString, domain);
        QFETCH(int, code);
        QFETCH(QString, description);
        QFETCH(QString, reason);
        QCOMPARE(StoreErrorText::forUser(StoreError(domain, code, description)), reason);
    }

    // A store that cannot grow refuses the next food as a full disk does, and the reason
    // reads as one; the error itself keeps SQLite's text for the log.
    void aStoreThatCannotGrow()
    {
        ScopedStore store;
        const int pages = store.scalar(QStringLiteral("PRAGMA page_count")).toInt();
        QVERIFY(store.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)));
        std::optional<StoreError> refused;
        for (int i = 0; i < 200 && !refused; ++i) {
            Food food = sampleFood(QString(2000, QLatin1Char('a' + i % 26)));
            try {
                FoodActionsCoreData::addFood(store, food);
            } catch (const StoreError &error) {
                refused = error;
            }
        }
        QVERIFY(refused);
        QVERIFY2(refused->localizedDescription().contains(QStringLiteral("database or disk is full")),
            qPrintable(refused->localizedDescription()));
        QCOMPARE(StoreErrorText::forUser(*refused), QStringLiteral("the disk is full"));
    }
};

QTEST_GUILESS_MAIN(TestStoreErrorText)
#include "tst_storeerrortext.moc"
