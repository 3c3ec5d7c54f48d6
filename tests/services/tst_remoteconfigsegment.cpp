/*
 * Tests how the segment is chosen from the remote configuration and how a chosen segment is stored
 * and reported. A scripted configuration and the service share one manual scheduler, so both the
 * fetch and the timeout happen only as the test advances time. The race test sets the script,
 * starts the fetch, steps to just before the expected answer and then onto it, and finally lets a
 * slower fetch finish. Analytics calls end up in maps that the tests read back.
 */
#include <QtTest>

#include "ManualScheduler.h"
#include "TestSupport.h"
#include "platform/AnalyticsClient.h"
#include "platform/KeyValueSuite.h"
#include "platform/RemoteConfigClient.h"
#include "services/AppConfig.h"
#include "services/Preferences.h"
#include "services/SegmentService.h"

using namespace std::chrono_literals;
using RemoteConfigSegmentStatus = RemoteConfigClient::FetchStatus;

namespace {
// A remote configuration whose fetch ends when the test's scheduler says so.
class ScriptedRemoteConfig : public RemoteConfigClient
{
public:
    ScriptedRemoteConfig(ManualScheduler &scheduler)
        : m_scheduler(scheduler)
    {
    }

    // Virtual time from the call to its end; read when the fetch starts, whereas succeeds and
    // remoteSegment are read when it ends.
    std::chrono::milliseconds delay { 0 };
    bool succeeds = true;
    QVariant remoteSegment; // invalid: the key is absent
    int fetches = 0;

    // Goes through the scheduler even with no delay, so the completion does not run inside the
    // call. The callback uses this object, which must therefore outlive pending fetches.
    void fetchAndActivate(FetchCompletion completion) override
    {
        ++fetches;
        m_scheduler.schedule(delay, [this, completion] {
            if (succeeds) {
                // Set before the completion runs, so that the service finds the new value when it
                // asks for the segment. A failure leaves the old value alone.
                m_active = remoteSegment;
                completion(RemoteConfigSegmentStatus::Success, std::nullopt);
            } else {
                completion(RemoteConfigSegmentStatus::Failure, QStringLiteral("offline"));
            }
        });
    }
    QVariant value(const QString &key) const override { return key == "segment" ? m_active : QVariant(); }

private:
    ManualScheduler &m_scheduler;
    QVariant m_active;
};

// Keeps properties in maps instead of sending them; inserting merges, so a later value replaces an
// earlier one under the same key.
class RemoteConfigSegmentRecordingAnalytics : public AnalyticsClient
{
public:
    void registerSuperProperties(const QVariantMap &properties) override
    {
        superProperties.insert(properties);
    }
    void setProfileProperties(const QVariantMap &properties) override { profile.insert(properties); }
    QVariantMap superProperties;
    QVariantMap profile;
};
} // namespace

// The segment fetch races the remote configuration against a 2-second timer on virtual
// time; every failure gives testLonger, and the answer comes when the first of the two ends.
class TestRemoteConfigSegment : public QObject
{
    Q_OBJECT
private slots:
    // Built in order of dependence: the objects further down hold references or pointers to those
    // made before them.
    void init()
    {
        m_root = std::make_unique<ScopedDataRoot>();
        m_scheduler = std::make_unique<ManualScheduler>();
        m_config = std::make_unique<ScriptedRemoteConfig>(*m_scheduler);
        m_analytics = std::make_unique<RemoteConfigSegmentRecordingAnalytics>();
        m_preferences = std::make_unique<Preferences>(
            KeyValueSuite::standard(), Preferences::Collaborators { .analytics = m_analytics.get() });
        m_service = std::make_unique<SegmentService>(*m_config, *m_scheduler, *m_analytics, *m_preferences);
    }
    void cleanup()
    {
        // The service uses the preferences, so it goes first.
        m_service.reset();
        m_preferences.reset();
        m_root.reset();
    }

