#pragma once

#include <QLocale>
#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

class AnalyticsClient;
class NotificationCenter;
class Preferences;
struct NotificationRequest;

// The four repeating reminders: three a day to log meals, one a week to log weight.
// Their identifiers are fixed, so adding them again replaces the earlier ones.
class NotificationFlows
{
public:
    NotificationFlows() = delete;

    static const QString foodLogBody;
    static const QString weightBody;

    // The meal reminders t1, t2, t3 (08:30, 11:30, 18:30 local time, every day).
    static QList<NotificationRequest> foodLogRequests();
    // The weight reminder: every week on firstWeekday (1 Sunday … 7 Saturday) at 15:00.
    static NotificationRequest weightRequest(int firstWeekday);

    // Adds the meal reminders in order; a refused one is logged and the next is added.
    static void scheduleFoodLogReminders(NotificationCenter &center);
    static void scheduleWeightReminder(NotificationCenter &center, int firstWeekday);

    // The first day of the week of locale, counted 1 Sunday … 7 Saturday.
    static int firstWeekday(const QLocale &locale);
};

// Reads the notification permission, records it as the profile property
// "acceptedNotifications" and, when notices are allowed, replaces every pending request
// by the four reminders. Runs its flow once per process after a granted check. The
// settings switch turns the permission, and with it the reminders, on and off.
class NotificationManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app owns the notification manager.")
    Q_PROPERTY(bool initialized READ initialized NOTIFY initializedChanged)
    Q_PROPERTY(
        bool remindersEnabled READ remindersEnabled WRITE setRemindersEnabled NOTIFY remindersEnabledChanged)

public:
    NotificationManager(NotificationCenter &center, Preferences &preferences, AnalyticsClient &analytics,
        QObject *parent = nullptr);

    bool initialized() const { return m_initialized; }
    // The locale whose first weekday carries the weight reminder; the system locale
    // unless set.
    void setLocale(const QLocale &locale) { m_locale = locale; }

    // Asks the centre for the permission (answered later, on the main thread) and acts
    // on the answer. Does nothing once the reminders have been scheduled.
    Q_INVOKABLE void updateNotificationStatus();

    // Whether the user allows notices, and so the reminders (authorised or provisional).
    bool remindersEnabled() const;
    // The user's own answer, given in the settings: on allows notices and schedules the
    // four reminders; off refuses notices and takes the reminders out of the schedule.
    // Either way it is kept and holds until the user changes it again.
    void setRemindersEnabled(bool enabled);
    // The user who answered is gone (their account was deleted): no reminder is pending,
    // the permission is not asked for and the next check runs the flow again, as on a
    // first start.
    void forget();

signals:
    void initializedChanged();
    void remindersEnabledChanged();
    // After each check has been acted on.
    void statusUpdated(bool allowed);

private:
    void apply(bool allowed);
    static bool allows(int status);

    NotificationCenter *m_center;
    Preferences *m_preferences;
    AnalyticsClient *m_analytics;
    QLocale m_locale;
    bool m_initialized = false;
};
