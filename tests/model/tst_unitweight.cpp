/*
 * Runs a table of weights through UnitWeight::toPreferredUnit, then takes one weight to kilograms
 * and back. Each row goes through both overloads, the one taking a bool and the one taking a
 * MeasurementType, and both must give the same figure. The number changes only when the weight's
 * own unit differs from the preferred one.
 */
#include <QtTest>

#include "model/UnitWeight.h"

#include <limits>

// Whole-number weights converted to the preferred unit by 2.20462, truncated toward zero.
class TestUnitWeight : public QObject
{
    Q_OBJECT
private slots:
    void toPreferredUnit_data()
    {
        QTest::addColumn<bool>("fromMetric");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<bool>("preferMetric");
        QTest::addColumn<qint64>("expected");

        QTest::newRow("150 lb -> 68 kg (68.04)") << false << qint64(150) << true << qint64(68);
        QTest::newRow("149 lb -> 67 kg (67.59, not rounded)") << false << qint64(149) << true << qint64(67);
        QTest::newRow("1 lb -> 0 kg") << false << qint64(1) << true << qint64(0);
        QTest::newRow("70 kg stays 70") << true << qint64(70) << true << qint64(70);
        QTest::newRow("70 kg -> 154 lb (154.32)") << true << qint64(70) << false << qint64(154);
        QTest::newRow("68 kg -> 149 lb (149.91, not rounded)") << true << qint64(68) << false << qint64(149);
        QTest::newRow("100 kg -> 220 lb") << true << qint64(100) << false << qint64(220);
        QTest::newRow("150 lb stays 150") << false << qint64(150) << false << qint64(150);
        // -5 / 2.20462 is about -2.27, which truncates to -2; rounding down would give -3.
        QTest::newRow("-5 lb truncates toward zero") << false << qint64(-5) << true << qint64(-2);
        // The largest qint64, about 9.22e18, times 2.20462 is about 2.03e19. Casting a double that
        // large to qint64 is undefined in C++, so the product has to be capped before the cast.
        QTest::newRow("huge kg saturates instead of overflowing")
            << true << std::numeric_limits<qint64>::max() << false << std::numeric_limits<qint64>::max();
    }

    void toPreferredUnit()
    {
        QFETCH(bool, fromMetric);
        QFETCH(qint64, value);
        QFETCH(bool, preferMetric);
        QFETCH(qint64, expected);

        const UnitWeight weight = fromMetric ? UnitWeight::metric(value) : UnitWeight::imperial(value);
        QCOMPARE(UnitWeight::toPreferredUnit(weight, preferMetric), expected);
        QCOMPARE(UnitWeight::toPreferredUnit(
                     weight, preferMetric ? MeasurementType::metric : MeasurementType::imperial),
            expected);
    }

    // Both directions drop a fraction: 150 lb becomes 68 kg, and 68 kg is 149.91 lb, so 149.
    // Another round would give 67 kg and then 147 lb, so repeated switching should start from the
    // weight as entered.
    void thereAndBackLosesWeight()
    {
        const qint64 kg = UnitWeight::toPreferredUnit(UnitWeight::imperial(150), true);
        QCOMPARE(kg, qint64(68));
        QCOMPARE(UnitWeight::toPreferredUnit(UnitWeight::metric(kg), false), qint64(149));
    }
};

QTEST_GUILESS_MAIN(TestUnitWeight)
#include "tst_unitweight.moc"
