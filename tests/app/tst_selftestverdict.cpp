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
        QTest::addColumn<QStringList>("tourFindings");
        QTest::addColumn<int>("qmlWarnings");
        QTest::addColumn<bool>("pageWithAnalytics"); // the page shown during the tour
        QTest::addColumn<int>("exitCode");
        const QString covered = QStringLiteral(
            "on 05-ProfilePage: the control \"Log Out\" (Button \"logOutButton\" in ProfilePage.qml) is "
            "covered at its centre by Rectangle \"tabBar\" in CustomTabBar.qml");
        const QString unnamed = QStringLiteral(
            "on 03-HomePage: a control without an accessible name: MouseArea in HomePage.qml");
        QTest::newRow("every step passed, every view reported") << QStringList() << 0 << true << 0;
        QTest::newRow("a page view went unreported") << QStringList() << 0 << false << 1;
        QTest::newRow("a QML warning") << QStringList() << 1 << true << 1;
        QTest::newRow("a step that failed")
            << QStringList { QStringLiteral("the tour stopped: the onboarding stayed on gender") } << 0
            << true << 1;
        QTest::newRow("a control drawn under a bar") << QStringList { covered } << 0 << true << 1;
        QTest::newRow("two findings on two pages") << QStringList { unnamed, covered } << 0 << true << 1;
    }
    void failsOnWhatTheTourMet()
    {
        QFETCH(QStringList, tourFindings);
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
        // Every finding is said on a line of its own, as the tour gave it, under their count.
        if (!tourFindings.isEmpty()) {
            QTest::ignoreMessage(QtWarningMsg,
                qPrintable(QStringLiteral("The page tour found %1 thing%2 wrong:")
                               .arg(tourFindings.size())
                               .arg(tourFindings.size() == 1 ? "" : "s")));
            for (const QString &finding : std::as_const(tourFindings))
                QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("  ") + finding));
        }
        if (qmlWarnings > 0)
            QTest::ignoreMessage(QtWarningMsg, "1 QML errors or warnings (printed above)");
        if (!pageWithAnalytics)
            QTest::ignoreMessage(QtWarningMsg, "1 page views went unreported");
        QCOMPARE(verdict.exitCode(tourFindings, qmlWarnings), exitCode);
    }
};

QTEST_MAIN(TestSelfTestVerdict)
#include "tst_selftestverdict.moc"
