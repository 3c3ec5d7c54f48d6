#include "StoreFixtures.h"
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
// given no analytics (a page tracker's own warning, which breaks nothing at run time). It
// ends with what failed, each cause whole: a QML warning with its file, line and property,
// however far back in the output it first came.
class TestSelfTestVerdict : public QObject
{
    Q_OBJECT

private slots:
    void failsOnWhatTheTourMet_data()
    {
        QTest::addColumn<QStringList>("tourFindings");
        QTest::addColumn<QStringList>("qmlWarnings");
        QTest::addColumn<bool>("pageWithAnalytics"); // the page shown during the tour
        QTest::addColumn<QStringList>("said"); // after "The self-test failed:"; none for a pass
        const QString covered = QStringLiteral(
            "on 05-ProfilePage: the control \"Log Out\" (Button \"logOutButton\" in ProfilePage.qml) is "
            "covered at its centre by Rectangle \"tabBar\" in CustomTabBar.qml");
        const QString unnamed = QStringLiteral(
            "on 03-HomePage: a control without an accessible name: MouseArea in HomePage.qml");
        const QString loop = QStringLiteral("qrc:/qt/qml/Brivo/Home/CaloriesTab.qml:70:13: QML Item: Binding "
                                            "loop detected for property \"height\"");
        const QString unknown = QStringLiteral(
            "qrc:/qt/qml/Brivo/Settings/ProfilePage.qml:12:5: ReferenceError: account is not defined");
        QTest::newRow("every step passed, every view reported")
            << QStringList() << QStringList() << true << QStringList();
        QTest::newRow("a page view went unreported")
            << QStringList() << QStringList() << false << QStringList { "1 page view went unreported" };
        QTest::newRow("a binding loop, named with its file, line and property")
            << QStringList() << QStringList { loop } << true
            << QStringList { "The QML engine gave 1 error or warning:", "  " + loop };
        QTest::newRow("the same warning on each of three visits, and another")
            << QStringList() << QStringList { loop, unknown, loop, loop } << true
            << QStringList { "The QML engine gave 4 errors or warnings:", "  " + loop + " (3 times)",
                   "  " + unknown };
        QTest::newRow("a step that failed")
            << QStringList { QStringLiteral("the tour stopped: the onboarding stayed on gender") }
            << QStringList() << true
            << QStringList { "The page tour found 1 thing wrong:",
                   "  the tour stopped: the onboarding stayed on gender" };
        QTest::newRow("a control drawn under a bar")
            << QStringList { covered } << QStringList() << true
            << QStringList { "The page tour found 1 thing wrong:", "  " + covered };
        QTest::newRow("two findings on two pages, a warning and a lost view")
            << QStringList { unnamed, covered } << QStringList { loop } << false
            << QStringList { "The page tour found 2 things wrong:", "  " + unnamed, "  " + covered,
                   "The QML engine gave 1 error or warning:", "  " + loop, "1 page view went unreported" };
    }
    void failsOnWhatTheTourMet()
    {
        QFETCH(QStringList, tourFindings);
        QFETCH(QStringList, qmlWarnings);
        QFETCH(bool, pageWithAnalytics);
        QFETCH(QStringList, said);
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
        // What the verdict says, in order, each line whole.
        QStringList printed;
        int exitCode = -1;
        {
            const LogCapture log;
            exitCode = verdict.exitCode(tourFindings, qmlWarnings);
            printed = log.lines();
        }
        QCOMPARE(exitCode, said.isEmpty() ? 0 : 1);
        const QStringList expected
            = said.isEmpty() ? QStringList() : QStringList { "The self-test failed:" } + said;
        QVERIFY2(printed == expected,
            qPrintable(QStringLiteral("printed:\n%1\nexpected:\n%2")
                           .arg(printed.join(QLatin1Char('\n')), expected.join(QLatin1Char('\n')))));
    }
};

QTEST_MAIN(TestSelfTestVerdict)
#include "tst_selftestverdict.moc"
