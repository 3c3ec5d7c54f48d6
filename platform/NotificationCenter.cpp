#include "platform/NotificationCenter.h"

#include "platform/Shared.h"

#include <QMetaObject>
#include <QPointer>

NotificationCenter::NotificationCenter(QObject *parent)
    : QObject(parent)
{
}

void NotificationCenter::getNotificationSettings(std::function<void(AuthorizationStatus)> completion)
{
    QMetaObject::invokeMethod(
        this, [status = m_status, completion = std::move(completion)] { completion(status); },
        Qt::QueuedConnection);
}

NotificationCenter &NotificationCenter::shared()
{
    return Shared<NotificationCenter>::get();
}
