#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "activity/ActivityRoutes.h"
#include "activity/ExerciseKinds.h"
#include "platform/HealthStore.h"
#include "progress/DefaultWeightLogsViewModel.h"
#include "services/NutritionGoals.h"
#include "services/Preferences.h"
#include "settings/SettingsRoutes.h"
#include "store/Persistence.h"
#include "store/WeightLogActions.h"
#include "widget/WidgetDataLoader.h"

#include <QFile>
#include <QQuickItem>
#include <QTest>

#include <cmath>

namespace {
// One measure of a body as the user gave it.
struct Given
{
    qint64 value = 0;
    bool metric = false;
    MeasurementType unit() const { return metric ? MeasurementType::metric : MeasurementType::imperial; }
};
Given lb(qint64 value)
{
    return { value, false };
}
Given kg(qint64 value)
{
    return { value, true };
}
Given in(qint64 value)
{
    return { value, false };
}
Given cm(qint64 value)
{
    return { value, true };
}

struct BodyRow
{
    Given weight;
    Given height;
    Given goal;
    bool shownMetric = false; // the display unit the user starts on
    // A weigh-in on the other system's wheel first: "Update your weight", the unit switch,
    // the wheel turned to this weight (there and back when it shows it already), saved.
    std::optional<qint64> weighInOtherWheel;
};
} // namespace
Q_DECLARE_METATYPE(BodyRow)

