/*
 * Pins down the text servingQuantityText gives for a serving count, one row per input. The rows
 * cover fractions shown as a single character, remainders that are kept or dropped, and the forms
 * used for zero, tiny and undefined values.
 */
#include "engagement/ServingQuantityText.h"

#include <QTest>

#include <limits>

// The text of a serving count.
class TestServingQuantity : public QObject
{
    Q_OBJECT

private slots:
    void text_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("expected");

        QTest::newRow("half") << 0.5 << QStringLiteral("\u00BD");
        // The match is on the exact double: 1.0 / 3.0 gives the character, while 0.3333 below
        // stays a decimal.
        QTest::newRow("exact third") << 1.0 / 3.0 << QStringLiteral("\u2153");
        QTest::newRow("quarter") << 0.25 << QStringLiteral("\u00BC");
        QTest::newRow("not the exact third") << 0.3333 << QStringLiteral("0.3333");
        QTest::newRow("one and a half") << 1.5 << QStringLiteral("1.5");
        QTest::newRow("ten and a half") << 10.5 << QStringLiteral("10.5");
        QTest::newRow("whole") << 2.0 << QStringLiteral("2");
        QTest::newRow("ten") << 10.0 << QStringLiteral("10");
        // A remainder of a quarter or three quarters is cut off, not rounded, so 1.75 gives 1 as
        // well; a remainder of one half is kept, as in 10.5.
        QTest::newRow("1.25 shows its whole part") << 1.25 << QStringLiteral("1");
        QTest::newRow("1.75 shows its whole part") << 1.75 << QStringLiteral("1");
        QTest::newRow("three quarters") << 0.75 << QStringLiteral("0.75");
        QTest::newRow("a fifth") << 0.2 << QStringLiteral("0.2");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0.0");
        QTest::newRow("negative half remainder") << -1.5 << QStringLiteral("-1.5");
        QTest::newRow("tiny") << 0.00001 << QStringLiteral("1e-05");
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("nan");
    }

    void text()
    {
        QFETCH(double, quantity);
        QFETCH(QString, expected);
        QCOMPARE(servingQuantityText(quantity), expected);
    }
};

QTEST_GUILESS_MAIN(TestServingQuantity)
#include "tst_servingquantity.moc"
