#pragma once

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>

// The reminder and permission manager: records whether notifications are allowed and,
// when they are, has the reminders scheduled.
class NotificationManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app owns the notification manager.")
    Q_PROPERTY(bool initialized READ initialized NOTIFY initializedChanged)

public:
    explicit NotificationManager(QObject *parent = nullptr);

    bool initialized() const { return m_initialized; }
    // Reads the permission, records it as the profile property "acceptedNotifications"
    // and schedules the reminders when allowed. Does nothing once initialised.
    Q_INVOKABLE void updateNotificationStatus();

    // Schedules the reminders; set by the reminder schedules.
    std::function<void()> scheduleReminders;

signals:
    void initializedChanged();
    // After each status update has been recorded.
    void statusUpdated(bool allowed);

private:
    bool m_initialized = false;
};
