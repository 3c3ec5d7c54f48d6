/*
 * Checks how the app answers URLs and actions that reach it from outside: widget links that change
 * the camera state, links that are logged, web activities, tracking status names and the feedback
 * quick action. Most tests are table driven, a function ending in _data supplying the rows that
 * its namesake fetches one at a time. The tests call the app's classes directly in this process.
 * Logged text is read back by pointing standard output at a temporary file for the length of one
 * call.
 */
#include "app/AppDelegate.h"
#include "app/BrivoApp.h"
#include "capture/CameraOpenStatusViewModel.h"

#include "platform/AttributionClient.h"

#include "platform/AuthClient.h"

#include "platform/UrlOpener.h"

#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

namespace {
// What a call writes to standard output.
template<class Call> QString capturedDeepLinkOutput(Call call)
{
    QTemporaryFile file;
    if (!file.open())
        return {};
    // Text already buffered must leave before the switch, or it would end up in the file and be
    // taken for the call's output.
    std::fflush(stdout);
    // Keeps a second descriptor for the real standard output, as the dup2 that follows replaces
    // the first.
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(file.handle(), STDOUT_FILENO);
    call();
    // Pushes out what the call left in the stdio buffer while descriptor 1 still points at the
    // file; after the restore it would go to the real output and be missing from the result.
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    // The duplicated descriptor shares its file offset with this one, so the call's writes left it
    // at the end.
    file.seek(0);
    return QString::fromUtf8(file.readAll());
}
} // namespace

// The widget deep links: which link opens what, and what is left alone.
class TestDeepLinks : public QObject
{
    Q_OBJECT

private slots:
    // The last path component picks the action and the host plays no part: otherhost/scanfood
    // opens the camera just as generalinfowidget/scanfood does. Rows that expect label with both
    // flags false are links that must change nothing.
    void links_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("showPopup");
        QTest::addColumn<CameraOption>("initialOption");

