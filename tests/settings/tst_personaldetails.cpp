/*
 * Runs saves on PersonalDetailsViewModel and checks what ends up in the preferences, the recorded
 * weights, the analytics properties and the display texts. A test builds its own SettingsFixture,
 * gives the view model the environment and then the services, saves, and reads the result back
 * from the fixture. The round-trip tests put a HeightWeightDetailsViewModel in front, whose submit
 * callback forwards to saveHeightAndWeight, so data flows from stored profile to page, through the
 * save and back into the profile. Each slot ending in _data supplies the rows for the slot of the
 * same name, which Qt Test runs once per row.
 */
#include "SettingsFixture.h"
#include "StoreFixtures.h"
#include "progress/DefaultWeightLogsViewModel.h"
#include "settings/HeightWeightDetailsViewModel.h"
#include "settings/PersonalDetailsViewModel.h"
#include "settings/SettingsRoutes.h"
#include "store/WeightLogActions.h"
#include "ui/RouteValue.h"

#include <QtTest>

// The personal-details page's four save operations, and the height-and-weight page that
// feeds one of them.
class TestPersonalDetails : public QObject
{
    Q_OBJECT

private slots:
    void savesHeightAndWeight_data()
    {
        QTest::addColumn<bool>("storedMetric");
        QTest::addColumn<qint64>("storedGoal");
        QTest::addColumn<bool>("chosenMetric");
        QTest::addColumn<qint64>("chosenHeight"); // cm, or total inches
        // Compared with a stored weight of 150 in the stored unit, not with the bare number. In
        // the metric to imperial row that is 150 kg, about 331 lb, so a chosen 150 lb is a change
        // and is logged.
        QTest::addColumn<qint64>("chosenWeight");
        // In the chosen unit. The goal is converted only when the save changes the unit system;
        // otherwise it stays as stored.
        QTest::addColumn<qint64>("expectedGoal");
        QTest::addColumn<bool>("logged");
        QTest::newRow("imperial kept")
            << false << qint64(150) << false << qint64(70) << qint64(160) << qint64(150) << true;
        // 150 lb shows as 68 kg: the weight did not change, so nothing is logged.
        QTest::newRow("imperial to metric: goal rounded")
            << false << qint64(150) << true << qint64(168) << qint64(68) << qint64(68) << false;
        // 68 kg is 149.91 lb: rounding brings the goal home where truncation lost a pound.
        QTest::newRow("metric back to imperial")
            << true << qint64(68) << false << qint64(66) << qint64(150) << qint64(150) << true;
        // No unit change, so the goal of 70 stays as it is, while 80 kg differs from the stored
        // 150 kg and is logged.
        QTest::newRow("metric kept") << true << qint64(70) << true << qint64(180) << qint64(80) << qint64(70)
                                     << true;
    }

