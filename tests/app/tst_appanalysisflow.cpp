#include "DrainEvents.h"
#include "FakeBackend.h"
#include "ManualScheduler.h"
#include "TestSupport.h"
#include "app/AppContext.h"
#include "backend/PendingLogsViewModel.h"
#include "food/FoodRoutes.h"
#include "platform/AuthClient.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/Shared.h"
#include "services/Preferences.h"
#include "services/UserAuthModel.h"
#include "store/CopyLogActions.h"
#include "store/Entities.h"
#include "store/EntityConversions.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"
#include "store/SavedFoodActions.h"
#include "ui/RouteTable.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {
const QDateTime kAppAnalysisFlowNow(QDate(2026, 6, 1), QTime(12, 30), QTimeZone::utc());

// A data root of its own, a local backend the app is configured for, and a fixed clock and
// a manual scheduler installed as the app's, for as long as the rig lives.
struct AppAnalysisFlowRig
{
    ScopedDataRoot root;
    FakeBackend backend;
    FixedClock clock { kAppAnalysisFlowNow, QTimeZone::utc() };
    ManualScheduler scheduler { &clock };
    bool started = backend.start();

    AppAnalysisFlowRig()
    {
        qputenv("BRIVO_BACKEND_BASE_URL", backend.baseUrl().toUtf8());
        qputenv("BRIVO_BACKEND_API_KEY", "test-key");
        Clock::install(&clock);
        Shared<Scheduler>::set(&scheduler);
    }
    ~AppAnalysisFlowRig()
    {
        Shared<Scheduler>::set(nullptr);
        Clock::install(nullptr);
        qunsetenv("BRIVO_BACKEND_BASE_URL");
        qunsetenv("BRIVO_BACKEND_API_KEY");
    }
};
} // namespace

// The whole road of a described meal in the app as built by the composition root: the
// real queue and HTTP client against a local backend, into the store file, the streak
// day and the completion notice.
class TestAppAnalysisFlow : public QObject
{
    Q_OBJECT

private slots:
    void describedMealIsStoredAndReported()
    {
        AppAnalysisFlowRig rig;
        QVERIFY(rig.started);
        FakeBackend &backend = rig.backend;
        ManualScheduler &scheduler = rig.scheduler;
        backend.setReply("/v2/describeMeal",
            FakeBackend::success({ { "name", "Two eggs" }, { "calories", 150 }, { "protein", 12 },
                { "carbs", 1 }, { "fats", 10 }, { "servings", 1 } }));
        {
            AppContext context(AppContext::Options { .inMemoryStore = false, .startServices = false });
            PendingLogsViewModel &queue = *context.pendingLogs();
            queue.addTextFood(QStringLiteral("two eggs"), kAppAnalysisFlowNow);
            QCOMPARE(queue.pendingFoods().size(), 1);

            // The answer comes over the network; then the card shows 100 and settles.
            QTRY_VERIFY_WITH_TIMEOUT(queue.pendingFoods().constFirst().progress == 100, 10000);
            QCOMPARE(backend.requests().size(), 1);
            QCOMPARE(backend.requests().constFirst().json().value("data").toObject().value("text").toString(),
                QStringLiteral("two eggs"));
            scheduler.advance(300ms);
            QVERIFY(drainUntil([&] { return queue.pendingFoods().isEmpty(); }));

            ManagedObjectContext &store = context.store().viewContext();
            const QList<FoodEntityPtr> foods = store.fetch<FoodEntity>(FoodEntity::fetchRequest());
            QCOMPARE(foods.size(), 1);
            QCOMPARE(foods.constFirst()->name, std::optional<QString>("Two eggs"));
            QCOMPARE(store.fetch<StreaksDayEnity>(StreaksDayEnity::fetchRequest()).size(), 1);
            QVERIFY(!context.store().isInMemory());

            // The stored food's page shows the queue's changes, whatever its route carries.
            const Food stored = *EntityConversions::food(*foods.constFirst());
            QVERIFY(queue.initialData(stored.id));
            const auto page = context.routes().page(
                RouteValue(SetLogPageLink { .food = stored,
                    .initialData
                    = SetLogPageInitialData { .caloriesChange = 40, .shouldUseLabelScanner = true } }),
                context.pageEnvironment());
            QVERIFY(page);
            const auto opened
                = page->properties.value(QStringLiteral("initialData")).value<SetLogPageInitialData>();
            QCOMPARE(opened.caloriesChange, 0);
            QCOMPARE(opened.shouldUseLabelScanner, false);

            NotificationCenter &center = context.notificationCenter();
            QCOMPARE(center.pendingNotificationRequests().size(), 1);
            // Notices are shown once the user allowed them (the onboarding's question).
            center.setAuthorizationStatus(NotificationCenter::AuthorizationStatus::authorized);
            scheduler.advance(1s);
            QCOMPARE(center.deliveredNotifications().size(), 1);
            const NotificationRequest shown = center.deliveredNotifications().constFirst();
            QCOMPARE(shown.identifier, QStringLiteral("food_processing_notification"));
            QCOMPARE(shown.title, QStringLiteral("Food Processing Completed"));
            QCOMPARE(shown.body, QStringLiteral("All of your food items have been successfully processed."));
        }
    }

