#include "DrainEvents.h"
#include "FakeBackend.h"
#include "ManualScheduler.h"
#include "TestSupport.h"
#include "app/AppContext.h"
#include "app/QuitSignals.h"
#include "backend/PendingLogsViewModel.h"
#include "platform/Clock.h"
#include "platform/LocalSockets.h"
#include "platform/NotificationCenter.h"
#include "platform/Shared.h"
#include "platform/SingleInstance.h"
#include "services/AppConfig.h"
#include "store/Entities.h"

#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <unistd.h>

namespace {
const QDateTime kQuitSignalsNow(QDate(2026, 6, 1), QTime(12, 30), QTimeZone::utc());
} // namespace

// The end of a desktop session reaches the app as a signal: it must quit as the app's own
// quit does, with the notice for the analysis in flight, not vanish.
class TestQuitSignals : public QObject
{
    Q_OBJECT

private slots:
    void signalQuitsLikeTheApp_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM (logout, shutdown, kill)") << int(SIGTERM);
        QTest::newRow("SIGINT (terminal)") << int(SIGINT);
        QTest::newRow("SIGHUP (terminal closed)") << int(SIGHUP);
    }

    void signalQuitsLikeTheApp()
    {
        QFETCH(int, signalNumber);
        ScopedDataRoot root;
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.setReply("/v2/describeMeal", FakeBackend::stall());
        qputenv("BRIVO_BACKEND_BASE_URL", backend.baseUrl().toUtf8());
        qputenv("BRIVO_BACKEND_API_KEY", "test-key");
        FixedClock clock(kQuitSignalsNow, QTimeZone::utc());
        Clock::install(&clock);
        ManualScheduler scheduler(&clock);
        Shared<Scheduler>::set(&scheduler);

        {
            AppContext context(AppContext::Options { .inMemoryStore = false, .startServices = false });
            // The user allowed notices (the onboarding's question).
            context.notificationCenter().setAuthorizationStatus(
                NotificationCenter::AuthorizationStatus::authorized);
            QuitSignals quitSignals;
            QVERIFY(quitSignals.isActive());
            QSignalSpy received(&quitSignals, &QuitSignals::received);

            PendingLogsViewModel &queue = *context.pendingLogs();
            queue.addTextFood(QStringLiteral("two eggs"), kQuitSignalsNow);
            QTRY_COMPARE_WITH_TIMEOUT(backend.requests().size(), 1, 10000);
            QVERIFY(queue.pendingFoods().constFirst().state.isLoading);

            // The signal arrives while the loop runs, as it would from the session.
            QTimer::singleShot(0, [signalNumber] { ::kill(::getpid(), signalNumber); });
            QCOMPARE(QCoreApplication::exec(), 0);
            QCOMPARE(received.size(), 1);
            QCOMPARE(received.constFirst().constFirst().toInt(), signalNumber);

            bool noticed = false;
            for (const NotificationRequest &request : context.notificationCenter().deliveredNotifications())
                noticed = noticed || request.title == QStringLiteral("Food results were canceled");
            QVERIFY2(noticed, "the quit gave no notice for the analysis in flight");
        }

        Shared<Scheduler>::set(nullptr);
        Clock::install(nullptr);
        qunsetenv("BRIVO_BACKEND_BASE_URL");
        qunsetenv("BRIVO_BACKEND_API_KEY");
    }

    // Started with SIGHUP or SIGINT ignored (`nohup brivo &`, a script's background job),
    // the app keeps ignoring it, as command-line programs do; SIGTERM (a logout, a
    // shutdown) still quits it.
    void inheritedIgnoreIsKept_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGHUP ignored (nohup)") << int(SIGHUP);
        QTest::newRow("SIGINT ignored (a script's background job)") << int(SIGINT);
    }
    void inheritedIgnoreIsKept()
    {
        QFETCH(int, signalNumber);
        struct sigaction ignore
        {
        };
        ignore.sa_handler = SIG_IGN;
        struct sigaction before
        {
        };
        QVERIFY(::sigaction(signalNumber, &ignore, &before) == 0);
        {
            QuitSignals quitSignals;
            QVERIFY(quitSignals.isActive());
            QSignalSpy received(&quitSignals, &QuitSignals::received);
            QTimer::singleShot(0, [signalNumber] { ::kill(::getpid(), signalNumber); });
            // Stopped with the row: a row that ends early sends no SIGTERM into the next.
            QTimer terminate;
            terminate.setSingleShot(true);
            connect(&terminate, &QTimer::timeout, [] { ::kill(::getpid(), SIGTERM); });
            terminate.start(500);
            QCOMPARE(QCoreApplication::exec(), 0);
            QCOMPARE(received.size(), 1);
            QCOMPARE(received.constFirst().constFirst().toInt(), int(SIGTERM));
        }
        struct sigaction after
        {
        };
        ::sigaction(signalNumber, &before, &after);
        QVERIFY(after.sa_handler == SIG_IGN);
    }

    // The same with the real app: under nohup (or with SIGINT ignored) a SIGHUP (SIGINT)
    // leaves it running; SIGTERM quits it as its own quit does, the store closed cleanly.
    void appStartedIgnoringKeepsRunning_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("nohup brivo, then SIGHUP") << int(SIGHUP) << "nohup" << QStringList { BRIVO_APP_PATH };
        QTest::newRow("brivo with SIGINT ignored, then SIGINT")
            << int(SIGINT) << "sh" << QStringList { "-c", "trap '' INT; exec \"$0\"", BRIVO_APP_PATH };
    }
    void appStartedIgnoringKeepsRunning()
    {
        QFETCH(int, signalNumber);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QTemporaryDir root;
        QProcess app;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("BRIVO_DATA_ROOT"), root.path());
        app.setProcessEnvironment(env);
        app.start(program, arguments);
        const QString socket = LocalSockets::privatePath(SingleInstance::nameForDataRoot(root.path()));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 30000);
        const QString store = root.path() + QStringLiteral("/AppGroup/") + AppConfig::appGroupIdentifier()
            + QStringLiteral("/Model.sqlite");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(store), 30000);

        QVERIFY(::kill(pid_t(app.processId()), signalNumber) == 0);
        QVERIFY(!app.waitForFinished(1500));
        QCOMPARE(app.state(), QProcess::Running);

        app.terminate();
        QVERIFY(app.waitForFinished(Deadline::ms(30000)));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QVERIFY(!QFileInfo::exists(store + QStringLiteral("-wal")));
    }
};

QTEST_GUILESS_MAIN(TestQuitSignals)
#include "tst_quitsignals.moc"
