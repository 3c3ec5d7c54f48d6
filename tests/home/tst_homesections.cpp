/*
 * Tests the parts of the home page that depend on the selected day and on pending items. The
 * choice of section is a plain function of four inputs, whereas the filter, the empty card's text
 * and the return to today need a SelectedDayModel and an environment with a clock. Those tests
 * build their models on the stack, join them through setters and then change the day or call an
 * event method such as pageShown or appBecameActive. The clock is fixed in one time zone, so day
 * boundaries and weekday names can be worked out by hand.
 */
#include "backend/PendingLogsViewModel.h"
#include "engagement/StreakViewModel.h"
#include "home/HomeViewModel.h"
#include "home/PendingDayFilter.h"
#include "platform/Clock.h"
#include "services/AppEnvironment.h"
#include "ui/SelectedDayModel.h"

#include "InertQueue.h"
#include "store/Persistence.h"
#include "store/SDRepository.h"
#include <QSignalSpy>

#include <QTest>

Q_DECLARE_METATYPE(HomeViewModel::Section)

namespace {
// Not UTC on purpose of the day tests below: midnight on 14 December in this zone is 23:00 UTC on
// the 13th, so a day worked out in UTC would put an early item on the wrong date.
const QTimeZone kHomeSectionsZone("Europe/Berlin");
// Monday 14 December 2026.
const QDateTime kHomeSectionsNow(QDate(2026, 12, 14), QTime(10, 0), kHomeSectionsZone);

// The state is loading, as for an item still being analysed. The tests below vary just the date.
PendingFoodItem pendingFood(const QDateTime &date)
{
    PendingFoodItem item;
    item.id = QUuid::createUuid();
    item.date = date;
    item.state = FoodAnalysisState::loading();
    return item;
}
} // namespace

// What the "Recently logged" section shows, which pending cards belong to the selected day,
// the empty card's text, the streak chip's count and the return to today on activation.
class TestHomeSections : public QObject
{
    Q_OBJECT

private slots:
    void section_data()
    {
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("logsEmpty");
        QTest::addColumn<int>("foods");
        QTest::addColumn<int>("exercises");
        QTest::addColumn<HomeViewModel::Section>("expected");

        using S = HomeViewModel::Section;
        // Loading is decided first, so items that would otherwise give Cards do not count yet.
        QTest::newRow("loading hides even with pending items") << true << true << 2 << 1 << S::Hidden;
        QTest::newRow("loading hides logs") << true << false << 0 << 0 << S::Hidden;
        QTest::newRow("nothing at all: the empty card") << false << true << 0 << 0 << S::Empty;
        // One pending item is enough for Cards even with no logs, and the function gets bare
        // counts, so it cannot tell which day the items belong to.
        QTest::newRow("a pending food of any day") << false << true << 1 << 0 << S::Cards;
        QTest::newRow("a pending exercise of any day") << false << true << 0 << 1 << S::Cards;
        QTest::newRow("logs only") << false << false << 0 << 0 << S::Cards;
    }

    void section()
    {
        QFETCH(bool, loading);
        QFETCH(bool, logsEmpty);
        QFETCH(int, foods);
        QFETCH(int, exercises);
        QFETCH(HomeViewModel::Section, expected);
        QCOMPARE(HomeViewModel::section(loading, logsEmpty, foods, exercises), expected);
    }

    // Only items of the selected day get a card, in the queue's order, and the list follows
    // a change of day.
    void pendingCardsOfTheSelectedDay()
    {
        FixedClock clock(kHomeSectionsNow, kHomeSectionsZone);
        AppEnvironment environment;
        environment.clock = &clock;
        SelectedDayModel day;
        PendingFoodsModel foods;
        // One minute before midnight, next to an item at 00:00 sharp below. The pair tests both
        // sides of the day boundary.
        const PendingFoodItem yesterdayLate
            = pendingFood(QDateTime(kHomeSectionsNow.date().addDays(-1), QTime(23, 59), kHomeSectionsZone));
        const PendingFoodItem todayEarly
            = pendingFood(QDateTime(kHomeSectionsNow.date(), QTime(0, 0), kHomeSectionsZone));
        const PendingFoodItem todayNow = pendingFood(kHomeSectionsNow);
        // Each prepend puts its item in front, so the queue ends up newest first: now, early
        // today, late yesterday.
        foods.prepend(yesterdayLate);
        foods.prepend(todayEarly);
        foods.prepend(todayNow);

        PendingDayFilter filter;
        filter.setSourceModel(&foods);
        filter.setSelectedDay(&day);
        QCOMPARE(filter.count(), 0); // no day is known without a clock
        filter.setEnvironment(&environment);
        // Reads through the filter's own rows and not the source model, so both the choice of
        // items and their order are checked.
        const auto shownIds = [&] {
            QStringList list;
            for (int row = 0; row < filter.rowCount(); ++row)
                list.append(filter.index(row, 0).data(PendingFoodsModel::ItemIdRole).toString());
            return list;
        };
        // The role gives ids in upper case without braces, while QUuid writes lower case, so the
        // expected text has to be converted.
        const auto idText
            = [](const PendingFoodItem &item) { return item.id.toString(QUuid::WithoutBraces).toUpper(); };
        QCOMPARE(shownIds(), (QStringList { idText(todayNow), idText(todayEarly) }));
        // No reset or new source is given: the filter has to react to the change of day by itself.
        day.setDayOffset(-1);
        QCOMPARE(shownIds(), QStringList { idText(yesterdayLate) });
        day.setDayOffset(-2);
        QCOMPARE(filter.count(), 0);
    }