        // Starting from a camera state asked for the label mode, to see what each link changes.
        QTest::newRow("log calories")
            << "brivowidget://generalinfowidget/logcalories" << false << true << CameraOption::label;
        QTest::newRow("scan food") << "brivowidget://generalinfowidget/scanfood" << true << false
                                   << CameraOption::scan;
        QTest::newRow("scan barcode")
            << "brivowidget://generalinfowidget/scanbarcode" << true << false << CameraOption::barcode;
        QTest::newRow("another host")
            << "brivowidget://otherhost/scanfood" << true << false << CameraOption::scan;
        QTest::newRow("trailing slash")
            << "brivowidget://generalinfowidget/scanfood/" << true << false << CameraOption::scan;
        QTest::newRow("another scheme")
            << "otherscheme://generalinfowidget/scanfood" << false << false << CameraOption::label;
        QTest::newRow("unknown last component")
            << "brivowidget://generalinfowidget/settings" << false << false << CameraOption::label;
        QTest::newRow("component differs in case")
            << "brivowidget://generalinfowidget/ScanFood" << false << false << CameraOption::label;
        // QUrl lower-cases a scheme as it parses, so a comparison made after parsing could not
        // tell this link from the plain scanfood one.
        QTest::newRow("scheme differs in case")
            << "BrivoWidget://generalinfowidget/scanfood" << false << false << CameraOption::label;
        QTest::newRow("no scheme") << "scanfood" << false << false << CameraOption::label;
        // Here scanfood is the host and the path is empty, so there is no component to match.
        QTest::newRow("no path") << "brivowidget://scanfood" << false << false << CameraOption::label;
    }

    void links()
    {
        QFETCH(QString, url);
        QFETCH(bool, open);
        QFETCH(bool, showPopup);
        QFETCH(CameraOption, initialOption);
        CameraOpenStatusViewModel camera;
        camera.setInitialOption(CameraOption::label);
        // The link as it was written, as the running app receives it.
        BrivoApp::handleOpenURL(url, camera);
        QCOMPARE(camera.open(), open);
        QCOMPARE(camera.showPopup(), showPopup);
        QCOMPARE(camera.initialOption(), initialOption);
        // Holds for every row: none of these links may open logging by text.
        QCOMPARE(camera.showLogWithText(), false);
    }

    // One camera state takes all the links in turn, so each check sees what the earlier links
    // left: barcode gives way to scan, while an unknown link leaves the popup flag as it was.
    void laterLinkResetsTheMode()
    {
        CameraOpenStatusViewModel camera;
        BrivoApp::handleOpenURL(QUrl(QStringLiteral("brivowidget://generalinfowidget/scanbarcode")), camera);
        QCOMPARE(camera.initialOption(), CameraOption::barcode);
        BrivoApp::handleOpenURL(QUrl(QStringLiteral("brivowidget://generalinfowidget/scanfood")), camera);
        QCOMPARE(camera.initialOption(), CameraOption::scan);
        QVERIFY(camera.open());
        // Nothing resets the popup once a link opened it.
        BrivoApp::handleOpenURL(QUrl(QStringLiteral("brivowidget://generalinfowidget/logcalories")), camera);
        BrivoApp::handleOpenURL(QUrl(QStringLiteral("brivowidget://generalinfowidget/unknown")), camera);
        QVERIFY(camera.showPopup());
    }

    void trackingStatusNames_data()
    {
        // Qt Test compares a value's type with its column's when a row is filled, hence the u
        // suffix on the numbers below.
        QTest::addColumn<uint>("status");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0u << "ATTrackingManagerAuthorizationStatusNotDetermined";
        QTest::newRow("1") << 1u << "ATTrackingManagerAuthorizationStatusRestricted";
        QTest::newRow("2") << 2u << "ATTrackingManagerAuthorizationStatusDenied";
        QTest::newRow("3") << 3u << "ATTrackingManagerAuthorizationStatusAuthorized";
        QTest::newRow("4 prints nothing") << 4u << "";
    }

    void trackingStatusNames()
    {
        QFETCH(uint, status);
        QFETCH(QString, name);
        QCOMPARE(Tracking::authorizationStatusName(status), name);
    }

    void printedUrlsKeepOnlySchemeAndHost_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("printed");
        // With a single slash after the colon there is no host, so only the scheme and "://"
        // remain.
        QTest::newRow("sign-in callback")
            << "com.googleusercontent.apps.x:/oauth2redirect?code=SECRET&state=abc"
            << "com.googleusercontent.apps.x://";
        QTest::newRow("widget link") << "brivowidget://generalinfowidget/scanfood"
                                     << "brivowidget://generalinfowidget";
        QTest::newRow("web link with token") << "https://example.org/path?token=SECRET#frag"
                                             << "https://example.org";
        // Text without a scheme gives a fixed placeholder, so the text itself is not printed.
        QTest::newRow("no scheme") << "just-text"
                                   << "(no scheme)";
    }

    void printedUrlsKeepOnlySchemeAndHost()
    {
        QFETCH(QString, url);
        QFETCH(QString, printed);
        QCOMPARE(AppDelegate::printable(QUrl(url)), printed);
        // States the rule apart from the exact format: a code or token in the query must not reach
        // the printed form.
        QVERIFY(!AppDelegate::printable(QUrl(url)).contains(QStringLiteral("SECRET")));
    }

    // Every incoming link is logged as one plain line naming its scheme and host only.
    void incomingLinksAreLoggedPlainly()
    {
        AttributionClient attribution;
        SignInProviderFlow signIn;
        AppDelegate delegate(attribution, signIn);
        // The whole output is compared, newline included, so any further line on standard output
        // during the call fails the test too.
        QCOMPARE(capturedDeepLinkOutput([&] {
            delegate.open(QUrl(QStringLiteral("brivowidget://generalinfowidget/scanfood?token=SECRET")));
        }),
            QStringLiteral("Link received: brivowidget://generalinfowidget\n"));
        QCOMPARE(capturedDeepLinkOutput([&] {
            delegate.continueUserActivity(QLatin1String(AppDelegate::browsingWebActivityType),
                QUrl(QStringLiteral("https://example.org/invite?code=SECRET")));
        }),
            QStringLiteral("Web link received: https://example.org\n"));
    }

    void universalLinks()
    {
        AttributionClient attribution;
        SignInProviderFlow signIn;
        AppDelegate delegate(attribution, signIn);
        // A browsing activity counts as handled even when it carries no URL; the activity type
        // alone decides between these two calls.
        QVERIFY(
            delegate.continueUserActivity(QLatin1String(AppDelegate::browsingWebActivityType), std::nullopt));
        QVERIFY(!delegate.continueUserActivity(QStringLiteral("com.example.handoff"), std::nullopt));
    }

    // The feedback action writes to the configured address, and says when it could not.
    void feedbackQuickAction_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("mailClient");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("opened");

        const QString feedback = QLatin1String(QuickActionsManager::feedbackShortcutType);
        QTest::newRow("configured") << feedback << "help@example.org" << true << true
                                    << "mailto:help@example.org";
        QTest::newRow("no address") << feedback << "" << true << false << "";
        // The address is still requested here; the action reports false because the opener did not
        // handle it. With no address, nothing is requested at all.
        QTest::newRow("no mail client")
            << feedback << "help@example.org" << false << false << "mailto:help@example.org";
        QTest::newRow("unknown action") << "com.example.other"
                                        << "help@example.org" << true << false << "";
    }

    void feedbackQuickAction()
    {
        QFETCH(QString, action);
        QFETCH(QString, address);
        QFETCH(bool, mailClient);
        QFETCH(bool, done);
        QFETCH(QString, opened);
        // Set before the action runs, since the address comes from the environment; an empty one
        // stands for no address configured.
        qputenv("BRIVO_SUPPORT_EMAIL", address.toUtf8());
        RecordingUrlOpener opener;
        opener.setHandled(mailClient);
        QuickActionsManager actions(opener);
        QCOMPARE(actions.handle(action), done);
        // Comparing emptiness first ends the test on a mismatch, so constFirst below is reached
        // only with a request in the list.
        QCOMPARE(opener.requestedUrls().isEmpty(), opened.isEmpty());
        if (!opened.isEmpty())
            QCOMPARE(opener.requestedUrls().constFirst(), QUrl(opened));
        qunsetenv("BRIVO_SUPPORT_EMAIL");
    }
};

// Creates a QCoreApplication rather than a GUI one, so these tests run without a display.
QTEST_GUILESS_MAIN(TestDeepLinks)
#include "tst_deeplinks.moc"
