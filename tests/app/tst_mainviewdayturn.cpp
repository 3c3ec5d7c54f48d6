#include "MainWindowFixture.h"
#include "ManualScheduler.h"
#include "app/AccessibilityCheck.h"
#include "engagement/StreakViewModel.h"
#include "food/FoodRoutes.h"
#include "home/SummaryCardModels.h"
#include "model/DayFigures.h"
#include "model/SavedFood.h"
#include "platform/Clock.h"
#include "platform/Shared.h"
#include "services/Preferences.h"
#include "store/Entities.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"
#include "store/RecordReads.h"
#include "store/SDRepository.h"
#include "store/SavedFoodActions.h"

#include <QAccessible>
#include <QLocale>
#include <QTest>

using namespace std::chrono_literals;

// The main window left open across midnight, as a desktop app is: home moves on to the new
// day by itself (the week strip, the day's log and its cards, the empty state, the streak),
// a day the user had picked stays that day, and a food logged afterwards lands on the day
// shown and is drawn there. The app's clock and scheduler are the test's, so midnight
// comes when the test moves them.
class TestMainViewDayTurn : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    // The evening the window is opened on, a few seconds before midnight.
    const QDate m_day { 2026, 5, 12 };
    FixedClock m_clock { QDateTime(m_day, QTime(23, 59, 30)) };
    ManualScheduler m_scheduler { &m_clock };

    // The first shown node whose reader name starts with `prefix`.
    QAccessibleInterface *shown(const QString &prefix) const
    {
        for (QAccessibleInterface *iface : AccessibilityCheck::shownInterfaces(m_window)) {
            if (AccessibilityCheck::readerName(iface).startsWith(prefix))
                return iface;
        }
        return nullptr;
    }
    QString shownName(const QString &prefix) const
    {
        QAccessibleInterface *iface = shown(prefix);
        return iface ? AccessibilityCheck::readerName(iface) : QString();
    }
    // A day's button on the week strip reads its weekday and day of the month.
    static QString cellName(const QDate &date)
    {
        return QLocale().dayName(date.dayOfWeek(), QLocale::LongFormat) + QLatin1Char(' ')
            + QString::number(date.day());
    }
    static Food foodAt(const QString &name, qint64 calories, const QDateTime &date)
    {
        Food food;
        food.id = QUuid::createUuid();
        food.name = name;
        food.date = date;
        food.servingCalories = calories;
        food.quantity = 1;
        return food;
    }
    // What a reader hears the calories card begin with once `eaten` is logged on the day
    // shown, nothing burned: the card's own name for those figures.
    QString caloriesLeft(qint64 eaten) const
    {
        const Preferences &preferences = m_context->preferences();
        return CaloriesCardFigures::compute(
            DayFigures::of(preferences.dayGoals(), SummaryData { .totalCalories = eaten },
                burnedCaloriesAsPreferenceSays(preferences.isBurnedCalories())))
            .readerName;
    }

    // What a reader was told since listen(), as each notice came on.
    QStringList m_heard;
    QMetaObject::Connection m_noticeWatch;
    void listen()
    {
        m_heard.clear();
        disconnect(m_noticeWatch);
        QQuickItem *notice = child("readerNotice");
        QVERIFY(notice);
        m_noticeWatch = connect(notice, &QQuickItem::visibleChanged, this, [this, notice] {
            if (notice->isVisible())
                m_heard.append(accessibleName(notice));
        });
    }
    // A day as the day's notice names it.
    static QString dayText(const QDate &date)
    {
        return QLocale().toString(date, QStringLiteral("dddd d MMMM"));
    }