    // A backend address set up without its API key: the analysis fails at once, without a
    // request, and its card and the log say that the key is missing (naming the setting,
    // never the address or a key).
    void missingApiKeyIsNamed()
    {
        AppAnalysisFlowRig rig;
        QVERIFY(rig.started);
        qunsetenv("BRIVO_BACKEND_API_KEY");
        const QString why = QStringLiteral("The analysis server's API key is missing (backendApiKey).");
        QTest::ignoreMessage(
            QtWarningMsg, qPrintable(QStringLiteral("Request to /v2/describeMeal not sent: ") + why));
        AppContext context(AppContext::Options { .inMemoryStore = true, .startServices = false });
        PendingLogsViewModel &queue = *context.pendingLogs();
        queue.addTextFood(QStringLiteral("two eggs"), kAppAnalysisFlowNow);
        // The card settles on its failure as the progress ticker lets it.
        QVERIFY(drainUntil([&] {
            rig.scheduler.advance(100ms);
            return !queue.pendingFoods().constFirst().state.isLoading;
        }));
        const LogErrorPointer failure = queue.pendingFoods().constFirst().cardFailure();
        QVERIFY(failure);
        const LogErrorTexts texts = failure->displayTexts();
        QCOMPARE(texts.title, QStringLiteral("Error contacting servers"));
        QCOMPARE(texts.message, why);
        QCOMPARE(texts.buttonLabel, QStringLiteral("Retry"));
        QVERIFY(rig.backend.requests().isEmpty());
    }

