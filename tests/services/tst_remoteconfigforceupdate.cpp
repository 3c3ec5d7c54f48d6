/*
 * Tests the decision whether the installed version is recent enough, first as a comparison of two
 * texts and then through a real configuration client. Versions are written as dotted numbers
 * followed by the build number in parentheses. The client tests override the installed version,
 * start a fetch, and check before and after the event loop has let that fetch end. The override
 * and the source setting belong to the whole process, so cleanup undoes both after each test.
 */
#include <QtTest>

#include "TestSupport.h"
#include "platform/RemoteConfigClient.h"
#include "services/AppVersion.h"
#include "services/ForceUpdateChecker.h"

// The forced-update check: versions compare by their numbers, part by part; the check
// made right after fetchConfig() sees the values active before that fetch.
class TestRemoteConfigForceUpdate : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        AppVersion::resetInfo();
        qunsetenv("BRIVO_REMOTE_CONFIG_SOURCE");
    }

    void order_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("remote");
        QTest::addColumn<bool>("upToDate");
        QTest::newRow("equal") << "1.1.6(17)"
                               << "1.1.6(17)" << true;
        QTest::newRow("older version and build") << "1.1.6(17)"
                                                 << "1.1.7(18)" << false;
        QTest::newRow("newer version") << "1.1.7(18)"
                                       << "1.1.6(17)" << true;
        // Compared as text, "1.1.10" would sort before "1.1.9" because 1 comes before 9; as
        // numbers, 10 is the larger last part.
        QTest::newRow("10 after 9") << "1.1.10(1)"
                                    << "1.1.9(1)" << true;
        QTest::newRow("9 before 10") << "1.1.9(1)"
                                     << "1.1.10(1)" << false;
        QTest::newRow("minor 2 before 10") << "1.2.0(1)"
                                           << "1.10.0(1)" << false;
        QTest::newRow("build 17 after 9") << "1.1.6(17)"
                                          << "1.1.6(9)" << true;
        QTest::newRow("build 9 before 17") << "1.1.6(9)"
                                           << "1.1.6(17)" << false;
        QTest::newRow("missing part is 0") << "1.1(17)"
                                           << "1.1.0(17)" << true;
        // The local version has no fourth part, which counts as 0 and is below 1.
        QTest::newRow("extra part") << "1.1.0(17)"
                                    << "1.1.0.1(17)" << false;
        // The build number decides only between equal versions: 2 beats 1 here although build 1 is
        // far below 99.
        QTest::newRow("major wins over build") << "2.0.0(1)"
                                               << "1.9.9(99)" << true;
        // An empty remote text demands nothing, so it holds even for the "()" of an installation
        // without version values.
        QTest::newRow("empty remote") << "1.1.6(17)"
                                      << "" << true;
        QTest::newRow("empty remote, no local values") << "()"
                                                       << "" << true;
        // With no local numbers to compare, a readable remote version counts as newer.
        QTest::newRow("no local values") << "()"
                                         << "1.1.6(17)" << false;
        // A remote text that cannot be read as a version must not force an update, so this row and
        // the two after it expect true.
        QTest::newRow("remote not a version") << "1.1.6(17)"
                                              << "latest" << true;
        QTest::newRow("remote with letters") << "1.1.6(17)"
                                             << "1.2.0-beta(3)" << true;
        // The first part is too large for a 64-bit integer; it makes the text unreadable instead
        // of wrapping round to some smaller number.
        QTest::newRow("huge number not a version") << "1.1.6(17)"
                                                   << "99999999999999999999999.0(1)" << true;
    }
    void order()
    {
        QFETCH(QString, local);
        QFETCH(QString, remote);
        QFETCH(bool, upToDate);
        QCOMPARE(ForceUpdateChecker::isUpToDate(local, remote), upToDate);
    }

    // Without any remote value the installed version meets the registered default, and
    // the local text is built from the version and build number and logged with the remote.
    void checksTheInstalledVersionAgainstTheDefault_data()
    {
        QTest::addColumn<QVariantMap>("info");
        QTest::addColumn<QString>("localText");
        QTest::addColumn<bool>("upToDate");
        QTest::newRow("same") << QVariantMap { { "CFBundleShortVersionString", "1.1.6" },
            { "CFBundleVersion", "17" } }
                              << "1.1.6(17)" << true;
        // Build 30 is above the default's 17, but 1.1.5 is below 1.1.6 and that settles it.
        QTest::newRow("older") << QVariantMap { { "CFBundleShortVersionString", "1.1.5" },
            { "CFBundleVersion", "30" } }
                               << "1.1.5(30)" << false;
        QTest::newRow("newer minor") << QVariantMap { { "CFBundleShortVersionString", "1.1.10" },
            { "CFBundleVersion", "1" } }
                                     << "1.1.10(1)" << true;
        // Without the two values the text is just the empty parentheses, which rank below the
        // default.
        QTest::newRow("missing values") << QVariantMap {} << "()" << false;
    }
    void checksTheInstalledVersionAgainstTheDefault()
    {
        QFETCH(QVariantMap, info);
        QFETCH(QString, localText);
        QFETCH(bool, upToDate);
        ScopedDataRoot root;
        RemoteConfigClient config;
        const ForceUpdateChecker checker(config);
        AppVersion::overrideInfo(info);

        // Expected messages are registered ahead of the calls that log them, and one that never
        // arrives fails the test. This one comes when the fetch ends, during the wait below.
        QTest::ignoreMessage(QtInfoMsg, "Error: No remote configuration source is configured");
        checker.fetchConfig();
        // In the "same" row this text equals the remote one below, so the line is expected twice.
        QTest::ignoreMessage(QtInfoMsg, qPrintable(localText));
        QTest::ignoreMessage(QtInfoMsg, "1.1.6(17)");
        // The event loop has not run since fetchConfig(), so the fetch is still open and the
        // default is what gets compared.
        QCOMPARE(checker.isUpToDate(), upToDate);
        // Waits for the fetch to end, so that its log line falls inside this test and the
        // configuration is still alive.
        QVERIFY(QTest::qWaitFor(
            [&] { return config.lastFetchStatus() != RemoteConfigClient::FetchStatus::NoFetchYet; }));
        QCOMPARE(config.stringValue("force_update_current_version"), "1.1.6(17)");
    }

    // A newly published version counts from the check after the fetch has completed.
    void publishedVersionTakesEffectAfterTheFetch()
    {
        ScopedDataRoot root;
        QTemporaryDir dir;
        QFile source(dir.filePath("config.json"));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write("{\"force_update_current_version\":\"1.1.7(18)\"}");
        // Closing writes out the buffered bytes before the client reads the file.
        source.close();
        qputenv("BRIVO_REMOTE_CONFIG_SOURCE", source.fileName().toLocal8Bit());
        RemoteConfigClient config;
        AppVersion::overrideInfo(
            QVariantMap { { "CFBundleShortVersionString", "1.1.6" }, { "CFBundleVersion", "17" } });

        // Each appearance makes its own checker; the fetch outlives the one that started it.
        ForceUpdateChecker(config).fetchConfig();
        QVERIFY(ForceUpdateChecker(config).isUpToDate()); // still the default
        QVERIFY(QTest::qWaitFor(
            [&] { return config.lastFetchStatus() == RemoteConfigClient::FetchStatus::Success; }));
        // The published 1.1.7(18) is now active, and the installed 1.1.6(17) is below it.
        QVERIFY(!ForceUpdateChecker(config).isUpToDate());

        // The next appearance fetches again (expiration 0): an unreadable source keeps it.
        source.remove();
        // A pattern, because the reason after the prefix is not what this test is about.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Error: "));
        ForceUpdateChecker(config).fetchConfig();
        // The status still says Success from the first fetch, so waiting for Failure shows that
        // the second one has ended.
        QVERIFY(QTest::qWaitFor(
            [&] { return config.lastFetchStatus() == RemoteConfigClient::FetchStatus::Failure; }));
        QVERIFY(!ForceUpdateChecker(config).isUpToDate());
    }
};

QTEST_GUILESS_MAIN(TestRemoteConfigForceUpdate)
#include "tst_remoteconfigforceupdate.moc"