private slots:
    void init()
    {
        m_clock.setNow(QDateTime(m_day, QTime(23, 59, 30)));
        Clock::install(&m_clock);
        Shared<Scheduler>::set(&m_scheduler);
        openMainWindow(true, true, [this](AppContext &context) {
            FoodActionsCoreData::addFood(
                context.store(), foodAt(QStringLiteral("Late supper"), 500, QDateTime(m_day, QTime(23, 59))));
            FoodActionsCoreData::addFood(context.store(),
                foodAt(QStringLiteral("Lunch"), 700, QDateTime(m_day.addDays(-1), QTime(12, 0))));
            SavedFoodActions::addSavedFood(context.store(),
                SavedFood::fromFood(foodAt(QStringLiteral("Oat porridge"), 320, m_clock.now()), false));
            // Logged today and the day before: a streak of two.
            context.streakRepository().recordLoggedDay(QDateTime(m_day.addDays(-1), QTime(12, 0)));
            context.streakRepository().recordLoggedDay(QDateTime(m_day, QTime(23, 59)));
        });
    }
    void cleanup()
    {
        disconnect(m_noticeWatch);
        closeMainWindow();
        Shared<Scheduler>::set(nullptr);
        Clock::install(nullptr);
    }

    void homeTurnsToTheNewDay_data()
    {
        QTest::addColumn<int>("daysOn"); // how many days later home is read
        QTest::addColumn<bool>("woken"); // the machine slept through midnight
        QTest::addColumn<bool>("picked"); // yesterday was picked before midnight
        QTest::newRow("midnight") << 1 << false << false;
        QTest::newRow("a second midnight") << 2 << false << false;
        QTest::newRow("woken three days on") << 3 << true << false;
        QTest::newRow("a picked day stays") << 1 << false << true;
    }
    void homeTurnsToTheNewDay()
    {
        QFETCH(int, daysOn);
        QFETCH(bool, woken);
        QFETCH(bool, picked);
        const QDate yesterday = m_day.addDays(-1);
        const QDate newDay = m_day.addDays(daysOn);
        const QDate shownDay = picked ? yesterday : newDay;

        // The day logged just now opened the streak's award: closed, as a user closes it (while
        // it is open, the page beneath is not on show to a reader).
        QTRY_VERIFY(m_context->streak()->showPopup());
        m_context->streak()->dismissPopup();
        QTRY_VERIFY(shown(QStringLiteral("Late supper,")));
        QCOMPARE(shownName(QStringLiteral("Day streak")), QStringLiteral("Day streak 2"));
        if (picked) {
            QQuickItem *cell = nullptr;
            QTRY_VERIFY((cell = qobject_cast<QQuickItem *>(shown(cellName(yesterday))->object())));
            QTRY_VERIFY(reachable(cell));
            clickSettled(cell);
            QTRY_COMPARE(viewModel()->selectedDay()->dayOffset(), -1);
            QTRY_VERIFY(shown(QStringLiteral("Lunch,")));
        }

        listen();
        if (woken) {
            // Asleep over the days: the timer set for midnight runs only on waking.
            m_clock.setNow(m_clock.now().addDays(daysOn - 1));
            m_scheduler.advance(31s);
        } else {
            m_scheduler.advance(31s);
            m_scheduler.advance(std::chrono::hours(24) * (daysOn - 1));
        }

        // Days without a log since break the streak, which its popup says: closed as a user
        // closes it (while it is open, the page beneath is not on show to a reader).
        if (daysOn > 1) {
            QTRY_VERIFY(m_context->streak()->showPopup());
            m_context->streak()->dismissPopup();
        }

        // The strip: today is the new date, marked selected unless a day was picked, which
        // keeps its mark.
        QTRY_COMPARE(shownName(cellName(newDay)),
            cellName(newDay) + QStringLiteral(", today")
                + (picked ? QString() : QStringLiteral(", selected")));
        if (picked)
            QCOMPARE(shownName(cellName(yesterday)), cellName(yesterday) + QStringLiteral(", selected"));
        // A reader is told once a day turns, as a notice: the new today, and the day still
        // shown (once for a wake, however many days it slept over).
        QStringList told;
        for (int day = woken ? daysOn : 1; day <= daysOn; ++day)
            told << QStringLiteral("Today is now ") + dayText(m_day.addDays(day))
                    + (picked ? QStringLiteral(". Still showing ") + dayText(yesterday) : QString());
        QTRY_COMPARE(m_heard, told);
        // The day's log and its calories card.
        if (picked) {
            QTRY_VERIFY(shown(QStringLiteral("Lunch,")));
        } else {
            QTRY_VERIFY(!shown(QStringLiteral("Late supper,")));
            QTRY_COMPARE(shownName(QStringLiteral("You haven't uploaded any food")),
                QStringLiteral(
                    "You haven't uploaded any food. Start tracking today's meals by taking a quick "
                    "picture."));
        }
        const qint64 eatenBefore = picked ? 700 : 0;
        QTRY_VERIFY2(shownName(caloriesLeft(eatenBefore)).startsWith(caloriesLeft(eatenBefore)),
            qPrintable(caloriesLeft(eatenBefore)));
        // The streak: a day without a log since breaks it.
        if (m_context->streak()->showPopup())
            m_context->streak()->dismissPopup();
        QTRY_COMPARE(shownName(QStringLiteral("Day streak")),
            QStringLiteral("Day streak %1").arg(daysOn == 1 ? 2 : 0));

        // Only once, however home read its day again meanwhile.
        QCOMPARE(m_heard, told);

        // A saved food logged now lands on the day shown, and home draws it there.
        path()->append(SavedFoodListViewLink {});
        QTRY_COMPARE(depth(), 2);
        QQuickItem *plus = nullptr;
        QTRY_VERIFY((plus = itemNamed(topPage(), QStringLiteral("logButton"))) && plus->width() > 0);
        clickSettled(plus);
        QList<Food> porridge;
        QTRY_VERIFY([&] {
            porridge.clear();
            for (const Food &food :
                RecordReads::foods(m_context->store().viewContext(), FoodEntity::fetchRequest()))
                if (food.name == QLatin1String("Oat porridge"))
                    porridge.append(food);
            return porridge.size() == 1;
        }());
        QCOMPARE(porridge.constFirst().date.toTimeZone(m_clock.timeZone()).date(), shownDay);
        path()->clear();
        QTRY_COMPARE(depth(), 1);
        QTRY_VERIFY(shown(QStringLiteral("Oat porridge,")));
        QTRY_VERIFY2(shownName(caloriesLeft(eatenBefore + 320)).startsWith(caloriesLeft(eatenBefore + 320)),
            qPrintable(caloriesLeft(eatenBefore + 320)));
        QVERIFY(!shown(QStringLiteral("Late supper,")));
    }

    // A day picked on the strip keeps the keyboard across midnight: the next Space picks
    // that day again, not the one that moved into its cell, and a reader hears the day
    // the keyboard is on. Picked by the mouse or by the keys, over one midnight or a wake
    // days later (the streak's popup, which the broken streak opens, gives the keyboard
    // back to the same day). Today picked stays today; a day that leaves the strip hands
    // the keyboard to the strip's stop, today.
    void theStripKeyboardStaysOnItsDay_data()
    {
        QTest::addColumn<int>("back"); // how many days before the first evening the day picked is
        QTest::addColumn<bool>("byMouse");
        QTest::addColumn<int>("daysOn");
        QTest::addColumn<int>("landsBack"); // where the keyboard lands, days before the new today
        QTest::newRow("yesterday, by the mouse") << 1 << true << 1 << 2;
        QTest::newRow("yesterday, by the keys") << 1 << false << 1 << 2;
        QTest::newRow("a week back, by the mouse, woken three days on") << 7 << true << 3 << 10;
        QTest::newRow("a week back, by the keys, two midnights on") << 7 << false << 2 << 9;
        QTest::newRow("today, by the mouse") << 0 << true << 1 << 0;
        QTest::newRow("the strip's oldest day, by the mouse") << 26 << true << 1 << 0;
    }
    void theStripKeyboardStaysOnItsDay()
    {
        QFETCH(int, back);
        QFETCH(bool, byMouse);
        QFETCH(int, daysOn);
        QFETCH(int, landsBack);
        const QDate picked = m_day.addDays(-back);
        const QDate newDay = m_day.addDays(daysOn);
        const QDate landing = newDay.addDays(-landsBack);
        QTRY_VERIFY(m_context->streak()->showPopup());
        m_context->streak()->dismissPopup();

        QQuickItem *cell = nullptr;
        if (byMouse) {
            // The page that holds the day, as a swipe shows it.
            QQuickItem *strip = nullptr;
            QList<QQuickItem *> items { m_window->contentItem() };
            while (!items.isEmpty() && !strip) {
                QQuickItem *item = items.takeFirst();
                if (QByteArray(item->metaObject()->className()).startsWith("DaySelectBar_"))
                    strip = item;
                items += item->childItems();
            }
            QVERIFY(strip);
            strip->property("model").value<QObject *>()->setProperty("currentPage", (26 - back) / 7);
            QTRY_VERIFY(shown(cellName(picked)));
            cell = qobject_cast<QQuickItem *>(shown(cellName(picked))->object());
            QTRY_VERIFY(reachable(cell));
            clickSettled(cell);
        } else {
            cell = qobject_cast<QQuickItem *>(shown(cellName(m_day))->object());
            for (int i = 0; i < 40 && m_window->activeFocusItem() != cell; ++i)
                QTest::keyClick(m_window, Qt::Key_Tab);
            QTRY_COMPARE(m_window->activeFocusItem(), cell);
            for (int i = 0; i < back; ++i)
                QTest::keyClick(m_window, Qt::Key_Left);
            QTest::keyClick(m_window, Qt::Key_Space);
        }
        QTRY_COMPARE(viewModel()->selectedDay()->dayOffset(), -back);
        QTRY_VERIFY(
            AccessibilityCheck::readerName(QAccessible::queryAccessibleInterface(m_window->activeFocusItem()))
                .startsWith(cellName(picked)));

        if (daysOn > 2) {
            // Asleep over the days: the timer set for midnight runs only on waking.
            m_clock.setNow(m_clock.now().addDays(daysOn - 1));
            m_scheduler.advance(31s);
        } else {
            m_scheduler.advance(31s);
            m_scheduler.advance(std::chrono::hours(24) * (daysOn - 1));
        }
        const auto focusName = [&] {
            QQuickItem *focused = m_window->activeFocusItem();
            QAccessibleInterface *iface = focused ? QAccessible::queryAccessibleInterface(focused) : nullptr;
            return iface ? AccessibilityCheck::readerName(iface) : QString();
        };
        // Days without a log break the streak, whose popup takes the keyboard and gives it
        // back as Esc closes it.
        if (daysOn > 1) {
            QTRY_VERIFY(m_context->streak()->showPopup());
            QTRY_COMPARE(focusName(), QStringLiteral("Continue"));
            QTest::keyClick(m_window, Qt::Key_Escape);
        }
        QTRY_VERIFY(!m_context->streak()->showPopup());
        // The strip shows the new date.
        QTRY_VERIFY(shown(cellName(newDay) + QStringLiteral(", today")));

        // The keyboard is on the day it was on, and Space picks that day.
        QTRY_VERIFY2(focusName().startsWith(cellName(landing)), qPrintable(focusName()));
        QTest::keyClick(m_window, Qt::Key_Space);
        QTRY_COMPARE(viewModel()->selectedDay()->dayOffset(), -landsBack);
        QTRY_VERIFY2(focusName().startsWith(cellName(landing)), qPrintable(focusName()));
        QVERIFY2(focusName().endsWith(QStringLiteral(", selected")), qPrintable(focusName()));
    }
};

QTEST_MAIN(TestMainViewDayTurn)
#include "tst_mainviewdayturn.moc"