// Every figure computed from the user's body, read where the user reads it in the real
// main window, for bodies given in one unit system or in two, at the edges of a pound or
// a centimetre: each equals its formula on the body as given, and a switch of the display
// unit, a restart and the switch back change none of them. The figures: the home card's
// calories with the walking calories, the widget previews and the widget itself, Settings'
// and Personal Details' weight, height and goal, Analytics' current weight, goal weight,
// goal progress and BMI, the calories of a run logged now, and the plan of "Auto Generate
// Goals" (Maintain).
class TestBodyFigures : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    // The widget's files, read on the day the app sees.
    static WidgetSources widgetSourcesNow()
    {
        WidgetSources sources = WidgetSources::defaults();
        sources.clock = &Clock::current();
        return sources;
    }

    static constexpr qint64 kSteps = 10000;
    static constexpr qint64 kGoal = 2000;

    // What the figures should be, from the body as given.
    struct Expected
    {
        BodyRow body;
        qint64 calorieGoal = kGoal;
        int runs = 0; // runs logged so far
        QDateTime birthday;
    };

    QQuickItem *onTop(const char *name) const { return itemNamed(topPage(), QLatin1String(name)); }
    // The first shown item under `under` whose property `name` reads `value`.
    static QQuickItem *shownWith(QQuickItem *under, const char *name, const QString &value)
    {
        if (!under->isVisible())
            return nullptr;
        if (under->property(name).toString() == value)
            return under;
        for (QQuickItem *child : under->childItems())
            if (QQuickItem *found = shownWith(child, name, value))
                return found;
        return nullptr;
    }
    void openTab(const char *name) { clickSettled(child(name)); }

    // The formulas, written out here from the rules they follow.
    static qint64 truncated(double value) { return qint64(std::trunc(value)); }
    // In the other unit system, exactly (2.20462 lb per kg, 0.393701 in per cm).
    static double weightIn(const Given &weight, bool metric)
    {
        if (weight.metric == metric)
            return double(weight.value);
        return metric ? weight.value / 2.20462 : weight.value * 2.20462;
    }
    static double heightIn(const Given &height, bool metric)
    {
        if (height.metric == metric)
            return double(height.value);
        return metric ? height.value / 0.393701 : height.value * 0.393701;
    }
    // A figure shown in the other system is the nearest whole unit.
    static qint64 shown(double exact) { return std::llround(exact); }
    static QString weightText(const Given &weight, bool metric)
    {
        return QStringLiteral("%1 %2").arg(shown(weightIn(weight, metric))).arg(metric ? "kg" : "lbs");
    }
    static QString heightText(const Given &height, bool metric)
    {
        const qint64 figure = shown(heightIn(height, metric));
        return metric ? QStringLiteral("%1 cm").arg(figure)
                      : QStringLiteral("%1 ft %2 in").arg(figure / 12).arg(figure % 12);
    }
    // The walking estimate counts whole kilograms and whole centimetres, each truncated.
    static qint64 walking(const BodyRow &body)
    {
        const double kilograms
            = body.weight.metric ? body.weight.value : std::trunc(body.weight.value / 2.20462);
        const double centimetres
            = body.height.metric ? body.height.value : std::trunc(body.height.value / 0.393701);
        return truncated(
            centimetres / 100.0 * 0.414 * double(kSteps) / 1.34 * 3.5 * 3.5 * kilograms / 12000.0);
    }
    // The exercise formula takes whole kilograms, truncated from pounds; a run logged now
    // lasts 15 minutes at the middle intensity.
    static qint64 runCalories(const BodyRow &body)
    {
        const double kilograms
            = body.weight.metric ? body.weight.value : std::trunc(body.weight.value / 2.20462);
        return truncated(MetCalculations::met(ExerciseType::running, 0.5) * 3.5 * kilograms / 200.0 * 15.0);
    }
    // The index of the body as given: the height exactly in the weight's unit system.
    static double bmi(const BodyRow &body)
    {
        const double h = heightIn(body.height, body.weight.metric);
        const double raw = double(body.weight.value) / (h * h) * (body.weight.metric ? 10000.0 : 703.0);
        return std::round(raw * 10.0) / 10.0;
    }
    static QString category(double bmi)
    {
        return bmi < 18.5 ? "Underweight" : bmi < 25 ? "Healthy" : bmi < 30 ? "Overweight" : "Obese";
    }
    // The latest entry (the weight as given) against the goal as given, truncated.
    static qint64 goalProgress(const BodyRow &body)
    {
        const double w = weightIn(body.weight, body.goal.metric);
        const double g = double(body.goal.value);
        return truncated(w < g ? w / g * 100.0 : g / w * 100.0);
    }
    // The maintenance plan: the regeneration takes inches and pounds, truncating a height in
    // centimetres and a weight in kilograms.
    static qint64 plan(const BodyRow &body)
    {
        const int inches
            = int(body.height.metric ? std::trunc(body.height.value * 0.393701) : body.height.value);
        const double pounds
            = body.weight.metric ? std::trunc(body.weight.value * 2.20462) : body.weight.value;
        // A man of 30 (born 30 years and a day ago) with 0-2 workouts, as the profile says.
        return NutritionGoals::calculate(
            inches, Gender::male, WorkoutAmount::low, 30, pounds, pounds, 1.0, Clock::current().now())
            .plan.calories;
    }

    void openWith(const BodyRow &body, const QDateTime &birthday)
    {
        removeHealthFile();
        {
            HealthStore health(HealthStore::defaultFilePath());
            health.setAuthorizationStatus(HealthStore::AuthorizationStatus::sharingAuthorized);
            const QDateTime from(Clock::today(), QTime(1, 0));
            QVERIFY(health.recordSteps(from, from.addSecs(3600), kSteps));
        }
        openMainWindow(false, false, [&](AppContext &context) {
            QVERIFY(context.store().deleteAll());
            Preferences &p = context.preferences();
            p.removeValues(
                { QStringLiteral("unitsGiven"), QStringLiteral("gender"), QStringLiteral("workoutAmount") });
            // The preferences as the app keeps such a body: the figures in the display unit and
            // the values they were converted from.
            p.setMeasurementType(body.shownMetric ? MeasurementType::metric : MeasurementType::imperial);
            p.setWeight(shown(weightIn(body.weight, body.shownMetric)));
            p.setHeight(shown(heightIn(body.height, body.shownMetric)));
            p.setGoal(shown(weightIn(body.goal, body.shownMetric)));
            UnitsGiven given;
            given.weight = GivenValue { body.weight.value, body.weight.unit() };
            given.height = GivenValue { body.height.value, body.height.unit() };
            given.goal = GivenValue { body.goal.value, body.goal.unit() };
            p.setUnitsGiven(given);
            p.setBirthday(birthday);
            p.setCalorieGoal(kGoal);
            p.setIsBurnedCalories(true);
            // Yesterday's weigh-in at the weight as given.
            const QDateTime yesterday = Clock::current().now().addDays(-1);
            QVERIFY(!WeightLogActions::insert(context.store(),
                WeightLog { QUuid::createUuid(), yesterday, body.weight.value, body.weight.unit() }));
        });
    }

    // "Update your weight", the unit switch, the other system's weight wheel turned to
    // `target` by keys (Down lowers it), saved.
    void weighInOnTheOtherWheel(const BodyRow &body, qint64 target)
    {
        openTab("tabAnalytics");
        QQuickItem *update = nullptr;
        QTRY_VERIFY((update = child("updateWeightButton")) && update->isVisible());
        clickSettled(update);
        QTRY_COMPARE(depth(), 2);
        QQuickItem *unitSwitch = nullptr;
        QTRY_VERIFY((unitSwitch = onTop("unitSwitch")));
        clickSettled(unitSwitch);
        QQuickItem *wheel = onTop(body.shownMetric ? "lbWheel" : "kgWheel");
        QVERIFY(wheel);
        clickSettled(wheel);
        QTRY_VERIFY(wheel->hasActiveFocus());
        const qint64 shownThere = shown(weightIn(body.weight, !body.shownMetric));
        if (target == shownThere) {
            QTest::keyClick(m_window, Qt::Key_Up);
            QTest::keyClick(m_window, Qt::Key_Down);
        }
        for (qint64 i = target; i < shownThere; ++i)
            QTest::keyClick(m_window, Qt::Key_Down);
        for (qint64 i = shownThere; i < target; ++i)
            QTest::keyClick(m_window, Qt::Key_Up);
        clickSettled(onTop("saveChangesButton"));
        QTRY_COMPARE(depth(), 1);
        openTab("tabHome");
    }

    // A run logged now from the exercise chooser, as the log button opens it; its row on
    // home shows its calories.
    void logRun(const Expected &e)
    {
        path()->append(LogExerciseViewLink {});
        QTRY_COMPARE(depth(), 2);
        QQuickItem *run = nullptr;
        QTRY_VERIFY((run = shownWith(topPage(), "title", QStringLiteral("Run"))));
        // The cards settle below the heading once the page has its height.
        QTRY_VERIFY(
            reachable(run) && centreOf(run).y() > centreOf(shownWith(topPage(), "text", "Log Exercise")).y());
        clickSettled(run);
        QTRY_COMPARE(depth(), 3);
        QQuickItem *add = nullptr;
        QTRY_VERIFY2((add = shownWith(topPage(), "label", QStringLiteral("Add"))),
            qPrintable(shownTexts(topPage()).join('|')));
        clickSettled(add);
        QTRY_COMPARE(depth(), 1);
        QTRY_COMPARE(itemsNamed(mainView(), QStringLiteral("exerciseRow")).size(), e.runs + 1);
        for (QQuickItem *row : itemsNamed(mainView(), QStringLiteral("exerciseRow")))
            QCOMPARE(row->property("calories").toString(), QString::number(runCalories(e.body)));
    }

    // "Auto Generate Goals" with the questionnaire left as it opens but for "Maintain".
    void regenerate(const Expected &e)
    {
        path()->append(AdjustGoalsPageLink {});
        QTRY_COMPARE(depth(), 2);
        clickSettled(onTop("autoGenerateButton"));
        QTRY_VERIFY(onTop("questionnaireNext"));
        for (int step = 0; step < 5; ++step) {
            if (step == 2) {
                QQuickItem *maintain = nullptr;
                QTRY_VERIFY((maintain = shownWith(topPage(), "option", QStringLiteral("Maintain"))));
                clickSettled(maintain);
            }
            QQuickItem *next = nullptr;
            QTRY_VERIFY((next = onTop("questionnaireNext")) && next->isVisible());
            clickSettled(next);
        }
        const QString calories = QLocale().toString(plan(e.body));
        QTRY_COMPARE_WITH_TIMEOUT(onTop("goalBox0")->property("text").toString(), calories, 5000);
        path()->clear();
        QTRY_COMPARE(depth(), 1);
    }

    // Every figure, in the display unit `metric`.
    void checkFigures(const Expected &e, bool metric)
    {
        const BodyRow &body = e.body;
        const qint64 burned = walking(body) + e.runs * runCalories(body);
        const QString left = QString::number(e.calorieGoal + burned);

        // Home: the calories card with what was burned added, and its badge.
        openTab("tabHome");
        QTRY_COMPARE(child("caloriesFigure")->property("text").toString(), left);
        QCOMPARE(child("burnedText")->property("text").toString(), QStringLiteral("+%1").arg(burned));

        // The widget, from the same files.
        QTRY_COMPARE(
            QString::number(WidgetDataLoader(widgetSourcesNow()).loadGeneralInfo().figures.caloriesLeft),
            left);

        // Settings: both widget previews, the weight and the height.
        openTab("tabSettings");
        QQuickItem *small = nullptr;
        QTRY_VERIFY((small = child("smallWidgetPreview")) && small->isVisible());
        QTRY_VERIFY2(shownTexts(small).contains(left), qPrintable(shownTexts(small).join('|')));
        QTRY_VERIFY2(shownTexts(child("mediumWidgetPreview")).contains(left),
            qPrintable(shownTexts(child("mediumWidgetPreview")).join('|')));
        const QStringList profile = shownTexts(topPage());
        QVERIFY2(profile.contains(weightText(body.weight, metric)), qPrintable(profile.join('|')));
        QVERIFY2(profile.contains(heightText(body.height, metric)), qPrintable(profile.join('|')));

        // Personal details: goal, weight and height.
        path()->append(PersonalDetailsPageLink {});
        QTRY_COMPARE(depth(), 2);
        QTRY_VERIFY(onTop("weightRow"));
        QCOMPARE(onTop("weightRow")->property("text").toString(),
            QStringLiteral("Current weight: ") + weightText(body.weight, metric));
        QCOMPARE(onTop("heightRow")->property("text").toString(),
            QStringLiteral("Height: ") + heightText(body.height, metric));
        QVERIFY(shownTexts(topPage()).contains(weightText(body.goal, metric)));
        // The button that changes the goal says it, as the rows say theirs: the goal's own
        // text beside it is not a stop.
        QCOMPARE(accessibleName(onTop("changeGoalButton")),
            QStringLiteral("Change Goal: ") + weightText(body.goal, metric));
        path()->clear();
        QTRY_COMPARE(depth(), 1);

        // Analytics: the BMI and its category, goal progress, current weight, goal weight.
        openTab("tabAnalytics");
        QQuickItem *index = nullptr;
        QTRY_VERIFY((index = child("bmiValueText")) && index->isVisible());
        const double value = bmi(body);
        QTRY_COMPARE(index->property("text").toString(), QString::asprintf("%.1f", value));
        QCOMPARE(child("bmiCategoryCapsule")->property("label").toString(), category(value));
        QTRY_COMPARE(child("goalProgressText")->property("text").toString(),
            QStringLiteral("%1%").arg(goalProgress(body)));
        QCOMPARE(accessibleName(child("currentWeightText")),
            QStringLiteral("Current Weight ") + weightText(body.weight, metric));
        QCOMPARE(accessibleName(child("goalWeightText")),
            QStringLiteral("Goal Weight ") + weightText(body.goal, metric));
        QCOMPARE(accessibleName(child("updateGoalButton")),
            QStringLiteral("Update goal weight: ") + weightText(body.goal, metric));
        openTab("tabHome");
    }

