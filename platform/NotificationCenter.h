#pragma once

#include <QObject>

#include <functional>

// Local notifications: the user's permission for them. The desktop has no permission
// prompt of its own, so the answer is kept here once the user has given it.
class NotificationCenter : public QObject
{
    Q_OBJECT

public:
    enum class AuthorizationStatus { notDetermined, denied, authorized, provisional, ephemeral };
    Q_ENUM(AuthorizationStatus)

    explicit NotificationCenter(QObject *parent = nullptr);

    // Answers on the main thread, after the caller has returned.
    virtual void getNotificationSettings(std::function<void(AuthorizationStatus)> completion);
    void setAuthorizationStatus(AuthorizationStatus status) { m_status = status; }

    static NotificationCenter &shared();

private:
    AuthorizationStatus m_status = AuthorizationStatus::notDetermined;
};
