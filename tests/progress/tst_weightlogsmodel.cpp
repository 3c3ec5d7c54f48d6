/*
 * Exercises the weight history model against a scratch database, scratch preferences and a clock
 * stopped at noon, so that "today" is the same day on each run. Tests that need history write rows
 * before they build the model, then read back its lists, its goal figure and, for saves, the
 * preference and the table. The model takes pointers to the controller, the preferences and the
 * clock, so these are declared ahead of it and outlive it. The goal formula, the day filter and
 * the row reader are also called as static functions, with no model involved.
 */
#include <QtTest>

#include "ProgressFixtures.h"
#include "StoreFixtures.h"
#include "platform/Clock.h"
#include "progress/DefaultWeightLogsViewModel.h"
#include "services/Analytics.h"
#include "store/WeightLogActions.h"

// The weight history: goal progress, the date window, recording a new weight (today's
// entry replaced, a new day added, the first weight kept), failed saves and live updates.
class TestWeightLogsModel : public QObject
{
    Q_OBJECT

    const QTimeZone zone = QTimeZone("Europe/Berlin");
    // The "now" of the tests that use a FixedClock; entries are placed relative to it. addDays
    // keeps the local time of day, so an entry 100 days back, on 5 September, is still at noon
    // although the clocks change in between.
    const QDateTime noon = QDateTime(QDate(2026, 12, 14), QTime(12, 0), QTimeZone("Europe/Berlin"));

    // Writes through the shared controller instead of one passed in, so the calling test must
    // already have its ScopedStore. Call it before building the model when the entry is meant to
    // be there from the start.
    static void store(const QDateTime &date, qint64 weight, MeasurementType unit = MeasurementType::imperial)
    {
        // insert gives back something that tests true on failure, hence the negation. A failing
        // QVERIFY returns from this helper alone: the test is marked failed but its body goes on.
        QVERIFY(!WeightLogActions::insert(
            *Shared<PersistenceController>::peek(), WeightLog { QUuid::createUuid(), date, weight, unit }));
    }

private slots:
    void goalProgressFigures_data()
    {
        QTest::addColumn<qint64>("weight");
        QTest::addColumn<qint64>("goal");
        QTest::addColumn<QVariant>("progress");
        // The smaller of the two weights over the larger, in percent: 120 / 150 is 80 when there
        // is weight to lose, and the next row's 100 / 120 is 83 when there is weight to gain.
        QTest::newRow("150 to 120") << qint64(150) << qint64(120) << QVariant(qint64(80));
        QTest::newRow("100 to 120") << qint64(100) << qint64(120) << QVariant(qint64(83));
        QTest::newRow("at the goal") << qint64(120) << qint64(120) << QVariant(qint64(100));
        QTest::newRow("goal 0") << qint64(121) << qint64(0) << QVariant(qint64(0));
        // Nothing can be divided by a larger weight of 0, so the result is an empty optional,
        // unlike the row above, where 0 / 121 is a real 0 %.
        QTest::newRow("0 against 0 has no figure") << qint64(0) << qint64(0) << QVariant();
    }
    void goalProgressFigures()
    {
        QFETCH(qint64, weight);
        QFETCH(qint64, goal);
        QFETCH(QVariant, progress);
        const auto result = DefaultWeightLogsViewModel::goalProgress(weight, goal);
        // An empty optional is turned into an invalid QVariant, which lets one column hold either
        // a figure or "no figure".
        QCOMPARE(result ? QVariant(*result) : QVariant(), progress);
    }

