/*
 * Saves heights, weights and goals through an InfoPageModel and checks what reaches the
 * preferences, the weight log, the analytics events and the error texts. No page is loaded; the
 * tests call the model directly. Where a save is tested, the page model and a
 * DefaultWeightLogsViewModel share one set of preferences, and the weight model also works on a
 * scratch store and a clock fixed at noon, so a single save can be followed through both. Starting
 * preferences and older entries have to be in place before the save, because the checks compare
 * the outcome with them.
 */
#include <QtTest>

#include "FullDisk.h"
#include "ProgressFixtures.h"
#include "StoreFixtures.h"
#include "platform/Clock.h"
#include "progress/DefaultWeightLogsViewModel.h"
#include "progress/InfoPageModel.h"
#include "services/Analytics.h"
#include "services/AppEnvironment.h"
#include "store/WeightLogActions.h"

// The progress page's edits: height, weight and unit system with the goal converted,
// the goal weight, the logged change, and the figures it shows.
class TestInfoPage : public QObject
{
    Q_OBJECT

    const QDateTime noon = QDateTime(QDate(2026, 12, 14), QTime(12, 0), QTimeZone::utc());

private slots:
    void saveHeightAndWeight_data()
    {
        QTest::addColumn<QString>("before");
        // The keys of the maps carry the unit (ft and in or cm, lb or kg), and that is how a save
        // tells which system it is in.
        QTest::addColumn<QVariantMap>("height");
        QTest::addColumn<QVariantMap>("weight");
        QTest::addColumn<QString>("after");
        // One whole number in the unit saved: 5 ft 10 in becomes 5 x 12 + 10 = 70 inches, while
        // 178 cm stays 178.
        QTest::addColumn<qint64>("storedHeight");
        // The test starts with a goal of 150 in the unit of the before column, so only rows that
        // switch units expect another number: 150 lb is 68.04 kg, kept as 68, and 150 kg is 330.69
        // lb, kept as 331.
        QTest::addColumn<qint64>("goal");
        QTest::newRow("5 ft 10 in stays imperial")
            << "imperial" << QVariantMap { { "ft", 5 }, { "in", 10 } } << QVariantMap { { "lb", 160 } }
            << "imperial" << qint64(70) << qint64(150);
        QTest::newRow("178 cm turns metric")
            << "imperial" << QVariantMap { { "cm", 178 } } << QVariantMap { { "kg", 72 } } << "metric"
            << qint64(178) << qint64(68);
        QTest::newRow("metric to imperial")
            << "metric" << QVariantMap { { "ft", 6 }, { "in", 0 } } << QVariantMap { { "lb", 180 } }
            << "imperial" << qint64(72) << qint64(331);
    }
    void saveHeightAndWeight()
    {
        QFETCH(QString, before);
        QFETCH(QVariantMap, height);
        QFETCH(QVariantMap, weight);
        QFETCH(QString, after);
        QFETCH(qint64, storedHeight);
        QFETCH(qint64, goal);
        ScopedStore db;
        ScratchPreferences prefs;
        EventRecorder events;
        prefs.preferences.setMeasurementTypeText(before);
        prefs.preferences.setGoal(150);
        FixedClock clock(noon, QTimeZone::utc());
        // Gets pointers to the store, the preferences and the clock, so these are declared first
        // and are destroyed after it.
        DefaultWeightLogsViewModel weights(&db.controller(), &prefs.preferences, &clock);
        InfoPageModel page;
        page.setPreferences(&prefs.preferences);
        page.setWeightModel(&weights);

        page.saveHeightAndWeight(height, weight);
        QCOMPARE(prefs.preferences.measurementTypeText(), after);
        QCOMPARE(prefs.preferences.height(), storedHeight);
        QCOMPARE(prefs.preferences.goal(), goal);
        // The weight map has a single key, lb or kg, so its first value is the expected number in
        // either unit.
        const qint64 number = weight.first().toLongLong();
        QCOMPARE(prefs.preferences.weight(), number);
        // The very first weight becomes the first entry.
        QCOMPARE(weights.logs().size(), 1);
        // The new entry and the preferences now share a unit, so the number comes back
        // unconverted.
        QCOMPARE(page.currentWeight(), number);
    }

