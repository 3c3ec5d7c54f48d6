/*
 * The tests check how a flow gets its segment and page list, and that the first answer is kept.
 * init() builds a SegmentService over a counting remote configuration, recording analytics and
 * real Preferences, and flow() runs one OnboardingService on top of them. Fetches and the
 * segment's timer run on a ManualScheduler, so nothing times out until a test advances it, while
 * results come back through the event loop and have to be drained. The last test uses a real
 * RemoteConfigClient against a local server that stays silent.
 */
#include "DrainEvents.h"
#include "ManualScheduler.h"
#include "TestSupport.h"
#include "onboarding/OnboardingContext.h"
#include "onboarding/OnboardingPage.h"
#include "onboarding/OnboardingService.h"
#include "onboarding/OnboardingViewModel.h"
#include "platform/AnalyticsClient.h"
#include "platform/AsyncWork.h"
#include "platform/KeyValueSuite.h"
#include "platform/RemoteConfigClient.h"
#include "services/AppConfig.h"
#include "services/Preferences.h"
#include "services/SegmentService.h"

#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace std::chrono_literals;

namespace {
// A remote configuration that counts its fetches; each ends when the scheduler says so.
class CountingRemoteConfig : public RemoteConfigClient
{
public:
    explicit CountingRemoteConfig(ManualScheduler &scheduler)
        : m_scheduler(scheduler)
    {
    }

    // The delay is read when a fetch starts, but remoteSegment only when it ends, so a test sets
    // both before it starts a flow.
    std::chrono::milliseconds delay { 100 };
    QString remoteSegment;
    int fetches = 0;

    void fetchAndActivate(FetchCompletion completion) override
    {
        ++fetches;
        // The value becomes active just before the completion runs, so a caller that reads it from
        // the completion sees the new one. The call captures this, so the object has to live until
        // the scheduled time has passed.
        m_scheduler.schedule(delay, [this, completion] {
            m_active = remoteSegment;
            completion(FetchStatus::Success, std::nullopt);
        });
    }
    QVariant value(const QString &key) const override
    {
        // Other keys, and the segment before a fetch has ended, give an invalid QVariant, as a key
        // without a value.
        return key == QLatin1String("segment") && !m_active.isEmpty() ? QVariant(m_active) : QVariant();
    }

private:
    ManualScheduler &m_scheduler;
    QString m_active;
};

class RecordingAnalytics : public AnalyticsClient
{
public:
    void registerSuperProperties(const QVariantMap &properties) override
    {
        // Inserting merges the maps, and a key that is registered again keeps its latest value.
        superProperties.insert(properties);
    }
    void setProfileProperties(const QVariantMap &properties) override { profile.insert(properties); }
    void setProfileProperty(const QString &key, const QVariant &value) override
    {
        profile.insert(key, value);
    }
    QVariantMap superProperties;
    QVariantMap profile;
};
} // namespace

// Which page list a flow gets: a stored segment is taken as it is, with nothing fetched,
// applied or reported; only a fresh install asks the remote configuration, and stores
// and reports what it got, so every later flow gets the same list.
class TestOnboardingService : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScopedDataRoot> m_root;
    // The members below are handed the ones above by reference or pointer, so init() creates them
    // from top to bottom and cleanup() releases them in the opposite order.
    std::unique_ptr<ManualScheduler> m_scheduler;
    std::unique_ptr<CountingRemoteConfig> m_config;
    std::unique_ptr<RecordingAnalytics> m_analytics;
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<SegmentService> m_segments;

    // One flow's page list, letting virtual time run until it arrives.
    std::optional<OnboardingService::Pages> flow()
    {
        // The service works through this object, so it is declared first and destroyed last. Each
        // call makes a new service, and only the members carry anything over from one flow to the
        // next.
        AsyncWork work;
        OnboardingService service(
            work, *m_segments, *m_preferences, std::make_unique<LocalOnboardingConfigurationRepository>());
        QFuture<OnboardingService::Pages> pages = service.pages();
        // 3 s lie past both the segment's 2 s timer and the slowest fetch in the table, 2500 ms,
        // so no fetch is still pending when the flow returns.
        m_scheduler->advance(3s);
        // result() would block on a future that is not finished, so a flow that never delivers
        // becomes an empty optional, which the caller's QVERIFY reports.
        if (!drainUntil([&] { return pages.isFinished(); }))
            return std::nullopt;
        return pages.result();
    }

