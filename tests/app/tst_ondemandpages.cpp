#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "app/AppContext.h"
#include "home/DailyLogsViewModel.h"
#include "model/Food.h"
#include "platform/HealthStore.h"
#include "services/Preferences.h"
#include "store/FoodActionsCoreData.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <cmath>

// The main view's pages built on demand keep following what they are handed once built:
// the settings tab's widget previews draw the day's calories as they change, and the home
// page's steps page draws the week of the day picked on the week strip.
class TestOnDemandPages : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    // The week's bars as drawn, oldest day first, as parts of their full height.
    static QList<double> drawnBars(QQuickItem *page)
    {
        const QList<QQuickItem *> bars = itemsNamed(page, QStringLiteral("chartBar"));
        QList<double> drawn(7, -1);
        for (QQuickItem *bar : bars) {
            // Each bar's day is the index of its place in the row.
            const int day = bar->parentItem()->parentItem()->property("index").toInt();
            if (bar->isVisible() && day >= 0 && day < 7)
                drawn[day] = std::round(bar->height() / bar->parentItem()->height() * 100) / 100;
        }
        return drawn;
    }
    static QList<double> fractions(const QList<qint64> &week)
    {
        const qint64 most = *std::max_element(week.cbegin(), week.cend());
        QList<double> parts;
        for (const qint64 count : week)
            parts.append(std::round(double(count) / double(most) * 100) / 100);
        return parts;
    }
    static QQuickItem *ancestorOf(QQuickItem *item, const char *className)
    {
        for (QQuickItem *it = item; it; it = it->parentItem())
            if (it->inherits(className))
                return it;
        return nullptr;
    }

private slots:
    void init() { openMainWindow(true); }
    void cleanup() { closeMainWindow(); }

    void settingsTabFollowsTheDay()
    {
        const qint64 goal = m_context->preferences().calorieGoal();
        viewModel()->setTab(2);
        QQuickItem *preview = nullptr;
        QTRY_VERIFY((preview = child("smallWidgetPreview")) && preview->isVisible());
        QTRY_VERIFY(shownTexts(preview).contains(QString::number(goal)));

        Food food;
        food.id = QUuid::createUuid();
        food.name = QStringLiteral("Pasta");
        food.date = Clock::current().now();
        food.servingCalories = 500;
        food.quantity = 1;
        FoodActionsCoreData::addFood(m_context->store(), food);
        QTRY_COMPARE(m_context->dailyLogs()->summaryValue().totalCalories, 500);
        QTRY_VERIFY2(shownTexts(preview).contains(QString::number(goal - 500)),
            qPrintable(shownTexts(preview).join(QLatin1Char('|'))));
    }

    void stepsPageFollowsTheDay()
    {
        // Two weeks of steps: the week up to today and the week up to yesterday draw
        // different bars.
        const QList<qint64> counts { 2100, 2500, 3300, 4700, 2900, 3800, 4000, 6200, 8400, 3100, 10400, 7600,
            5200, 9100 };
        HealthStore &health = m_context->healthStore();
        const QDate date = Clock::today();
        for (int i = 0; i < counts.size(); ++i) {
            const QDateTime start(date.addDays(i - counts.size() + 1), QTime(0, 30));
            QVERIFY(health.recordSteps(start, start.addSecs(15 * 60), counts.at(i)));
        }

        // The page, swiped into sight.
        QQuickItem *page = nullptr;
        QTRY_VERIFY((page = child("stepsAndExerciseTab")));
        QQuickItem *pager = ancestorOf(page, "QQuickSwipeView");
        QVERIFY(pager);
        const QPoint from = centreOf(pager).toPoint();
        QTest::mousePress(m_window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(m_window, from - QPoint(step * 25, 0));
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, from - QPoint(250, 0));
        QTRY_COMPARE(pager->property("currentIndex").toInt(), 1);

        // "Connect" lets the page read the steps: the week up to today.
        DailyLogsViewModel *logs = m_context->dailyLogs();
        QQuickItem *connect = nullptr;
        QTRY_VERIFY((connect = child("connectCover")) && connect->isVisible() && reachable(connect));
        clickAt(connect);
        QTRY_VERIFY(!logs->loading() && logs->stepsGranted() && logs->selectedDaySteps() == 9100);
        QTRY_COMPARE(drawnBars(page), fractions(counts.mid(7)));
        QVERIFY(shownTexts(page).contains(QStringLiteral("9100")));

        // Yesterday, then today again, picked on the week strip by keyboard: each day's
        // week is drawn.
        QQuickItem *today = nullptr;
        for (QQuickItem *day : itemsNamed(mainView(), QString()))
            if (day->inherits("QQuickAbstractButton") && day->isVisible()
                && accessibleName(day).endsWith(QLatin1String(", today, selected")))
                today = day;
        QVERIFY(today);
        today->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Left);
        QTest::keyClick(m_window, Qt::Key_Space);
        QTRY_VERIFY(!logs->loading() && logs->selectedDaySteps() == 5200);
        QTRY_COMPARE(drawnBars(page), fractions(counts.mid(6, 7)));
        QVERIFY(shownTexts(page).contains(QStringLiteral("5200")));
        QTest::keyClick(m_window, Qt::Key_Right);
        QTest::keyClick(m_window, Qt::Key_Space);
        QTRY_VERIFY(!logs->loading() && logs->selectedDaySteps() == 9100);
        QTRY_COMPARE(drawnBars(page), fractions(counts.mid(7)));
        QVERIFY(shownTexts(page).contains(QStringLiteral("9100")));
    }
};

QTEST_MAIN(TestOnDemandPages)
#include "tst_ondemandpages.moc"
