#include "MainWindowFixture.h"
#include "activity/ActivityRoutes.h"
#include "platform/Clock.h"
#include "progress/DefaultWeightLogsViewModel.h"
#include "services/NutritionGoals.h"
#include "services/Preferences.h"
#include "settings/SettingsRoutes.h"
#include "store/WeightLogActions.h"

#include <QQuickItem>
#include <QTest>

// The body figures through the real pages of the main window, by mouse and keys: unit
// switches that survive a restart, a pick followed by a switch, the regeneration at the
// weight shown, weigh-ins at the same weight, the BMI without a height, and the date of
// birth and the minutes field in a locale.
class TestBodyUnitsPages : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private:
    QQuickItem *onTop(const char *name) const { return itemNamed(topPage(), QLatin1String(name)); }
    void click(QQuickItem *item) const { clickSettled(item); }
    // The text drawn on the row under a wheel's centre.
    static QString centreRow(QQuickItem *wheel)
    {
        QString found;
        QList<QQuickItem *> items = wheel->childItems();
        while (!items.isEmpty()) {
            QQuickItem *item = items.takeFirst();
            items.append(item->childItems());
            if (!item->inherits("QQuickText") || !item->isVisible() || item->opacity() <= 0)
                continue;
            const QPointF mid = item->mapToItem(wheel, QPointF(item->width() / 2, item->height() / 2));
            if (qAbs(mid.y() - wheel->height() / 2) < 1 && qAbs(mid.x() - wheel->width() / 2) < 1)
                found = item->property("text").toString();
        }
        return found;
    }
    // Settings' personal details, then the height-and-weight page from its weight row.
    void openHeightAndWeight()
    {
        path()->append(PersonalDetailsPageLink {});
        QTRY_COMPARE(depth(), 2);
        click(onTop("weightRow"));
        QTRY_COMPARE(depth(), 3);
        QTRY_VERIFY(onTop("unitSwitch"));
    }
    void saveAndClose()
    {
        click(onTop("saveChangesButton"));
        QTRY_COMPARE(depth(), 2);
        path()->clear();
        QTRY_COMPARE(depth(), 1);
    }
    void openProgressTab()
    {
        click(itemNamed(mainView(), QStringLiteral("tabAnalytics")));
        QTRY_VERIFY(itemNamed(mainView(), QStringLiteral("updateWeightButton")));
    }
    void setProfile(MeasurementType unit, qint64 height, qint64 weight, qint64 goal)
    {
        Preferences &p = m_context->preferences();
        // The test functions share one data root: nothing remembered from another one.
        p.removeValues({ QStringLiteral("unitsGiven") });
        p.setMeasurementType(unit);
        p.setHeight(height);
        p.setWeight(weight);
        p.setGoal(goal);
    }

