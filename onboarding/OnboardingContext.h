#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

Q_MOC_INCLUDE("services/UserAuthModel.h")

class AsyncWork;
class Analytics;
class AttributionClient;
class Clock;
class Haptics;
class NotificationCenter;
class NotificationManager;
class OnboardingFinisher;
class Preferences;
class Scheduler;
class SegmentService;
class UserAuthModel;

// What an onboarding flow works with, handed over by the composition root: the app's
// single instances and the finish that outlives the flow's screen.
class OnboardingContext : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app builds the onboarding context.")
    Q_PROPERTY(UserAuthModel *auth READ auth CONSTANT)
    Q_PROPERTY(int reviewRequests READ reviewRequests NOTIFY reviewRequested)

public:
    struct Parts
    {
        Preferences *preferences = nullptr;
        SegmentService *segments = nullptr;
        Analytics *analytics = nullptr;
        AttributionClient *attribution = nullptr;
        Scheduler *scheduler = nullptr;
        const Clock *clock = nullptr;
        Haptics *haptics = nullptr;
        NotificationCenter *notificationCenter = nullptr;
        NotificationManager *notificationManager = nullptr;
        UserAuthModel *auth = nullptr;
        OnboardingFinisher *finisher = nullptr;
        // The owner of the flow's work, which the app settles before it ends.
        AsyncWork *work = nullptr;
        // Writes the name of a tracking-consent status to the log.
        std::function<void(quint32)> logTrackingStatus;
    };

    explicit OnboardingContext(Parts parts, QObject *parent = nullptr);

    const Parts &parts() const { return m_parts; }
    UserAuthModel *auth() const { return m_parts.auth; }

    // There is no store rating prompt on the desktop: a request is recorded and logged.
    void requestReview();
    int reviewRequests() const { return m_reviewRequests; }

signals:
    void reviewRequested();

private:
    Parts m_parts;
    int m_reviewRequests = 0;
};
