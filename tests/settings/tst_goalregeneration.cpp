#include "SettingsFixture.h"
#include "StoreFixtures.h"
#include "settings/AdjustGoalsViewModel.h"
#include "settings/AutoGeneratePlanViewModel.h"

#include <QSignalSpy>
#include <QtTest>

#include "services/NutritionGoals.h"

using namespace std::chrono_literals;

// Goals generated again from the questionnaire's answers: the weight recorded at once in
// the stored unit system, the goals after the pause, one regeneration after another.
class TestGoalRegeneration : public QObject
{
    Q_OBJECT

    static void birthday(SettingsFixture &f, int years)
    {
        f.prefs->setBirthday(f.clock.now().addYears(-years).addDays(-1));
    }

private slots:
    void regenerates_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<qint64>("height");
        QTest::addColumn<qint64>("storedWeight");
        QTest::addColumn<bool>("answerMetric");
        QTest::addColumn<qint64>("answerWeight");
        QTest::addColumn<qint64>("goalWeight"); // stored unit; -1 for none
        QTest::addColumn<double>("rate"); // stored unit per week
        QTest::addColumn<QList<qint64>>("recorded");
        QTest::addColumn<QList<qint64>>("goals");
        // Male, 30, medium workouts. 70 in, 180 lb to 170 lb at 1 lb a week.
        QTest::newRow("imperial losing")
            << false << qint64(70) << qint64(180) << false << qint64(180) << qint64(170) << 1.0
            << QList<qint64> {} << QList<qint64> { 1738, 155, 170, 48 };
        // 180 cm is 70 in (70.87 truncated); 80 kg is 176 lb (176.37 truncated).
        QTest::newRow("metric keeping")
            << true << qint64(180) << qint64(80) << true << qint64(80) << qint64(-1) << 0.5
            << QList<qint64> {} << QList<qint64> { 2208, 176, 238, 61 };
        // The answer came in pounds: a weigh-in of 170 lb as given (shown as 77 kg), and the
        // plan is for 170 lb, not for 77 kg (169 lb truncated).
        QTest::newRow("pounds answer, metric profile")
            << true << qint64(180) << qint64(80) << false << qint64(170) << qint64(-1) << 0.5
            << QList<qint64> { 170 } << QList<qint64> { 2165, 170, 235, 60 };
        // The rate is asked in kilograms a week: 0.5 kg is 1.10 lb.
        QTest::newRow("metric rate in pounds")
            << true << qint64(180) << qint64(80) << true << qint64(80) << qint64(75) << 0.5
            << QList<qint64> {} << QList<qint64> { 1657, 148, 162, 46 };
    }

    void regenerates()
    {
        QFETCH(bool, metric);
        QFETCH(qint64, height);
        QFETCH(qint64, storedWeight);
        QFETCH(bool, answerMetric);
        QFETCH(qint64, answerWeight);
        QFETCH(qint64, goalWeight);
        QFETCH(double, rate);
        QFETCH(QList<qint64>, recorded);
        QFETCH(QList<qint64>, goals);
        SettingsFixture f;
        f.setProfile(
            metric ? MeasurementType::metric : MeasurementType::imperial, height, storedWeight, storedWeight);
        birthday(f, 30);
        AdjustGoalsViewModel vm;
        vm.setDelayChooser([] { return 1500ms; });
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);

        NewGoalData data;
        data.weight = answerMetric ? UnitWeight::metric(answerWeight) : UnitWeight::imperial(answerWeight);
        data.workoutAmount = WorkoutAmount::medium;
        data.rate = rate;
        if (goalWeight >= 0)
            data.goalWeight = goalWeight;
        vm.handleNewGoalData(data);
        QVERIFY(vm.autoGenerateLoading());
        QCOMPARE(f.recordedWeights, recorded);
        f.scheduler.advance(1499ms);
        QCOMPARE(f.prefs->calorieGoal(), 2000);
        f.scheduler.advance(1ms);
        QVERIFY(!vm.autoGenerateLoading());
        QCOMPARE((QList<qint64> { vm.calories(), vm.protein(), vm.carbs(), vm.fats() }), goals);
        QCOMPARE((QList<qint64> { f.prefs->calorieGoal(), f.prefs->proteinGoal(), f.prefs->carbsGoal(),
                     f.prefs->fatsGoal() }),
            goals);
        QVERIFY(f.analytics.events.isEmpty()); // no box was focused
    }

    // The answers are body data: the log says that they came, never what they are.
    void answersStayOutOfTheLog()
    {
        SettingsFixture f;
        f.setProfile(MeasurementType::imperial, 70, 180, 180);
        birthday(f, 30);
        AdjustGoalsViewModel vm;
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);
        LogCapture log;
        vm.handleNewGoalData({ UnitWeight::imperial(187), WorkoutAmount::high, 1.5, 163 });
        QVERIFY(vm.autoGenerateLoading());
        bool announced = false;
        for (const QString &line : log.lines()) {
            for (const char *personal : { "187", "163", "1.5", "weight:" })
                QVERIFY2(!line.contains(QLatin1String(personal)), qPrintable(line));
            announced = announced || line.startsWith(QStringLiteral("New data"));
        }
        QVERIFY(announced);
    }

    // A small body losing fast would get a daily target near or below zero by the bare
    // formula; the plan keeps its calorie floor and no stored goal is below 1.
    void storesNoGoalBelowOne()
    {
        SettingsFixture f;
        f.setProfile(MeasurementType::imperial, 48, 70, 70);
        f.prefs->setGender(Gender::female);
        birthday(f, 80);
        AdjustGoalsViewModel vm;
        vm.setDelayChooser([] { return 1000ms; });
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);
        vm.handleNewGoalData({ UnitWeight::imperial(70), WorkoutAmount::low, 3.0, 40 });
        f.scheduler.advance(1000ms);
        QCOMPARE(f.prefs->calorieGoal(), qint64(NutritionGoals::minimumCalories));
        QVERIFY(f.prefs->carbsGoal() >= 1);
        QVERIFY(f.prefs->proteinGoal() >= 1 && f.prefs->fatsGoal() >= 1);
    }

    // A new weight the store refuses ends the regeneration where the user started it: the
    // page says why, nothing is stored, and the button is free again.
    void refusedWeightIsShown_data()
    {
        QTest::addColumn<bool>("answerMetric");
        QTest::addColumn<qint64>("answerWeight");
        QTest::newRow("pounds") << false << qint64(175);
        QTest::newRow("kilograms, imperial profile") << true << qint64(80);
    }

    void refusedWeightIsShown()
    {
        QFETCH(bool, answerMetric);
        QFETCH(qint64, answerWeight);
        SettingsFixture f;
        f.setProfile(MeasurementType::imperial, 70, 180, 180);
        birthday(f, 30);
        AdjustGoalsViewModel vm;
        vm.setDelayChooser([] { return 1000ms; });
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);
        f.weightStoreRefuses = QStringLiteral("disk is full");
        vm.handleNewGoalData(
            { answerMetric ? UnitWeight::metric(answerWeight) : UnitWeight::imperial(answerWeight),
                WorkoutAmount::low, 1.0, std::nullopt });
        QCOMPARE(vm.errorMessage(), QStringLiteral("disk is full"));
        QVERIFY(!vm.autoGenerateLoading());
        f.scheduler.advance(2000ms);
        QCOMPARE(f.prefs->calorieGoal(), 2000);
        QCOMPARE(f.prefs->weight(), 180);

        // Once the store keeps it, the same answers go through and the message goes.
        f.weightStoreRefuses.clear();
        vm.handleNewGoalData(
            { answerMetric ? UnitWeight::metric(answerWeight) : UnitWeight::imperial(answerWeight),
                WorkoutAmount::low, 1.0, std::nullopt });
        f.scheduler.advance(1000ms);
        QVERIFY(vm.errorMessage().isEmpty());
        QVERIFY(f.prefs->calorieGoal() != 2000);
    }

    // A birthday in the future must not feed a negative age into the formula.
    void futureBirthdayCountsAsZero()
    {
        SettingsFixture f;
        f.setProfile(MeasurementType::imperial, 70, 180, 180);
        AdjustGoalsViewModel atZero;
        atZero.setDelayChooser([] { return 1000ms; });
        atZero.setEnvironment(&f.environment);
        atZero.setServices(&f.services);
        f.prefs->setBirthday(f.clock.now());
        atZero.handleNewGoalData({ UnitWeight::imperial(180), WorkoutAmount::low, 1.0, std::nullopt });
        f.scheduler.advance(1000ms);
        const qint64 newborn = f.prefs->calorieGoal();
        f.prefs->setBirthday(f.clock.now().addYears(5));
        atZero.handleNewGoalData({ UnitWeight::imperial(180), WorkoutAmount::low, 1.0, std::nullopt });
        f.scheduler.advance(1000ms);
        QCOMPARE(f.prefs->calorieGoal(), newborn);
    }

    // The button is disabled while a regeneration waits; answers that still arrive are
    // run after it instead of being dropped.
    void secondRegenerationRunsAfterTheFirst()
    {
        SettingsFixture f;
        f.setProfile(MeasurementType::imperial, 70, 180, 180);
        birthday(f, 30);
        AdjustGoalsViewModel vm;
        vm.setDelayChooser([] { return 1000ms; });
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);
        QSignalSpy saved(&vm, &AdjustGoalsViewModel::saved);
        vm.handleNewGoalData({ UnitWeight::imperial(180), WorkoutAmount::low, 1.0, std::nullopt });
        vm.autoGenerate();
        QVERIFY(!vm.showDataInputSteps());
        vm.handleNewGoalData({ UnitWeight::imperial(200), WorkoutAmount::high, 1.0, std::nullopt });
        QVERIFY(f.recordedWeights.isEmpty());
        f.scheduler.advance(1000ms);
        QCOMPARE(saved.count(), 1);
        QVERIFY(vm.autoGenerateLoading());
        QCOMPARE(f.recordedWeights, QList<qint64> { 200 });
        const qint64 first = f.prefs->calorieGoal();
        f.scheduler.advance(1000ms);
        QCOMPARE(saved.count(), 2);
        QVERIFY(!vm.autoGenerateLoading());
        QVERIFY(f.prefs->calorieGoal() > first);
    }

    void manualEditBeforeRegenerationIsReported()
    {
        SettingsFixture f;
        AdjustGoalsViewModel vm;
        vm.setDelayChooser([] { return 1000ms; });
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);
        vm.setFocus(AdjustGoalsViewModel::Fats);
        vm.handleNewGoalData({ UnitWeight::imperial(120), std::nullopt, 1.0, std::nullopt });
        f.scheduler.advance(1000ms);
        QCOMPARE(f.analytics.events, QStringList { "goals_manually_edited" });
    }

    void questionnaireSteps()
    {
        SettingsFixture f;
        AutoGeneratePlanViewModel vm;
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);
        QList<double> fills { vm.progress() };
        while (!vm.isLastPage()) {
            QVERIFY(!vm.next());
            fills.append(vm.progress());
        }
        QCOMPARE(fills, (QList<double> { 0.25, 0.4, 0.6, 0.8, 1.0 }));
        while (!vm.back()) { }
        QCOMPARE(vm.progress(), 0.2);
        QCOMPARE(vm.currentPage(), QStringLiteral("workouts"));
    }

    // "Maintain" plans maintenance for the weight as given, whatever units it was shown
    // in: a weight only shown in the other unit is the body's weight, not recorded again;
    // one turned on the other unit's wheel is a weigh-in as given there.
    void maintainPlansMaintenance_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<int>("answer"); // in the flipped unit; 0: the wheel is not turned
        QTest::addColumn<qint64>("pounds"); // the weight the plan is for
        QTest::newRow("150 lb shown as kg") << false << qint64(150) << 0 << qint64(150);
        // 80 kg shows as 176 lb, and the plan is for 176 lb (176.37 truncated).
        QTest::newRow("80 kg shown as lb") << true << qint64(80) << 0 << qint64(176);
        // 177 lb turned on the pound wheel is the new weight, in pounds.
        QTest::newRow("80 kg answered as 177 lb") << true << qint64(80) << 177 << qint64(177);
    }

    void maintainPlansMaintenance()
    {
        QFETCH(bool, metric);
        QFETCH(qint64, stored);
        QFETCH(int, answer);
        QFETCH(qint64, pounds);
        SettingsFixture f;
        const MeasurementType unit = metric ? MeasurementType::metric : MeasurementType::imperial;
        f.setProfile(unit, metric ? 180 : 70, stored, stored);
        f.prefs->setGender(Gender::male);
        birthday(f, 30);
        AutoGeneratePlanViewModel vm;
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);
        vm.setBodyMetric(!metric);
        if (answer != 0)
            vm.setWeight(answer);
        vm.setGoalType(QStringLiteral("Maintain"));
        while (!vm.next()) { }
        const NewGoalData data = vm.newGoalData();

        RegenerationProfile profile;
        profile.body = BodyMeasures::body(*f.prefs);
        profile.measurementType = unit;
        profile.birthday = f.prefs->birthday();
        profile.gender = Gender::male;
        const NutritionGoals plan = GoalRegeneration::goals(profile, data, f.clock.now(), f.clock.timeZone());
        const qint64 maintenance = qint64(
            NutritionGoals::maintenanceCalories(Gender::male, WorkoutAmount::low, 30, 70.0, double(pounds)));
        QCOMPARE(plan.calories, maintenance);
        QCOMPARE(plan.calories, plan.maintenanceCals);
        const std::optional<GivenValue> recorded = GoalRegeneration::weightToRecord(profile, data);
        if (answer == 0)
            QCOMPARE(recorded, std::nullopt);
        else
            QCOMPARE(recorded,
                (GivenValue { answer, metric ? MeasurementType::imperial : MeasurementType::metric }));
    }

    // The desired-weight step opens at the preset of the goal type chosen (Gain weight
    // when nothing is chosen), and the rate step is headed by the direction of that goal.
    void goalStepsStartAtThePreset_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<QString>("goalType"); // empty: as preselected
        QTest::addColumn<qint64>("goalWeight");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("range");
        QTest::newRow("preselected gain, lb")
            << false << QString() << qint64(160) << "Gain Weight speed per week"
            << "0.2 1.5 3.0";
        QTest::newRow("lose, lb") << false << "Lose weight" << qint64(140) << "Loss Weight speed per week"
                                  << "0.2 1.5 3.0";
        QTest::newRow("preselected gain, kg")
            << true << QString() << qint64(73) << "Gain Weight speed per week"
            << "0.1 0.8 1.5";
        QTest::newRow("maintain, kg") << true << "Maintain" << qint64(68) << "Loss Weight speed per week"
                                      << "0.1 0.8 1.5";
    }

    void goalStepsStartAtThePreset()
    {
        QFETCH(bool, metric);
        QFETCH(QString, goalType);
        QFETCH(qint64, goalWeight);
        QFETCH(QString, heading);
        QFETCH(QString, range);
        SettingsFixture f;
        f.setProfile(metric ? MeasurementType::metric : MeasurementType::imperial, metric ? 168 : 66,
            metric ? 68 : 150, metric ? 68 : 150);
        AutoGeneratePlanViewModel vm;
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);
        if (!goalType.isEmpty())
            vm.setGoalType(goalType);
        QCOMPARE(vm.goalWeight(), goalWeight);
        QCOMPARE(vm.rateHeading(), heading);
        QCOMPARE(QStringLiteral("%1 %2 %3")
                     .arg(vm.rateLow(), 0, 'f', 1)
                     .arg(vm.rateMiddle(), 0, 'f', 1)
                     .arg(vm.rateHigh(), 0, 'f', 1),
            range);
    }

    void questionnaireAnswers_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<bool>("flipBody");
        QTest::addColumn<QString>("goalType");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("weight");
        QTest::addColumn<qint64>("goalWeight");
        QTest::addColumn<double>("expectedRate");
        QTest::newRow("imperial lose")
            << false << false << "Lose weight" << qint64(-10) << 1.0 << "150 lb" << qint64(140) << 1.0;
        // The weight wheel was not turned after the flip: the weight comes back as stored.
        QTest::newRow("flip to kg, goal stays in lb")
            << false << true << "Gain weight" << qint64(5) << 0.5 << "150 lb" << qint64(155) << 0.5;
        // Maintaining hands back no goal weight: the plan is the maintenance plan.
        QTest::newRow("maintain ignores the ruler")
            << false << false << "Maintain" << qint64(7) << 1.0 << "150 lb" << qint64(-1) << 1.0;
        QTest::newRow("metric rate clamped to 1.5")
            << true << false << "Lose weight" << qint64(-3) << 2.4 << "68 kg" << qint64(65) << 1.5;
    }

    void questionnaireAnswers()
    {
        QFETCH(bool, metric);
        QFETCH(bool, flipBody);
        QFETCH(QString, goalType);
        QFETCH(qint64, offset);
        QFETCH(double, rate);
        QFETCH(QString, weight);
        QFETCH(qint64, goalWeight);
        QFETCH(double, expectedRate);
        SettingsFixture f;
        f.setProfile(metric ? MeasurementType::metric : MeasurementType::imperial, metric ? 168 : 66,
            metric ? 68 : 150, metric ? 68 : 150);
        f.prefs->setWorkoutAmount(WorkoutAmount::high);
        AutoGeneratePlanViewModel vm;
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);
        QSignalSpy finished(&vm, &AutoGeneratePlanViewModel::finished);
        QCOMPARE(vm.workout(), QStringLiteral("6+"));
        if (flipBody)
            vm.setBodyMetric(!metric);
        vm.setGoalType(goalType);
        vm.setOffset(offset);
        vm.setRate(rate);
        while (!vm.next()) { }
        QCOMPARE(finished.count(), 1);
        const NewGoalData data = vm.newGoalData();
        QCOMPARE(QString::number(data.weight.value()) + (data.weight.isMetric() ? " kg" : " lb"), weight);
        QCOMPARE(data.goalWeight.value_or(-1), goalWeight);
        QCOMPARE(data.rate, expectedRate);
        QCOMPARE(data.workoutAmount, std::optional<WorkoutAmount>(WorkoutAmount::high));
    }
};

QTEST_MAIN(TestGoalRegeneration)
#include "tst_goalregeneration.moc"
