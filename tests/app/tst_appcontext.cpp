/*
 * Builds the app's composition root without starting its services and checks it from outside. The
 * first test compares addresses, to prove that the shared accessors and the page environment lead
 * to the context's own objects, and then that nothing stays installed once the context is
 * destroyed. The second runs the end of the onboarding with and without a configured event token,
 * and reads what was sent from the attribution log on disk. Both keep the context in an inner
 * block, because what they check last comes after its destruction.
 */
#include "app/AppContext.h"
#include "backend/PendingLogsViewModel.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "capture/CaptureServices.h"
#include "engagement/NotificationManager.h"
#include "platform/AnalyticsClient.h"
#include "platform/AuthClient.h"
#include "platform/Clock.h"
#include "platform/HealthStore.h"
#include "platform/NotificationCenter.h"
#include "platform/Shared.h"
#include "platform/WidgetCenter.h"
#include "services/AppEnvironment.h"
#include "services/Preferences.h"
#include "services/UserAuthModel.h"
#include "store/Persistence.h"
#include "store/SDRepository.h"
#include "ui/PageEnvironment.h"

#include "TestSupport.h"
#include "onboarding/OnboardingFinisher.h"
#include "platform/AttributionClient.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUuid>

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
            // Addresses are compared here and below, so an equal but separate instance would fail.
            QCOMPARE(AppContext::instance(), &context);
            QCOMPARE(&Preferences::shared(), &context.preferences());
            QCOMPARE(&PersistenceController::shared(), &context.store());
            QVERIFY(context.store().isInMemory());
            QCOMPARE(Shared<CameraOpenStatusViewModel>::peek(), &context.camera());
            // Every page is handed the one environment of app-wide objects, made of the
            // context's own, and the capture pages their own collaborators besides.
            const PageEnvironment env = context.pageEnvironment();
            // Pages must get the context's environment itself; the members checked next are then
            // the same objects wherever a page reaches them.
            QCOMPARE(env.app, &context.environment());
            const AppEnvironment &app = context.environment();
            QCOMPARE(app.clock, &Clock::current());
            QCOMPARE(app.work, &context.work());
            QCOMPARE(app.clipboard, &context.clipboard());
            QCOMPARE(app.notifications, &context.notificationCenter());
            QCOMPARE(app.events, context.analytics());
            QCOMPARE(app.haptics, &context.haptics());
            QCOMPARE(app.fileChooser, &context.fileChooser());
            // These three are checked only for being there, not for which object they are.
            QVERIFY(app.scheduler && app.urlOpener && app.analytics);
            QCOMPARE(env.captureServices, &context.captureServices());
            QCOMPARE(context.captureServices().camera, &context.camera());
            QVERIFY(context.auth());
            // Being signed out is the expected start, as nothing in this test signs anyone in.
            QVERIFY(!context.auth()->isSignedIn());
            QVERIFY(context.notificationManager());
            QVERIFY(context.pendingLogs());
            QVERIFY(!context.camera().open());
            QCOMPARE(context.camera().initialOption(), CameraOption::scan);
            QCOMPARE(&NotificationCenter::shared(), &context.notificationCenter());
            // Nobody has answered the onboarding's question yet: notices wait for the user.
            QCOMPARE(context.notificationCenter().authorizationStatus(),
                NotificationCenter::AuthorizationStatus::notDetermined);
            QCOMPARE(&HealthStore::shared(), &context.healthStore());
            QVERIFY(context.healthStore().isHealthDataAvailable());
            QCOMPARE(&WidgetCenter::shared(), &context.widgetCenter());
            QCOMPARE(&SDRepository::shared(), &context.streakRepository());
        }
        // The block above has ended, so the context's destructor has run; a shared pointer still
        // set here would point to a destroyed object.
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

    // The attribution event of a finished onboarding is a deployment value, like the
    // service's app token: the configured one is sent, and none without it.
    void onboardingEventTokenIsASetting_data()
    {
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<QStringList>("events");
        // The log shows the token masked: of the seven characters of "zq7mfin" the first two stay
        // and the other five become stars, giving "zq*****".
        QTest::newRow("configured") << QByteArray("zq7mfin") << QStringList { "zq*****" };
        QTest::newRow("not configured") << QByteArray() << QStringList {};
    }
    void onboardingEventTokenIsASetting()
    {
        QFETCH(QByteArray, token);
        QFETCH(QStringList, events);
        // A data root of its own for each row, so the log read below holds no events from the row
        // before.
        ScopedDataRoot root;
        if (token.isEmpty())
            qunsetenv("BRIVO_ATTRIBUTION_ONBOARDING_EVENT_TOKEN");
        else
            qputenv("BRIVO_ATTRIBUTION_ONBOARDING_EVENT_TOKEN", token);
        {
            // The token is set or removed in the environment before this, so the context is built
            // with the row's setting already in place.
            AppContext context(AppContext::Options { .inMemoryStore = true, .startServices = false });
            // Attribution is started in both rows with the same app token, so only the event token
            // decides whether an event is sent.
            context.attribution().start(
                AttributionConfig::create(QStringLiteral("abcdef123456"), QStringLiteral("production")));
            // Finishing the onboarding is what sends the event; an empty profile and a random user
            // id are enough, as only the event is looked at.
            QVERIFY(context.onboardingFinisher().finish(OnboardingProfile {}, QUuid::createUuid()));
            context.attribution().start(std::nullopt);
        }
        // Leaves the environment without the token for whatever runs next in this process.
        qunsetenv("BRIVO_ATTRIBUTION_ONBOARDING_EVENT_TOKEN");

        QStringList sent;
        QFile log(root.path() + QStringLiteral("/attribution.jsonl"));
        // The log must exist in the unconfigured row too, so its empty list means that no event
        // was written, not that the file is missing.
        QVERIFY(log.open(QIODevice::ReadOnly));
        // A closing line break leaves an empty last piece; it parses to an empty object, whose
        // kind is not "event", and so is passed over.
        for (const QByteArray &line : log.readAll().split('\n')) {
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            // Entries of other kinds may stand in the same log, so only events are collected.
            if (entry.value(QStringLiteral("kind")).toString() == QStringLiteral("event"))
                sent.append(entry.value(QStringLiteral("payload"))
                                .toObject()
                                .value(QStringLiteral("event"))
                                .toString());
        }
        // The whole list is compared, so an event sent twice would fail as well as a missing one.
        QCOMPARE(sent, events);
    }
};

QTEST_GUILESS_MAIN(TestAppContext)
#include "tst_appcontext.moc"