    // Fix Results on a food logged again from a saved food: the answer's values and
    // servings land in the copy's row, which stays a bookmarked copy of its original,
    // whether or not the answer still matches the saved food; the saved food keeps its own.
    void correctedCopyKeepsItsBookmark_data()
    {
        QTest::addColumn<QString>("answerName");
        QTest::addColumn<int>("answerCalories");
        QTest::newRow("other values") << "Two plates of pasta" << 640;
        QTest::newRow("the saved food's values, other servings") << "Pasta" << 320;
    }
    void correctedCopyKeepsItsBookmark()
    {
        QFETCH(QString, answerName);
        QFETCH(int, answerCalories);
        AppAnalysisFlowRig rig;
        QVERIFY(rig.started);
        rig.backend.setReply("/v2/fixFood",
            FakeBackend::success({ { "name", answerName }, { "calories", answerCalories }, { "protein", 12 },
                { "carbs", 40 }, { "fats", 9 }, { "servings", 2 } }));
        {
            AppContext context(AppContext::Options { .inMemoryStore = true, .startServices = false });
            PersistenceController &store = context.store();
            // An original, bookmarked (which makes its saved food), and a copy logged from
            // the saved food at 1.5 servings.
            Food original;
            original.id = QUuid::createUuid();
            original.date = kAppAnalysisFlowNow.addDays(-1);
            original.name = QStringLiteral("Pasta");
            original.servingCalories = 320;
            original.protein = 12;
            original.carbs = 40;
            original.fats = 9;
            original.quantity = 1;
            FoodActionsCoreData::addFood(store, original);
            original.isBookmarked = true;
            FoodActionsCoreData::updateFood(store, original.id, original);
            const QList<SavedFoodEntityPtr> saved = SavedFoodActions::fetchSavedFoods(store, original.id);
            QCOMPARE(saved.size(), 1);
            const SavedFood savedFood = EntityConversions::savedFood(*saved.first());
            Food copy = Food::fromSavedFood(savedFood, false, kAppAnalysisFlowNow);
            copy.quantity = 1.5;
            CopyLogActions::insertFoodEntity(store, copy);
            copy = *EntityConversions::food(*CopyLogActions::fetchFoodEntity(store, copy.id));

            PendingLogsViewModel &queue = *context.pendingLogs();
            queue.fixFood(QImage(), copy, QStringLiteral("I had two plates"));
            QTRY_VERIFY_WITH_TIMEOUT(queue.pendingFoods().constFirst().progress == 100, 10000);
            rig.scheduler.advance(300ms);
            QVERIFY(drainUntil([&] { return queue.pendingFoods().isEmpty(); }));

            const Food stored = *EntityConversions::food(*CopyLogActions::fetchFoodEntity(store, copy.id));
            QCOMPARE(stored.name, answerName);
            QCOMPARE(stored.servingCalories, answerCalories);
            QCOMPARE(stored.quantity, 2.0);
            QVERIFY(stored.isBookmarked);
            QVERIFY(!stored.isOriginal);
            QCOMPARE(stored.originalId, std::optional<QUuid>(original.id));
            // The original stays bookmarked and its saved food keeps the values it had.
            QVERIFY(
                EntityConversions::food(*CopyLogActions::fetchFoodEntity(store, original.id))->isBookmarked);
            const QList<SavedFoodEntityPtr> after = SavedFoodActions::fetchSavedFoods(store, original.id);
            QCOMPARE(after.size(), 1);
            QCOMPARE(EntityConversions::savedFood(*after.first()), savedFood);
        }
    }

    // The queue belongs to the main view of the user who is signed in: signing out takes
    // that view away, and with it the cards; an answer that arrives later changes nothing.
    void signingOutDropsTheCards()
    {
        ScopedDataRoot root;
        FixedClock clock(kAppAnalysisFlowNow, QTimeZone::utc());
        Clock::install(&clock);
        ManualScheduler scheduler(&clock);
        Shared<Scheduler>::set(&scheduler);
        {
            // A local account the app's own client then finds signed in.
            AuthClient accounts;
            bool signedIn = false;
            accounts.signIn(AuthCredential::google(AuthClient::makeLocalIdentityToken("google"), "access"),
                [&](const AuthResult &result) { signedIn = result.user.has_value(); });
            QVERIFY(drainUntil([&] { return signedIn; }));
        }

        {
            AppContext context(AppContext::Options { .inMemoryStore = true, .startServices = false });
            context.preferences().setOnboarded(true);
            QVERIFY(context.auth()->isSignedIn());
            PendingLogsViewModel &queue = *context.pendingLogs();
            queue.addTextFood(
                QStringLiteral("two eggs"), kAppAnalysisFlowNow); // no backend: fails once answered
            QCOMPARE(queue.pendingFoods().size(), 1);

            context.auth()->performSignOut();
            QTRY_VERIFY(queue.pendingFoods().isEmpty());
            QVERIFY(!queue.observerAdded());

            drainEvents();
            scheduler.advance(300ms);
            drainEvents();
            QVERIFY(queue.pendingFoods().isEmpty());
            QCOMPARE(context.notificationCenter().pendingNotificationRequests().size(), 0);
        }

        Shared<Scheduler>::set(nullptr);
        Clock::install(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestAppAnalysisFlow)
#include "tst_appanalysisflow.moc"
