#pragma once

#include "services/OnboardingAnswers.h"

#include <QFuture>
#include <QString>

#include <chrono>

class AnalyticsClient;
class Preferences;
class RemoteConfigClient;
class Scheduler;

// One record carrying the audience segment; the onboarding state keeps an optional one.
struct SegmentData
{
    Segment segment = Segment::original;
    bool operator==(const SegmentData &) const = default;
};

// Fetches the remotely configured audience segment that chooses the onboarding variant,
// and stores and reports the one the app settles on.
class SegmentService
{
public:
    // The outcome when the timer of fetchSegment() finishes before the fetch.
    struct TimeoutError
    {
        static QString text() { return QStringLiteral("TimeoutError()"); }
    };

    // How long fetchSegment() waits for the remote configuration before it settles
    // on the default.
    static constexpr std::chrono::milliseconds timeout { 2000 };

    // The collaborators outlive the service and every fetch it starts.
    SegmentService(RemoteConfigClient &remoteConfig, Scheduler &scheduler, AnalyticsClient &analytics,
        Preferences &preferences);
    virtual ~SegmentService() = default;

    // Races the remote configuration's fetch-and-activate against a 2-second timer on
    // the scheduler; a failed fetch, the timer, or an unknown remote text give
    // testLonger. The future finishes on the main thread as soon as one of the two has
    // decided: a fetch still under way when the timer fires goes on without holding the
    // answer. A development build answers testLonger at once.
    virtual QFuture<Segment> fetchSegment();

    // Stores the segment in the preferences (whose write mirrors it to the analytics
    // profile) and registers it as the analytics super and profile property "segment".
    virtual void applySegment(Segment segment);

private:
    RemoteConfigClient *m_remoteConfig;
    Scheduler *m_scheduler;
    AnalyticsClient *m_analytics;
    Preferences *m_preferences;
};
