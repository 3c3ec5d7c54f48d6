/*
 * Checks how hand-edited goals travel from the view model to the stored preferences, the analytics
 * events and the widget. A test builds its own SettingsFixture, wires the view model with
 * setEnvironment() and setServices(), edits a few goals and then calls done() or revert(). Edits
 * stay in the view model until done() accepts them, so the tests compare the view model and
 * f.prefs separately. Each _data function feeds the test of the same name, which runs once per row
 * with a new fixture.
 */
#include "SettingsFixture.h"
#include "home/WidgetReloads.h"
#include "platform/WidgetCenter.h"
#include "settings/AdjustGoalsViewModel.h"

#include <QLocale>
#include <QSignalSpy>
#include <QtTest>

// Hand-edited goals: saved together with the widget reload and the manual-edit event,
// reverted, refused below 1, and typed in the locale's number format.
class TestAdjustGoals : public QObject
{
    Q_OBJECT

    static QString socketName()
    {
        // The process id keeps two runs of this test on one machine from meeting on the same
        // socket. The listener and the WidgetCenter both call this function, so they agree on the
        // name.
        return QStringLiteral("brivo-test-goals-%1").arg(QCoreApplication::applicationPid());
    }

private slots:
    // Qt Test calls this before each test function and data row. Texts such as "2,000" depend on
    // the comma being the group separator, which the machine's own locale may not give.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void startsFromTheStoredGoals()
    {
        SettingsFixture f;
        AdjustGoalsViewModel fresh;
        fresh.setEnvironment(&f.environment);
        fresh.setServices(&f.services);
        QCOMPARE((QList<qint64> { fresh.calories(), fresh.protein(), fresh.carbs(), fresh.fats() }),
            (QList<qint64> { 2000, 60, 90, 30 }));
        // The text is grouped for the locale while the number stays plain: 2000 is shown as
        // "2,000".
        QCOMPARE(fresh.goalTexts().first(), QStringLiteral("2,000"));
        f.prefs->setProteinGoal(150);
        // A second view model is wired after the preference changed, so the 150 it shows can only
        // come from the stored value and not from a built-in default.
        AdjustGoalsViewModel stored;
        stored.setEnvironment(&f.environment);
        stored.setServices(&f.services);
        QCOMPARE(stored.protein(), 150);
    }

    void savesAndReports_data()
    {
        QTest::addColumn<bool>("focusedFirst");
        QTest::addColumn<QStringList>("events");
        // The event hangs on a box having had the focus, not on a value having changed: both rows
        // make the same edits, and only the focused one reports.
        QTest::newRow("after a hand edit") << true << QStringList { "goals_manually_edited" };
        QTest::newRow("without a focused box") << false << QStringList {};
    }