private slots:
    void cleanup()
    {
        closeMainWindow();
        QLocale::setDefault(QLocale::c());
    }

    // Switch units and save, quit, start again, switch back and save: every figure comes
    // back as the user gave it. Each row holds the figure that a second rounding would
    // change (145 lb is 65.8 kg, and 66 kg is 145.5 lb).
    void unitRoundTripSurvivesARestart_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<qint64>("height");
        QTest::addColumn<qint64>("weight");
        QTest::addColumn<qint64>("goal");
        QTest::addColumn<QString>("switchedWeight"); // the weight wheel after the switch
        QTest::newRow("weight 145 lb") << false << qint64(66) << qint64(145) << qint64(150) << "66 kg";
        QTest::newRow("goal 147 lb") << false << qint64(70) << qint64(160) << qint64(147) << "73 kg";
        QTest::newRow("height 171 cm") << true << qint64(171) << qint64(70) << qint64(65) << "154 lb";
    }

    void unitRoundTripSurvivesARestart()
    {
        QFETCH(bool, metric);
        QFETCH(qint64, height);
        QFETCH(qint64, weight);
        QFETCH(qint64, goal);
        QFETCH(QString, switchedWeight);
        const MeasurementType unit = metric ? MeasurementType::metric : MeasurementType::imperial;
        for (int start = 0; start < 2; ++start) {
            openMainWindow(false);
            if (start == 0)
                setProfile(unit, height, weight, goal);
            else
                QCOMPARE(m_context->preferences().measurementType() == MeasurementType::metric, !metric);
            openHeightAndWeight();
            click(onTop("unitSwitch"));
            QCOMPARE(onTop("unitSwitch")->property("checked").toBool(), start == 0 ? !metric : metric);
            if (start == 0)
                QCOMPARE(centreRow(onTop(metric ? "lbWheel" : "kgWheel")), switchedWeight);
            saveAndClose();
            // No weigh-in: only the units changed.
            QVERIFY(m_context->weightLogs()->logs().isEmpty());
            closeMainWindow(); // quit; the preferences file stays on the data root
        }
        openMainWindow(false);
        const Preferences &p = m_context->preferences();
        QCOMPARE(p.measurementType(), unit);
        QCOMPARE(p.height(), height);
        QCOMPARE(p.weight(), weight);
        QCOMPARE(p.goal(), goal);
    }

    // A goal confirmed unchanged in the other unit system (Done on "Update goal weight",
    // with the ruler left alone or moved and brought back) keeps the figure as the user
    // gave it: 147 lb shows as 67 kg, and is 147 lb again after switching back, never 67 kg
    // re-recorded (148 lb). A goal moved on the ruler is taken in the unit shown.
    void confirmedGoalKeepsTheFigureGiven_data()
    {
        QTest::addColumn<QString>("opener"); // the button that opens the goal page
        QTest::addColumn<QList<int>>("keys"); // pressed on the ruler before Done
        QTest::addColumn<QString>("shownAfterSwitch");
        QTest::addColumn<qint64>("storedBack"); // the goal in pounds after switching back
        const QList<int> none;
        const QList<int> outAndBack { Qt::Key_Up, Qt::Key_Down };
        QTest::newRow("Analytics' Update, left alone")
            << "updateGoalButton" << none << "67 kg" << qint64(147);
        QTest::newRow("Analytics' Update, moved and back")
            << "updateGoalButton" << outAndBack << "67 kg" << qint64(147);
        QTest::newRow("Change Goal, left alone") << "changeGoalButton" << none << "67 kg" << qint64(147);
        QTest::newRow("Change Goal, moved and back")
            << "changeGoalButton" << outAndBack << "67 kg" << qint64(147);
        // 68 kg is 149.9 lb: a new goal, taken as given.
        QTest::newRow("Analytics' Update, moved")
            << "updateGoalButton" << QList<int> { Qt::Key_Up } << "67 kg" << qint64(150);
    }
    void confirmedGoalKeepsTheFigureGiven()
    {
        QFETCH(QString, opener);
        QFETCH(QList<int>, keys);
        QFETCH(QString, shownAfterSwitch);
        QFETCH(qint64, storedBack);
        openMainWindow(true);
        setProfile(MeasurementType::imperial, 66, 160, 147);
        switchUnitsOnPersonalDetails();
        QCOMPARE(m_context->preferences().measurementType(), MeasurementType::metric);

        if (opener == QLatin1String("updateGoalButton")) {
            openProgressTab();
            click(itemNamed(mainView(), opener));
        } else {
            path()->append(PersonalDetailsPageLink {});
            QTRY_COMPARE(depth(), 2);
            click(onTop(opener.toLatin1()));
        }
        QTRY_VERIFY(onTop("goalRuler"));
        QCOMPARE(onTop("goalValue")->property("text").toString(), shownAfterSwitch);
        QQuickItem *ruler = onTop("goalRuler");
        ruler->forceActiveFocus(Qt::TabFocusReason);
        for (const int key : keys)
            QTest::keyClick(m_window, Qt::Key(key));
        click(onTop("doneButton"));
        QTRY_VERIFY(!onTop("goalRuler"));

        path()->clear();
        QTRY_COMPARE(depth(), 1);
        switchUnitsOnPersonalDetails();
        const Preferences &p = m_context->preferences();
        QCOMPARE(p.measurementType(), MeasurementType::imperial);
        QCOMPARE(p.goal(), storedBack);
        openProgressTab();
        QTRY_COMPARE(accessibleName(itemNamed(mainView(), QStringLiteral("goalWeightText"))),
            QStringLiteral("Goal Weight %1 lbs").arg(storedBack));
    }

    // A figure turned on one system's wheels shows converted on the other's after the
    // switch, and that is what "Save changes" stores; switching back shows the pick.
    void pickThenSwitchKeepsThePick_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<QString>("wheel");
        QTest::addColumn<int>("keyDowns");
        QTest::addColumn<QString>("otherWheel");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<qint64>("storedWeight");
        QTest::addColumn<qint64>("storedHeight");
        QTest::addColumn<QString>("back");
        // 147 lb turned to 145 lb shows as 66 kg (the stored 147 lb would be 67 kg).
        QTest::newRow("pounds to kilograms") << false << "lbWheel" << 2 << "kgWheel"
                                             << "66 kg" << qint64(66) << qint64(168) << "145 lb";
        // 5 ft 6 in turned to 5 ft 4 in shows as 163 cm.
        QTest::newRow("inches to centimetres") << false << "inchWheel" << 2 << "cmWheel"
                                               << "163 cm" << qint64(67) << qint64(163) << "4 in";
        // 70 kg turned to 68 kg shows as 150 lb.
        QTest::newRow("kilograms to pounds") << true << "kgWheel" << 2 << "lbWheel"
                                             << "150 lb" << qint64(150) << qint64(66) << "68 kg";
    }

    void pickThenSwitchKeepsThePick()
    {
        QFETCH(bool, metric);
        QFETCH(QString, wheel);
        QFETCH(int, keyDowns);
        QFETCH(QString, otherWheel);
        QFETCH(QString, shown);
        QFETCH(qint64, storedWeight);
        QFETCH(qint64, storedHeight);
        QFETCH(QString, back);
        openMainWindow(true);
        if (metric)
            setProfile(MeasurementType::metric, 168, 70, 65);
        else
            setProfile(MeasurementType::imperial, 66, 147, 150);
        openHeightAndWeight();
        QQuickItem *picked = onTop(wheel.toLatin1());
        click(picked);
        QTRY_VERIFY(picked->hasActiveFocus());
        for (int i = 0; i < keyDowns; ++i)
            QTest::keyClick(m_window, Qt::Key_Down);
        click(onTop("unitSwitch"));
        QCOMPARE(centreRow(onTop(otherWheel.toLatin1())), shown);
        click(onTop("saveChangesButton"));
        QTRY_COMPARE(depth(), 2);

        const Preferences &p = m_context->preferences();
        QCOMPARE(p.measurementType(), metric ? MeasurementType::imperial : MeasurementType::metric);
        QCOMPARE(p.weight(), storedWeight);
        QCOMPARE(p.height(), storedHeight);

        // The next visit switches back and shows the pick itself.
        click(onTop("weightRow"));
        QTRY_COMPARE(depth(), 3);
        QTRY_VERIFY(onTop("unitSwitch"));
        click(onTop("unitSwitch"));
        QCOMPARE(centreRow(onTop(wheel.toLatin1())), back);
    }

    // The questionnaire with the weight turned in the other unit system and a desired
    // weight equal to the current one, as the goal step shows them: the plan keeps the
    // weight (maintenance), as the formula does when both are the same number of pounds.
    // The weight turned is a weigh-in as given there, and the plan is for it.
    void regenerationAtTheShownWeight_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<qint64>("storedWeight");
        QTest::addColumn<QString>("wheel"); // turned in the other system: down, then up
        QTest::addColumn<QStringList>("rows"); // the wheel's row after each key
        QTest::addColumn<QString>("shown"); // the goal step's weight after dragging to 0
        QTest::addColumn<int>("drag"); // px to the right that bring the preset to 0
        QTest::addColumn<double>("pounds"); // the weight the plan keeps
        // 68 kg shows as 150 lb; the plan is for 68 kg, 149 lb (149.91 truncated), not a
        // gain from 149 to 150.
        QTest::newRow("imperial profile, kilograms turned")
            << false << qint64(150) << "bodyKgWheel" << QStringList { "69 kg", "68 kg" } << "150 lbs" << 100
            << 149.0;
        // 150 lb shows as 68 kg; the plan is for 150 lb, not a loss from 150 to 149.
        QTest::newRow("metric profile, pounds turned")
            << true << qint64(68) << "bodyLbWheel" << QStringList { "151 lb", "150 lb" } << "68 kg" << 50
            << 150.0;
    }

    void regenerationAtTheShownWeight()
    {
        QFETCH(bool, metric);
        QFETCH(qint64, storedWeight);
        QFETCH(QString, wheel);
        QFETCH(QStringList, rows);
        QFETCH(QString, shown);
        QFETCH(int, drag);
        QFETCH(double, pounds);
        openMainWindow(true);
        Preferences &p = m_context->preferences();
        setProfile(metric ? MeasurementType::metric : MeasurementType::imperial, metric ? 178 : 70,
            storedWeight, storedWeight);
        const QDateTime now = Clock::current().now();
        p.setBirthday(now.addYears(-30).addDays(-1));
        p.setCalorieGoal(2000);
        path()->append(AdjustGoalsPageLink {});
        QTRY_COMPARE(depth(), 2);
        click(onTop("autoGenerateButton"));
        QTRY_VERIFY(onTop("questionnaireNext"));
        click(onTop("questionnaireNext"));
        QTRY_VERIFY(onTop("bodyUnitSwitch"));
        click(onTop("bodyUnitSwitch"));
        QQuickItem *turned = onTop(wheel.toLatin1());
        click(turned);
        QTRY_VERIFY(turned->hasActiveFocus());
        QTest::keyClick(m_window, Qt::Key_Up);
        QCOMPARE(centreRow(turned), rows.at(0));
        QTest::keyClick(m_window, Qt::Key_Down);
        QCOMPARE(centreRow(turned), rows.at(1));
        click(onTop("questionnaireNext")); // goal type: "Gain weight" as it starts
        QTRY_VERIFY(onTop("questionnaireNext"));
        click(onTop("questionnaireNext"));
        QTRY_VERIFY(onTop("goalRuler"));
        QQuickItem *ruler = onTop("goalRuler");
        const QPoint from = ruler->mapToScene(QPointF(ruler->width() / 2, ruler->height() / 2)).toPoint();
        QTest::mousePress(m_window, Qt::LeftButton, Qt::NoModifier, from);
        for (int dx = 5; dx <= drag; dx += 5)
            QTest::mouseMove(m_window, from + QPoint(dx, 0));
        QTest::mouseRelease(m_window, Qt::LeftButton, Qt::NoModifier, from + QPoint(drag, 0));
        QCOMPARE(onTop("desiredWeight")->property("text").toString(), shown);
        QCOMPARE(ruler->property("existing").toString(), shown);
        click(onTop("questionnaireNext"));
        QTRY_VERIFY(onTop("rateHeading"));
        click(onTop("questionnaireNext")); // "Auto Generate Goals"

        // 178 cm is 70 in (70.08 truncated).
        const NutritionGoals::Result kept = NutritionGoals::calculate(
            70, Gender::male, WorkoutAmount::low, 30, pounds, pounds, metric ? 2.20462 : 1.0, now);
        QTRY_COMPARE_WITH_TIMEOUT(p.calorieGoal(), kept.plan.calories, 5000);
        QCOMPARE(p.proteinGoal(), kept.plan.protein);
        // The weight as turned is logged in its unit, and shows as before.
        QCOMPARE(p.weight(), storedWeight);
        QTRY_COMPARE(m_context->weightLogs()->logs().size(), 1);
        const WeightLog logged = *m_context->weightLogs()->mostRecentLog();
        QCOMPARE(QStringLiteral("%1 %2").arg(logged.weight).arg(logged.isMetric() ? "kg" : "lb"), rows.at(1));
    }

    // "Update your weight" and "Save changes" at the weight already stored is a weigh-in:
    // today has an entry, once, however often it is saved.
    void sameWeightWeighInIsLogged_data()
    {
        QTest::addColumn<int>("earlierDaysAgo"); // -1: no entry before
        QTest::addColumn<int>("entries");
        QTest::newRow("no entry yet") << -1 << 1;
        QTest::newRow("yesterday's entry") << 1 << 2;
        QTest::newRow("today's entry") << 0 << 1;
    }

    void sameWeightWeighInIsLogged()
    {
        QFETCH(int, earlierDaysAgo);
        QFETCH(int, entries);
        openMainWindow(false);
        setProfile(MeasurementType::imperial, 66, 150, 140);
        const QDateTime now = Clock::current().now();
        if (earlierDaysAgo >= 0) {
            const QDateTime when = now.addDays(-earlierDaysAgo).addSecs(earlierDaysAgo ? 0 : -60);
            QVERIFY(!WeightLogActions::insert(
                m_context->store(), WeightLog { QUuid::createUuid(), when, 150, MeasurementType::imperial }));
        }
        openProgressTab();
        for (int save = 0; save < 2; ++save) {
            click(itemNamed(mainView(), QStringLiteral("updateWeightButton")));
            QTRY_COMPARE(depth(), 2);
            QTRY_VERIFY(onTop("lbWheel"));
            QCOMPARE(centreRow(onTop("lbWheel")), QStringLiteral("150 lb"));
            click(onTop("saveChangesButton"));
            QTRY_COMPARE(depth(), 1);
        }
        const DefaultWeightLogsViewModel *logs = m_context->weightLogs();
        QTRY_COMPARE(logs->logs().size(), entries);
        const WeightLog latest = *logs->mostRecentLog();
        // The entry's day as the app counts days: in its clock's zone.
        QCOMPARE(latest.date.toTimeZone(Clock::current().timeZone()).date(), now.date());
        QCOMPARE(latest.weight, 150);
        QCOMPARE(latest.measurementType, MeasurementType::imperial);
        QCOMPARE(m_context->preferences().weight(), 150);
    }

    // The BMI card's "?" without a height opens a page that says the index needs one,
    // not an index of 0.0 marked underweight.
    void bmiPageWithoutAHeight_data()
    {
        QTest::addColumn<qint64>("height");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("category");
        QTest::newRow("175 cm") << qint64(175) << "22.9"
                                << "Healthy";
        QTest::newRow("no height") << qint64(0) << "–"
                                   << "";
    }

    void bmiPageWithoutAHeight()
    {
        QFETCH(qint64, height);
        QFETCH(QString, value);
        QFETCH(QString, category);
        openMainWindow(false);
        setProfile(MeasurementType::metric, height, 70, 65);
        openProgressTab();
        click(itemNamed(mainView(), QStringLiteral("bmiInfoButton")));
        QTRY_COMPARE(depth(), 2);
        QTRY_VERIFY(onTop("bmiValueText"));
        QCOMPARE(onTop("bmiValueText")->property("text").toString(), value);
        QQuickItem *capsule = onTop("bmiCategoryCapsule");
        QCOMPARE(capsule->isVisible(), !category.isEmpty());
        if (!category.isEmpty())
            QCOMPARE(capsule->property("label").toString(), category);
        QQuickItem *needsHeight = onTop("bmiNeedsHeightText");
        QVERIFY(needsHeight);
        QCOMPARE(needsHeight->isVisible(), category.isEmpty());
    }

    // The personal details show the date of birth as a numeric date of the locale, with
    // the full year; the C locale's short form names the month, so it has a numeric one.
    void dateOfBirthIsNumeric_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("C") << QLocale::c() << "1/1/1990";
        QTest::newRow("US English") << QLocale(QLocale::English, QLocale::UnitedStates) << "1/1/1990";
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "01.01.1990";
    }

    void dateOfBirthIsNumeric()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QLocale::setDefault(locale);
        openMainWindow(false);
        m_context->preferences().setBirthday(QDate(1990, 1, 1).startOfDay(Clock::current().timeZone()));
        path()->append(PersonalDetailsPageLink {});
        QTRY_COMPARE(depth(), 2);
        QQuickItem *row = onTop("birthdayRow");
        QVERIFY(row);
        QCOMPARE(row->property("text").toString(), QStringLiteral("Date of birth: ") + text);
        bool drawn = false;
        for (QQuickItem *item : row->findChildren<QQuickItem *>())
            drawn = drawn || (item->inherits("QQuickText") && item->property("text").toString() == text);
        QVERIFY(drawn);
    }

    // Typing "1,440" into the minutes field: the separator is not taken, so the field
    // holds 1440 and the page has nothing to refuse.
    void minutesFieldTakesNoGrouping_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field");
        QTest::newRow("1,440") << "1,440"
                               << "1440";
        QTest::newRow("45") << "45"
                            << "45";
    }

    void minutesFieldTakesNoGrouping()
    {
        QFETCH(QString, typed);
        QFETCH(QString, field);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        openMainWindow(true);
        const Exercise run { .duration = 30,
            .type = ExerciseType::running,
            .intensity = 0.5,
            .met = 9.8,
            .weight = 70,
            .id = QUuid::createUuid() };
        path()->append(EditExerciseViewLink { run });
        QTRY_COMPARE(depth(), 2);
        QQuickItem *box = onTop("minutesField");
        click(box);
        auto *input = box->property("field").value<QQuickItem *>();
        QVERIFY(input);
        QTRY_VERIFY(input->hasActiveFocus());
        QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_window, Qt::Key_Backspace);
        for (const QChar c : typed)
            QTest::keyClick(m_window, c.toLatin1());
        QCOMPARE(input->property("text").toString(), field);
        QObject *vm = topPage()->property("viewModel").value<QObject *>();
        QVERIFY(vm);
        QCOMPARE(vm->property("saveBlockedReason").toString(), QString());
        QCOMPARE(vm->property("canSave").toBool(), true);
    }
};

QTEST_MAIN(TestBodyUnitsPages)
#include "tst_bodyunitspages.moc"
