#include <QtTest>

#include "platform/Clock.h"
#include "progress/ChartScale.h"
#include "progress/WeightGraphModel.h"

// The weight chart: which form it draws, the plotted unit, the vertical scales and the
// labels a tap shows.
class TestWeightGraph : public QObject
{
    Q_OBJECT

    const QTimeZone zone = QTimeZone::utc();
    const QDateTime noon = QDateTime(QDate(2026, 12, 14), QTime(12, 0), QTimeZone::utc());

    static WeightLog lb(const QDateTime &date, qint64 w)
    {
        return { QUuid::createUuid(), date, w, MeasurementType::imperial };
    }
    static WeightLog kg(const QDateTime &date, qint64 w)
    {
        return { QUuid::createUuid(), date, w, MeasurementType::metric };
    }

private slots:
    void forms_data()
    {
        QTest::addColumn<int>("inRange");
        QTest::addColumn<int>("overall");
        QTest::addColumn<int>("form");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::newRow("nothing") << 0 << 0 << int(WeightGraphModel::Nothing) << 0.0 << 0.0;
        QTest::newRow("range empty: 0 to latest + 50")
            << 0 << 2 << int(WeightGraphModel::LatestLevel) << 0.0 << 202.0;
        QTest::newRow("one in range: w - 5 to w + 5")
            << 1 << 2 << int(WeightGraphModel::SingleLevel) << 147.0 << 157.0;
        QTest::newRow("two in range: the line") << 2 << 2 << int(WeightGraphModel::Line) << 149.0 << 153.0;
    }
    void forms()
    {
        QFETCH(int, inRange);
        QFETCH(int, overall);
        QFETCH(int, form);
        QFETCH(double, lower);
        QFETCH(double, upper);
        // Entries of 150 then 152 (the latest); the range holds the last `inRange`.
        const QList<WeightLog> logs
            = QList<WeightLog> { lb(noon.addDays(-2), 150), lb(noon, 152) }.mid(0, overall);
        FixedClock clock(noon, zone);
        WeightGraphModel model(&clock);
        model.setLogs(logs);
        model.setFilteredByDate(inRange == 0 ? QList<WeightLog> {} : logs.mid(logs.size() - inRange));
        QCOMPARE(int(model.form()), form);
        QCOMPARE(model.yMin(), lower);
        QCOMPARE(model.yMax(), upper);
    }

    void lineDomain_data()
    {
        QTest::addColumn<QList<qint64>>("weights");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::newRow("70, 80 and 100 outside the range") << QList<qint64> { 100, 70, 80 } << 55.0 << 115.0;
        QTest::newRow("odd spread rounds down") << QList<qint64> { 150, 153 } << 149.0 << 154.0;
        QTest::newRow("equal weights pad by 5") << QList<qint64> { 150, 150 } << 145.0 << 155.0;
    }
    void lineDomain()
    {
        QFETCH(QList<qint64>, weights);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QList<WeightLog> logs;
        for (qint64 w : weights)
            logs.append(lb(noon.addDays(-logs.size()), w));
        const auto domain = WeightGraphModel::lineDomain(logs, false);
        QCOMPARE(domain.lower, lower);
        QCOMPARE(domain.upper, upper);
        QVERIFY(domain.upper > domain.lower);
    }

    void plottedUnit_data()
    {
        QTest::addColumn<bool>("storedMetric");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<bool>("preferMetric");
        QTest::addColumn<qint64>("plotted");
        QTest::newRow("100 kg as pounds") << true << qint64(100) << false << qint64(220);
        // The nearest whole unit, as every page shows a weight in the other system.
        QTest::newRow("154 lb as kilograms") << false << qint64(154) << true << qint64(70);
        QTest::newRow("86 kg as pounds") << true << qint64(86) << false << qint64(190);
        QTest::newRow("same unit unchanged") << true << qint64(70) << true << qint64(70);
    }
    void plottedUnit()
    {
        QFETCH(bool, storedMetric);
        QFETCH(qint64, stored);
        QFETCH(bool, preferMetric);
        QFETCH(qint64, plotted);
        const WeightLog log = storedMetric ? kg(noon, stored) : lb(noon, stored);
        QCOMPARE(WeightGraphModel::plotted(log, preferMetric), plotted);
    }

