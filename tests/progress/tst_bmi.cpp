/*
 * Checks the BMI helpers as a chain: weight and height in either unit system give an optional
 * index, and the index gives a text, a category with its label, and a position on the scale. Each
 * test feeds its own step directly, so a failure points at one step. The rows sit on and around
 * the limits, where a changed comparison or rounding would show first.
 */
#include <QtTest>

#include "progress/BMICategory.h"

// BMI cut points, the index from the preferences' units, and the scale's marker.
class TestBmi : public QObject
{
    Q_OBJECT

private slots:
    void categories_data()
    {
        QTest::addColumn<double>("bmi");
        QTest::addColumn<QString>("label");
        // A cut point belongs to the category above it: 18.5 is already Healthy and 25.0 already
        // Overweight. The rows 24.95 and 29.95 show that the lower category reaches right up to
        // the next cut point, not just to 24.9 or 29.9.
        QTest::newRow("18.4") << 18.4 << "Underweight";
        QTest::newRow("18.5") << 18.5 << "Healthy";
        QTest::newRow("24.9") << 24.9 << "Healthy";
        QTest::newRow("24.95") << 24.95 << "Healthy";
        QTest::newRow("25.0") << 25.0 << "Overweight";
        QTest::newRow("29.9") << 29.9 << "Overweight";
        QTest::newRow("29.95") << 29.95 << "Overweight";
        QTest::newRow("30.0") << 30.0 << "Obese";
        QTest::newRow("45.0") << 45.0 << "Obese";
        // NaN compares false with every number, so no cut point can place it; the expected answer
        // is Healthy.
        QTest::newRow("not a number") << qQNaN() << "Healthy";
    }
    void categories()
    {
        QFETCH(double, bmi);
        QFETCH(QString, label);
        QCOMPARE(Bmi::label(Bmi::category(bmi)), label);
    }

    void legendOrder()
    {
        QStringList labels;
        for (BMICategory c : Bmi::allCases())
            labels << Bmi::label(c);
        QCOMPARE(labels, (QStringList { "Underweight", "Healthy", "Overweight", "Obese" }));
    }

    void value_data()
    {
        QTest::addColumn<qint64>("weight");
        QTest::addColumn<qint64>("height");
        QTest::addColumn<bool>("metric");
        QTest::addColumn<QString>("text");
        QTest::newRow("defaults 120 lb 66 in") << qint64(120) << qint64(66) << false << "19.4";
        // 70 / (1.75 * 1.75) is 22.857, shown with one decimal as 22.9.
        QTest::newRow("70 kg 175 cm") << qint64(70) << qint64(175) << true << "22.9";
        QTest::newRow("185 lb 66 in") << qint64(185) << qint64(66) << false << "29.9";
        // 1 kg at 40 cm is exactly 6.25: the half rounds up, not to the even 6.2.
        QTest::newRow("half rounds away from zero") << qint64(1) << qint64(40) << true << "6.3";
        QTest::newRow("height 0 has no index") << qint64(70) << qint64(0) << true << "–";
    }
    void value()
    {
        QFETCH(qint64, weight);
        QFETCH(qint64, height);
        QFETCH(bool, metric);
        QFETCH(QString, text);
        const auto bmi
            = Bmi::value(weight, height, metric ? MeasurementType::metric : MeasurementType::imperial);
        QCOMPARE(Bmi::text(bmi), text);
        // The optional is empty for height 0, which avoids a division by zero, and its text is the
        // dash.
        QCOMPARE(bmi.has_value(), height > 0);
    }

    void marker_data()
    {
        QTest::addColumn<double>("bmi");
        QTest::addColumn<double>("fraction");
        QTest::newRow("0 at the leading edge") << 0.0 << 0.0;
        QTest::newRow("22.9") << 22.9 << 22.9 / 40;
        QTest::newRow("40 at the end") << 40.0 << 1.0;
        // The fraction is the index divided by 40 and is not clamped: 45 / 40 gives 1.125, so a
        // caller must expect values above 1.
        QTest::newRow("45 past the end") << 45.0 << 1.125;
    }
    void marker()
    {
        QFETCH(double, bmi);
        QFETCH(double, fraction);
        QCOMPARE(Bmi::markerFraction(bmi), fraction);
    }
};

QTEST_GUILESS_MAIN(TestBmi)
#include "tst_bmi.moc"