private slots:
    void cleanup()
    {
        closeMainWindow();
        removeHealthFile();
    }

    void unitSwitchesChangeNoFigure_data()
    {
        QTest::addColumn<BodyRow>("body");
        // 155 lb is 70.31 kg: shown as 70 kg, and against a goal of 160 lb (72.57 kg, shown
        // as 73 kg) it is 96 %, 95 % from the shown figures. 66 in is 167.64 cm.
        QTest::newRow("imperial 66 in, 155 lb, goal 160 lb") << BodyRow { lb(155), in(66), lb(160), false };
        // 149 lb is 67.59 kg: shown as 68 kg (67 truncated).
        QTest::newRow("imperial 66 in, 149 lb, goal 150 lb") << BodyRow { lb(149), in(66), lb(150), false };
        // 150 lb is 68.04 kg; 5 ft 9 in is 175.26 cm, shown as 175 cm, which is 68.9 in.
        QTest::newRow("imperial 69 in, 150 lb, goal 140 lb") << BodyRow { lb(150), in(69), lb(140), false };
        // 68 kg is 149.91 lb: shown as 150 lb (149 truncated); 168 cm is 66.14 in.
        QTest::newRow("metric 168 cm, 68 kg, goal 70 kg") << BodyRow { kg(68), cm(168), kg(70), true };
        // 86 kg is 189.60 lb: shown as 190 lb (189 truncated); 175 cm is 68.90 in, shown as
        // 5 ft 9 in (175.26 cm).
        QTest::newRow("metric 175 cm, 86 kg, goal 80 kg") << BodyRow { kg(86), cm(175), kg(80), true };
        // A body given in two systems: the weight in pounds, the height and the goal in
        // centimetres and kilograms, shown in metric.
        QTest::newRow("mixed 149 lb, 170 cm, goal 68 kg, metric")
            << BodyRow { lb(149), cm(170), kg(68), true };
        // The weight in kilograms, the height in inches: 70 kg and 167.64 cm is 24.9, Healthy
        // (25.1 from 167 cm).
        QTest::newRow("mixed 70 kg, 66 in, goal 160 lb, metric") << BodyRow { kg(70), in(66), lb(160), true };
        // The imperial user at 66 in weighs in at 70 kg on the metric wheel, which shows
        // 155 lb as 70 kg already: 70 kg and 167.64 cm is 24.9, Healthy (25.1 from 167 cm).
        QTest::newRow("imperial 66 in, 155 lb, weighs in 70 kg on the metric wheel")
            << BodyRow { lb(155), in(66), lb(160), false, 70 };
        // The metric user at 68 kg weighs in at 150 lb on the pound wheel, which shows 68 kg
        // as 150 lb already: the body is 150 lb (68.04 kg), not 68 kg.
        QTest::newRow("metric 170 cm, 68 kg, weighs in 150 lb on the pound wheel")
            << BodyRow { kg(68), cm(170), kg(65), true, 150 };
    }

    void unitSwitchesChangeNoFigure()
    {
        QFETCH(BodyRow, body);
        Expected e;
        e.body = body;
        e.birthday = Clock::current().now().addYears(-30).addDays(-1);
        openWith(body, e.birthday);
        if (QTest::currentTestFailed())
            return;
        bool metric = body.shownMetric;
        if (body.weighInOtherWheel) {
            weighInOnTheOtherWheel(body, *body.weighInOtherWheel);
            metric = !metric;
            e.body.weight = { *body.weighInOtherWheel, metric };
            QCOMPARE(m_context->weightLogs()->mostRecentLog()->weight, *body.weighInOtherWheel);
        }

        // As the user gave it, a switch of the display unit, a restart, and the switch back.
        for (int phase = 0; phase < 4; ++phase) {
            if (phase == 1 || phase == 3) {
                switchUnitsOnPersonalDetails();
                metric = !metric;
            } else if (phase == 2) {
                closeMainWindow();
                openMainWindow(false, false);
            }
            QCOMPARE(m_context->preferences().measurementType() == MeasurementType::metric, metric);
            checkFigures(e, metric);
            if (QTest::currentTestFailed())
                return;
            logRun(e);
            ++e.runs;
            if (QTest::currentTestFailed())
                return;
            regenerate(e);
            e.calorieGoal = plan(e.body);
            if (QTest::currentTestFailed())
                return;
        }
    }
};

QTEST_MAIN(TestBodyFigures)
#include "tst_bodyfigures.moc"