    // A tap labels the entries of the tapped day within 5 of the tapped value.
    void tapSelection_data()
    {
        QTest::addColumn<int>("tapDay"); // days before the latest entry
        QTest::addColumn<qint64>("tapWeight");
        QTest::addColumn<QList<qint64>>("labels");
        QTest::newRow("159 labels 154") << 0 << qint64(159) << QList<qint64> { 154 };
        QTest::newRow("160 labels nothing") << 0 << qint64(160) << QList<qint64> {};
        QTest::newRow("another day labels nothing") << 3 << qint64(154) << QList<qint64> {};
        QTest::newRow("two entries of one day") << 1 << qint64(151) << QList<qint64> { 150, 152 };
    }
    void tapSelection()
    {
        QFETCH(int, tapDay);
        QFETCH(qint64, tapWeight);
        QFETCH(QList<qint64>, labels);
        const QList<WeightLog> logs { lb(noon.addDays(-10), 140), lb(noon.addDays(-1).addSecs(-3600), 150),
            lb(noon.addDays(-1), 152), lb(noon, 154), lb(noon.addDays(1), 170) };
        FixedClock clock(noon, zone);
        WeightGraphModel model(&clock);
        model.setLogs(logs);
        model.setFilteredByDate(logs);
        // Domain 125..185 over 11 days: tap where the scales give that day and value.
        const double x = double(noon.addDays(-10).secsTo(noon.addDays(-tapDay))) / double(11 * 86400);
        const double y = (model.yMax() - double(tapWeight)) / (model.yMax() - model.yMin());
        model.tap(x, y);
        QCOMPARE(model.selectedWeight(), std::optional<qint64>(tapWeight));
        QList<qint64> shown;
        for (const QVariant &p : model.labeledPoints())
            shown.append(p.toMap().value("weight").toLongLong());
        QCOMPARE(shown, labels);
    }

    // The vertical axis's gridlines read as different weights in the unit shown, however
    // near the entries are: two entries a kilogram apart once switched to metric (208 and
    // 210 lb read as 94 and 95 kg), a pound apart, a level line, a spread of many units.
    void gridlineLabelsDiffer_data()
    {
        QTest::addColumn<QList<qint64>>("pounds");
        QTest::addColumn<bool>("metric");
        QTest::newRow("208 and 210 lb in kg") << QList<qint64> { 208, 210 } << true;
        QTest::newRow("210 and 212 lb in kg") << QList<qint64> { 210, 212 } << true;
        QTest::newRow("209 and 210 lb in kg, one figure") << QList<qint64> { 209, 210 } << true;
        QTest::newRow("150 and 151 lb") << QList<qint64> { 150, 151 } << false;
        QTest::newRow("150 and 152 lb") << QList<qint64> { 150, 152 } << false;
        QTest::newRow("150 to 153 lb in kg") << QList<qint64> { 150, 151, 153 } << true;
        QTest::newRow("120 to 300 lb in kg") << QList<qint64> { 120, 300 } << true;
        QTest::newRow("one entry, a level line") << QList<qint64> { 210 } << true;
    }
    void gridlineLabelsDiffer()
    {
        QFETCH(QList<qint64>, pounds);
        QFETCH(bool, metric);
        QList<WeightLog> logs;
        for (qint64 w : pounds)
            logs.prepend(lb(noon.addDays(-logs.size()), w));
        FixedClock clock(noon, zone);
        WeightGraphModel model(&clock);
        model.setMetric(metric);
        model.setLogs(logs);
        model.setFilteredByDate(logs);
        const QVariantList ticks = model.yTicks();
        QVERIFY(!ticks.isEmpty());
        QStringList labels;
        for (const QVariant &tick : ticks)
            labels.append(tick.toMap().value(QStringLiteral("label")).toString());
        // Each label once, and each where its figure lies on the scale.
        QStringList once = labels;
        once.removeDuplicates();
        QVERIFY2(once == labels, qPrintable(labels.join(QStringLiteral(" | "))));
        for (const QVariant &tick : ticks) {
            const QVariantMap map = tick.toMap();
            const double figure
                = map.value(QStringLiteral("label")).toString().section(QLatin1Char(' '), 0, 0).toDouble();
            const double at
                = model.yMin() + map.value(QStringLiteral("y")).toDouble() * (model.yMax() - model.yMin());
            QVERIFY2(qFuzzyCompare(figure, at), qPrintable(map.value(QStringLiteral("label")).toString()));
        }
    }

    void ticksStayInside_data()
    {
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::newRow("55 to 115") << 55.0 << 115.0;
        QTest::newRow("145 to 155") << 145.0 << 155.0;
        QTest::newRow("0 to 202") << 0.0 << 202.0;
    }
    void ticksStayInside()
    {
        QFETCH(double, lower);
        QFETCH(double, upper);
        const QList<double> ticks = ChartScale::ticks(lower, upper, 3);
        QVERIFY(ticks.size() >= 2 && ticks.size() <= 7);
        for (double t : ticks)
            QVERIFY2(t >= lower && t <= upper, qPrintable(QString::number(t)));
    }
};

QTEST_GUILESS_MAIN(TestWeightGraph)
#include "tst_weightgraph.moc"