    void emptyStateText_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("expected");
        QTest::newRow("today") << 0 << "Start tracking today's meals by taking a quick picture.";
        QTest::newRow("yesterday") << -1 << "Start tracking yesterday's meals by taking a quick picture.";
        // Three days before Monday 14 December is Friday the 11th, and Qt numbers Friday as 5. The
        // name is taken from the default locale, so the row holds on a machine set to another
        // language.
        QTest::newRow("an earlier day")
            << -3
            << QStringLiteral("Start tracking %1's meals by taking a quick picture.")
                   .arg(QLocale().dayName(5, QLocale::LongFormat));
    }

    void emptyStateText()
    {
        QFETCH(int, offset);
        QFETCH(QString, expected);
        FixedClock clock(kHomeSectionsNow, kHomeSectionsZone);
        AppEnvironment environment;
        environment.clock = &clock;
        SelectedDayModel day;
        HomeViewModel home;
        home.setSelectedDay(&day);
        home.setEnvironment(&environment);
        // Set after the wiring, so the text must follow the day as it is now and not as it was
        // when the model was attached.
        day.setDayOffset(offset);
        QCOMPARE(home.emptyStateText(), expected);
    }

    void streakChipShowsZeroWhenLost()
    {
        StreakViewModel streak;
        HomeViewModel home;
        home.setStreak(&streak);
        // The count arrives as a negative number and the chip shows it without the sign.
        streak.receiveStreak(-5);
        QCOMPARE(home.streakChipCount(), 5);
        streak.setAwardOrLost(false);
        // The received count is not changed here. The flag alone is enough to turn the chip to 0.
        QCOMPARE(home.streakChipCount(), 0);
    }

    // Shown over streak days already stored (a restart), the chip counts them at once,
    // before and without any activation of the window.
    void pageShownCountsTheStoredStreak()
    {
        FixedClock clock(kHomeSectionsNow, kHomeSectionsZone);
        PersistenceController store(QStringLiteral("group.test"), true);
        store.setClock(clock);
        SDRepository repository(store);
        // Three days in a row up to today, written straight to the store before the streak model
        // exists, as they would be after a restart.
        for (int day : { -2, -1, 0 })
            repository.recordLoggedDay(kHomeSectionsNow.addDays(day));
        StreakViewModel streak;
        streak.setClock(&clock);
        streak.setStore(&store);
        HomeViewModel home;
        home.setStreak(&streak);
        // Attaching the models does not count anything yet. It is pageShown that brings in the
        // three stored days.
        QCOMPARE(home.streakChipCount(), 0);
        home.pageShown();
        QCOMPARE(home.streakChipCount(), 3);
    }

    // Back in the foreground: today again, unless a food card is still in the queue.
    void appBecameActive_data()
    {
        QTest::addColumn<bool>("pendingFood");
        QTest::addColumn<bool>("pendingExercise");
        QTest::addColumn<int>("expectedOffset");
        QTest::newRow("nothing pending") << false << false << 0;
        QTest::newRow("a food holds the day") << true << false << -1;
        // Only the food queue is asked. A pending exercise of yesterday does not keep the page on
        // that day.
        QTest::newRow("an exercise does not") << false << true << 0;
    }

    void appBecameActive()
    {
        QFETCH(bool, pendingFood);
        QFETCH(bool, pendingExercise);
        QFETCH(int, expectedOffset);
        FixedClock clock(kHomeSectionsNow, kHomeSectionsZone);
        AppEnvironment environment;
        environment.clock = &clock;
        PersistenceController store(QStringLiteral("group.test"), true);
        InertQueue inert(store, clock);
        PendingLogsViewModel &queue = inert.queue;
        // The leading :: is needed because QFETCH has declared a local bool of the same name,
        // which hides the helper function.
        if (pendingFood)
            queue.pendingFoodsModel()->prepend(::pendingFood(kHomeSectionsNow.addDays(-1)));
        if (pendingExercise) {
            PendingExerciseItem item;
            item.id = QUuid::createUuid();
            item.date = kHomeSectionsNow.addDays(-1);
            queue.pendingExercisesModel()->prepend(item);
        }
        SelectedDayModel day;
        day.setDayOffset(-1);
        // The 13th matches offset -1 from 14 December, so offset and number start out in
        // agreement.
        day.setDayNumber(13);
        HomeViewModel home;
        home.setPendingLogs(&queue);
        home.setSelectedDay(&day);
        home.setEnvironment(&environment);
        home.appBecameActive();
        QCOMPARE(day.dayOffset(), expectedOffset);
        // The number must move together with the offset: 14 after the return to today, still 13
        // where the food holds the day.
        QCOMPARE(day.dayNumber(), expectedOffset == 0 ? 14 : 13);
    }
};

QTEST_MAIN(TestHomeSections)
#include "tst_homesections.moc"
