#include <QtTest>

#include "platform/AnalyticsClient.h"
#include "services/Analytics.h"
#include "services/AnalyticsPageTracker.h"

namespace {
// Keeps the names and page names of tracked events.
class AnalyticsPageTrackerRecordingAnalytics : public AnalyticsClient
{
public:
    void track(const QString &event, const QVariantMap &properties) override
    {
        sent.append(event + ':' + properties.value("page_name").toString());
    }
    QStringList sent;
};
} // namespace

// The page-view report: one "page_viewed" per showing of the page, none while hidden.
class TestAnalyticsPageTracker : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_recorder.sent.clear(); }

    void everyShowingSendsOneEvent()
    {
        AnalyticsPageTracker tracker;
        tracker.setAnalytics(&m_analytics);
        tracker.setPageName("set_log");
        QVERIFY(m_recorder.sent.isEmpty());
        tracker.setActive(true); // shown
        tracker.setActive(true); // still shown: nothing new
        tracker.setActive(false); // hidden
        QCOMPARE(m_recorder.sent, QStringList { "page_viewed:set_log" });
        tracker.setActive(true); // shown again
        QCOMPARE(m_recorder.sent, (QStringList { "page_viewed:set_log", "page_viewed:set_log" }));
    }

    // Created by QML already shown: one event, sent once every property is set, whatever
    // order QML sets them in.
    void createdShownWaitsForItsName()
    {
        AnalyticsPageTracker tracker;
        tracker.classBegin();
        tracker.setActive(true);
        tracker.setPageName("camera");
        tracker.setAnalytics(&m_analytics);
        QVERIFY(m_recorder.sent.isEmpty());
        tracker.componentComplete();
        QCOMPARE(m_recorder.sent, QStringList { "page_viewed:camera" });
    }

    // A page that hands in no analytics says so instead of losing its views unseen, and
    // one whose analytics went away does not reach the destroyed object.
    void withoutAnalyticsAShowingIsReported()
    {
        AnalyticsPageTracker tracker;
        tracker.setPageName("home");
        QTest::ignoreMessage(QtWarningMsg, "No analytics to report the page view of home");
        tracker.setActive(true);
        tracker.setActive(false);

        auto gone = std::make_unique<Analytics>(m_recorder);
        tracker.setAnalytics(gone.get());
        gone.reset();
        QTest::ignoreMessage(QtWarningMsg, "No analytics to report the page view of home");
        tracker.setActive(true);
        QVERIFY(m_recorder.sent.isEmpty());
    }

private:
    AnalyticsPageTrackerRecordingAnalytics m_recorder;
    Analytics m_analytics { m_recorder };
};

QTEST_GUILESS_MAIN(TestAnalyticsPageTracker)
#include "tst_analyticspagetracker.moc"
