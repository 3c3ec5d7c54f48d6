/*
 * Keeps a list of pending requests, waits for each fire date with a scheduler timer and shows what
 * is due on the desktop over D-Bus. add() checks a request, works out its date and calls arm();
 * the timer leads to fire(), which re-arms a repeating request or drops a finished one, then calls
 * show(). deliverNow() goes to show() directly, so the permission test there covers both ways.
 * List and status are saved in the suite, from which load() arms the requests again at the next
 * start; without a suite they last as long as the object.
 */
#include "platform/NotificationCenter.h"
#include "platform/PlatformLog.h"

#include "platform/Clock.h"
#include "platform/KeyValueSuite.h"
#include "platform/Sandbox.h"
#include "platform/Scheduler.h"
#include "platform/Shared.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QJsonArray>
#include <QMetaEnum>
#include <QMetaObject>
#include <QPointer>
#include <QVariantMap>

#include <cmath>

namespace {

// Used both as the bus name and as the interface name of the Notify call.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kNotificationStatusKey = QStringLiteral("authorizationStatus");
const QString kPendingKey = QStringLiteral("pendingRequests");
// The shortest repeating interval the centre accepts: a shorter one would flood the user.
constexpr double kMinimumRepeatingInterval = 60;
// How far ahead a calendar trigger is searched (covers 29 February and a fixed year).
constexpr int kCalendarSearchDays = 366 * 8;
// The longest single wait handed to the scheduler (a week).
constexpr qint64 kLongestTimerMs = 7LL * 24 * 3600 * 1000;

// The enumerator's name is stored, not its number, so reordering the enum does not change what a
// saved file means.
QString statusText(NotificationCenter::AuthorizationStatus status)
{
    return QString::fromLatin1(
        QMetaEnum::fromType<NotificationCenter::AuthorizationStatus>().valueToKey(int(status)));
}

// An unknown name gives nothing, and load() then keeps the status it already has.
std::optional<NotificationCenter::AuthorizationStatus> statusFromText(const QString &text)
{
    bool ok = false;
    const int value = QMetaEnum::fromType<NotificationCenter::AuthorizationStatus>().keyToValue(
        text.toLatin1().constData(), &ok);
    if (!ok)
        return std::nullopt;
    return NotificationCenter::AuthorizationStatus(value);
}

void putOptional(QJsonObject &object, const char *key, const std::optional<int> &value)
{
    if (value)
        object.insert(QLatin1String(key), *value);
}

// An absent field must stay unset: nextDate() reads an unset hour as any hour, whereas 0 would pin
// it to midnight.
std::optional<int> takeOptional(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        return std::nullopt;
    return value.toInt();
}

// A fixed value is passed on without a range check; nextDate() relies on QTime to reject one such
// as hour 25.
QList<int> candidates(const std::optional<int> &fixed, int first, int last)
{
    if (fixed)
        return { *fixed };
    QList<int> all;
    for (int i = first; i <= last; ++i)
        all.append(i);
    return all;
}

} // namespace

NotificationTrigger NotificationTrigger::interval(double seconds, bool repeats)
{
    NotificationTrigger trigger;
    trigger.kind = Kind::timeInterval;
    trigger.timeInterval = seconds;
    trigger.repeats = repeats;
    return trigger;
}

NotificationTrigger NotificationTrigger::calendar(const NotificationDateComponents &components, bool repeats)
{
    NotificationTrigger trigger;
    trigger.kind = Kind::calendar;
    trigger.dateComponents = components;
    trigger.repeats = repeats;
    return trigger;
}

