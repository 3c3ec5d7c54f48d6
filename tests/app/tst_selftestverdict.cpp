#include "app/SelfTestVerdict.h"
#include "platform/AnalyticsClient.h"
#include "services/Analytics.h"
#include "services/AnalyticsPageTracker.h"

#include <QTest>

namespace {
// Takes every event and keeps none.
class VerdictSilentAnalytics : public AnalyticsClient
{
public:
    void track(const QString &, const QVariantMap &) override { }
};
} // namespace

// `brivo --self-test` fails on whatever the tour met that a user would miss: a step that
// did not show what it should, a QML warning, and a page view lost because its page was
// given no analytics (a page tracker's own warning, which breaks nothing at run time).
class TestSelfTestVerdict : public QObject
{
    Q_OBJECT

private slots:
    void failsOnWhatTheTourMet_data()
    {
        QTest::addColumn<bool>("tourPassed");
        QTest::addColumn<int>("qmlWarnings");
        QTest::addColumn<bool>("pageWithAnalytics"); // the page shown during the tour
        QTest::addColumn<int>("exitCode");
        QTest::newRow("every step passed, every view reported") << true << 0 << true << 0;
        QTest::newRow("a page view went unreported") << true << 0 << false << 1;
        QTest::newRow("a QML warning") << true << 1 << true << 1;
        QTest::newRow("a step that failed") << false << 0 << true << 1;
    }
    void failsOnWhatTheTourMet()
    {
        QFETCH(bool, tourPassed);
        QFETCH(int, qmlWarnings);
        QFETCH(bool, pageWithAnalytics);
        QFETCH(int, exitCode);
        VerdictSilentAnalytics client;
        Analytics analytics(client);
        const SelfTestVerdict verdict;
        // A page shown during the tour, as a page's QML makes its tracker.
        AnalyticsPageTracker tracker;
        tracker.setPageName(QStringLiteral("home"));
        if (pageWithAnalytics)
            tracker.setAnalytics(&analytics);
        else
            QTest::ignoreMessage(QtWarningMsg, "No analytics to report the page view of home");
        tracker.setActive(true);
        if (!pageWithAnalytics)
            QTest::ignoreMessage(QtWarningMsg, "1 page views went unreported");
        QCOMPARE(verdict.exitCode(tourPassed, qmlWarnings), exitCode);
    }
};

QTEST_MAIN(TestSelfTestVerdict)
#include "tst_selftestverdict.moc"