private slots:
    void init()
    {
        m_root = std::make_unique<ScopedDataRoot>();
        m_scheduler = std::make_unique<ManualScheduler>();
        m_config = std::make_unique<CountingRemoteConfig>(*m_scheduler);
        m_analytics = std::make_unique<RecordingAnalytics>();
        m_preferences = std::make_unique<Preferences>(
            KeyValueSuite::standard(), Preferences::Collaborators { .analytics = m_analytics.get() });
        m_segments = std::make_unique<SegmentService>(*m_config, *m_scheduler, *m_analytics, *m_preferences);
    }
    void cleanup()
    {
        m_segments.reset();
        m_preferences.reset();
        m_analytics.reset();
        m_config.reset();
        m_scheduler.reset();
        m_root.reset();
    }

    void pages_data()
    {
        QTest::addColumn<std::optional<Segment>>("stored");
        QTest::addColumn<QString>("remote");
        QTest::addColumn<int>("fetchMs");
        QTest::addColumn<Segment>("expected");
        QTest::addColumn<int>("fetches");

        using S = std::optional<Segment>;
        QTest::newRow("fresh install, remote original") << S() << "original" << 100 << Segment::original << 1;
        QTest::newRow("fresh install, remote testLonger")
            << S() << "testLonger" << 100 << Segment::testLonger << 1;
        // The fetch would end at 2500 ms, but the timer runs out at 2000 ms and the flow takes
        // testLonger. The late "original" still arrives within the 3 s of flow() and must not
        // change what was chosen or stored.
        QTest::newRow("fresh install, fetch too slow")
            << S() << "original" << 2500 << Segment::testLonger << 1;
        QTest::newRow("stored testLonger, remote now original")
            << S(Segment::testLonger) << "original" << 100 << Segment::testLonger << 0;
        QTest::newRow("stored original, remote now testLonger")
            << S(Segment::original) << "testLonger" << 100 << Segment::original << 0;
    }

    void pages()
    {
        QFETCH(std::optional<Segment>, stored);
        QFETCH(QString, remote);
        QFETCH(int, fetchMs);
        QFETCH(Segment, expected);
        QFETCH(int, fetches);
        // Rows with a stored segment expect no fetch, so they run in a development build too.
        if (fetches > 0 && AppConfig::environment() == EnvironmentType::development)
            QSKIP("a development build does not fetch the segment");

        if (stored)
            m_preferences->setSegment(*stored);
        // Cleared after the segment is stored, so the check at the end sees only what the flow
        // itself registers.
        m_analytics->superProperties.clear();
        m_config->remoteSegment = remote;
        m_config->delay = std::chrono::milliseconds(fetchMs);

        const std::optional<OnboardingService::Pages> got = flow();
        QVERIFY(got);
        QCOMPARE(got->segment, expected);
        QCOMPARE(got->pages, LocalOnboardingConfigurationRepository().pages(expected));
        QCOMPARE(m_config->fetches, fetches);
        // The segment is stored after a timeout as well, so a default counts as an answer and
        // later flows keep it.
        QCOMPARE(m_preferences->segment(), std::optional<Segment>(expected));
        // Only a fetched segment is registered with the analytics service.
        QCOMPARE(m_analytics->superProperties.value(QStringLiteral("segment")),
            fetches > 0 ? QVariant(rawValue(expected)) : QVariant());
    }

    // The first flow decides; a flow started again later fetches nothing and gets the
    // same list, even when the remote configuration changed in between.
    void laterFlowsKeepTheFirstAnswer()
    {
        if (AppConfig::environment() == EnvironmentType::development)
            QSKIP("a development build does not fetch the segment");
        m_config->remoteSegment = QStringLiteral("original");
        const std::optional<OnboardingService::Pages> first = flow();
        QVERIFY(first);
        QCOMPARE(first->segment, Segment::original);

        // The change makes a second fetch visible twice over: it would bring the other page list
        // and raise the count to 2.
        m_config->remoteSegment = QStringLiteral("testLonger");
        const std::optional<OnboardingService::Pages> second = flow();
        QVERIFY(second);
        QCOMPARE(second->segment, Segment::original);
        QCOMPARE(second->pages, first->pages);
        QCOMPARE(m_config->fetches, 1);
    }

    // A configuration source that takes the connection and never answers holds the
    // start-up banner no longer than the segment's timer: once 2 s have passed on the
    // scheduler the flow has its default pages, while the request still hangs.
    void stalledSourceLeavesTheBannerAfterTheTimer()
    {
        if (AppConfig::environment() == EnvironmentType::development)
            QSKIP("a development build does not fetch the segment");
        // No port is given, so the system picks a free one, which is then read back for the
        // address below.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        QList<QTcpSocket *> held;
        // Accepted sockets are kept but never read or answered. They are children of the server
        // and are deleted with it, so the list does not own them.
        connect(&silent, &QTcpServer::newConnection, this, [&] {
            while (QTcpSocket *socket = silent.nextPendingConnection())
                held.append(socket);
        });
        qputenv("BRIVO_REMOTE_CONFIG_SOURCE",
            QStringLiteral("http://127.0.0.1:%1/config.json").arg(silent.serverPort()).toUtf8());
        // A failed check returns from the slot early, so the variable is removed by a scope guard;
        // otherwise it would still be set for tests that run later in this process.
        auto restore = qScopeGuard([] { qunsetenv("BRIVO_REMOTE_CONFIG_SOURCE"); });

        RemoteConfigClient remote;
        SegmentService segments(remote, *m_scheduler, *m_analytics, *m_preferences);
        OnboardingContext::Parts parts;
        parts.preferences = m_preferences.get();
        parts.segments = &segments;
        parts.scheduler = m_scheduler.get();
        OnboardingContext context(parts);
        // Declared after the context it points to, so it is destroyed first.
        OnboardingViewModel flow;
        flow.setContext(&context);
        flow.start();
        QVERIFY(flow.loading());
        // The request reached the source, which keeps it waiting.
        QTRY_COMPARE(held.size(), 1);
        // The request has gone out in real time, but the scheduler has not moved, so handling all
        // waiting events must not end the loading.
        drainEvents();
        QVERIFY(flow.loading());

        // The expected message has to be announced before the timer runs out. QTest also fails the
        // test if it never comes, so this line checks that the timeout was logged.
        QTest::ignoreMessage(QtInfoMsg, "Remote config fetch timed out or failed: TimeoutError()");
        // 1999 ms leave the banner up and one more takes it away, which pins the timer to 2000 ms.
        // Events are handled after each step, since the pages arrive through the event loop.
        m_scheduler->advance(1999ms);
        drainEvents();
        QVERIFY2(flow.loading(), "the banner left before the timer");
        m_scheduler->advance(1ms);
        QVERIFY(drainUntil([&] { return !flow.loading(); }));
        QCOMPARE(flow.pageName(), QStringLiteral("intro"));
        QCOMPARE(m_preferences->segment(), std::optional<Segment>(Segment::testLonger));
        // The open connection shows that the timer ended the wait, not an error or a closed
        // socket.
        QCOMPARE(held.first()->state(), QAbstractSocket::ConnectedState); // still unanswered
    }
};

// No window is needed here, so the tests run on a QCoreApplication.
QTEST_GUILESS_MAIN(TestOnboardingService)
#include "tst_onboardingservice.moc"