// The first matching instant strictly later than after, or an invalid date when there is none.
// With hour 9 and minute 30, asking at 10:00 on Monday finds 09:30 already past on day offset 0
// and returns Tuesday 09:30 from offset 1.
QDateTime NotificationTrigger::nextDate(const QDateTime &after, const QTimeZone &zone) const
{
    // Rounded to whole milliseconds: 1.5 seconds adds 1500. The zone plays no part in an interval.
    if (kind == Kind::timeInterval)
        return after.addMSecs(qint64(std::llround(timeInterval * 1000)));
    const NotificationDateComponents &c = dateComponents;
    const QDateTime local = after.toTimeZone(zone);
    const QList<int> hours = candidates(c.hour, 0, 23);
    const QList<int> minutes = candidates(c.minute, 0, 59);
    // Unlike hour and minute, an unset second means 0, so a trigger matches at most once in a
    // minute.
    const int second = c.second.value_or(0);
    for (int offset = 0; offset < kCalendarSearchDays; ++offset) {
        const QDate day = local.date().addDays(offset);
        // Qt numbers Monday 1 to Sunday 7, while the weekday component runs from Sunday 1 to
        // Saturday 7: Sunday gives 7 % 7 + 1 = 1 and Monday 1 % 7 + 1 = 2.
        if ((c.year && day.year() != *c.year) || (c.month && day.month() != *c.month)
            || (c.day && day.day() != *c.day) || (c.weekday && day.dayOfWeek() % 7 + 1 != *c.weekday))
            continue;
        // Both lists ascend, so the first candidate past the starting time is also the earliest
        // one.
        for (int hour : hours) {
            for (int minute : minutes) {
                const QTime time(hour, minute, second);
                // An hour, minute or second out of range would fail on every other day too, so the
                // search ends here.
                if (!time.isValid())
                    return {};
                const QDateTime candidate(day, time, zone);
                // An equal time does not count; otherwise a repeating request fired exactly on its
                // date would get the same date again.
                if (candidate > local)
                    return candidate;
            }
        }
    }
    // Reached, for instance, when the fixed year is already over.
    return {};
}

// Writes the keys fromJson() reads. The fire date is not among them: save() adds it to the same
// object.
QJsonObject NotificationRequest::toJson() const
{
    QJsonObject object { { QStringLiteral("identifier"), identifier }, { QStringLiteral("title"), title },
        { QStringLiteral("body"), body } };
    if (trigger) {
        QJsonObject t { { QStringLiteral("repeats"), trigger->repeats } };
        if (trigger->kind == NotificationTrigger::Kind::timeInterval) {
            t.insert(QStringLiteral("type"), QStringLiteral("timeInterval"));
            t.insert(QStringLiteral("timeInterval"), trigger->timeInterval);
        } else {
            const NotificationDateComponents &c = trigger->dateComponents;
            QJsonObject components;
            putOptional(components, "year", c.year);
            putOptional(components, "month", c.month);
            putOptional(components, "day", c.day);
            putOptional(components, "hour", c.hour);
            putOptional(components, "minute", c.minute);
            putOptional(components, "second", c.second);
            putOptional(components, "weekday", c.weekday);
            t.insert(QStringLiteral("type"), QStringLiteral("calendar"));
            t.insert(QStringLiteral("dateComponents"), components);
        }
        object.insert(QStringLiteral("trigger"), t);
    }
    return object;
}

// Missing texts read as empty, but a request without an identifier is rejected, since timers and
// removals find requests by it.
std::optional<NotificationRequest> NotificationRequest::fromJson(const QJsonObject &object)
{
    NotificationRequest request;
    request.identifier = object.value(QStringLiteral("identifier")).toString();
    request.title = object.value(QStringLiteral("title")).toString();
    request.body = object.value(QStringLiteral("body")).toString();
    if (request.identifier.isEmpty())
        return std::nullopt;
    const QJsonValue t = object.value(QStringLiteral("trigger"));
    if (t.isObject()) {
        const QJsonObject trigger = t.toObject();
        const bool repeats = trigger.value(QStringLiteral("repeats")).toBool();
        const QString type = trigger.value(QStringLiteral("type")).toString();
        if (type == QStringLiteral("timeInterval")) {
            request.trigger = NotificationTrigger::interval(
                trigger.value(QStringLiteral("timeInterval")).toDouble(), repeats);
        } else if (type == QStringLiteral("calendar")) {
            const QJsonObject c = trigger.value(QStringLiteral("dateComponents")).toObject();
            // The values are matched by position, so their order must follow the fields of
            // NotificationDateComponents.
            request.trigger = NotificationTrigger::calendar(
                { takeOptional(c, "year"), takeOptional(c, "month"), takeOptional(c, "day"),
                    takeOptional(c, "hour"), takeOptional(c, "minute"), takeOptional(c, "second"),
                    takeOptional(c, "weekday") },
                repeats);
        } else {
            // Kept without its trigger, the request would pass for a one-off, so an unknown type
            // rejects it whole.
            return std::nullopt;
        }
    }
    return request;
}