    // The change reported with a new entry is real and in one unit, the new weight's, also
    // when the save switches units (160 lb to 72 kg is -1 kg, not 72 - 160).
    void loggedChangeIsInOneUnit_data()
    {
        QTest::addColumn<bool>("fromMetric");
        QTest::addColumn<qint64>("previous");
        QTest::addColumn<bool>("toMetric");
        QTest::addColumn<qint64>("weight");
        // Whole numbers in the unit being saved. 160 lb is 72.57 kg, so saving 72 kg is a change
        // of -0.57, reported as -1; 72 kg is 158.73 lb, so saving 160 lb is 1.27, reported as 1.
        QTest::addColumn<qint64>("delta");
        QTest::newRow("160 lb to 72 kg") << false << qint64(160) << true << qint64(72) << qint64(-1);
        QTest::newRow("72 kg to 160 lb") << true << qint64(72) << false << qint64(160) << qint64(1);
        // The page used to store the weight before the model read the previous one, so
        // the event always said 0.
        QTest::newRow("160 lb to 157 lb") << false << qint64(160) << false << qint64(157) << qint64(-3);
        QTest::newRow("70 kg to 71 kg") << true << qint64(70) << true << qint64(71) << qint64(1);
    }
    void loggedChangeIsInOneUnit()
    {
        QFETCH(bool, fromMetric);
        QFETCH(qint64, previous);
        QFETCH(bool, toMetric);
        QFETCH(qint64, weight);
        QFETCH(qint64, delta);
        const MeasurementType from = fromMetric ? MeasurementType::metric : MeasurementType::imperial;
        ScopedStore db;
        ScratchPreferences prefs;
        EventRecorder events;
        prefs.preferences.setMeasurementType(from);
        // The preference and the entry inserted below agree in weight and unit, so the expected
        // delta does not depend on which of them is read as the previous weight.
        prefs.preferences.setWeight(previous);
        FixedClock clock(noon, QTimeZone::utc());
        // The result tests true on an error, hence the negation. A date three days before the
        // fixed noon leaves the weight saved later as the most recent entry.
        QVERIFY(!WeightLogActions::insert(
            db, WeightLog { QUuid::createUuid(), noon.addDays(-3), previous, from }));
        DefaultWeightLogsViewModel weights(&db.controller(), &prefs.preferences, &clock);
        Analytics analytics(events);
        // The event is sent by the weight model, not the page, so analytics must be attached here
        // before the save.
        weights.setAnalytics(&analytics);
        InfoPageModel page;
        page.setPreferences(&prefs.preferences);
        page.setWeightModel(&weights);

        // Height and weight are given in the same system, so the save has one unit to switch to.
        page.saveHeightAndWeight(toMetric ? UnitHeight::metric(178) : UnitHeight::imperial(5, 10),
            toMetric ? UnitWeight::metric(weight) : UnitWeight::imperial(weight));
        const auto logged = events.named("weight_logged");
        QCOMPARE(logged.size(), 1);
        // A missing delta would read as 0, and no row expects 0, so an event without that key
        // fails as well.
        QCOMPARE(logged.first().second.value("delta").toLongLong(), delta);
        QCOMPARE(logged.first().second.value("lostWeight").toBool(), delta < 0);
        QCOMPARE(weights.logs().size(), 2);
        // The entry keeps the number in the unit it was saved in: 72 after a switch from pounds to
        // kilograms.
        QCOMPARE(weights.mostRecentLog()->weight, weight);
    }