    // A latest entry in kilograms against a goal in pounds is converted first: 70 kg is
    // 154 lb, so a 150 lb goal is 97 % reached, not 46 % (70 / 150).
    void goalProgressConvertsUnits_data()
    {
        QTest::addColumn<QString>("preferred");
        QTest::addColumn<qint64>("goal");
        QTest::addColumn<qint64>("progress");
        QTest::newRow("kg entry, lb goal") << "imperial" << qint64(150) << qint64(97);
        // 65 / 70 is 92.86 %, so this row also pins that the figure is cut down to a whole
        // percent, not rounded to 93.
        QTest::newRow("kg entry, kg goal") << "metric" << qint64(65) << qint64(92);
    }
    void goalProgressConvertsUnits()
    {
        QFETCH(QString, preferred);
        QFETCH(qint64, goal);
        QFETCH(qint64, progress);
        ScopedStore db;
        ScratchPreferences prefs;
        prefs.preferences.setMeasurementTypeText(preferred);
        // The goal is a bare number read in the preferred unit set just above: 150 means pounds in
        // the first row, 65 means kilograms in the second.
        prefs.preferences.setGoal(goal);
        FixedClock clock(noon, zone);
        store(noon.addDays(-1), 70, MeasurementType::metric);
        DefaultWeightLogsViewModel model(&db.controller(), &prefs.preferences, &clock);
        QCOMPARE(model.goalProgress(), std::optional<qint64>(progress));
    }

    // Without entries the model has no latest log and no goal figure, as opposed to a figure of 0,
    // and asking whether the latest log is from today must still work.
    void emptyStore()
    {
        ScopedStore db;
        ScratchPreferences prefs;
        FixedClock clock(noon, zone);
        DefaultWeightLogsViewModel model(&db.controller(), &prefs.preferences, &clock);
        QVERIFY(model.logs().isEmpty());
        QVERIFY(!model.mostRecentLog());
        QVERIFY(!model.goalProgress());
        QVERIFY(!model.isMostRecentLogToday());
    }

