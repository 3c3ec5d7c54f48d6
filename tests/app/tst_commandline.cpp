#include "Displays.h"
#include "ScratchMount.h"
#include "StoreFileContents.h"
#include "StoreFixtures.h"
#include "model/Food.h"
#include "platform/LocalSockets.h"
#include "platform/Sandbox.h"
#include "platform/SingleInstance.h"
#include "services/AppConfig.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The app's command line as a user meets it on a desktop, with and without a display,
// and one running app per data root.
class TestCommandLine : public QObject
{
    Q_OBJECT

private:
    struct Run
    {
        int exitCode = -1;
        QProcess::ExitStatus status = QProcess::CrashExit;
        QString out;
        QString err;
    };

    // The app offscreen on data root root.
    static QProcessEnvironment offscreenOn(const QString &root)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("BRIVO_DATA_ROOT"), root);
        return env;
    }

    // Every file and folder under folder with its size and modification time.
    static QStringList treeOf(const QString &folder)
    {
        QStringList tree;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            tree.append(QStringLiteral("%1 %2 %3")
                            .arg(info.filePath())
                            .arg(info.isDir() ? -1 : info.size())
                            .arg(info.lastModified().toMSecsSinceEpoch()));
        }
        tree.sort();
        return tree;
    }

    // The limit only guards against a hang: the self-test walks every page, which on a busy
    // machine takes minutes; the watchdog of the whole test function stops at five.
    static Run run(const QStringList &arguments, const QProcessEnvironment &env, int timeoutMs = 240000)
    {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(BRIVO_APP_PATH), arguments);
        Run result;
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        result.exitCode = process.exitCode();
        result.status = process.exitStatus();
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    // What the app printed, every line: Qt Test cuts a failure's message at about a thousand
    // characters, and the self-test's output runs to many more.
    static void printWhole(const QString &said)
    {
        for (const QString &line : said.split(QLatin1Char('\n')))
            qInfo().noquote() << line;
    }
    // The same for a failure's message: the self-test's verdict first (it ends the output,
    // each cause whole: a QML warning with its file, line and property), then the rest.
    static QString causeFirst(const QString &said)
    {
        const qsizetype verdict = said.lastIndexOf(QStringLiteral("The self-test failed:"));
        if (verdict < 0)
            return said;
        return said.mid(verdict) + QStringLiteral("\n(all it printed is above, whole)\n")
            + said.left(verdict);
    }

