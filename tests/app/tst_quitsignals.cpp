#include "DrainEvents.h"
#include "FakeBackend.h"
#include "ManualScheduler.h"
#include "TestSupport.h"
#include "app/AppContext.h"
#include "app/QuitSignals.h"
#include "backend/PendingLogsViewModel.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/Shared.h"
#include "store/Entities.h"
#include "store/Persistence.h"

#include <QSignalSpy>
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
};

QTEST_GUILESS_MAIN(TestQuitSignals)
#include "tst_quitsignals.moc"
