#include "app/AppContext.h"
#include "backend/PendingLogsViewModel.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "capture/CaptureServices.h"
#include "engagement/NotificationManager.h"
#include "food/FoodServices.h"
#include "platform/AnalyticsClient.h"
#include "platform/AuthClient.h"
#include "platform/HealthStore.h"
#include "platform/NotificationCenter.h"
#include "platform/Shared.h"
#include "platform/WidgetCenter.h"
#include "services/Preferences.h"
#include "services/UserAuthModel.h"
#include "store/Persistence.h"
#include "store/SDRepository.h"
#include "ui/PageEnvironment.h"

#include <QTest>

// The composition root: one instance of each, installed as the shared one while the
// context lives, and withdrawn with it.
class TestAppContext : public QObject
{
    Q_OBJECT

private slots:
    void buildsAndInstallsTheSingleInstances()
    {
        {
            AppContext context(AppContext::Options { .inMemoryStore = true, .startServices = false });
            QCOMPARE(AppContext::instance(), &context);
            QCOMPARE(&Preferences::shared(), &context.preferences());
            QCOMPARE(&PersistenceController::shared(), &context.store());
            QVERIFY(context.store().isInMemory());
            QCOMPARE(Shared<CameraOpenStatusViewModel>::peek(), &context.camera());
            // The capture and food pages are handed the context's own collaborators.
            const PageEnvironment env = context.pageEnvironment();
            QCOMPARE(env.captureServices, &context.captureServices());
            QCOMPARE(context.captureServices().camera, &context.camera());
            QVERIFY(context.captureServices().scheduler);
            QCOMPARE(env.foodServices, &context.foodServices());
            QVERIFY(context.foodServices().haptics && context.foodServices().analytics);
            QVERIFY(context.foodServices().scheduler && context.foodServices().clock);
            QVERIFY(context.auth());
            QVERIFY(!context.auth()->isSignedIn());
            QVERIFY(context.notificationManager());
            QVERIFY(context.pendingLogs());
            QVERIFY(!context.camera().open());
            QCOMPARE(context.camera().initialOption(), CameraOption::scan);
            QCOMPARE(&NotificationCenter::shared(), &context.notificationCenter());
            // The desktop needs no prompt: notices are allowed from the start.
            QCOMPARE(context.notificationCenter().authorizationStatus(),
                NotificationCenter::AuthorizationStatus::authorized);
            QCOMPARE(&HealthStore::shared(), &context.healthStore());
            QVERIFY(context.healthStore().isHealthDataAvailable());
            QCOMPARE(&WidgetCenter::shared(), &context.widgetCenter());
            QCOMPARE(&SDRepository::shared(), &context.streakRepository());
        }
        QVERIFY(!Shared<NotificationCenter>::isSet());
        QVERIFY(!Shared<HealthStore>::isSet());
        QVERIFY(!Shared<WidgetCenter>::isSet());
        QVERIFY(!Shared<SDRepository>::isSet());
        QCOMPARE(AppContext::instance(), nullptr);
        QVERIFY(!Shared<Preferences>::isSet());
        QVERIFY(!Shared<PersistenceController>::isSet());
        QVERIFY(!Shared<AnalyticsClient>::isSet());
        QVERIFY(!Shared<AuthClient>::isSet());
        QVERIFY(!Shared<CameraOpenStatusViewModel>::isSet());
    }
};

QTEST_GUILESS_MAIN(TestAppContext)
#include "tst_appcontext.moc"