// Opens no suite and loads nothing: what is added here is not saved.
NotificationCenter::NotificationCenter(QObject *parent)
    : QObject(parent)
{
}

NotificationCenter::NotificationCenter(
    const QString &appGroupIdentifier, Scheduler *scheduler, QObject *parent)
    : NotificationCenter(appGroupIdentifier, scheduler, Clock::system(), parent)
{
}

// Scheduler and clock are kept as pointers and not owned, so both must outlive the centre. A null
// scheduler is allowed; scheduler() then makes one.
NotificationCenter::NotificationCenter(
    const QString &appGroupIdentifier, Scheduler *scheduler, const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_desktop(true)
{
    m_clock = &clock;
    // A name that is not a bare file name, or a container that cannot be had, leaves m_suite null,
    // and load() and save() then do nothing.
    if (Sandbox::isBareFileName(appGroupIdentifier)) {
        const QString container = Sandbox::appGroupContainer(appGroupIdentifier);
        if (!container.isEmpty())
            m_suite = KeyValueSuite::atPath(container + QStringLiteral("/Notifications.json"));
    }
    // Comes last because it reads the suite and the clock and may already arm timers.
    load();
}

NotificationCenter::~NotificationCenter()
{
    // A scheduler passed in can outlive the centre, so its remaining timers are cancelled. A timer
    // of 0 means none is set.
    for (const Pending &pending : std::as_const(m_pending))
        if (pending.timer)
            scheduler().cancel(pending.timer);
}

NotificationCenter &NotificationCenter::shared()
{
    return Shared<NotificationCenter>::get();
}

// Made at the first use, so a centre that never arms a timer needs no scheduler of its own.
Scheduler &NotificationCenter::scheduler() const
{
    if (!m_scheduler) {
        m_ownScheduler = std::make_unique<Scheduler>();
        m_scheduler = m_ownScheduler.get();
    }
    return *m_scheduler;
}

// The answer comes from the event loop, never inside this call, and carries the status as it was
// when asked. It is dropped if the centre is destroyed first. The completion must not be empty, as
// it is called without a test.
void NotificationCenter::getNotificationSettings(std::function<void(AuthorizationStatus)> completion)
{
    QMetaObject::invokeMethod(
        this, [status = m_status, completion = std::move(completion)] { completion(status); },
        Qt::QueuedConnection);
}

void NotificationCenter::setAuthorizationStatus(AuthorizationStatus status)
{
    m_status = status;
    save();
}

// Only an undetermined status is raised to authorised; an earlier refusal stays and answers false.
void NotificationCenter::requestAuthorization(std::function<void(bool granted)> completion)
{
    if (m_status == AuthorizationStatus::notDetermined)
        setAuthorizationStatus(AuthorizationStatus::authorized);
    QMetaObject::invokeMethod(
        this, [granted = isAllowed(), completion = std::move(completion)] { completion(granted); },
        Qt::QueuedConnection);
}

bool NotificationCenter::isAllowed() const
{
    return m_status == AuthorizationStatus::authorized || m_status == AuthorizationStatus::provisional
        || m_status == AuthorizationStatus::ephemeral;
}

// The completion runs before add() returns, with the reason for a refusal or with nothing on
// success. All checks come before the old request is removed, so a refused one leaves a pending
// request of the same identifier untouched.
void NotificationCenter::add(const NotificationRequest &request, const Completion &completion)
{
    auto refuse = [&completion](const QString &why) {
        if (completion)
            completion(why);
    };
    if (request.identifier.isEmpty())
        return refuse(QStringLiteral("The notification request has no identifier."));
    if (request.trigger && request.trigger->kind == NotificationTrigger::Kind::timeInterval) {
        const double seconds = request.trigger->timeInterval;
        // NaN needs the separate test, because NaN <= 0 is false.
        if (!std::isfinite(seconds) || seconds <= 0)
            return refuse(QStringLiteral("The time interval must be greater than 0."));
        // 45 seconds is refused when repeating but accepted for a single notice.
        if (request.trigger->repeats && seconds < kMinimumRepeatingInterval)
            return refuse(QStringLiteral("The time interval must be at least 60 if repeating."));
    }
    Pending pending { request, {}, 0 };
    const QDateTime now = m_clock->now();
    // Without a trigger the request is due now, and arm() waits 0 ms.
    pending.fireDate = request.trigger ? request.trigger->nextDate(now, m_clock->timeZone()) : now;
    if (!pending.fireDate.isValid())
        return refuse(QStringLiteral("The calendar trigger never matches a date."));

    // Keeps identifiers unique in the list, on which the lookups in arm(), fire() and
    // nextFireDate() depend. It also cancels the timer of the request being replaced.
    removePendingNotificationRequests({ request.identifier });
    m_pending.append(pending);
    // Arms the element in the list, not the local copy, so that the timer id is stored where a
    // later cancel looks for it.
    arm(m_pending.last());
    save();
    if (completion)
        completion(std::nullopt);
}

// Skips list and timer, and blocks until the desktop has answered or the wait in present() runs
// out. The completion reports a missing identifier only; a desktop error goes to the log.
void NotificationCenter::deliverNow(const NotificationRequest &request, const Completion &completion)
{
    if (request.identifier.isEmpty()) {
        if (completion)
            completion(QStringLiteral("The notification request has no identifier."));
        return;
    }
    show(request, true);
    if (completion)
        completion(std::nullopt);
}

void NotificationCenter::removePendingNotificationRequests(const QStringList &identifiers)
{
    bool changed = false;
    // Runs backwards, so removing an element does not shift those still to be visited. However
    // many match, the list is saved once, and not at all when none does.
    for (qsizetype i = m_pending.size() - 1; i >= 0; --i) {
        if (!identifiers.contains(m_pending.at(i).request.identifier))
            continue;
        if (m_pending.at(i).timer)
            scheduler().cancel(m_pending.at(i).timer);
        m_pending.removeAt(i);
        changed = true;
    }
    if (changed)
        save();
}

void NotificationCenter::removeAllPendingNotificationRequests()
{
    QStringList all;
    for (const Pending &pending : std::as_const(m_pending))
        all.append(pending.request.identifier);
    removePendingNotificationRequests(all);
}

// The list is emptied first because that can call save(), which writes both keys; removing them
// earlier would let them come back.
void NotificationCenter::forgetAll()
{
    removeAllPendingNotificationRequests();
    // Set directly, as setAuthorizationStatus() would write the status to the suite.
    m_status = AuthorizationStatus::notDetermined;
    if (m_suite) {
        m_suite->remove(kNotificationStatusKey);
        m_suite->remove(kPendingKey);
    }
}

QList<NotificationRequest> NotificationCenter::pendingNotificationRequests() const
{
    QList<NotificationRequest> requests;
    for (const Pending &pending : m_pending)
        requests.append(pending.request);
    return requests;
}

// An invalid date means that no pending request has this identifier.
QDateTime NotificationCenter::nextFireDate(const QString &identifier) const
{
    for (const Pending &pending : m_pending)
        if (pending.request.identifier == identifier)
            return pending.fireDate;
    return {};
}

// Stores the timer id in the element passed, which must therefore be one in m_pending. A date
// already past gives a delay of 0.
void NotificationCenter::arm(Pending &pending)
{
    const qint64 delay = qMax<qint64>(0, m_clock->now().msecsTo(pending.fireDate));
    QPointer<NotificationCenter> self(this);
    // The callbacks look the request up by identifier instead of holding a reference, because the
    // list may have moved or lost it by then. The QPointer turns null once the centre is gone.
    const QString identifier = pending.request.identifier;
    // A timer cannot wait longer than about 24 days: a later date is reached in steps,
    // each re-arming from the then current time.
    if (delay > kLongestTimerMs) {
        // A date 10 days off waits 7 days first; the second call finds 3 days left and sets the
        // final timer. A request removed meanwhile is not found, and nothing more happens.
        pending.timer = scheduler().schedule(std::chrono::milliseconds(kLongestTimerMs), [self, identifier] {
            if (!self)
                return;
            for (Pending &waiting : self->m_pending)
                if (waiting.request.identifier == identifier)
                    return self->arm(waiting);
        });
        return;
    }
    pending.timer = scheduler().schedule(std::chrono::milliseconds(delay), [self, identifier] {
        if (self)
            self->fire(identifier);
    });
}

void NotificationCenter::fire(const QString &identifier)
{
    for (qsizetype i = 0; i < m_pending.size(); ++i) {
        Pending &pending = m_pending[i];
        if (pending.request.identifier != identifier)
            continue;
        // This timer has run, so its id must not be cancelled later.
        pending.timer = 0;
        // A copy, because removeAt() below invalidates the reference while show() still needs the
        // request.
        const NotificationRequest request = pending.request;
        if (request.trigger && request.trigger->repeats) {
            // The next occurrence counts from the one just shown, so a late timer does
            // not shift the schedule.
            pending.fireDate
                = request.trigger->nextDate(qMax(pending.fireDate, m_clock->now()), m_clock->timeZone());
            // A calendar trigger bound to a single date has no further match after it, so it
            // leaves the list although it is marked as repeating.
            if (pending.fireDate.isValid())
                arm(pending);
            else
                m_pending.removeAt(i);
        } else {
            m_pending.removeAt(i);
        }
        // List and file are settled before show(), whose delivered signal may lead back into add()
        // or a removal.
        save();
        show(request, false);
        return;
    }
}

void NotificationCenter::show(const NotificationRequest &request, bool blocking)
{
    // Without permission a notice is dropped, as the phone does.
    if (!isAllowed())
        return;
    // Counts as delivered once permission is there, even if the desktop then cannot show it; the
    // signal below follows the same rule.
    m_delivered.append(request);
    if (m_desktop) {
        if (const std::optional<QString> error = present(request, blocking))
            qCWarning(lcPlatform).noquote() << QStringLiteral("Could not show the notification: ") + *error;
    }
    emit delivered(request);
}

// Asks the bus once and keeps the answer for the life of the centre, so a service registered later
// goes unnoticed.
bool NotificationCenter::serviceAvailable()
{
    if (m_serviceAvailable)
        return *m_serviceAvailable;
    // No session bus address: no desktop session (CI, offscreen). Connecting anyway
    // would try to start a bus of its own.
    bool available = false;
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected() && bus.interface()) {
            available = bus.interface()->isServiceRegistered(kService).value();
            if (!available) {
                // A service that is not running is good enough if the bus can start it on the
                // first call.
                const QDBusReply<QStringList> activatable
                    = bus.interface()->call(QStringLiteral("ListActivatableNames"));
                available = activatable.isValid() && activatable.value().contains(kService);
            }
        }
    }
    m_serviceAvailable = available;
    return available;
}

