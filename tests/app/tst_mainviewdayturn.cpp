#include "MainWindowFixture.h"
#include "ManualScheduler.h"
#include "app/AccessibilityCheck.h"
#include "engagement/StreakViewModel.h"
#include "food/FoodRoutes.h"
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
    QString caloriesLeft(qint64 eaten) const
    {
        return QString::number(m_context->preferences().calorieGoal() - eaten)
            + QStringLiteral(" calories left");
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
};

QTEST_MAIN(TestMainViewDayTurn)
#include "tst_mainviewdayturn.moc"
