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
};

QTEST_GUILESS_MAIN(TestSandbox)
#include "tst_sandbox.moc"