// Returns an error only for a blocking call; otherwise the reply handler logs it. Having no
// notification service is not an error, so a session without one logs nothing.
std::optional<QString> NotificationCenter::present(const NotificationRequest &request, bool blocking)
{
    if (!serviceAvailable())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    // The id of the notice last shown for this identifier makes the desktop replace it, and 0 asks
    // for a new one. The argument types form the D-Bus signature, hence 0u and int(-1); -1 leaves
    // the display time to the desktop.
    call << QStringLiteral("Brivo") << m_shownIds.value(request.identifier, 0u) << QString() << request.title
         << request.body << QStringList() << QVariantMap() << int(-1);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (blocking) {
        // Waits at most 2000 ms; a timeout comes back as an error message too.
        const QDBusMessage reply = bus.call(call, QDBus::Block, 2000);
        if (reply.type() == QDBusMessage::ErrorMessage)
            return reply.errorMessage();
        if (!reply.arguments().isEmpty())
            m_shownIds.insert(request.identifier, reply.arguments().constFirst().toUInt());
        return std::nullopt;
    }
    // Shown while the app runs on: the answer only tells which desktop notice to replace
    // when the same identifier comes again.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    // With this as context, no reply reaches a destroyed centre. The identifier is copied because
    // the request may be gone when the reply arrives.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, identifier = request.identifier](QDBusPendingCallWatcher *finished) {
            const QDBusPendingReply<uint> reply = *finished;
            if (reply.isError())
                qCWarning(lcPlatform).noquote()
                    << QStringLiteral("Could not show the notification: ") + reply.error().message();
            else
                m_shownIds.insert(identifier, reply.value());
            // Deleted later, since the watcher is still emitting its signal here.
            finished->deleteLater();
        });
    return std::nullopt;
}