    // A weight the store refuses leaves the whole save unwritten: no new unit, height or
    // goal beside the old weight, and the page's banner has the reason.
    void refusedWeightWritesNothing()
    {
        ScopedStore db;
        ScratchPreferences prefs;
        prefs.preferences.setMeasurementType(MeasurementType::imperial);
        prefs.preferences.setHeight(66);
        prefs.preferences.setGoal(150);
        prefs.preferences.setWeight(160);
        FixedClock clock(noon, QTimeZone::utc());
        // Has to come before the trigger is created, which would refuse this insert too.
        QVERIFY(!WeightLogActions::insert(
            db, WeightLog { QUuid::createUuid(), noon.addDays(-3), 160, MeasurementType::imperial }));
        DefaultWeightLogsViewModel weights(&db.controller(), &prefs.preferences, &clock);
        InfoPageModel page;
        page.setPreferences(&prefs.preferences);
        page.setWeightModel(&weights);
        // Makes SQLite itself abort inserts into the weight table, so the save fails in the store
        // and the error text travels the real way up to the banner.
        QVERIFY(db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON WeightLogEntity "
                                       "BEGIN SELECT RAISE(ABORT, 'disk is full'); END")));
        // This also demands the message: the test fails if the warning is not printed.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Error saving weight: .*disk is full"));

        // Differs from the stored state in unit, height and weight, and would turn the goal of 150
        // lb into 68 kg, so a partial write shows in one of the checks below.
        page.saveHeightAndWeight(UnitHeight::metric(180), UnitWeight::metric(80));
        QCOMPARE(prefs.preferences.measurementType(), MeasurementType::imperial);
        QCOMPARE(prefs.preferences.height(), qint64(66));
        QCOMPARE(prefs.preferences.goal(), qint64(150));
        QCOMPARE(prefs.preferences.weight(), qint64(160));
        QVERIFY(weights.saveError().contains(QStringLiteral("disk is full")));
        QCOMPARE(weights.logs().size(), 1);
    }

    // A full disk under the preferences: the height, the goal weight or a new weight the
    // page saves is not kept (the page goes on showing what the file holds) and the
    // page's banner says why; a weigh-in's entry is kept in the store.
    void preferencesTheDiskCannotTakeAreNotKept_data()
    {
        QTest::addColumn<QString>("save");
        QTest::newRow("height") << "height";
        QTest::newRow("goal weight") << "goal";
        QTest::newRow("new weight") << "weight";
    }
    void preferencesTheDiskCannotTakeAreNotKept()
    {
        QFETCH(QString, save);
        ScopedStore db;
        ScratchPreferences prefs;
        prefs.preferences.setMeasurementType(MeasurementType::metric);
        prefs.preferences.setHeight(170);
        prefs.preferences.setGoal(68);
        prefs.preferences.setWeight(72);
        FixedClock clock(noon, QTimeZone::utc());
        // The store has no entry yet, so even the height row, which repeats 72 kg, logs a first
        // one. With an entry present, a weight carried unchanged across a unit switch logs
        // nothing, as unitSwitchesKeepUntouchedValues checks.
        DefaultWeightLogsViewModel weights(&db.controller(), &prefs.preferences, &clock);
        InfoPageModel page;
        page.setPreferences(&prefs.preferences);
        page.setWeightModel(&weights);
        // Changes one value per row and repeats the others: height 170 to 180, goal 68 to 64 or
        // weight 72 to 75. As a lambda, the identical save can run first on the full disk and
        // again afterwards.
        const auto saveOnPage = [&] {
            if (save == "height")
                page.saveHeightAndWeight(UnitHeight::metric(180), UnitWeight::metric(72));
            else if (save == "goal")
                page.saveGoal(64);
            else
                page.saveHeightAndWeight(UnitHeight::metric(170), UnitWeight::metric(75));
        };
        {
            // Lasts to the end of this block, so the checks and the second save run with the disk
            // writable again.
            ScopedFullDisk disk;
            BRIVO_REQUIRE_FULL_DISK(disk);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be written"));
            saveOnPage();
        }
        // These are the starting values, so the same three numbers hold for every row, whichever
        // one the save tried to change.
        QCOMPARE(prefs.preferences.height(), qint64(170));
        QCOMPARE(prefs.preferences.goal(), qint64(68));
        QCOMPARE(prefs.preferences.weight(), qint64(72));
        // A height and weight save is a weigh-in even at the same weight: its entry is kept
        // and the weight model says why the rest was not.
        const bool weighIn = save != "goal";
        // A goal save reports its failure on the page model, a height and weight save on the
        // weight model.
        const QString reason = weighIn ? weights.saveError() : page.saveError();
        QCOMPARE(reason, QStringLiteral("the disk is full"));
        QCOMPARE(weights.logs().size(), weighIn ? 1 : 0);

        // With room again the same save goes through and the banner goes.
        saveOnPage();
        QVERIFY(page.saveError().isEmpty() && weights.saveError().isEmpty());
        QCOMPARE(prefs.preferences.height(), qint64(save == "height" ? 180 : 170));
        QCOMPARE(prefs.preferences.goal(), qint64(save == "goal" ? 64 : 68));
        QCOMPARE(prefs.preferences.weight(), qint64(save == "weight" ? 75 : 72));
    }

    // Switching units there and back without turning a wheel gives back the weight and
    // the goal as they were and logs nothing; a weight that did change is logged.
    void unitSwitchesKeepUntouchedValues_data()
    {
        QTest::addColumn<qint64>("weight");
        QTest::addColumn<qint64>("goal");
        // Both weights become 66 kg (145 lb is 65.77, 146 lb is 66.22), but 66 kg is 145.51 lb and
        // rounds to 146. In the first row a plain conversion back would see 146 against the 145
        // being saved and log a change. The goals survive rounding: 68 kg is 149.91 lb and 65 kg
        // is 143.30 lb.
        QTest::addColumn<qint64>("kg");
        QTest::addColumn<qint64>("goalKg");
        QTest::newRow("145 lb, goal 150") << qint64(145) << qint64(150) << qint64(66) << qint64(68);
        QTest::newRow("146 lb, goal 143") << qint64(146) << qint64(143) << qint64(66) << qint64(65);
    }
    void unitSwitchesKeepUntouchedValues()
    {
        QFETCH(qint64, weight);
        QFETCH(qint64, goal);
        QFETCH(qint64, kg);
        QFETCH(qint64, goalKg);
        ScopedStore db;
        ScratchPreferences prefs;
        prefs.preferences.setMeasurementType(MeasurementType::imperial);
        prefs.preferences.setHeight(66);
        prefs.preferences.setGoal(goal);
        prefs.preferences.setWeight(weight);
        FixedClock clock(noon, QTimeZone::utc());
        QVERIFY(!WeightLogActions::insert(
            db, WeightLog { QUuid::createUuid(), noon.addDays(-3), weight, MeasurementType::imperial }));
        DefaultWeightLogsViewModel weights(&db.controller(), &prefs.preferences, &clock);
        InfoPageModel page;
        page.setPreferences(&prefs.preferences);
        page.setWeightModel(&weights);

        // Several rounds, so that a pound lost in each switch or an extra entry would add up.
        for (int round = 0; round < 3; ++round) {
            // 168 cm is 66.1 inches, the same height as 5 ft 6 in to the nearest inch.
            page.saveHeightAndWeight(UnitHeight::metric(168), UnitWeight::metric(kg));
            QCOMPARE(prefs.preferences.weight(), kg);
            QCOMPARE(prefs.preferences.goal(), goalKg);
            page.saveHeightAndWeight(UnitHeight::imperial(5, 6), UnitWeight::imperial(weight));
            QCOMPARE(prefs.preferences.weight(), weight);
            QCOMPARE(prefs.preferences.goal(), goal);
        }
        // Still just the entry inserted at the start, after six saves.
        QCOMPARE(weights.logs().size(), 1);

        // The unit is already imperial here, so 2 lb less is a real change and no effect of
        // rounding.
        page.saveHeightAndWeight(UnitHeight::imperial(5, 6), UnitWeight::imperial(weight - 2));
        QCOMPARE(weights.logs().size(), 2);
        QCOMPARE(weights.mostRecentLog()->weight, weight - 2);
    }

    // The steps build on each other: the height of 0 set halfway stays in force for the rest, so
    // their order matters.
    void figures()
    {
        ScopedStore db;
        ScratchPreferences prefs;
        EventRecorder events;
        FixedClock clock(noon, QTimeZone::utc());
        DefaultWeightLogsViewModel weights(&db.controller(), &prefs.preferences, &clock);
        InfoPageModel page;
        page.setPreferences(&prefs.preferences);
        page.setWeightModel(&weights);
        // Defaults: 120 lb, 66 in.
        QCOMPARE(page.bmiText(), QStringLiteral("19.4"));
        QCOMPARE(weights.bmiCategory(), QStringLiteral("Healthy"));
        QCOMPARE(page.unitText(), QStringLiteral("lbs"));
        // The BMI above uses the weight preference, while the current weight comes from the log,
        // which is empty and gives 0.
        QCOMPARE(page.currentWeight(), 0);

        // 185 / 66² x 703 = 29.86, rounded to 29.9 and still below the 30 where obesity starts.
        prefs.preferences.setWeight(185);
        QCOMPARE(page.bmiText(), QStringLiteral("29.9"));
        QCOMPARE(weights.bmiCategory(), QStringLiteral("Overweight"));

        // The BMI formula divides by the height, so a height of 0 has to give a dash and no
        // category instead of a number.
        prefs.preferences.setHeight(0);
        QCOMPARE(page.bmiText(), QStringLiteral("–"));
        QVERIFY(page.bmiCategory().isEmpty());

        // A goal is not a weigh-in, so it changes the preference and adds no entry.
        page.saveGoal(140);
        QCOMPARE(prefs.preferences.goal(), 140);
        QVERIFY(weights.logs().isEmpty());

        page.appeared(); // no analytics handed in: nothing to report to
        QVERIFY(events.screens.isEmpty());
        AppEnvironment environment;
        environment.analytics = &events;
        page.setProperty("environment", QVariant::fromValue(&environment));
        page.appeared();
        // One name only: the call made before the environment was set is not delivered later.
        QCOMPARE(events.screens, QStringList { QStringLiteral("InfoPage") });
    }

    void ranges()
    {
        // The lists are compared whole, so the order counts too, and a missing key would show as
        // an empty label or 0 days. All time is a plain limit of 10000 days, about 27 years.
        QStringList labels;
        QList<int> days;
        for (const QVariant &v : InfoPageModel::weightGraphDates()) {
            labels << v.toMap().value("label").toString();
            days << v.toMap().value("days").toInt();
        }
        QCOMPARE(labels, (QStringList { "90 Days", "6 Months", "1 Year", "All time" }));
        QCOMPARE(days, (QList<int> { 90, 180, 365, 10000 }));
    }
};

// Nothing here opens a window, so an application object without a GUI is enough. The moc include
// below is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestInfoPage)
#include "tst_infopage.moc"