    void race_data()
    {
        QTest::addColumn<int>("fetchMs");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QVariant>("remote");
        QTest::addColumn<Segment>("expected");
        QTest::addColumn<int>("answerMs");
        QTest::addColumn<QString>("log");

        const QString failed = "Remote config fetch timed out or failed: ";
        const QString unknown = "using default segment data because we got an unknown segment: ";
        QTest::newRow("original in time")
            << 500 << true << QVariant("original") << Segment::original << 500 << "segment: original";
        // One millisecond before the timer, so the fetch still wins.
        QTest::newRow("testLonger in time")
            << 1999 << true << QVariant("testLonger") << Segment::testLonger << 1999 << "segment: testLonger";
        // Fails at time 0, and the answer comes at once with the reason from the fetch, without
        // waiting for the timer.
        QTest::newRow("immediate failure")
            << 0 << false << QVariant("original") << Segment::testLonger << 0 << failed + "offline";
        // The timer decides at 2 s, and the answer does not wait for the fetch under way.
        QTest::newRow("failure after the timer") << 3000 << false << QVariant("original")
                                                 << Segment::testLonger << 2000 << failed + "TimeoutError()";
        QTest::newRow("success after 5 s") << 5000 << true << QVariant("original") << Segment::testLonger
                                           << 2000 << failed + "TimeoutError()";
        // The match is case-sensitive: "Original" is treated like an unknown name and logged as it
        // was received.
        QTest::newRow("other letter case")
            << 100 << true << QVariant("Original") << Segment::testLonger << 100 << unknown + "Original";
        QTest::newRow("unknown text")
            << 100 << true << QVariant("control") << Segment::testLonger << 100 << unknown + "control";
        QTest::newRow("empty text") << 100 << true << QVariant("") << Segment::testLonger << 100 << unknown;
        // An absent key reads as an empty text, so the log line is the same as in the row above.
        QTest::newRow("absent key") << 100 << true << QVariant() << Segment::testLonger << 100 << unknown;
    }
    void race()
    {
        if (AppConfig::environment() == EnvironmentType::development)
            QSKIP("a development build does not fetch the segment");
        QFETCH(int, fetchMs);
        QFETCH(bool, succeeds);
        QFETCH(QVariant, remote);
        QFETCH(Segment, expected);
        QFETCH(int, answerMs);
        QFETCH(QString, log);
        m_config->delay = std::chrono::milliseconds(fetchMs);
        m_config->succeeds = succeeds;
        m_config->remoteSegment = remote;

        // Registered before the fetch, since the line is logged while the time advances; a
        // different text or none fails the row.
        QTest::ignoreMessage(QtInfoMsg, qPrintable(log));
        QFuture<Segment> answer = m_service->fetchSegment();
        QCOMPARE(m_config->fetches, 1);
        if (answerMs > 0) {
            // Stops one millisecond short to catch an early answer. For the 5-second fetch this
            // goes to 1999 ms, where nothing is decided yet, and the next step reaches the timer
            // at 2000.
            m_scheduler->advance(std::chrono::milliseconds(answerMs - 1));
            QVERIFY2(!answer.isFinished(), "answered before the fetch ended");
            m_scheduler->advance(1ms);
        } else {
            // Work due at time 0 still waits in the scheduler until it is advanced, even by
            // nothing.
            m_scheduler->advance(0ms);
        }
        QVERIFY(answer.isFinished());
        QCOMPARE(answer.result(), expected);
        // A fetch that outlived the timer ends later and changes nothing.
        m_scheduler->advance(std::chrono::milliseconds(std::max(0, fetchMs - answerMs)));
        QCOMPARE(answer.result(), expected);
        // The late end of the losing fetch, for example at 5000 ms after an answer at 2000, must
        // not add a second result.
        QCOMPARE(answer.resultCount(), 1);
        QCOMPARE(m_scheduler->pendingCount(), 0); // the timer does not outlive the race
    }

    void applyStoresAndReportsTheSegment()
    {
        m_service->applySegment(Segment::testLonger);
        QCOMPARE(m_preferences->segment(), std::optional<Segment>(Segment::testLonger));
        QCOMPARE(m_analytics->superProperties.value("segment"), QVariant("testLonger"));
        QCOMPARE(m_analytics->profile.value("segment"), QVariant("testLonger"));

        // Applying another segment has to replace the first in the preferences and in both sets of
        // analytics properties.
        m_service->applySegment(Segment::original);
        QCOMPARE(m_preferences->segment(), std::optional<Segment>(Segment::original));
        QCOMPARE(m_analytics->superProperties.value("segment"), QVariant("original"));
        QCOMPARE(m_analytics->profile.value("segment"), QVariant("original"));
    }

private:
    std::unique_ptr<ScopedDataRoot> m_root;
    std::unique_ptr<ManualScheduler> m_scheduler;
    std::unique_ptr<ScriptedRemoteConfig> m_config;
    std::unique_ptr<RemoteConfigSegmentRecordingAnalytics> m_analytics;
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<SegmentService> m_service;
};

QTEST_GUILESS_MAIN(TestRemoteConfigSegment)
#include "tst_remoteconfigsegment.moc"
