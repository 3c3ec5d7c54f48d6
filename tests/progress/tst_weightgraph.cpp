#include <QtTest>

#include "platform/Clock.h"
#include "progress/ChartScale.h"
#include "progress/WeightGraphModel.h"

#include <QLocale>

#include <cmath>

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

    // What breaks the gridline rule for weigh-ins from low to high (empty when none does):
    // two to four marks, whole units and one step apart, so that no two labels read alike,
    // inside the drawn range, which holds every weigh-in.
    static QString gridlineFault(double low, double high, const QString &unit)
    {
        const ChartScale::Axis axis = WeightGraphModel::lineScale(low, high);
        const auto seen = [&axis] {
            QStringList marks;
            for (double t : axis.ticks)
                marks << QString::number(t);
            return QStringLiteral("%1 to %2: %3")
                .arg(axis.lower)
                .arg(axis.upper)
                .arg(marks.join(QLatin1Char(' ')));
        };
        if (axis.ticks.size() < 2 || axis.ticks.size() > 4)
            return QStringLiteral("%1 marks, %2").arg(axis.ticks.size()).arg(seen());
        if (!(axis.lower <= low && high <= axis.upper))
            return QStringLiteral("a weigh-in outside the range, %1").arg(seen());
        for (qsizetype i = 0; i < axis.ticks.size(); ++i) {
            const double t = axis.ticks.at(i);
            if (t != std::round(t))
                return QStringLiteral("a mark between two units, %1").arg(seen());
            if (t < axis.lower || t > axis.upper)
                return QStringLiteral("a mark outside the range, %1").arg(seen());
            if (i > 0) {
                const double step = t - axis.ticks.at(i - 1);
                if (step < 1 || step != std::round(step) || step != axis.ticks.at(1) - axis.ticks.at(0))
                    return QStringLiteral("marks not one whole step apart, %1").arg(seen());
            }
        }
        // The labels as the chart writes them, each once.
        const QLocale locale;
        QStringList labels;
        for (double t : axis.ticks)
            labels << locale.toString(qint64(std::llround(t))) + QLatin1Char(' ') + unit;
        QStringList once = labels;
        once.removeDuplicates();
        if (once != labels)
            return QStringLiteral("two labels alike (%1), %2").arg(labels.join(QStringLiteral(", ")), seen());
        return {};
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

    // The chart's gridlines for any spread of weigh-ins, in either unit: two to four of
    // them, whole units apart so that no two read alike, inside the drawn range, which
    // holds every weigh-in (54 and 136 kg once drew one gridline, "100 kg").
    void gridlinesOverEverySpread_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<QString>("unit");
        const double spreads[] = { 0.1, 0.2, 0.5, 0.9, 1, 1.5, 2, 3, 4, 5, 6, 7, 8.2, 9, 10, 12, 15, 18, 20,
            25, 30, 40, 50, 60, 75, 82, 90, 100, 120, 150 };
        const std::pair<const char *, QList<double>> lowest[]
            = { { "kg", { 45.5, 54, 99.9 } }, { "lbs", { 100.3, 119, 250 } } };
        for (const auto &[unit, lows] : lowest) {
            for (const double low : lows) {
                for (const double spread : spreads)
                    QTest::addRow("%g %s from %g", spread, unit, low)
                        << low << low + spread << QString::fromLatin1(unit);
            }
        }
    }
    void gridlinesOverEverySpread()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(QString, unit);
        const QString fault = gridlineFault(low, high, unit);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // The same rule over every pair of weigh-ins on a grid of whole and half units across
    // the weights people log, in kilograms and in pounds, generated rather than picked, so
    // the ranges that fall on a round step are met too: 80 and 120 kg give 60 to 140 kg,
    // where marks 20 apart would be five.
    void gridlinesOverEveryPairOfWeighIns_data()
    {
        QTest::addColumn<double>("lightest");
        QTest::addColumn<double>("heaviest");
        QTest::addColumn<QString>("unit");
        QTest::newRow("kg, 20 to 300") << 20.0 << 300.0 << "kg";
        QTest::newRow("lbs, 44 to 660") << 44.0 << 660.0 << "lbs";
    }
    void gridlinesOverEveryPairOfWeighIns()
    {
        QFETCH(double, lightest);
        QFETCH(double, heaviest);
        QFETCH(QString, unit);
        QStringList faults;
        qsizetype pairs = 0;
        for (double low = lightest; low <= heaviest; low += 0.5) {
            for (double high = low; high <= heaviest; high += 0.5) {
                ++pairs;
                if (const QString fault = gridlineFault(low, high, unit); !fault.isEmpty())
                    faults << QStringLiteral("%1 and %2 %3: %4").arg(low).arg(high).arg(unit, fault);
            }
        }
        // The pairs that break the rule, a line each (the first forty: a broken rule breaks
        // it for hundreds).
        for (const QString &fault : faults.mid(0, 40))
            qWarning().noquote() << fault;
        QVERIFY2(faults.isEmpty(),
            qPrintable(QStringLiteral("%1 of %2 pairs break the rule (printed above), the first: %3")
                           .arg(faults.size())
                           .arg(pairs)
                           .arg(faults.value(0))));
    }

    // What the chart model hands the drawing, from stored whole weigh-ins entered in one
    // unit and shown in either: two to four gridlines, each label once and where its figure
    // lies on the scale, every weigh-in of the range inside the plot. Among them the entries
    // a kilogram apart once switched to metric (208 and 210 lb read as 94 and 95 kg), a
    // level line, and spreads up to 150.
    void gridlineLabelsDiffer_data()
    {
        QTest::addColumn<QList<qint64>>("weights");
        QTest::addColumn<bool>("enteredMetric");
        QTest::addColumn<bool>("metric");
        QTest::newRow("208 and 210 lb in kg") << QList<qint64> { 208, 210 } << false << true;
        QTest::newRow("210 and 212 lb in kg") << QList<qint64> { 210, 212 } << false << true;
        QTest::newRow("209 and 210 lb in kg, one figure") << QList<qint64> { 209, 210 } << false << true;
        QTest::newRow("150 and 151 lb") << QList<qint64> { 150, 151 } << false << false;
        QTest::newRow("150 and 152 lb") << QList<qint64> { 150, 152 } << false << false;
        QTest::newRow("150 to 153 lb in kg") << QList<qint64> { 150, 151, 153 } << false << true;
        QTest::newRow("120 to 300 lb in kg") << QList<qint64> { 120, 300 } << false << true;
        QTest::newRow("one entry, a level line") << QList<qint64> { 210 } << false << true;
        QTest::newRow("54 and 136 kg") << QList<qint64> { 54, 136 } << true << true;
        QTest::newRow("54 and 136 kg in lb") << QList<qint64> { 54, 136 } << true << false;
        for (const qint64 spread : { 0, 1, 2, 3, 4, 5, 7, 9, 13, 21, 34, 55, 82, 100, 150 }) {
            for (const bool enteredMetric : { true, false }) {
                const qint64 low = enteredMetric ? 54 : 119;
                for (const bool metric : { true, false })
                    QTest::addRow("%s %lld to %lld shown in %s", enteredMetric ? "kg" : "lb", low,
                        low + spread, metric ? "kg" : "lb")
                        << QList<qint64> { low, low + spread } << enteredMetric << metric;
            }
        }
    }
    void gridlineLabelsDiffer()
    {
        QFETCH(QList<qint64>, weights);
        QFETCH(bool, enteredMetric);
        QFETCH(bool, metric);
        QList<WeightLog> logs;
        for (qint64 w : weights)
            logs.prepend(
                enteredMetric ? kg(noon.addDays(-logs.size()), w) : lb(noon.addDays(-logs.size()), w));
        FixedClock clock(noon, zone);
        WeightGraphModel model(&clock);
        model.setMetric(metric);
        model.setLogs(logs);
        model.setFilteredByDate(logs);
        const QVariantList ticks = model.yTicks();
        QStringList labels;
        for (const QVariant &tick : ticks)
            labels.append(tick.toMap().value(QStringLiteral("label")).toString());
        QVERIFY2(ticks.size() >= 2 && ticks.size() <= 4, qPrintable(labels.join(QStringLiteral(" | "))));
        // Each label once, and each where its figure lies on the scale, inside the plot.
        QStringList once = labels;
        once.removeDuplicates();
        QVERIFY2(once == labels, qPrintable(labels.join(QStringLiteral(" | "))));
        for (const QVariant &tick : ticks) {
            const QVariantMap map = tick.toMap();
            const double figure
                = map.value(QStringLiteral("label")).toString().section(QLatin1Char(' '), 0, 0).toDouble();
            const double y = map.value(QStringLiteral("y")).toDouble();
            QVERIFY2(y >= 0 && y <= 1, qPrintable(map.value(QStringLiteral("label")).toString()));
            const double at = model.yMin() + y * (model.yMax() - model.yMin());
            // Within a millionth of the range: a mark at 0 comes back as a rounding error.
            QVERIFY2(std::abs(figure - at) < (model.yMax() - model.yMin()) * 1e-6,
                qPrintable(map.value(QStringLiteral("label")).toString()));
        }
        // The weigh-ins: the line's points, or the level line, within the drawn range.
        for (const QPointF &p : model.linePoints())
            QVERIFY2(p.y() >= 0 && p.y() <= 1, qPrintable(QString::number(p.y())));
        if (model.form() != WeightGraphModel::Line)
            QVERIFY(model.levelWeight() >= model.yMin() && model.levelWeight() <= model.yMax());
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
