/*
 * Calls the folder, file-name and settings helpers and compares their answers with fixed
 * expectations, and for folders also with the permissions found on disk. The data root comes from
 * BRIVO_DATA_ROOT, so a test points the variable at a temporary folder, makes its calls, and only
 * then puts the old value back. Environment variables belong to the whole process, so a value left
 * behind would reach the tests that run later. Slots ending in _data supply the rows for the slot
 * of the same name, which runs once per row.
 */
#include <QtTest>

#include "TestSupport.h"
#include "platform/AppSettings.h"
#include "platform/KeyValueSuite.h"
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
        // The mask keeps just the two read bits, and a default-constructed Permissions is the
        // empty set, so this holds when neither group nor others can read the folder.
        QCOMPARE(
            QFileInfo(group).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        QVERIFY(Sandbox::documentsDirectory().startsWith(root.path()));
        QVERIFY(Sandbox::applicationSupportDirectory() != Sandbox::documentsDirectory());
    }

    // Every folder the app makes on the way to one it needs is owner-only, not just the last.
    void everyCreatedFolderIsOwnerOnly_data()
    {
        QTest::addColumn<QString>("relative"); // under the data root
        QTest::newRow("preferences of a group") << "AppGroup/group.test/Library/Preferences";
        QTest::newRow("application support") << "Library/Application Support";
        QTest::newRow("object folders") << "objects/users/u1/photos";
    }
    // Each row reaches its folder through a different entry point, chosen by the prefix of the
    // path. The checks then walk the path from the top, so a parent left open to others fails even
    // when the last folder is private.
    void everyCreatedFolderIsOwnerOnly()
    {
        QFETCH(QString, relative);
        QTemporaryDir base;
        // Neither "made" nor "root" exists yet, so the code under test has to create the data root
        // and its parent as well.
        const QString root = base.path() + QStringLiteral("/made/root");
        const QByteArray previous = qgetenv("BRIVO_DATA_ROOT");
        qputenv("BRIVO_DATA_ROOT", root.toLocal8Bit());
        if (relative.startsWith(QLatin1String("AppGroup/")))
            QVERIFY(KeyValueSuite::suite(QStringLiteral("group.test")));
        else if (relative.startsWith(QLatin1String("Library/")))
            Sandbox::applicationSupportDirectory();
        else
            QVERIFY(Sandbox::ensureDirectory(Sandbox::dataRoot() + QLatin1Char('/') + relative));
        qputenv("BRIVO_DATA_ROOT", previous);
        // Collects each folder level from the outside in. For "objects/users/u1/photos" that is
        // made, root, then objects, users, u1 and photos below it, six in all.
        QStringList folders { base.path() + QStringLiteral("/made"), root };
        QString at = root;
        for (const QString &part : relative.split(QLatin1Char('/')))
            folders << (at += QLatin1Char('/') + part);
        for (const QString &folder : std::as_const(folders)) {
            QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
            // In Qt's permission flags the lowest hex digit is for others and the next for the
            // group, so 0x0077 covers read, write and execute for both. The owner digits are left
            // out of the check.
            QVERIFY2((QFileInfo(folder).permissions().toInt() & 0x0077) == 0, qPrintable(folder));
        }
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
        // Must be called while the variable still names the shared folder; the checks below need
        // only the returned path.
        const QString docs = Sandbox::documentsDirectory();
        qputenv("BRIVO_DATA_ROOT", previous);
        // Masking with the same set ignores the extra user bits Qt reports for the current user,
        // and still fails if one of the granted bits was taken away.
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
        // The C++ escape stands for a single backslash. It is an ordinary character in a Unix file
        // name, yet the guard is expected to refuse it like a slash.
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
        // A key becomes a variable name by putting an underscore before each capital,
        // upper-casing, and adding the BRIVO_ prefix.
        QCOMPARE(AppSettings::environmentName(QStringLiteral("backendBaseUrl")),
            QStringLiteral("BRIVO_BACKEND_BASE_URL"));
        qputenv("BRIVO_SUPPORT_EMAIL", "help@example.org");
        QCOMPARE(AppSettings::value(QStringLiteral("supportEmail")), QStringLiteral("help@example.org"));
        qunsetenv("BRIVO_SUPPORT_EMAIL");
        // With the variable gone the fallback is returned, which holds only as long as the config
        // file has no supportEmail entry.
        QCOMPARE(AppSettings::value(QStringLiteral("supportEmail"), QStringLiteral("none")),
            QStringLiteral("none"));
    }

    void settingsFromTheFile_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "remoteConfigSource"
                               << "https://example.org/config.json";
        QTest::newRow("quoted with a comma") << "appStoreUrl"
                                             << "https://example.org/app?x=a,b";
        // INI readers such as QSettings split an unquoted value at its commas into a list. The row
        // expects the whole text back, commas included.
        QTest::newRow("unquoted with commas") << "backendBaseUrl"
                                              << "https://example.org/v2?fields=a,b,c";
        QTest::newRow("missing key") << "supportEmail"
                                     << "fallback";
    }
    void settingsFromTheFile()
    {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const QString path = AppSettings::configFilePath();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // There is no supportEmail line on purpose: the "missing key" row relies on it to get the
        // fallback.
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
