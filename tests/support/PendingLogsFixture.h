#pragma once

// The analysis queue's collaborators in virtual time: a fixed clock, a manual scheduler and
// recording stand-ins for the store, notices, background tasks, analytics, the logged-food
// count and the backend, all handed to the queue through its dependencies. A queue test
// derives from it next to QObject, sets up in init() and tears down in cleanup().
// Header-only; included by the queue tests.

#include "FakeBackendQueue.h"
#include "ManualScheduler.h"
#include "backend/FoodsLoggedCount.h"
#include "backend/PendingLogsViewModel.h"
#include "platform/Clock.h"
#include "platform/Haptics.h"
#include "platform/KeyValueSuite.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class PendingLogsFixture
{
protected:
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<ManualScheduler> m_scheduler;
    std::unique_ptr<Haptics> m_haptics;
    std::unique_ptr<AppTermination> m_termination;
    std::shared_ptr<RecordingAnalysisStore> m_store;
    std::shared_ptr<AnalysisNotifier> m_notifier;
    std::shared_ptr<BackgroundTasks> m_tasks; // stays empty when a test runs without tasks
    std::shared_ptr<ControlledClient> m_client; // only for queues on the controlled client
    std::unique_ptr<RecordingAnalytics> m_analytics;
    std::unique_ptr<QTemporaryDir> m_countFolder;
    std::unique_ptr<FoodsLoggedCount> m_foodsLogged; // kept in a suite of its own per test
    std::unique_ptr<PendingLogsViewModel> m_queue;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> m_modelTesters;
    // The fixed clock as the process clock, for collaborators outside the queue that read it.
    std::optional<ScopedClock> m_processClock;

    // Makes every collaborator but the backend client, the clock at now. Nothing is
    // installed process-wide: the queue gets them all through its dependencies.
    void setUpCollaborators(const QDateTime &now, bool withBackgroundTasks = true)
    {
        m_clock = std::make_unique<FixedClock>(now, QTimeZone::utc());
        m_scheduler = std::make_unique<ManualScheduler>(m_clock.get());
        m_haptics = std::make_unique<Haptics>();
        m_termination = std::make_unique<AppTermination>();
        m_store = std::make_shared<RecordingAnalysisStore>();
        m_notifier = std::make_shared<AnalysisNotifier>();
        if (withBackgroundTasks)
            m_tasks = std::make_shared<BackgroundTasks>();
        m_analytics = std::make_unique<RecordingAnalytics>();
        m_countFolder = std::make_unique<QTemporaryDir>();
        m_foodsLogged = std::make_unique<FoodsLoggedCount>(
            KeyValueSuite::atPath(m_countFolder->filePath(QStringLiteral("standard.json"))));
    }

    // Also makes the fixed clock the process clock until tearDownQueue().
    void installClock() { m_processClock.emplace(m_clock.get()); }

    // The queue's dependencies from the collaborators; the caller names the backend client.
    PendingLogsViewModel::Dependencies dependencies() const
    {
        PendingLogsViewModel::Dependencies deps;
        deps.store = m_store;
        deps.notifier = m_notifier;
        deps.backgroundTasks = m_tasks;
        deps.termination = m_termination.get();
        deps.scheduler = m_scheduler.get();
        deps.haptics = m_haptics.get();
        deps.analytics = m_analytics.get();
        deps.clock = m_clock.get();
        deps.foodsLogged = m_foodsLogged.get();
        return deps;
    }

    // Builds the queue with a model tester on each of its lists, which fails the test on
    // any inconsistent row or change signal.
    void buildQueue(PendingLogsViewModel::Dependencies deps)
    {
        m_modelTesters.clear();
        m_queue = std::make_unique<PendingLogsViewModel>(std::move(deps));
        for (QAbstractItemModel *model : { static_cast<QAbstractItemModel *>(m_queue->pendingFoodsModel()),
                 static_cast<QAbstractItemModel *>(m_queue->pendingExercisesModel()) })
            m_modelTesters.push_back(std::make_unique<QAbstractItemModelTester>(
                model, QAbstractItemModelTester::FailureReportingMode::QtTest));
    }

    // The whole set with a queue on a controlled client whose answers the test hands over.
    void setUpControlledQueue(const QDateTime &now, bool withBackgroundTasks = true)
    {
        setUpCollaborators(now, withBackgroundTasks);
        m_client = std::make_shared<ControlledClient>();
        PendingLogsViewModel::Dependencies deps = dependencies();
        deps.apiService.apiClient = m_client;
        buildQueue(deps);
    }

    void tearDownQueue()
    {
        m_modelTesters.clear();
        m_queue.reset();
        m_client.reset(); // unanswered runs go before the scheduler their loops use
        m_processClock.reset();
    }

    // Answers request index and lets the settle delay pass.
    void answer(int index, const QByteArray &body)
    {
        using namespace std::chrono_literals;
        m_client->answer(index, body);
        m_scheduler->advance(300ms);
    }
};