private slots:
    // The command line is answered wherever the app runs: with no display at all, and with
    // one named that does not answer. Help, the version and a wrong option need no display;
    // a window, or a link with no app running to take it, ends with one line that says why
    // and the status 2; a platform that cannot start says so too. Never an abort, and
    // nothing is made in the data root. Qt's own options are left to Qt, whatever comes
    // after them.
    void answersWithoutAUsableDisplay_data()
    {
        QTest::addColumn<QString>("display"); // "none", or "silent": named, no server there
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("printed");

        for (const QString display : { QStringLiteral("none"), QStringLiteral("silent") }) {
            const QString cannot = display == QLatin1String("none")
                ? QStringLiteral("no display to open a window on")
                : QStringLiteral("does not answer");
            const auto row = [&display](const char *name) {
                return &QTest::addRow("%s: %s", qPrintable(display), name);
            };
            *row("--help") << display << QStringList { "--help" } << 0 << "--self-test";
            *row("--version") << display << QStringList { "--version" } << 0 << "Brivo " BRIVO_VERSION;
            *row("--bogus") << display << QStringList { "--bogus" } << 2 << "Unknown option 'bogus'";
            *row("a window") << display << QStringList {} << 2 << cannot;
            *row("a link with no app running")
                << display << QStringList { "brivowidget://generalinfowidget/scanfood" } << 2 << cannot;
            *row("-platform bogus") << display << QStringList { "-platform", "bogus" } << 2
                                    << "the platform bogus could not be started";
            *row("Qt's -platform, then --version")
                << display << QStringList { "-platform", "offscreen", "--version" } << 0
                << "Brivo " BRIVO_VERSION;
            *row("Qt's -reverse, then --bogus")
                << display << QStringList { "-reverse", "--bogus" } << 2 << "Unknown option 'bogus'";
        }
        QTest::newRow("none: the self-test chooses offscreen")
            << "none" << QStringList { "--self-test" } << 0 << "";
    }

    void answersWithoutAUsableDisplay()
    {
        QFETCH(QString, display);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, printed);
        QTemporaryDir root;
        QProcessEnvironment env = display == QLatin1String("none") ? Displays::none() : Displays::silent();
        env.insert(QStringLiteral("BRIVO_DATA_ROOT"), root.path());
        const Run result = run(arguments, env);
        const QString said = result.out + result.err;
        if (result.status != QProcess::NormalExit || result.exitCode != exitCode || !said.contains(printed))
            printWhole(said);
        QVERIFY2(result.status == QProcess::NormalExit, qPrintable(causeFirst(said)));
        QVERIFY2(result.exitCode == exitCode,
            qPrintable(QStringLiteral("%1: %2").arg(result.exitCode).arg(causeFirst(said))));
        QVERIFY2(said.contains(printed), qPrintable(causeFirst(said)));
        if (exitCode == 2) {
            QVERIFY2(result.err.startsWith(QStringLiteral("brivo: ")), qPrintable(result.err));
            QCOMPARE(result.err.trimmed().count(QLatin1Char('\n')), 0); // one line
            QVERIFY(result.out.isEmpty());
        }
        QVERIFY2(QDir(root.path()).isEmpty(), qPrintable(treeOf(root.path()).join(QLatin1Char('\n'))));
    }

    // On a display that answers (an X server of the test's own) the window opens: the check
    // of the display lets a live one through.
    void opensItsWindowOnADisplayThatAnswers()
    {
        Displays::Live display;
        if (!display.isValid())
            QSKIP("needs Xvfb (scripts/install-deps.sh)");
        QTemporaryDir root;
        QProcessEnvironment env = display.environment();
        env.insert(QStringLiteral("BRIVO_DATA_ROOT"), root.path());
        QProcess app;
        app.setProcessEnvironment(env);
        app.start(QStringLiteral(BRIVO_APP_PATH), { QStringLiteral("--first-frame") });
        QByteArray printed;
        QTRY_VERIFY2_WITH_TIMEOUT((printed += app.readAllStandardOutput()).contains("first-frame"),
            qPrintable(QString::fromUtf8(printed + app.readAllStandardError())), 60000);
        QCOMPARE(app.state(), QProcess::Running);
        app.terminate();
        if (!app.waitForFinished(10000))
            app.kill();
        app.waitForFinished();
    }

    // Every option with each kind of bad value ends the launch at once, with a display,
    // without one, or with one that does not answer: one line saying what is wrong, the
    // status of a usage error, never an abort, and nothing written to the data root. "%file"
    // stands for a file that exists.
    void badOptionsEndTheLaunch_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("printed");

        QTest::newRow("an option it does not have")
            << QStringList { "--kind", "small" } << "Unknown option 'kind'";
        QTest::newRow("a one-letter option it does not have") << QStringList { "-x" } << "'x'";
        QTest::newRow("--self-test given a value") << QStringList { "--self-test=yes" } << "--self-test";
        QTest::newRow("--first-frame given a value") << QStringList { "--first-frame=1" } << "--first-frame";
        QTest::newRow("--render without its folder") << QStringList { "--render" } << "--render";
        QTest::newRow("--render given no folder")
            << QStringList { "--render=" } << "--render needs the folder";
        QTest::newRow("--render onto a file") << QStringList { "--render", "%file" } << "is a file";
        QTest::newRow("--render under a file")
            << QStringList { "--render", "%file/pages" } << "--render cannot make the folder";
        // Whatever the modes say (the superuser passes them all), nothing can be made there.
        QTest::newRow("--render into a folder that takes no file")
            << QStringList { "--render", "/proc" } << "--render cannot write into the folder /proc";
        QTest::newRow("--quick-action without its type")
            << QStringList { "--quick-action" } << "--quick-action";
        QTest::newRow("--quick-action given no type")
            << QStringList { "--quick-action=" } << "--quick-action needs the type";
    }
    void badOptionsEndTheLaunch()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, printed);
        QTemporaryDir scratch;
        const QString file = scratch.filePath(QStringLiteral("a-file"));
        {
            QFile made(file);
            QVERIFY(made.open(QIODevice::WriteOnly));
        }
        arguments.replaceInStrings(QStringLiteral("%file"), file);
        for (const QString display :
            { QStringLiteral("offscreen"), QStringLiteral("no"), QStringLiteral("a silent") }) {
            QTemporaryDir root;
            QProcessEnvironment env = display == QLatin1String("offscreen") ? offscreenOn(root.path())
                : display == QLatin1String("no")                            ? Displays::none()
                                                                            : Displays::silent();
            env.insert(QStringLiteral("BRIVO_DATA_ROOT"), root.path());
            const Run result = run(arguments, env);
            const QString said = QStringLiteral("with %1 display: %2").arg(display, result.err);
            QCOMPARE(result.status, QProcess::NormalExit);
            QVERIFY2(result.exitCode == 2, qPrintable(said));
            QVERIFY2(result.err.startsWith(QStringLiteral("brivo: ")) && result.err.contains(printed),
                qPrintable(said));
            QCOMPARE(result.err.trimmed().count(QLatin1Char('\n')), 0);
            QVERIFY2(QDir(root.path()).isEmpty(), qPrintable(treeOf(root.path()).join(QLatin1Char('\n'))));
        }
    }

    // A store the app cannot open ends it with the message naming the file (shown in a
    // window where one can be seen; offscreen nobody could dismiss it, so it is skipped),
    // and the file keeps its bytes.
    void unopenableStoreEndsTheAppUntouched()
    {
        QTemporaryDir root;
        const QString folder = root.path() + QStringLiteral("/AppGroup/group.com.ostrel.Brivo");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/Model.sqlite");
        const QByteArray garbage = QByteArray("not a store at all ").repeated(400);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(garbage);
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("BRIVO_DATA_ROOT"), root.path());
        const Run result = run({}, env);
        QCOMPARE(result.status, QProcess::NormalExit);
        QVERIFY(result.exitCode != 0);
        QVERIFY2(result.err.contains(QStringLiteral("Unresolved error")) && result.err.contains(path),
            qPrintable(result.err));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), garbage);
    }

    // Two data roots run side by side; a link goes to the app of its own data root.
    void oneAppPerDataRoot()
    {
        QTemporaryDir rootA;
        QTemporaryDir rootB;
        const QProcessEnvironment envA = offscreenOn(rootA.path());
        const QProcessEnvironment envB = offscreenOn(rootB.path());
        const QString socketA = LocalSockets::privatePath(SingleInstance::nameForDataRoot(rootA.path()));
        const QString socketB = LocalSockets::privatePath(SingleInstance::nameForDataRoot(rootB.path()));
        QVERIFY(socketA != socketB);

        QProcess appA;
        appA.setProcessEnvironment(envA);
        appA.start(QStringLiteral(BRIVO_APP_PATH), {});
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socketA), 20000);

        // Another data root starts an app of its own instead of handing over.
        QProcess appB;
        appB.setProcessEnvironment(envB);
        appB.start(QStringLiteral(BRIVO_APP_PATH), {});
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socketB), 20000);
        QCOMPARE(appB.state(), QProcess::Running);

        // A link for data root A is taken by A's app: the launch ends at once.
        const Run link = run({ QStringLiteral("brivowidget://generalinfowidget/logcalories") }, envA);
        QCOMPARE(link.status, QProcess::NormalExit);
        QCOMPARE(link.exitCode, 0);
        QCOMPARE(appA.state(), QProcess::Running);

        for (QProcess *p : { &appA, &appB }) {
            p->terminate();
            if (!p->waitForFinished(10000))
                p->kill();
            p->waitForFinished();
        }
    }

    // The data root decides, whatever runtime folder a launch has (the desktop session's,
    // or a shell's without one): a second launch hands its link to the app that runs on
    // it, and when it cannot reach that app, it says the data is in use and ends without
    // touching anything. An app that was killed keeps no later launch out.
    void oneAppPerDataRootWhateverTheRuntimeFolder()
    {
        QTemporaryDir root;
        QTemporaryDir sessionRuntime;
        QTemporaryDir shellRuntime;
        QProcessEnvironment session = offscreenOn(root.path());
        QProcessEnvironment shell = session;
        session.insert(QStringLiteral("XDG_RUNTIME_DIR"), sessionRuntime.path());
        shell.insert(QStringLiteral("XDG_RUNTIME_DIR"), shellRuntime.path());
        const QString name = SingleInstance::nameForDataRoot(root.path());
        const QString sessionSocket = QDir(sessionRuntime.path()).filePath(name);
        const QString shellSocket = QDir(shellRuntime.path()).filePath(name);

        QProcess app;
        app.setProcessEnvironment(session);
        app.start(QStringLiteral(BRIVO_APP_PATH), {});
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(sessionSocket), 20000);

        // A link from the shell reaches the app of the session: it prints the onboarded
        // flag as it takes the link.
        const Run link = run({ QStringLiteral("brivowidget://generalinfowidget/logcalories") }, shell);
        QCOMPARE(link.status, QProcess::NormalExit);
        QCOMPARE(link.exitCode, 0);
        QByteArray printed;
        QTRY_VERIFY_WITH_TIMEOUT((printed += app.readAllStandardOutput()).contains("false\n"), 10000);
        QVERIFY(!QFileInfo::exists(shellSocket));
        QCOMPARE(app.state(), QProcess::Running);

        // The app cannot be reached (its socket gone); held still, it writes nothing meanwhile.
        QVERIFY(QFile::remove(sessionSocket));
        QVERIFY(::kill(pid_t(app.processId()), SIGSTOP) == 0);
        const QStringList before = treeOf(root.path());
        const Run blocked = run({}, shell);
        const QStringList after = treeOf(root.path());
        QVERIFY(::kill(pid_t(app.processId()), SIGCONT) == 0);
        QCOMPARE(blocked.status, QProcess::NormalExit);
        QVERIFY(blocked.exitCode != 0);
        QVERIFY2(blocked.err.contains(QStringLiteral("in use")), qPrintable(blocked.err));
        QCOMPARE(after, before);
        QVERIFY(!QFileInfo::exists(shellSocket));

        app.kill();
        app.waitForFinished();
        QProcess next;
        next.setProcessEnvironment(shell);
        next.start(QStringLiteral(BRIVO_APP_PATH), {});
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(shellSocket), 20000);
        QCOMPARE(next.state(), QProcess::Running);
        next.terminate();
        if (!next.waitForFinished(10000))
            next.kill();
        next.waitForFinished();
    }

    // A lock file that cannot be used (a folder, a symbolic link) does not let two apps in:
    // every launch, whatever its runtime folder, says it cannot tell whether the data is in
    // use and ends without touching anything.
    void unusableLockKeepsEveryLaunchOut_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("brivo.lock a folder") << false;
        QTest::newRow("brivo.lock a symbolic link") << true;
    }
    void unusableLockKeepsEveryLaunchOut()
    {
        QFETCH(bool, link);
        QTemporaryDir root;
        QTemporaryDir elsewhere;
        const QString lock = QDir(root.path()).filePath(QStringLiteral("brivo.lock"));
        if (link) {
            const QString target = QDir(elsewhere.path()).filePath(QStringLiteral("lock"));
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            QVERIFY(QFile::link(target, lock));
        } else {
            QVERIFY(QDir().mkpath(lock));
        }
        const QStringList before = treeOf(root.path()) + treeOf(elsewhere.path());
        QTemporaryDir runtimes[2];
        for (QTemporaryDir &runtime : runtimes) {
            QProcessEnvironment env = offscreenOn(root.path());
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
            const Run launch = run({}, env);
            QCOMPARE(launch.status, QProcess::NormalExit);
            QCOMPARE(launch.exitCode, 1);
            QVERIFY2(launch.err.contains(QStringLiteral("cannot tell whether another Brivo uses the data"))
                    && launch.err.contains(lock)
                    && launch.err.contains(
                        link ? QStringLiteral("is a symbolic link") : QStringLiteral("is a folder")),
                qPrintable(launch.err));
            QVERIFY(QDir(runtime.path()).isEmpty());
        }
        QCOMPARE(treeOf(root.path()) + treeOf(elsewhere.path()), before);
    }

    // A data root on a disk mounted read-only ends the app at the start with the store's
    // message (not the "in use" one its lock file would give), whether a kill left a log
    // there or not; nothing on it changes.
    void readOnlyDataRootEndsTheAppUntouched_data()
    {
        QTest::addColumn<bool>("withLog");
        QTest::newRow("a log and the lock file left by a kill") << true;
        QTest::newRow("a store closed cleanly, no lock file") << false;
    }
    void readOnlyDataRootEndsTheAppUntouched()
    {
        QFETCH(bool, withLog);
        ScratchMount disk;
        if (!disk.valid())
            QSKIP("mounting a scratch disk needs the superuser");
        const QByteArray previousRoot = qgetenv("BRIVO_DATA_ROOT");
        qputenv("BRIVO_DATA_ROOT", QFile::encodeName(disk.path()));
        auto restoreRoot = qScopeGuard([&] { qputenv("BRIVO_DATA_ROOT", previousRoot); });
        const QString path
            = Sandbox::appGroupContainer(AppConfig::appGroupIdentifier()) + QStringLiteral("/Model.sqlite");
        {
            QByteArray file;
            QByteArray log;
            QByteArray stamp;
            QByteArray index;
            {
                PersistenceController store(AppConfig::appGroupIdentifier(), false);
                for (int i = 0; i < 5; ++i)
                    FoodActionsCoreData::addFood(store, sampleFood());
                // The pair as a kill leaves it, with the log's index.
                file = fileBytes(path);
                log = fileBytes(path + QStringLiteral("-wal"));
                stamp = fileBytes(path + QStringLiteral("-stamp"));
                index = fileBytes(path + QStringLiteral("-shm"));
            }
            if (withLog) {
                QVERIFY(writeFileBytes(path, file));
                QVERIFY(writeFileBytes(path + QStringLiteral("-wal"), log));
                QVERIFY(writeFileBytes(path + QStringLiteral("-stamp"), stamp));
                QVERIFY(writeFileBytes(path + QStringLiteral("-shm"), index));
            }
        }
        restoreRoot.dismiss();
        qputenv("BRIVO_DATA_ROOT", previousRoot);
        QCOMPARE(QFileInfo(path + QStringLiteral("-wal")).size() > 0, withLog);
        if (withLog) {
            QFile lock(SingleInstance(disk.path()).lockPath());
            QVERIFY(lock.open(QIODevice::WriteOnly));
        }
        QVERIFY(disk.makeReadOnly());
        const QStringList before = treeOf(disk.path());

        const Run launch = run({}, offscreenOn(disk.path()));
        QCOMPARE(launch.status, QProcess::NormalExit);
        QCOMPARE(launch.exitCode, 1);
        QVERIFY2(launch.err.contains(QStringLiteral("Unresolved error"))
                && launch.err.contains(QStringLiteral("cannot be written")) && launch.err.contains(path),
            qPrintable(launch.err));
        QCOMPARE(treeOf(disk.path()), before);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
