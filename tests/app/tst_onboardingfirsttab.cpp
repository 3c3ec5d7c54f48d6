#include "FocusStops.h"
#include "MainWindowFixture.h"
#include "ManualScheduler.h"
#include "onboarding/OnboardingViewModel.h"
#include "platform/Shared.h"

#include <QQuickItem>
#include <QTest>

#include <chrono>
#include <memory>

// Each onboarding step with Next comes on with its page holding the keyboard, and stays so
// however long the user reads it: the first Tab reaches the page's first control (Next
// where the page has none), never Back, which Return would then press; the same on a
// second visit of the step. The rating page, whose Next opens a while after it came on,
// is no exception.
class TestOnboardingFirstTab : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    // The window's deferred work runs when the test says: the rating page's wait is over
    // at once, and nothing else is due meanwhile.
    std::unique_ptr<ManualScheduler> m_timeByHand;

    QQuickItem *focused() const { return m_window->activeFocusItem(); }
    // The shown control that Tab reaches, of that accessible name.
    QQuickItem *stop(const QString &name) const
    {
        std::function<QQuickItem *(QQuickItem *)> find = [&](QQuickItem *item) -> QQuickItem * {
            if (!item->isVisible() || item->opacity() <= 0)
                return nullptr;
            if (item->activeFocusOnTab() && accessibleName(item) == name)
                return item;
            for (QQuickItem *child : item->childItems())
                if (QQuickItem *found = find(child))
                    return found;
            return nullptr;
        };
        return find(m_window->contentItem());
    }
    // Whether the page holds a stop Tab reaches (a choice of a group counts: the arrows
    // reach the rest).
    static bool holdsAStop(QQuickItem *item)
    {
        for (QQuickItem *child : item->childItems()) {
            if (!child->isVisible() || child->opacity() <= 0 || !child->isEnabled())
                continue;
            if (child->activeFocusOnTab() || holdsAStop(child))
                return true;
        }
        return false;
    }

    // The step's page has come on and holds the keyboard, Next enabled where the step lets
    // the user on; then the first Tab.
    void firstTab(OnboardingViewModel *vm, const QString &when)
    {
        // The rating page's wait, and any other the step has, is over.
        m_timeByHand->advance(std::chrono::milliseconds(10000));
        QVERIFY(waitForRest());
        QTRY_VERIFY2(focused() && focused()->isVisible(), qPrintable(when));
        QQuickItem *next = stop(QStringLiteral("Next"));
        QQuickItem *back = stop(QStringLiteral("Back"));
        QVERIFY2(next, qPrintable(when));
        if (vm->canContinue())
            QTRY_VERIFY2(next->isEnabled(), qPrintable(when));
        // The page holds the keyboard, under its name, and nothing moved it since.
        QVERIFY2(focused() != next && focused() != back, qPrintable(FocusStops::nameOf(focused()) + when));
        QQuickItem *pageItem = focused();
        QVERIFY2(!accessibleName(pageItem).isEmpty(), qPrintable(FocusStops::nameOf(pageItem) + when));
        const bool ownStops = holdsAStop(pageItem);
        QTest::keyClick(m_window, Qt::Key_Tab);
        QTRY_VERIFY(focused() != pageItem);
        QVERIFY2(focused() != back, qPrintable(QStringLiteral("the first Tab reached Back") + when));
        if (ownStops)
            QVERIFY2(pageItem->isAncestorOf(focused()),
                qPrintable(
                    FocusStops::nameOf(focused()) + QStringLiteral(", not a control of the page") + when));
        else
            QVERIFY2(focused() == next, qPrintable(FocusStops::nameOf(focused()) + when));
    }

private slots:
    void init()
    {
        m_timeByHand = std::make_unique<ManualScheduler>();
        Shared<Scheduler>::set(m_timeByHand.get());
    }
    void cleanup()
    {
        closeMainWindow();
        Shared<Scheduler>::set(nullptr);
        m_timeByHand.reset();
    }

    void firstTabReachesThePageNotBack_data()
    {
        QTest::addColumn<QString>("step");
        for (const char *step : { "gender", "workouts", "otherCalorieTrackingApps", "brivoUsageAdvantage",
                 "heightWeight", "birthday", "goalType", "goalWeight", "lossPerWeek", "loseGainMotivaion",
                 "loseGainTwiceAsMuchWeight", "reasonNotToReachGoal", "specificDiet", "accomplish",
                 "encourageUserAboutGoal", "promoCode", "trusted", "thankYou" })
            QTest::newRow(step) << step;
    }
    void firstTabReachesThePageNotBack()
    {
        QFETCH(QString, step);
        OnboardingViewModel *vm = onboardingAt(step);
        QVERIFY2(vm, qPrintable(step));
        firstTab(vm, QStringLiteral(" (first visit)"));
        if (QTest::currentTestFailed())
            return;
        // Back a step and on again: the second visit.
        vm->previousPage();
        QTRY_VERIFY(vm->pageName() != step);
        QVERIFY(waitForRest());
        vm->nextPage();
        QTRY_COMPARE(vm->pageName(), step);
        firstTab(vm, QStringLiteral(" (second visit)"));
    }
};

QTEST_MAIN(TestOnboardingFirstTab)
#include "tst_onboardingfirsttab.moc"
