/*
 * Schedules the meal and weight reminders once the user's permission is known, and takes them back
 * when it is withdrawn. updateNotificationStatus() asks the centre and passes the answer to
 * apply(), which records it and, if it is a yes, rebuilds the schedule. The initialized flag marks
 * that as done and makes later checks return early, so setRemindersEnabled() and forget() clear it
 * to let the flow run again. The centre, preferences and analytics objects are held by plain
 * pointers and must outlive the manager.
 */
#include "engagement/NotificationManager.h"

#include "platform/AnalyticsClient.h"
#include "platform/NotificationCenter.h"
#include "services/Preferences.h"

#include <QPointer>
#include <QtDebug>

namespace {

const QString kTitle = QStringLiteral("Brivo");

struct MealReminder
{
    const char *identifier;
    int hour;
    int minute;
};

// The order matters: foodLogRequests() keeps it, and scheduleFoodLogReminders() pairs requests and
// rows by index.
constexpr MealReminder kMealReminders[] = {
    { "food-log-reminder-t1", 8, 30 },
    { "food-log-reminder-t2", 11, 30 },
    { "food-log-reminder-t3", 18, 30 },
};

} // namespace

const QString NotificationFlows::foodLogBody
    = QStringLiteral("Don\u2019t forget to log your meal! All we need is a quick picture");
const QString NotificationFlows::weightBody
    = QStringLiteral("Make sure to log your weight! Track your progress for this week");

QList<NotificationRequest> NotificationFlows::foodLogRequests()
{
    QList<NotificationRequest> requests;
    for (const MealReminder &row : kMealReminders) {
        // Hour and minute only, no zone: the centre matches them in the zone current at
        // each occurrence, so the reminders follow local time.
        NotificationDateComponents when;
        when.hour = row.hour;
        when.minute = row.minute;
        requests.append({ QString::fromLatin1(row.identifier), kTitle, foodLogBody,
            NotificationTrigger::calendar(when, true) });
    }
    return requests;
}

NotificationRequest NotificationFlows::weightRequest(int firstWeekday)
{
    NotificationDateComponents when;
    // The weekday makes the repeat weekly: 2 gives Mondays at 15:00.
    when.weekday = firstWeekday;
    when.hour = 15;
    when.minute = 0;
    when.second = 0;
    return { QStringLiteral("weight-reminder"), kTitle, weightBody,
        NotificationTrigger::calendar(when, true) };
}

void NotificationFlows::scheduleFoodLogReminders(NotificationCenter &center)
{
    const QList<NotificationRequest> requests = foodLogRequests();
    for (qsizetype i = 0; i < requests.size(); ++i) {
        const NotificationRequest &request = requests.at(i);
        const MealReminder &row = kMealReminders[i];
        center.add(
            request, [&request, &row](const std::optional<QString> &error) {
                if (error)
                    qInfo().noquote()
                        << QStringLiteral("Error scheduling %1: %2").arg(request.identifier, *error);
                else
                    qInfo().noquote()
                        << QStringLiteral("Food log reminder %1 scheduled successfully at %2:%3")
                               .arg(request.identifier)
                               .arg(row.hour)
                               .arg(row.minute);
            });
    }
}

void NotificationFlows::scheduleWeightReminder(NotificationCenter &center, int firstWeekday)
{
    center.add(weightRequest(firstWeekday), [](const std::optional<QString> &error) {
        if (error)
            qInfo().noquote() << QStringLiteral("Error scheduling notification: ") + *error;
        else
            qInfo().noquote() << QStringLiteral("Weight log reminder notification scheduled successfully");
    });
}

// The remainder turns Sunday's 7 into 0, so Sunday becomes 1, Monday (1) becomes 2 and Saturday
// (6) becomes 7.
int NotificationFlows::firstWeekday(const QLocale &locale)
{
    // Qt counts Monday 1 … Sunday 7.
    return int(locale.firstDayOfWeek()) % 7 + 1;
}

NotificationManager::NotificationManager(
    NotificationCenter &center, Preferences &preferences, AnalyticsClient &analytics, QObject *parent)
    : QObject(parent)
    , m_center(&center)
    , m_preferences(&preferences)
    , m_analytics(&analytics)
{
}

// The status comes as an int because the header just forward-declares NotificationCenter and so
// cannot name its nested enum.
bool NotificationManager::allows(int status)
{
    using S = NotificationCenter::AuthorizationStatus;
    return status == int(S::authorized) || status == int(S::provisional);
}

void NotificationManager::updateNotificationStatus()
{
    if (m_initialized)
        return;
    // The manager may be gone when the answer comes; the guarded pointer is then null and the
    // answer is dropped.
    QPointer<NotificationManager> self(this);
    m_center->getNotificationSettings([self](NotificationCenter::AuthorizationStatus status) {
        if (self)
            self->apply(allows(int(status)));
    });
}

bool NotificationManager::remindersEnabled() const
{
    return allows(int(m_center->authorizationStatus()));
}

void NotificationManager::setRemindersEnabled(bool enabled)
{
    using S = NotificationCenter::AuthorizationStatus;
    if (enabled == remindersEnabled())
        return;
    // Set before the signals, so a handler reading remindersEnabled() gets the new value.
    m_center->setAuthorizationStatus(enabled ? S::authorized : S::denied);
    // With the flag still set, updateNotificationStatus() below would return without scheduling.
    m_initialized = false;
    emit initializedChanged();
    emit remindersEnabledChanged();
    if (enabled) {
        updateNotificationStatus();
        return;
    }
    QStringList reminders;
    for (const NotificationRequest &request : NotificationFlows::foodLogRequests())
        reminders.append(request.identifier);
    // Just the identifier is used here, so the weekday passed does not matter.
    reminders.append(NotificationFlows::weightRequest(1).identifier);
    // Removal goes by identifier, so other pending requests stay, unlike in apply(), which clears
    // them all.
    m_center->removePendingNotificationRequests(reminders);
    // apply() does not run on this path, so the profile is updated here.
    m_analytics->setProfileProperty(QStringLiteral("acceptedNotifications"), false);
}

void NotificationManager::forget()
{
    // Read first, because forgetting may change the status this is taken from.
    const bool wasEnabled = remindersEnabled();
    m_center->forgetAll();
    if (m_initialized) {
        m_initialized = false;
        emit initializedChanged();
    }
    if (wasEnabled)
        emit remindersEnabledChanged();
}

void NotificationManager::apply(bool allowed)
{
    // Two checks may overlap; the one that finds the flow done leaves the schedule alone.
    if (m_initialized)
        return;
    // An answer read before the user turned notices off in the settings is out of date.
    if (allowed && !remindersEnabled())
        allowed = false;
    // Written after the correction above, so the profile gets the user's latest answer.
    m_analytics->setProfileProperty(QStringLiteral("acceptedNotifications"), allowed);
    if (!allowed) {
        qInfo().noquote() << QStringLiteral(
            "Notifications are not enabled, waiting for them to be hopefully requested");
        // The initialized flag stays false, so a later check asks the centre again.
        emit statusUpdated(false);
        return;
    }
    // Clearing has to come before the adding, or it would wipe the new reminders.
    m_center->removeAllPendingNotificationRequests();
    NotificationFlows::scheduleFoodLogReminders(*m_center);
    NotificationFlows::scheduleWeightReminder(*m_center, NotificationFlows::firstWeekday(m_locale));
    // The write mirrors the stored value to the profile property "initialNotifications".
    m_preferences->setInitialNotifications(true);
    m_initialized = true;
    emit initializedChanged();
    emit statusUpdated(true);
}
