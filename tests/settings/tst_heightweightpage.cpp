#include "SettingsFixture.h"
#include "settings/HeightWeightDetailsViewModel.h"

#include <QtTest>

class TestHeightWeightPage : public QObject
{
    Q_OBJECT

private slots:
    // Both unit systems start from the stored values, converted to the nearest unit.
    void startsFromTheProfile_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<qint64>("height");
        QTest::addColumn<qint64>("weight");
        QTest::addColumn<QList<int>>("wheels"); // feet, inches, cm, kg, lb
        QTest::newRow("imperial 66 in, 150 lb")
            << false << qint64(66) << qint64(150) << QList<int> { 5, 6, 168, 68, 150 };
        QTest::newRow("metric 170 cm, 70 kg")
            << true << qint64(170) << qint64(70) << QList<int> { 5, 7, 170, 70, 154 };
        // Out of a wheel's range: kept as it is until the wheel is turned.
        QTest::newRow("imperial 40 lb")
            << false << qint64(66) << qint64(40) << QList<int> { 5, 6, 168, 18, 40 };
    }

    void startsFromTheProfile()
    {
        QFETCH(bool, metric);
        QFETCH(qint64, height);
        QFETCH(qint64, weight);
        QFETCH(QList<int>, wheels);
        SettingsFixture f;
        f.setProfile(metric ? MeasurementType::metric : MeasurementType::imperial, height, weight, weight);
        HeightWeightDetailsViewModel vm;
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);
        QCOMPARE(vm.isMetric(), metric);
        QCOMPARE((QList<int> { vm.feet(), vm.inch(), vm.cm(), vm.kg(), vm.lb() }), wheels);
    }

    // Loading, turning wheels and flipping the unit submit nothing; "Save changes" hands
    // over the shown system's values once, and leaving without it hands over nothing.
    void submitsOnlyOnSave()
    {
        SettingsFixture f;
        f.setProfile(MeasurementType::imperial, 66, 150, 150);
        QStringList submitted;
        auto describe = [&](UnitHeight h, UnitWeight w, const BodyMeasures::Picks &picks) {
            const auto given
                = [](const std::optional<GivenValue> &pick, const char *metric, const char *imperial) {
                      return pick ? QString::number(pick->value)
                              + (pick->unit == MeasurementType::metric ? metric : imperial)
                                  : QStringLiteral("-");
                  };
            submitted.append(QStringList {
                h.isMetric() ? QString::number(h.cm()) + "cm" : QString("%1ft%2in").arg(h.ft()).arg(h.in()),
                QString::number(w.value()) + (w.isMetric() ? "kg" : "lb"), given(picks.height, "cm", "in"),
                given(picks.weight, "kg", "lb") }
                                 .join(' '));
            return SaveRefusal();
        };
        {
            HeightWeightDetailsViewModel leftWithoutSaving;
            leftWithoutSaving.setOnSubmit(describe);
            leftWithoutSaving.setEnvironment(&f.environment);
            leftWithoutSaving.setServices(&f.services);
            leftWithoutSaving.setProperty("lb", 160);
            leftWithoutSaving.setMetric(true);
        }
        QVERIFY(submitted.isEmpty());

        HeightWeightDetailsViewModel vm;
        vm.setOnSubmit(describe);
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);
        vm.setProperty("lb", 160); // a wheel tick in the imperial system...
        vm.setMetric(true); // ...shows converted on the metric wheel (72.6 kg)
        QVERIFY(submitted.isEmpty());
        vm.saveChanges();
        // With the pick as the user made it: 160 lb, the height untouched.
        QCOMPARE(submitted, QStringList { "168cm 73kg - 160lb" });
        QCOMPARE(f.haptics.countOf(Haptics::LightImpact), 1);
    }

    void wheelRanges()
    {
        HeightWeightDetailsViewModel vm;
        QCOMPARE(vm.range("in").size(), 12);
        QCOMPARE(vm.range("ft").size(), 8);
        QCOMPARE(vm.range("cm").first().toInt(), 60);
        QCOMPARE(vm.range("cm").size(), 184);
        QCOMPARE(vm.range("kg").size(), 341);
        QCOMPARE(vm.range("lb").last().toInt(), 700);
        QVERIFY(vm.range("stone").isEmpty());
    }
};

QTEST_MAIN(TestHeightWeightPage)
#include "tst_heightweightpage.moc"
