/*
 * Checks how the main view model links a pushed page to the day's list through signals. Two foods
 * are stored and loaded into the list, a page object carrying a correction view model is handed to
 * the main view model, and the view model's request to remove a food is emitted by hand. The list
 * must then shrink while the store keeps both foods. A second test hands over pages with no such
 * view model and expects nothing to happen.
 */
#include "DrainEvents.h"
#include "StoreFixtures.h"

#include "app/MainViewModel.h"
#include "food/FixFoodViewModel.h"
#include "home/DailyLogsViewModel.h"
#include "platform/Clock.h"
#include "store/Entities.h"
#include "store/FoodActionsCoreData.h"
#include "ui/SelectedDayModel.h"

#include <QTest>

namespace {
const QTimeZone kPageWiringZone("Europe/Berlin");
const QDateTime kPageWiringNow(QDate(2026, 12, 14), QTime(15, 0), kPageWiringZone);
} // namespace

// What the main view ties to the pages it pushes: a food sent for correction leaves the
// day's list at once, without touching the store.
class TestPageWiring : public QObject
{
    Q_OBJECT

    FixedClock m_clock { kPageWiringNow, kPageWiringZone };

private slots:
    void correctionHidesItsFoodFromTheDay_data()
    {
        QTest::addColumn<bool>("wired");
        QTest::newRow("the pushed correction page") << true;
        QTest::newRow("a page that was never pushed") << false;
    }

    void correctionHidesItsFoodFromTheDay()
    {
        QFETCH(bool, wired);
        ScopedStore store;
        // Toast falls at 14:00 and soup at 14:59 on the same Berlin day, so both belong to the day
        // being shown.
        const Food toast = sampleFood(QStringLiteral("Toast"), kPageWiringNow.addSecs(-3600));
        const Food soup = sampleFood(QStringLiteral("Soup"), kPageWiringNow.addSecs(-60));
        FoodActionsCoreData::addFood(store, toast);
        FoodActionsCoreData::addFood(store, soup);
        SelectedDayModel day;
        DailyLogsViewModel dailyLogs(m_clock);
        dailyLogs.setStore(&store.controller());
        dailyLogs.setSelectedDay(&day);
        dailyLogs.start();
        // Loading finishes through the event loop, so the list is drained until it settles; the
        // count of 2 is the baseline for the removal below.
        QVERIFY(drainUntil([&] { return !dailyLogs.loading(); }));
        QCOMPARE(dailyLogs.logs().size(), 2);

        MainViewModel::Dependencies deps;
        deps.dailyLogs = &dailyLogs;
        MainViewModel main(deps);
        FixFoodViewModel fix;
        QObject page;
        // A plain QObject declares no such property, so this creates a dynamic one. The cast makes
        // the variant hold a QObject pointer, not one of the derived type.
        page.setProperty("viewModel", QVariant::fromValue(static_cast<QObject *>(&fix)));
        if (wired) {
            main.pagePushed(&page);
            main.pagePushed(&page); // pushed again: still one removal per request
        }
        // No event loop runs between this signal and the checks, so the removal has to happen
        // during the emit.
        emit fix.removeFromDayRequested(toast.id);

        QCOMPARE(dailyLogs.logs().size(), wired ? 1 : 2);
        QCOMPARE(dailyLogs.foods().size(), wired ? 1 : 2);
        if (wired)
            QCOMPARE(dailyLogs.logs().first().id(), soup.id);
        // The store keeps the food until the corrected one replaces it.
        QCOMPARE(store.context().fetch<FoodEntity>(FoodEntity::fetchRequest()).size(), 2);
    }

    void pagesWithoutACorrectionAreLeftAlone()
    {
        MainViewModel::Dependencies deps;
        SelectedDayModel day;
        DailyLogsViewModel dailyLogs(m_clock);
        deps.dailyLogs = &dailyLogs;
        MainViewModel main(deps);
        QObject plain;
        main.pagePushed(&plain);
        main.pagePushed(nullptr);
        // The last case is a page that has a view model, but one without the removal signal. The
        // earlier two are a page with none and a null page.
        QObject other;
        plain.setProperty("viewModel", QVariant::fromValue(&other));
        main.pagePushed(&plain);
        QVERIFY(dailyLogs.logs().isEmpty());
    }
};

QTEST_MAIN(TestPageWiring)
#include "tst_pagewiring.moc"