// Entries that cannot be used are skipped and the others kept; a skipped one leaves the file with
// the next save().
void NotificationCenter::load()
{
    if (!m_suite)
        return;
    if (const auto status = m_suite->value(kNotificationStatusKey))
        if (const auto parsed = statusFromText(status->toString()))
            m_status = *parsed;
    const std::optional<QJsonValue> stored = m_suite->value(kPendingKey);
    if (!stored || !stored->isArray())
        return;
    const QDateTime now = m_clock->now();
    for (const QJsonValue &entry : stored->toArray()) {
        const QJsonObject object = entry.toObject();
        const std::optional<NotificationRequest> request = NotificationRequest::fromJson(object);
        if (!request)
            continue;
        // A missing date parses as invalid and is worked out anew below. With the time now 09:10,
        // an hourly interval stored for 08:00 moves to 10:10, while a one-off stored for 08:00
        // keeps its date and is armed with a delay of 0.
        Pending pending { *request,
            QDateTime::fromString(object.value(QStringLiteral("fireDate")).toString(), Qt::ISODateWithMs),
            0 };
        // A repeating request that came due while the app was closed goes on from now;
        // a one-off one is shown at once.
        if (!pending.fireDate.isValid()
            || (request->trigger && request->trigger->repeats && pending.fireDate < now))
            pending.fireDate = request->trigger ? request->trigger->nextDate(now, m_clock->timeZone()) : now;
        if (!pending.fireDate.isValid())
            continue;
        m_pending.append(pending);
        arm(m_pending.last());
    }
}

void NotificationCenter::save()
{
    if (!m_suite)
        return;
    QJsonArray pending;
    for (const Pending &entry : std::as_const(m_pending)) {
        QJsonObject object = entry.request.toJson();
        // UTC keeps the stored instant the same when the time zone changes between runs.
        object.insert(QStringLiteral("fireDate"), entry.fireDate.toUTC().toString(Qt::ISODateWithMs));
        pending.append(object);
    }
    // An unchanged value costs no write, as setValue() compares first. The results are not used:
    // after a failed write the suite still holds the values and writes them with its next change.
    m_suite->setValue(kNotificationStatusKey, statusText(m_status));
    m_suite->setValue(kPendingKey, pending);
}