    void savesAndReports()
    {
        QFETCH(bool, focusedFirst);
        QFETCH(QStringList, events);
        SettingsFixture f;
        WidgetTimelineListener widget(socketName());
        QVERIFY(widget.listen());
        // The spy has to be in place before done(), or a reload request could arrive uncounted.
        QSignalSpy reloads(&widget, &WidgetTimelineListener::reloadRequested);
        WidgetCenter center(socketName(), &f.scheduler);
        // An onboarded user's widgets show figures, which the goals move.
        f.prefs->setOnboarded(true);
        // Kept as a named local so that it lives until the end of the test and is still there when
        // done() changes the preferences.
        const WidgetReloads changes(nullptr, *f.prefs, center, f.clock);

        AdjustGoalsViewModel vm;
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);
        if (focusedFirst)
            vm.setFocus(AdjustGoalsViewModel::Calories);
        // One goal goes in as text and one as a number, to cover both ways in. Protein and fats
        // are left alone and must come out of done() with their old values, 60 and 30.
        vm.setGoalText(AdjustGoalsViewModel::Calories, QStringLiteral("1,800"));
        vm.setCarbs(120);
        QCOMPARE(f.prefs->calorieGoal(), 2000); // nothing stored while typing
        QVERIFY(vm.done());
        QCOMPARE(vm.focus(), int(AdjustGoalsViewModel::None));
        QCOMPARE((QList<qint64> { f.prefs->calorieGoal(), f.prefs->proteinGoal(), f.prefs->carbsGoal(),
                     f.prefs->fatsGoal() }),
            (QList<qint64> { 1800, 60, 120, 30 }));
        for (const char *key : { "calorieGoal", "proteinGoal", "carbsGoal", "fatsGoal" })
            QVERIFY2(f.analytics.propertyKeys().contains(QLatin1String(key)), key);
        QCOMPARE(f.analytics.events, events);
        // The request crosses a socket, so the check runs the event loop until it arrives. Two
        // goals changed in this save, yet one reload is expected.
        QTRY_COMPARE(reloads.size(), 1);
    }

    // A goal of 0 or less would make every progress figure meaningless: it is refused
    // with a message, nothing is stored and the widgets are not asked to reload.
    void refusesGoalsBelowOne_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<qint64>("value");
        QTest::newRow("calories 0") << int(AdjustGoalsViewModel::Calories) << qint64(0);
        QTest::newRow("fats negative") << int(AdjustGoalsViewModel::Fats) << qint64(-5);
    }

    void refusesGoalsBelowOne()
    {
        QFETCH(int, which);
        QFETCH(qint64, value);
        SettingsFixture f;
        AdjustGoalsViewModel vm;
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);
        QSignalSpy saved(&vm, &AdjustGoalsViewModel::saved);
        vm.setFocus(which);
        vm.setGoal(which, value);
        QVERIFY(!vm.done());
        QVERIFY(!vm.errorMessage().isEmpty());
        // A refused save leaves the focus on the offending box, whereas a successful one clears it
        // to None.
        QCOMPARE(vm.focus(), which);
        QCOMPARE(saved.count(), 0);
        // One calorie and one fat goal are checked in both rows, so neither the refused value nor
        // its neighbour may have been stored.
        QCOMPARE(f.prefs->calorieGoal(), 2000);
        QCOMPARE(f.prefs->fatsGoal(), 30);
        QVERIFY(f.analytics.events.isEmpty());
        // A valid number clears the message at once, without another done().
        vm.setGoal(which, 10);
        QVERIFY(vm.errorMessage().isEmpty());
    }

    void revertKeepsTheFocus()
    {
        SettingsFixture f;
        AdjustGoalsViewModel vm;
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);
        vm.setFocus(AdjustGoalsViewModel::Protein);
        vm.setProtein(200);
        vm.setFats(70);
        vm.revert();
        QCOMPARE(vm.protein(), 60);
        QCOMPARE(vm.fats(), 30);
        QCOMPARE(vm.focus(), int(AdjustGoalsViewModel::Protein));
        // revert() takes back the numbers but not the fact of editing: manualEdit() stays true
        // along with the focus.
        QVERIFY(vm.manualEdit());
        QCOMPARE(f.haptics.countOf(Haptics::LightImpact), 1);
    }

    void typedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("goal");
        QTest::newRow("grouped") << "2,500" << qint64(2500);
        QTest::newRow("plain") << "1750" << qint64(1750);
        // Group separators are ignored wherever they stand. Typing 5 after "1,234" leaves
        // "1,2345", which has to read as 12345 although the grouping is no longer regular.
        QTest::newRow("grouped then typed on") << "1,2345" << qint64(12345);
        QTest::newRow("digit typed in front of a group") << "12,500" << qint64(12500);
        QTest::newRow("empty keeps the last number") << "" << qint64(2000);
        // Text that is not wholly a number is not read in part: "12a" leaves the stored 2000 in
        // place and does not become 12.
        QTest::newRow("letters keep the last number") << "12a" << qint64(2000);
    }

    void typedText()
    {
        QFETCH(QString, text);
        QFETCH(qint64, goal);
        SettingsFixture f;
        AdjustGoalsViewModel vm;
        vm.setEnvironment(&f.environment);
        vm.setServices(&f.services);
        vm.setGoalText(AdjustGoalsViewModel::Calories, text);
        QCOMPARE(vm.calories(), goal);
    }
};

QTEST_MAIN(TestAdjustGoals)
#include "tst_adjustgoals.moc"
