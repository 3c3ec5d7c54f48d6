#pragma once

// The analysis queue's collaborators in virtual time: a fixed clock, a manual scheduler and
// recording stand-ins for the store, notices, background tasks, analytics and the backend.
// A queue test derives from it next to QObject, sets up in init() and tears down in cleanup().
// Header-only; included by the queue tests.

#include "FakeBackendQueue.h"
#include "ManualScheduler.h"
#include "backend/PendingLogsViewModel.h"
#include "platform/Clock.h"
#include "platform/Haptics.h"
#include "platform/Shared.h"

#include <chrono>
#include <memory>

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
    std::unique_ptr<PendingLogsViewModel> m_queue;

    // Installs the clock at now and makes every collaborator but the backend client.
    void setUpCollaborators(const QDateTime &now, bool withBackgroundTasks = true)
    {
        m_clock = std::make_unique<FixedClock>(now, QTimeZone::utc());
        Clock::install(m_clock.get());
        m_scheduler = std::make_unique<ManualScheduler>(m_clock.get());
        m_haptics = std::make_unique<Haptics>();
        m_termination = std::make_unique<AppTermination>();
        m_store = std::make_shared<RecordingAnalysisStore>();
        m_notifier = std::make_shared<AnalysisNotifier>();
        if (withBackgroundTasks)
            m_tasks = std::make_shared<BackgroundTasks>();
    }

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
        return deps;
    }

    void installAnalytics()
    {
        m_analytics = std::make_unique<RecordingAnalytics>();
        Shared<AnalyticsClient>::set(m_analytics.get());
    }

    // The whole set with a queue on a controlled client whose answers the test hands over.
    void setUpControlledQueue(const QDateTime &now, bool withBackgroundTasks = true)
    {
        setUpCollaborators(now, withBackgroundTasks);
        m_client = std::make_shared<ControlledClient>();
        installAnalytics();
        PendingLogsViewModel::Dependencies deps = dependencies();
        deps.apiService.apiClient = m_client;
        m_queue = std::make_unique<PendingLogsViewModel>(deps);
    }

    void tearDownQueue()
    {
        m_queue.reset();
        m_client.reset(); // unanswered runs go before the scheduler their loops use
        Shared<AnalyticsClient>::set(nullptr);
        Clock::install(nullptr);
    }

    // Answers request index and lets the settle delay pass.
    void answer(int index, const QByteArray &body)
    {
        using namespace std::chrono_literals;
        m_client->answer(index, body);
        m_scheduler->advance(300ms);
    }
};
