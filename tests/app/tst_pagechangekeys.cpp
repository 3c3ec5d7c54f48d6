#include "MainWindowFixture.h"
#include "app/AccessibilityCheck.h"
#include "app/AppContext.h"
#include "model/Food.h"
#include "onboarding/OnboardingViewModel.h"
#include "store/FoodActionsCoreData.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Keys pressed while a page changes reach the page coming in, never the page leaving or a
// hidden one: the onboarding's steps, a page pushed or popped with its transition, and the
// tabs. Each row presses Return and Tab the moment the change starts, without waiting for
// it to end, and checks what the answers, the store and the stack hold afterwards.
class TestPageChangeKeys : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    OnboardingViewModel *onboarding() const
    {
        auto *container = m_window->property("container").value<QQuickItem *>();
        QQuickItem *content = container ? container->property("content").value<QQuickItem *>() : nullptr;
        return content ? content->property("viewModel").value<OnboardingViewModel *>() : nullptr;
    }
    QQuickItem *onboardingButton(const QString &name) const
    {
        return shownItemNamed(m_window->contentItem(), name);
    }
    bool insideOf(QQuickItem *ancestor, QQuickItem *item) const
    {
        for (QQuickItem *up = item; up; up = up->parentItem())
            if (up == ancestor)
                return true;
        return false;
    }
    QString focusName() const
    {
        QQuickItem *item = m_window->activeFocusItem();
        return item ? AccessibilityCheck::where(item) : QStringLiteral("(nothing)");
    }

private slots:
    void cleanup() { closeMainWindow(); }

    // On a step whose answer is given, the keyboard on Next: Return moves on, and the keys
    // pressed right after it work the step that came in.
    void onboardingKeysGoToTheStepComingIn_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("workouts");

        QTest::newRow("Return, Return") << QList<int> { Qt::Key_Return, Qt::Key_Return } << "workouts"
                                        << "";
        QTest::newRow("Return, Tab, Return")
            << QList<int> { Qt::Key_Return, Qt::Key_Tab, Qt::Key_Return } << "workouts"
            << "0-2";
        QTest::newRow("Return, Tab, Space")
            << QList<int> { Qt::Key_Return, Qt::Key_Tab, Qt::Key_Space } << "workouts"
            << "0-2";
        // Before the step's page comes the way back, which Return then takes.
        QTest::newRow("Return, Shift+Tab, Return")
            << QList<int> { Qt::Key_Return, Qt::Key_Backtab, Qt::Key_Return } << "gender"
            << "";
        QTest::newRow("Space, Tab, Return")
            << QList<int> { Qt::Key_Space, Qt::Key_Tab, Qt::Key_Return } << "workouts"
            << "0-2";
    }
    void onboardingKeysGoToTheStepComingIn()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, page);
        QFETCH(QString, workouts);
        openMainWindow(true, true, {}, false);
        OnboardingViewModel *vm = nullptr;
        QTRY_VERIFY((vm = onboarding()) && !vm->loading());
        QVERIFY(waitForRest());
        vm->nextPage();
        QTRY_COMPARE(vm->pageName(), QStringLiteral("gender"));
        QVERIFY(waitForRest());
        vm->setGenderText(QStringLiteral("Male"));
        QQuickItem *next = nullptr;
        QTRY_VERIFY((next = onboardingButton(QStringLiteral("Next"))) && next->isEnabled());
        next->forceActiveFocus(Qt::TabFocusReason);

        // No wait between the keys: each goes where the keyboard is as the step changes.
        for (const int key : keys)
            QTest::keyClick(m_window, Qt::Key(key == Qt::Key_Backtab ? Qt::Key_Tab : key),
                key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(waitForRest());

        QCOMPARE(vm->pageName(), page);
        QCOMPARE(vm->genderText(), QStringLiteral("Male"));
        QCOMPARE(vm->workoutAmountText(), workouts);
    }

    // A page pushed (a food opened from its row) or popped (Esc on the food page) with its
    // transition: Return and Tab pressed while it is under way act on the page coming in.
    void pushedPageKeysGoToThePageComingIn_data()
    {
        QTest::addColumn<bool>("pop");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("expected");
        // The food page's own pane has the keyboard: Return and Space press nothing there.
        QTest::newRow("push, Return") << false << QList<int> { Qt::Key_Return } << 2;
        QTest::newRow("push, Space") << false << QList<int> { Qt::Key_Space } << 2;
        // Tab walks the food page's own controls, not the view behind it.
        QTest::newRow("push, Tab") << false << QList<int> { Qt::Key_Tab } << 2;
        QTest::newRow("push, Shift+Tab") << false << QList<int> { Qt::Key_Backtab } << 2;
        // The food's row has the keyboard again as the page goes: Return opens it again.
        QTest::newRow("pop, Tab") << true << QList<int> { Qt::Key_Tab } << 1;
        QTest::newRow("pop, Return") << true << QList<int> { Qt::Key_Return } << 2;
    }
    void pushedPageKeysGoToThePageComingIn()
    {
        QFETCH(bool, pop);
        QFETCH(QList<int>, keys);
        QFETCH(int, expected);
        const Food food = mealNow(QStringLiteral("Oat porridge"), 320);
        openMainWindow(
            true, true, [&](AppContext &context) { FoodActionsCoreData::addFood(context.store(), food); });
        QVERIFY(waitForRest());
        mainView()->setProperty("animated", true);
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = child("foodRow")) && row->isVisible());
        row->forceActiveFocus(Qt::TabFocusReason);
        auto *stack = mainView()->property("stack").value<QObject *>();

        if (pop) {
            QTest::keyClick(m_window, Qt::Key_Return);
            QTRY_COMPARE(depth(), 2);
            QVERIFY(waitForRest());
            QTest::keyClick(m_window, Qt::Key_Escape);
        } else {
            QTest::keyClick(m_window, Qt::Key_Return);
        }
        // The keys go in while the page glides in or out.
        QVERIFY2(stack->property("busy").toBool(), "the transition ended before the keys");
        QQuickItem *coming = pop ? mainView() : topPage();
        QVERIFY2(insideOf(coming, m_window->activeFocusItem()), qPrintable(focusName()));
        for (const int key : keys)
            QTest::keyClick(m_window, Qt::Key(key == Qt::Key_Backtab ? Qt::Key_Tab : key),
                key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(waitForRest());

        QCOMPARE(depth(), expected);
        QVERIFY(FoodActionsCoreData::fetchFoodEntity(m_context->store(), food.id));
        QVERIFY2(insideOf(expected > 1 ? topPage() : mainView(), m_window->activeFocusItem()),
            qPrintable(focusName()));
    }
};

QTEST_MAIN(TestPageChangeKeys)
#include "tst_pagechangekeys.moc"