    void window_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<qint64>("secondsBefore");
        QTest::addColumn<bool>("kept");
        // The edge of the window is inclusive: from noon on 1 July, 90 days back is noon on 2
        // April, which stays, while noon on 1 April goes.
        QTest::newRow("exactly 90 days before stays") << 90 << qint64(90 * 86400) << true;
        QTest::newRow("91 days before is dropped") << 90 << qint64(91 * 86400) << false;
        QTest::newRow("all time keeps 5 years") << 10000 << qint64(5 * 365 * 86400) << true;
    }
    void window()
    {
        QFETCH(int, days);
        QFETCH(qint64, secondsBefore);
        QFETCH(bool, kept);
        // Noon in a zone without a clock change in between, so days are 86400 s.
        const QDateTime now(QDate(2026, 7, 1), QTime(12, 0), QTimeZone::utc());
        const QList<WeightLog> logs { WeightLog {
            QUuid::createUuid(), now.addSecs(-secondsBefore), 80, MeasurementType::metric } };
        QCOMPARE(
            DefaultWeightLogsViewModel::filterByDays(logs, days, now, QTimeZone::utc()).size(), kept ? 1 : 0);
    }

    void windowFollowsWeightDays()
    {
        ScopedStore db;
        ScratchPreferences prefs;
        FixedClock clock(noon, zone);
        store(noon.addDays(-100), 150);
        store(noon.addDays(-10), 148);
        DefaultWeightLogsViewModel model(&db.controller(), &prefs.preferences, &clock);
        // The window a new model starts with takes in the entry 10 days old and leaves out the one
        // 100 days old.
        QCOMPARE(model.filteredByDate().size(), 1);
        // Widening the window must bring the older entry back in the same model. logs() ignores
        // the window and holds both.
        model.setWeightDays(180);
        QCOMPARE(model.logs().size(), 2);
        QCOMPARE(model.filteredByDate().size(), 2);
    }

    void updateTodayReplacesEntry()
    {
        ScopedStore db;
        ScratchPreferences prefs;
        prefs.preferences.setMeasurementTypeText(QStringLiteral("metric"));
        EventRecorder events;
        FixedClock clock(noon, zone);
        // Eight in the morning of the clock's day: another time but the same local date, which is
        // what makes the update replace this entry.
        const QDateTime morning = noon.addSecs(-4 * 3600);
        store(morning, 180, MeasurementType::imperial);
        DefaultWeightLogsViewModel model(&db.controller(), &prefs.preferences, &clock);
        const QUuid id = model.mostRecentLog()->id;

        // The number is taken in the preferred unit, so 180 lb becomes 80 kg in place: weight and
        // unit change, while the id and the morning time stay.
        QVERIFY(model.updateWeight(80));
        QCOMPARE(model.logs().size(), 1);
        const WeightLog log = model.logs().first();
        QCOMPARE(log.id, id);
        QCOMPARE(log.date, morning);
        QCOMPARE(log.weight, qint64(80));
        QCOMPARE(log.measurementType, MeasurementType::metric);
        QVERIFY(events.named("weight_logged").isEmpty());
        QCOMPARE(prefs.preferences.weight(), qint64(80));
    }

    void updateAnotherDayAddsEntry()
    {
        ScopedStore db;
        ScratchPreferences prefs;
        prefs.preferences.setWeight(82);
        EventRecorder events;
        FixedClock clock(noon, zone);
        store(noon.addDays(-1), 82);
        DefaultWeightLogsViewModel model(&db.controller(), &prefs.preferences, &clock);
        Analytics analytics(events);
        // Attached before the update, since the event is expected from that very call.
        model.setAnalytics(&analytics);

        QVERIFY(model.updateWeight(80));
        QCOMPARE(model.logs().size(), 2);
        QCOMPARE(model.mostRecentLog()->date, noon);
        QCOMPARE(model.mostRecentLog()->weight, qint64(80));
        const auto logged = events.named("weight_logged");
        QCOMPARE(logged.size(), 1);
        // The change is new minus old, 80 - 82 = -2, so a negative delta goes with lostWeight
        // being true.
        QCOMPARE(logged.first().second.value("delta").toLongLong(), -2);
        QCOMPARE(logged.first().second.value("lostWeight").toBool(), true);
    }

    // With no history the weight used to be dropped; it becomes the first entry.
    void firstWeightIsKept()
    {
        ScopedStore db;
        ScratchPreferences prefs;
        EventRecorder events;
        FixedClock clock(noon, zone);
        DefaultWeightLogsViewModel model(&db.controller(), &prefs.preferences, &clock);
        QVERIFY(model.updateWeight(150));
        QCOMPARE(model.logs().size(), 1);
        QCOMPARE(model.mostRecentLog()->weight, qint64(150));
        // Counts rows in the table itself, so an entry held just in the model's list would not
        // pass.
        QCOMPARE(db.rows(QStringLiteral("WeightLogEntity")), 1);
    }

    // A save the store refuses used to end the process; now the model says why and
    // nothing half written stays behind.
    void failedSaveReportsAndGoesOn()
    {
        ScopedStore db;
        ScratchPreferences prefs;
        EventRecorder events;
        FixedClock clock(noon, zone);
        DefaultWeightLogsViewModel model(&db.controller(), &prefs.preferences, &clock);
        // The trigger makes SQLite abort inserts into this table with the given message, while
        // reads go on working, so the model can still load its list.
        QVERIFY(db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON WeightLogEntity "
                                       "BEGIN SELECT RAISE(ABORT, 'disk is full'); END")));
        prefs.preferences.setWeight(160);
        QSignalSpy errors(&model, &DefaultWeightLogsViewModel::saveErrorChanged);
        // Has to be registered before the save. It also makes the test fail if the warning is
        // never printed.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Error saving weight: .*disk is full"));
        QVERIFY(!model.updateWeight(150));
        QCOMPARE(errors.size(), 1);
        // The BMI and the walking estimate read the preference: it keeps the old weight.
        QCOMPARE(prefs.preferences.weight(), qint64(160));
        QVERIFY(model.saveError().contains(QStringLiteral("disk is full")));
        QVERIFY(model.logs().isEmpty());
        QVERIFY(events.named("weight_logged").isEmpty());

        // The same model is used for the retry: a save that works must clear the old error, move
        // the preference to 150 and leave one row, with no remnant of the refused one.
        QVERIFY(db.exec(QStringLiteral("DROP TRIGGER refuse")));
        QVERIFY(model.updateWeight(150));
        QVERIFY(model.saveError().isEmpty());
        QCOMPARE(prefs.preferences.weight(), qint64(150));
        QCOMPARE(db.rows(QStringLiteral("WeightLogEntity")), 1);
    }

    // Rows the app never writes are read as the records would be: without id or date
    // they are left out, and any unit text but "imperial" is metric.
    void oddRowsRead_data()
    {
        QTest::addColumn<QVariant>("id");
        QTest::addColumn<QVariant>("date");
        QTest::addColumn<QVariant>("unit");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("metric");
        const QVariant id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        const QVariant date = qlonglong(1765000000000);
        // A null that still carries the string type, to be bound as SQL NULL.
        const QVariant none = QVariant(QMetaType::fromType<QString>());
        QTest::newRow("imperial") << id << date << QVariant("imperial") << 1 << false;
        QTest::newRow("other text is metric") << id << date << QVariant("lbs") << 1 << true;
        QTest::newRow("no text is metric") << id << date << none << 1 << true;
        QTest::newRow("lower-case id")
            << QVariant(id.toString().toLower()) << date << QVariant("imperial") << 1 << false;
        QTest::newRow("no id") << none << date << QVariant("imperial") << 0 << false;
        QTest::newRow("no date") << id << QVariant(QMetaType::fromType<qlonglong>()) << QVariant("imperial")
                                 << 0 << false;
    }
    void oddRowsRead()
    {
        QFETCH(QVariant, id);
        QFETCH(QVariant, date);
        QFETCH(QVariant, unit);
        QFETCH(int, count);
        QFETCH(bool, metric);
        ScopedStore db;
        // Plain SQL, bypassing WeightLogActions, because the rows hold values that a WeightLog
        // could not express, such as a missing id or an unknown unit text.
        QVERIFY(db.exec(QStringLiteral("INSERT INTO WeightLogEntity (id, date, weight, measurementType) "
                                       "VALUES (?, ?, 77, ?)"),
            { id, date, unit }));
        const QList<WeightLog> logs = DefaultWeightLogsViewModel::fetchAll(db.controller());
        QCOMPARE(logs.size(), count);
        if (count == 1) {
            // Compared as QUuid values, not as text, so the upper-case and lower-case rows both
            // match.
            QCOMPARE(logs.first().id, QUuid::fromString(id.toString()));
            QCOMPARE(logs.first().date.toMSecsSinceEpoch(), date.toLongLong());
            QCOMPARE(logs.first().weight, 77);
            QCOMPARE(logs.first().isMetric(), metric);
        }
    }

    // Writes made elsewhere (another model, onboarding) reach every model.
    void followsStoreChanges()
    {
        ScopedStore db;
        ScratchPreferences prefs;
        FixedClock clock(noon, zone);
        DefaultWeightLogsViewModel model(&db.controller(), &prefs.preferences, &clock);
        DefaultWeightLogsViewModel other(&db.controller(), &prefs.preferences, &clock);
        // Created after both models, so signals from their construction are not counted.
        QSignalSpy published(&model, &DefaultWeightLogsViewModel::logsChanged);
        QVERIFY(other.updateWeight(151));
        // Checked straight after the other model's save, with no event loop run in between: the
        // change must arrive within the call, and once, not several times.
        QCOMPARE(published.size(), 1);
        QCOMPARE(model.mostRecentLog()->weight, qint64(151));
    }
};

// The guiless main starts a core application without a window system, which is enough here as no
// test draws anything.
QTEST_GUILESS_MAIN(TestWeightLogsModel)
#include "tst_weightlogsmodel.moc"
