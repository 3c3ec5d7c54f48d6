/*
 * Checks a counter kept as a JSON number under one key of the standard key-value suite. A data row
 * plants a stored value before the counter is built, then the test reads it, increments it and
 * looks into the suite itself. Text, fractions and negative numbers are expected to read as 0.
 */
#include <QtTest>

#include "TestSupport.h"
#include "backend/FoodsLoggedCount.h"
#include "platform/KeyValueSuite.h"

// The persistent count of foods the analysis queue logged.
class TestFoodsLoggedCount : public QObject
{
    Q_OBJECT
private slots:
    void unreadableCountsAsZero_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("nothing") << QJsonValue(QJsonValue::Undefined) << qint64(0);
        QTest::newRow("text") << QJsonValue(QStringLiteral("3")) << qint64(0);
        QTest::newRow("fraction") << QJsonValue(2.5) << qint64(0);
        QTest::newRow("negative") << QJsonValue(-4) << qint64(0);
        QTest::newRow("whole") << QJsonValue(7) << qint64(7);
    }
    void unreadableCountsAsZero()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(qint64, expected);
        ScopedDataRoot root;
        KeyValueSuite::standard()->setValue(QStringLiteral("foodsLoggedCount"), stored);
        FoodsLoggedCount count(KeyValueSuite::standard());
        QCOMPARE(count.value(), expected);
        // An unusable stored value is overwritten by the first increment: -4 reads as 0 and
        // becomes 1, while 7 becomes 8.
        count.increment();
        QCOMPARE(count.value(), expected + 1);
        // Kept in the suite, where the next launch reads it.
        QCOMPARE(
            KeyValueSuite::standard()->value(QStringLiteral("foodsLoggedCount"))->toInteger(), expected + 1);
    }

    void withoutASuiteNothingIsKept()
    {
        FoodsLoggedCount count(nullptr);
        // Without a suite the increment is dropped, not held in memory, so the value stays 0.
        count.increment();
        QCOMPARE(count.value(), qint64(0));
    }
};

QTEST_GUILESS_MAIN(TestFoodsLoggedCount)
#include "tst_foodsloggedcount.moc"
