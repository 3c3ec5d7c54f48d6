#include <QtTest>

#include "TestSupport.h"
#include "platform/AppSettings.h"
#include "platform/Sandbox.h"

// Folder placement under the data root, and the file-name guard used for photo names.
class TestSandbox : public QObject
{
    Q_OBJECT
private slots:
    void foldersLieUnderTheDataRoot()
    {
        ScopedDataRoot root;
        const QString group = Sandbox::appGroupContainer(QStringLiteral("group.test"));
        QVERIFY(group.startsWith(root.path()));
        QVERIFY(QFileInfo(group).isDir());
        QCOMPARE(QFileInfo(group).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        QVERIFY(Sandbox::documentsDirectory().startsWith(root.path()));
        QVERIFY(Sandbox::applicationSupportDirectory() != Sandbox::documentsDirectory());
    }

    void anExistingRootKeepsItsAccess()
    {
        // A data root pointed at a folder someone shares must not be locked to us.
        QTemporaryDir shared;
        const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
            | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(shared.path(), open));
        const QByteArray previous = qgetenv("BRIVO_DATA_ROOT");
        qputenv("BRIVO_DATA_ROOT", shared.path().toLocal8Bit());
        const QString docs = Sandbox::documentsDirectory();
        qputenv("BRIVO_DATA_ROOT", previous);
        QCOMPARE(QFileInfo(shared.path()).permissions() & open, open);
        QCOMPARE(QFileInfo(docs).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }

    void bareFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bare");
        QTest::newRow("photo") << "0F0E-AB.png" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dotdot") << ".." << false;
        QTest::newRow("slash") << "../etc/passwd" << false;
        QTest::newRow("absolute") << "/tmp/x.png" << false;
        QTest::newRow("backslash") << "a\\b.png" << false;
    }
    void bareFileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, bare);
        QCOMPARE(Sandbox::isBareFileName(name), bare);
    }

    void settingsPreferTheEnvironment()
    {
        QCOMPARE(AppSettings::environmentName(QStringLiteral("backendBaseUrl")), QStringLiteral("BRIVO_BACKEND_BASE_URL"));
        qputenv("BRIVO_SUPPORT_EMAIL", "help@example.org");
        QCOMPARE(AppSettings::value(QStringLiteral("supportEmail")), QStringLiteral("help@example.org"));
        qunsetenv("BRIVO_SUPPORT_EMAIL");
        QCOMPARE(AppSettings::value(QStringLiteral("supportEmail"), QStringLiteral("none")), QStringLiteral("none"));
    }

    void settingsFromTheFile_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "remoteConfigSource" << "https://example.org/config.json";
        QTest::newRow("quoted with a comma") << "appStoreUrl" << "https://example.org/app?x=a,b";
        QTest::newRow("unquoted with commas") << "backendBaseUrl" << "https://example.org/v2?fields=a,b,c";
        QTest::newRow("missing key") << "supportEmail" << "fallback";
    }
    void settingsFromTheFile()
    {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const QString path = AppSettings::configFilePath();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[General]\n"
                   "remoteConfigSource=https://example.org/config.json\n"
                   "appStoreUrl=\"https://example.org/app?x=a,b\"\n"
                   "backendBaseUrl=https://example.org/v2?fields=a,b,c\n");
        file.close();
        QCOMPARE(AppSettings::value(key, QStringLiteral("fallback")), expected);
    }
};

QTEST_GUILESS_MAIN(TestSandbox)
#include "tst_sandbox.moc"
