/*
 * Compares the two texts of AppVersion with the build's macros, then with substitute info
 * dictionaries. The substitute is static state set through overrideInfo(), so every test has to
 * end with it reset.
 */
#include <QtTest>

#include "services/AppVersion.h"

// The version texts of the installed app: built in from the build, or empty when missing.
class TestAppVersion : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each data row, even a failed one, so an override cannot reach the next test.
    void cleanup() { AppVersion::resetInfo(); }

    void builtInVersionIsTheBuilds()
    {
        QCOMPARE(AppVersion::shortVersion(), QStringLiteral(BRIVO_VERSION));
        QCOMPARE(AppVersion::buildNumber(), QStringLiteral(BRIVO_BUILD_NUMBER));
        // The comparison with the macro would also pass if both were empty.
        QVERIFY(!AppVersion::shortVersion().isEmpty());
    }

    void lookups_data()
    {
        QTest::addColumn<bool>("hasInfo");
        QTest::addColumn<QVariantMap>("info");
        QTest::addColumn<QString>("shortVersion");
        QTest::addColumn<QString>("buildNumber");
        QTest::newRow("both texts") << true
                                    << QVariantMap { { "CFBundleShortVersionString", "1.1.6" },
                                           { "CFBundleVersion", "17" } }
                                    << "1.1.6"
                                    << "17";
        // A value of the wrong type counts as missing: the number 17 gives an empty text, not
        // "17".
        QTest::newRow("build number as a number")
            << true << QVariantMap { { "CFBundleShortVersionString", "1.1.6" }, { "CFBundleVersion", 17 } }
            << "1.1.6"
            << "";
        QTest::newRow("keys missing") << true << QVariantMap { { "Other", "x" } } << ""
                                      << "";
        QTest::newRow("no dictionary") << false << QVariantMap {} << ""
                                       << "";
    }
    void lookups()
    {
        QFETCH(bool, hasInfo);
        QFETCH(QVariantMap, info);
        QFETCH(QString, shortVersion);
        QFETCH(QString, buildNumber);
        // Without hasInfo the info column is ignored and nullopt is passed, which differs from a
        // dictionary lacking the keys.
        AppVersion::overrideInfo(hasInfo ? std::optional<QVariantMap>(info) : std::nullopt);
        QCOMPARE(AppVersion::shortVersion(), shortVersion);
        QCOMPARE(AppVersion::buildNumber(), buildNumber);
    }
};

QTEST_GUILESS_MAIN(TestAppVersion)
#include "tst_appversion.moc"
