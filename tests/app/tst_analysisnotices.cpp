/*
 * Checks the way from the analysis queue's notices to the notification centre, with a scheduler
 * the test moves by hand. One test hands notices straight to the notifier; the others run a real
 * queue on a client whose answers the test gives, then end the app or finish the analysis. What
 * the centre holds as pending or delivered is read before and after time is advanced. The centre
 * must be authorized before notices are posted, which the setup does for every test.
 */
#include "FakeBackend.h"
#include "PendingLogsFixture.h"
#include "TestSupport.h"
#include "app/AnalysisNotices.h"
#include "platform/NotificationCenter.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {
const QDateTime kNow(QDate(2026, 3, 14), QTime(12, 0), QTimeZone::utc());
const QString kCompleted = QStringLiteral("food_processing_notification");
const QString kKilled = QStringLiteral("notification on app kill immediate");

// The values of one finished analysis, wrapped as a successful reply where the test answers the
// queue's request.
QJsonObject analysis()
{
    return { { "carbs", 40 }, { "fats", 12 }, { "protein", 25 }, { "calories", 380 }, { "name", "Bowl" },
        { "servings", 1 } };
}
} // namespace

// The queue's notices go through the notification centre: completion notices after their
// one-second trigger, the termination notice at once.
class TestAnalysisNotices : public QObject, private PendingLogsFixture
{
    Q_OBJECT

    std::unique_ptr<ScopedDataRoot> m_root;
    std::unique_ptr<NotificationCenter> m_center;

private slots:
    void init()
    {
        m_root = std::make_unique<ScopedDataRoot>();
        // The scheduler and clock must exist before the centre, which is built on both.
        setUpCollaborators(kNow);
        m_center
            = std::make_unique<NotificationCenter>(QStringLiteral("group.test"), m_scheduler.get(), *m_clock);
        // The user allowed notices (the onboarding's question).
        m_center->setAuthorizationStatus(NotificationCenter::AuthorizationStatus::authorized);
        m_notifier = std::make_shared<AnalysisNotices>(*m_center);
        m_client = std::make_shared<ControlledClient>();
        PendingLogsViewModel::Dependencies deps = dependencies();
        // Replaces the client before the queue is built from these dependencies, so a request
        // stays unanswered until a test answers it.
        deps.apiService.apiClient = m_client;
        buildQueue(deps);
    }

    void cleanup()
    {
        // Takes things down in the reverse order of the setup: the queue that uses the notifier,
        // the notifier built on the centre, the centre, and the data root last.
        tearDownQueue();
        m_notifier.reset();
        m_center.reset();
        m_root.reset();
    }

    void noticesBecomeRequests_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<bool>("shownAtOnce");
        QTest::newRow("completion") << kCompleted << false;
        QTest::newRow("termination") << kKilled << true;
    }

    void noticesBecomeRequests()
    {
        QFETCH(QString, identifier);
        QFETCH(bool, shownAtOnce);
        // Both rows carry the same one-second interval, so the identifier alone makes the
        // difference in when the notice is shown.
        const AnalysisNotice notice { identifier, "Title", "Body", 1.0 };
        // Starts as a text that is not a result: finding it empty afterwards proves that the
        // callback ran before add() returned, and without an error.
        std::optional<QString> outcome = QStringLiteral("not called");
        m_notifier->add(notice, [&](const std::optional<QString> &e) { outcome = e; });
        QCOMPARE(outcome, std::nullopt);
        QCOMPARE(m_notifier->posted(), QList<AnalysisNotice> { notice });
        const NotificationRequest expected { identifier, "Title", "Body",
            NotificationTrigger::interval(1.0) };
        // Before time moves, the termination row has 1 delivered and 0 pending, and the completion
        // row 0 and 1.
        QCOMPARE(m_center->deliveredNotifications().size(), shownAtOnce ? 1 : 0);
        QCOMPARE(m_center->pendingNotificationRequests().size(), shownAtOnce ? 0 : 1);
        m_scheduler->advance(1s);
        // After the second has passed both rows hold one delivery, so the termination notice is
        // not shown again when its interval runs out.
        QCOMPARE(m_center->deliveredNotifications(), QList<NotificationRequest> { expected });
    }

    void terminationDuringAnAnalysisWarnsAtOnce()
    {
        // This food is never answered, so the analysis is still running when the termination
        // signal comes.
        m_queue->addTextFood(QStringLiteral("soup"), kNow);
        QVERIFY(m_queue->observerAdded());
        emit m_termination->willTerminate();
        // Shown before the signal returns: the process ends right after it.
        QCOMPARE(m_center->deliveredNotifications().size(), 1);
        const NotificationRequest shown = m_center->deliveredNotifications().constFirst();
        QCOMPARE(shown.identifier, kKilled);
        QCOMPARE(shown.title, QStringLiteral("Food results were canceled"));
        QCOMPARE(shown.body,
            QStringLiteral("The app was killed, please scan your food again and then leave the app open."));
    }

    void completionIsShownASecondAfterTheLastAnalysis()
    {
        m_queue->addTextFood(QStringLiteral("soup"), kNow);
        // Answers the first request, index 0; the 300 ms that follow let the finished card leave
        // the queue.
        m_client->answer(0, FakeBackend::success(analysis()).body);
        m_scheduler->advance(300ms);
        QVERIFY(m_queue->pendingFoods().isEmpty());
        // The second is counted from the clock as it reads once the queue is empty, not from when
        // the food was added.
        QCOMPARE(m_center->nextFireDate(kCompleted), m_clock->now().addSecs(1));
        QVERIFY(m_center->deliveredNotifications().isEmpty());
        m_scheduler->advance(1s);
        QCOMPARE(m_center->deliveredNotifications().size(), 1);
        QCOMPARE(m_center->deliveredNotifications().constFirst().title,
            QStringLiteral("Food Processing Completed"));
        QCOMPARE(m_center->deliveredNotifications().constFirst().body,
            QStringLiteral("All of your food items have been successfully processed."));
        // The run ended: a later termination says nothing.
        emit m_termination->willTerminate();
        // Still the completion notice alone; a warning about canceled results would have made it
        // 2.
        QCOMPARE(m_center->deliveredNotifications().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestAnalysisNotices)
#include "tst_analysisnotices.moc"
