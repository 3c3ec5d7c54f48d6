#include "model/WalkingCalories.h"

#include <QTest>

// The walking estimate every screen shows: the conversions of imperial bodies (truncated
// to whole kilograms and centimetres before the formula) and the truncation of the result.
// The imperial rows are chosen so that a slightly wrong conversion factor or a rounding in
// place of a truncation changes the figure.
class TestWalkingCalories : public QObject
{
    Q_OBJECT

private slots:
    void fromSteps_data()
    {
        QTest::addColumn<MeasurementType>("unit");
        QTest::addColumn<qint64>("weight");
        QTest::addColumn<qint64>("height");
        QTest::addColumn<qint64>("steps");
        QTest::addColumn<qint64>("kcal");

        const auto metric = MeasurementType::metric;
        const auto imperial = MeasurementType::imperial;
        QTest::newRow("metric 70 kg, 170 cm")
            << metric << qint64(70) << qint64(170) << qint64(10000) << qint64(375);
        QTest::newRow("metric 80 kg, 180 cm")
            << metric << qint64(80) << qint64(180) << qint64(8000) << qint64(363);
        // 154 lb is 69 kg (70 with 2.2 lb per kg); 70 in is 177 cm (178 when rounded).
        QTest::newRow("154 lb, 5 ft 10 in")
            << imperial << qint64(154) << qint64(70) << qint64(10000) << qint64(385);
        // 165 lb is 74 kg (75 with 2.2 or when rounded); the result 389.76 is truncated.
        QTest::newRow("165 lb, 5 ft 6 in")
            << imperial << qint64(165) << qint64(66) << qint64(10000) << qint64(389);
        // 50 in is 126 cm: exactly 127 with 2.54 cm per inch, which a truncation keeps.
        QTest::newRow("154 lb, 4 ft 2 in")
            << imperial << qint64(154) << qint64(50) << qint64(10000) << qint64(274);
        QTest::newRow("165 lb, 8 ft 4 in")
            << imperial << qint64(165) << qint64(100) << qint64(12000) << qint64(708);
        // The defaults of a user who never entered a body: 54 kg, 167 cm.
        QTest::newRow("imperial defaults")
            << imperial << qint64(120) << qint64(66) << qint64(10000) << qint64(284);
        // The same numbers mean kilograms and centimetres in metric.
        QTest::newRow("154 kg, 170 cm")
            << metric << qint64(154) << qint64(170) << qint64(10000) << qint64(825);
        QTest::newRow("one step") << metric << qint64(80) << qint64(180) << qint64(1) << qint64(0);
        QTest::newRow("no steps") << imperial << qint64(165) << qint64(66) << qint64(0) << qint64(0);
        QTest::newRow("no height") << metric << qint64(80) << qint64(0) << qint64(10000) << qint64(0);
        QTest::newRow("no weight") << imperial << qint64(0) << qint64(70) << qint64(10000) << qint64(0);
    }

    void fromSteps()
    {
        QFETCH(MeasurementType, unit);
        QFETCH(qint64, weight);
        QFETCH(qint64, height);
        QFETCH(qint64, steps);
        QFETCH(qint64, kcal);
        QCOMPARE(WalkingCalories::fromSteps(steps, unit, weight, height), kcal);
    }
};

QTEST_APPLESS_MAIN(TestWalkingCalories)
#include "tst_walkingcalories.moc"
