#include "engagement/NotificationManager.h"

#include "platform/AnalyticsClient.h"
#include "platform/NotificationCenter.h"

#include <QPointer>
#include <QTextStream>

NotificationManager::NotificationManager(QObject *parent)
    : QObject(parent)
{
}

void NotificationManager::updateNotificationStatus()
{
    if (m_initialized)
        return;
    QPointer<NotificationManager> self(this);
    NotificationCenter::shared().getNotificationSettings([self](
                                                             NotificationCenter::AuthorizationStatus status) {
        if (!self)
            return;
        using S = NotificationCenter::AuthorizationStatus;
        const bool allowed = status == S::authorized || status == S::provisional;
        AnalyticsClient::shared().setProfileProperty(QStringLiteral("acceptedNotifications"), allowed);
        if (allowed) {
            if (self->scheduleReminders)
                self->scheduleReminders();
        } else {
            QTextStream(stdout) << "Notifications are not enabled, waiting for them to be hopefully requested"
                                << Qt::endl;
        }
        emit self->statusUpdated(allowed);
    });
}
