#pragma once

#include "platform/Clock.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class KeyValueSuite;
class Scheduler;

// Calendar fields a calendar trigger matches; an absent field matches any value (the
// second matches 0 when absent). weekday: 1 Sunday … 7 Saturday.
struct NotificationDateComponents
{
    std::optional<int> year, month, day, hour, minute, second, weekday;

    bool operator==(const NotificationDateComponents &) const = default;
};

// When a pending request is shown: after an interval, or at the next date that matches
// calendar fields; either may repeat.
struct NotificationTrigger
{
    enum class Kind { timeInterval, calendar };

    Kind kind = Kind::timeInterval;
    double timeInterval = 0; // seconds
    NotificationDateComponents dateComponents;
    bool repeats = false;

    static NotificationTrigger interval(double seconds, bool repeats = false);
    static NotificationTrigger calendar(const NotificationDateComponents &components, bool repeats = false);
    // The first matching date strictly after `after`; invalid when nothing matches
    // within the next years.
    // The first time after `after` that the trigger matches, in the calendar of zone.
    QDateTime nextDate(const QDateTime &after, const QTimeZone &zone) const;

    bool operator==(const NotificationTrigger &) const = default;
};

// A local notification: its identifier (a later request with the same one replaces
// it), what it shows, and when; no trigger means at once.
struct NotificationRequest
{
    QString identifier;
    QString title;
    QString body;
    std::optional<NotificationTrigger> trigger;

    QJsonObject toJson() const;
    static std::optional<NotificationRequest> fromJson(const QJsonObject &object);

    bool operator==(const NotificationRequest &) const = default;
};

// Local notifications: the user's permission, the pending requests with their triggers
// and the showing of those that come due. The desktop centre keeps both in the app-group
// container (so they outlive the process) and shows notices through the desktop
// notification service while the app runs; a bare centre keeps them in memory and only
// records what it would show.
class NotificationCenter : public QObject
{
    Q_OBJECT

public:
    enum class AuthorizationStatus { notDetermined, denied, authorized, provisional, ephemeral };
    Q_ENUM(AuthorizationStatus)

    using Completion = std::function<void(const std::optional<QString> &errorDescription)>;

    // In memory; permission not determined; shows nothing.
    explicit NotificationCenter(QObject *parent = nullptr);
    // The desktop centre for the app group. As on a phone, nothing is shown or worth
    // scheduling until the user allows notices: the permission starts not determined and
    // only requestAuthorization() (the onboarding's allow answer) or a status set by the
    // user (the settings switch) changes it; the answer is kept in the app group.
    // scheduler: null for real timers of the centre's own.
    NotificationCenter(const QString &appGroupIdentifier, Scheduler *scheduler, QObject *parent = nullptr);
    // The same, on the given clock (kept, not owned): due dates are reckoned when the
    // centre reads its pending requests back, so the clock comes before that.
    NotificationCenter(const QString &appGroupIdentifier, Scheduler *scheduler, const Clock &clock,
        QObject *parent = nullptr);
    ~NotificationCenter() override;

    // Answers on the main thread, after the caller has returned.
    virtual void getNotificationSettings(std::function<void(AuthorizationStatus)> completion);
    AuthorizationStatus authorizationStatus() const { return m_status; }
    void setAuthorizationStatus(AuthorizationStatus status);
    // Asks for permission: a status not yet determined becomes authorised (the desktop
    // asks nobody); answers whether notices are allowed, on the main thread.
    void requestAuthorization(std::function<void(bool granted)> completion);
    bool isAllowed() const;

    // Adds (or replaces, by identifier) a request and schedules it. The completion runs
    // before this returns, with the reason when the request was refused.
    void add(const NotificationRequest &request, const Completion &completion = {});
    // Shows a notice now and synchronously, without keeping it pending: for the moment
    // the process is about to end, when no timer would run any more.
    void deliverNow(const NotificationRequest &request, const Completion &completion = {});
    void removePendingNotificationRequests(const QStringList &identifiers);
    void removeAllPendingNotificationRequests();
    // Back to what a first start holds: nothing pending and the permission not asked for,
    // with neither kept in the centre's file.
    void forgetAll();
    QList<NotificationRequest> pendingNotificationRequests() const;
    // When the pending request will be shown next; invalid when unknown.
    QDateTime nextFireDate(const QString &identifier) const;

    // Every request shown while this centre lived, in order.
    const QList<NotificationRequest> &deliveredNotifications() const { return m_delivered; }

    static NotificationCenter &shared();

signals:
    void delivered(const NotificationRequest &request);

protected:
    // Hands a notice to the desktop notification service, blocking only when asked;
    // the error's text when the service refused it.
    virtual std::optional<QString> present(const NotificationRequest &request, bool blocking);

public:
    // The clock for calendar triggers and due notices; the system clock unless the composition root or a test
    // hands in another.
    void setClock(const Clock &clock) { m_clock = &clock; }

private:
    struct Pending
    {
        NotificationRequest request;
        QDateTime fireDate;
        quint64 timer = 0;
    };

    void load();
    void save();
    void arm(Pending &pending);
    void fire(const QString &identifier);
    void show(const NotificationRequest &request, bool blocking);
    Scheduler &scheduler() const;
    bool serviceAvailable();

    std::shared_ptr<KeyValueSuite> m_suite; // null in memory
    mutable Scheduler *m_scheduler = nullptr;
    mutable std::unique_ptr<Scheduler> m_ownScheduler;
    AuthorizationStatus m_status = AuthorizationStatus::notDetermined;
    QList<Pending> m_pending;
    QList<NotificationRequest> m_delivered;
    QHash<QString, uint> m_shownIds; // desktop notice ids by identifier, to replace them
    std::optional<bool> m_serviceAvailable;
    bool m_desktop = false;
    const Clock *m_clock = &Clock::system();
};