    void savesHeightAndWeight()
    {
        QFETCH(bool, storedMetric);
        QFETCH(qint64, storedGoal);
        QFETCH(bool, chosenMetric);
        QFETCH(qint64, chosenHeight);
        QFETCH(qint64, chosenWeight);
        QFETCH(qint64, expectedGoal);
        QFETCH(bool, logged);
        SettingsFixture f;
        f.setProfile(storedMetric ? MeasurementType::metric : MeasurementType::imperial, 66, 150, storedGoal);
        PersonalDetailsViewModel vm;
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);
        // Imperial height travels as feet and inches but is stored as total inches: 70 splits into
        // 70 / 12 = 5 and 70 % 12 = 10, and must read back as 70. No picks are passed here, so the
        // save has just the two values to work from.
        vm.saveHeightAndWeight(chosenMetric ? UnitHeight::metric(chosenHeight)
                                            : UnitHeight::imperial(chosenHeight / 12, chosenHeight % 12),
            chosenMetric ? UnitWeight::metric(chosenWeight) : UnitWeight::imperial(chosenWeight));
        QCOMPARE(
            f.prefs->measurementType(), chosenMetric ? MeasurementType::metric : MeasurementType::imperial);
        QCOMPARE(f.prefs->height(), chosenHeight);
        QCOMPARE(f.prefs->weight(), chosenWeight);
        QCOMPARE(f.prefs->goal(), expectedGoal);
        // Compares the whole list, so a weight logged twice fails as surely as one that is
        // missing.
        QCOMPARE(f.recordedWeights, logged ? QList<qint64> { chosenWeight } : QList<qint64> {});
        QVERIFY(f.analytics.propertyKeys().contains(QStringLiteral("measurementType")));
    }

    // The composition root's wiring: a saved weight reaches the weight history, which
    // rewrites today's entry or adds one, in the unit system just chosen.
    void savedWeightIsLogged_data()
    {
        QTest::addColumn<int>("latestDaysAgo"); // -1: no entry yet
        QTest::addColumn<bool>("chosenMetric");
        QTest::addColumn<qint64>("chosenWeight");
        QTest::addColumn<int>("expectedEntries");
        QTest::newRow("today's entry rewritten") << 0 << false << qint64(155) << 1;
        QTest::newRow("yesterday's kept, one added") << 1 << false << qint64(155) << 2;
        // The stored 150 lb is 68 kg when rounded, so 70 kg is a real change as well as a new
        // unit, and today's pound entry has to become a kilogram one.
        QTest::newRow("unit switch logs kilograms") << 0 << true << qint64(70) << 1;
        QTest::newRow("first entry of an empty history") << -1 << false << qint64(155) << 1;
    }

    void savedWeightIsLogged()
    {
        QFETCH(int, latestDaysAgo);
        QFETCH(bool, chosenMetric);
        QFETCH(qint64, chosenWeight);
        QFETCH(int, expectedEntries);
        SettingsFixture f;
        f.setProfile(MeasurementType::imperial, 66, 150, 140);
        // The store, the weight history and the entry inserted below share the fixture's clock, so
        // that they agree on which day is today.
        ScopedStore db(true, &f.clock);
        if (latestDaysAgo >= 0) {
            // The seeded entry lies one hour before the same time of day, so 0 days ago must still
            // fall on today and 1 day ago on yesterday. The result has to be false for success,
            // which stops the test here if the set-up fails.
            QVERIFY(!WeightLogActions::insert(db.controller(),
                WeightLog { QUuid::createUuid(), f.clock.now().addDays(-latestDaysAgo).addSecs(-3600), 150,
                    MeasurementType::imperial }));
        }
        DefaultWeightLogsViewModel weights(&db.controller(), f.prefs.get(), &f.clock);
        // The history is in place before the view model gets the services, so the save below
        // reaches it. The view model is declared last and therefore destroyed first, ahead of the
        // history, store and fixture it works with.
        f.services.setWeightLogs(&weights);
        PersonalDetailsViewModel vm;
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);

        vm.saveHeightAndWeight(chosenMetric ? UnitHeight::metric(168) : UnitHeight::imperial(5, 6),
            chosenMetric ? UnitWeight::metric(chosenWeight) : UnitWeight::imperial(chosenWeight));

        QCOMPARE(weights.logs().size(), expectedEntries);
        // The list in memory and the table are counted separately, because an entry could show in
        // one without having reached the other.
        QCOMPARE(db.rows(QStringLiteral("WeightLogEntity")), expectedEntries);
        // Dereferencing is sound here: every row expects at least one entry, and a failed count
        // above has already left the function.
        const WeightLog latest = *weights.mostRecentLog();
        QCOMPARE(latest.weight, chosenWeight);
        QCOMPARE(latest.measurementType, chosenMetric ? MeasurementType::metric : MeasurementType::imperial);
        QCOMPARE(f.prefs->weight(), chosenWeight);
    }

    // Opening the page, flipping to metric and saving, then flipping back and saving,
    // leaves the imperial profile exactly as it was.
    void unitRoundTripKeepsTheProfile()
    {
        SettingsFixture f;
        f.setProfile(MeasurementType::imperial, 66, 150, 150);
        PersonalDetailsViewModel details;
        details.setEnvironment(&f.environment);
        details.setServices(&f.services);
        // One pass per visit. 66 in and 150 lb become 168 cm and 68 kg, and going back gives 66.1
        // in and 149.9 lb, which round to the starting values.
        for (bool metric : { true, false }) {
            // A new page for each visit starts from what the previous save stored, not from values
            // left over in the page.
            HeightWeightDetailsViewModel page;
            page.setOnSubmit([&](UnitHeight h, UnitWeight w, const BodyMeasures::Picks &picks) {
                return details.saveHeightAndWeight(h, w, picks);
            });
            page.setEnvironment(&f.environment);
            page.setServices(&f.services);
            page.setMetric(metric);
            page.saveChanges();
        }
        QCOMPARE(f.prefs->measurementType(), MeasurementType::imperial);
        QCOMPARE(f.prefs->height(), 66);
        QCOMPARE(f.prefs->weight(), 150);
        QCOMPARE(f.prefs->goal(), 150);
    }

    // Flipping units in one visit and back in the next, any number of times, gives back
    // the weight, the goal and the height the user never changed, and logs no weight.
    void untouchedValuesSurviveSwitches_data()
    {
        QTest::addColumn<qint64>("height");
        QTest::addColumn<qint64>("weight");
        QTest::addColumn<qint64>("goal");
        // Plain rounding cannot pass this row: 145 lb is 65.8 kg, shown as 66 kg, and 66 kg is
        // 145.5 lb, which rounds to 146. The untouched 145 has to survive by some other way than
        // converting the shown figure back.
        QTest::newRow("5 ft 6 in, 145 lb, goal 146") << qint64(66) << qint64(145) << qint64(146);
        QTest::newRow("5 ft 10 in, 146 lb, goal 143") << qint64(70) << qint64(146) << qint64(143);
    }

    void untouchedValuesSurviveSwitches()
    {
        QFETCH(qint64, height);
        QFETCH(qint64, weight);
        QFETCH(qint64, goal);
        SettingsFixture f;
        f.setProfile(MeasurementType::imperial, height, weight, goal);
        PersonalDetailsViewModel details;
        details.setEnvironment(&f.environment);
        details.setServices(&f.services);
        // Six saves in all, so an error that creeps in by a pound per switch has room to add up.
        for (int round = 0; round < 3; ++round) {
            for (bool metric : { true, false }) {
                HeightWeightDetailsViewModel page;
                // The picks are handed on with the shown values, since they tell the save which
                // wheels the user really turned. Here none are, so what the save receives is only
                // a change of unit.
                page.setOnSubmit([&](UnitHeight h, UnitWeight w, const BodyMeasures::Picks &picks) {
                    return details.saveHeightAndWeight(h, w, picks);
                });
                page.setEnvironment(&f.environment);
                page.setServices(&f.services);
                page.setMetric(metric);
                page.saveChanges();
            }
        }
        QCOMPARE(f.prefs->measurementType(), MeasurementType::imperial);
        QCOMPARE(f.prefs->height(), height);
        QCOMPARE(f.prefs->weight(), weight);
        QCOMPARE(f.prefs->goal(), goal);
        QCOMPARE(f.recordedWeights, QList<qint64> {});
    }

    // A weight the weight history refuses leaves the whole save unwritten and the page
    // says so; the next good save clears the message.
    void refusedWeightWritesNothing()
    {
        SettingsFixture f;
        f.setProfile(MeasurementType::imperial, 66, 150, 140);
        PersonalDetailsViewModel vm;
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);
        f.weightStoreRefuses = QStringLiteral("disk is full");
        // Unit, height and weight all differ from the stored profile, and the goal would be
        // converted too, so a partial write would show in at least one of the four comparisons
        // below.
        vm.saveHeightAndWeight(UnitHeight::metric(180), UnitWeight::metric(80));
        QCOMPARE(f.prefs->measurementType(), MeasurementType::imperial);
        QCOMPARE(f.prefs->height(), qint64(66));
        QCOMPARE(f.prefs->weight(), qint64(150));
        QCOMPARE(f.prefs->goal(), qint64(140));
        QCOMPARE(vm.saveError(), QStringLiteral("disk is full"));

        f.weightStoreRefuses.clear();
        // The same save again, now accepted, which shows that the refusal left nothing behind that
        // blocks a retry.
        vm.saveHeightAndWeight(UnitHeight::metric(180), UnitWeight::metric(80));
        QCOMPARE(f.prefs->weight(), qint64(80));
        QCOMPARE(f.prefs->measurementType(), MeasurementType::metric);
        QVERIFY(vm.saveError().isEmpty());
    }

    void savesGoalBirthdayAndGender()
    {
        SettingsFixture f;
        PersonalDetailsViewModel vm;
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);
        QSignalSpy changed(&vm, &PersonalDetailsViewModel::profileChanged);

        vm.saveGoal(140);
        QCOMPARE(f.prefs->goal(), 140);
        QCOMPARE(vm.goalText(), QStringLiteral("140 lbs"));

        const QDateTime birthday(QDate(1990, 4, 15), QTime(0, 0), QTimeZone::utc());
        vm.saveBirthday(birthday);
        QCOMPARE(f.prefs->birthday(), birthday);
        {
            // The row shows a numeric date with the full year.
            const QLocale saved;
            QLocale::setDefault(QLocale(QStringLiteral("en_US")));
            const QString text = vm.birthdayText();
            // Restored before the comparison, because a failing QCOMPARE returns at once and would
            // leave the changed default locale to the tests that follow.
            QLocale::setDefault(saved);
            QCOMPARE(text, QStringLiteral("4/15/1990"));
        }
        // A date in the future never reaches the profile (and no age below 0 follows).
        vm.saveBirthday(f.clock.now().addDays(3));
        QCOMPARE(f.prefs->birthday(), birthday);

        vm.saveGender(Gender::other);
        QCOMPARE(f.prefs->gender(), Gender::other);
        QCOMPARE(vm.genderText(), QStringLiteral("Other"));
        QVERIFY(f.analytics.propertyKeys().contains(QStringLiteral("gender")));
        // A lower bound: the goal, the birthday and the gender must each announce a change, but
        // extra signals are allowed.
        QVERIFY(changed.count() >= 3);
    }

    // The route values the page pushes carry its save operations, and stop once the page
    // is gone.
    void linksCarryTheSaves()
    {
        SettingsFixture f;
        // Held by pointer so that the test can destroy the view model while the route values taken
        // from it live on.
        auto vm = std::make_unique<PersonalDetailsViewModel>();
        vm->setEnvironment(&f.environment);
        vm->setServices(&f.services);
        const RouteValue goal = vm->goalLink().value<RouteValue>();
        const RouteValue gender = vm->genderLink().value<RouteValue>();
        // Checks that the route holds this type of link before the next line dereferences it.
        QVERIFY(goal.get<UpdateGoalPageLink>());
        goal.get<UpdateGoalPageLink>()->onSubmit(99);
        QCOMPARE(f.prefs->goal(), 99);
        gender.get<GenderDetailsPageLink>()->onSubmit(Gender::female);
        QCOMPARE(f.prefs->gender(), Gender::female);
        QVERIFY(vm->heightWeightLink().value<RouteValue>().get<HeightWeightDetailsPageLink>()->showHeight);
        vm.reset();
        // The callback outlives the view model, so it has to notice that its target is gone and do
        // nothing. The goal stays at 99 instead of becoming 10.
        goal.get<UpdateGoalPageLink>()->onSubmit(10);
        QCOMPARE(f.prefs->goal(), 99);
    }

    void texts_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<qint64>("height");
        QTest::addColumn<QString>("heightText");
        QTest::addColumn<QString>("weightText");
        QTest::newRow("imperial 66") << false << qint64(66) << "5 ft 6 in"
                                     << "120 lbs";
        QTest::newRow("metric 66") << true << qint64(66) << "66 cm"
                                   << "120 kg";
        // A whole number of feet still names the inches: 12 / 12 = 1 and 12 % 12 = 0.
        QTest::newRow("imperial 12") << false << qint64(12) << "1 ft 0 in"
                                     << "120 lbs";
    }

    void texts()
    {
        QFETCH(bool, metric);
        QFETCH(qint64, height);
        QFETCH(QString, heightText);
        QFETCH(QString, weightText);
        SettingsFixture f;
        // Setting the unit alone converts nothing. The weight is never set, so the fresh profile's
        // 120 reads as 120 lbs or 120 kg, just as 66 reads as 5 ft 6 in or 66 cm.
        f.prefs->setMeasurementType(metric ? MeasurementType::metric : MeasurementType::imperial);
        f.prefs->setHeight(height);
        PersonalDetailsViewModel vm;
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);
        QCOMPARE(vm.heightText(), heightText);
        QCOMPARE(vm.weightText(), weightText);
        QCOMPARE(vm.genderText(), QStringLiteral("Male"));
    }
};

// Supplies main(), which runs the private slots as tests. The .moc include after it is needed
// because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestPersonalDetails)
#include "tst_personaldetails.moc"
