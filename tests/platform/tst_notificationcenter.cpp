/*
 * Checks when, whether and how often a notice is shown by moving a hand-driven clock instead of
 * waiting. Each test function and data row starts with a new data root, clock and scheduler. A
 * test opens a center on them, adds requests, advances the scheduler and then compares the
 * delivered list, the pending list and the next fire date. Tests about storage destroy the center
 * and open a second one on the same group, so what it reports must have come from the stored
 * state. Centers borrow the clock and scheduler, so they have to be gone before cleanup.
 */
#include "ManualScheduler.h"
#include "TestSupport.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/Sandbox.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace std::chrono_literals;
using NotificationCenterStatus = NotificationCenter::AuthorizationStatus;

// QTest carries column values as metatypes, so both types need this before addColumn and QFETCH
// can use them in the data tables.
Q_DECLARE_METATYPE(NotificationDateComponents)
Q_DECLARE_METATYPE(std::optional<NotificationTrigger>)

namespace {
const QString kGroup = QStringLiteral("group.test.Notices");
// A fixed zone keeps the expected dates the same on every machine. It has to stand before kNow,
// which is built from it, because globals in one file are initialised in order.
const QTimeZone kZone("Europe/Berlin");
// A Friday.
const QDateTime kNow(QDate(2026, 1, 30), QTime(8, 0), kZone);

NotificationRequest request(const QString &id, std::optional<NotificationTrigger> trigger,
    const QString &title = QStringLiteral("Title"))
{
    return { id, title, QStringLiteral("Body"), trigger };
}
} // namespace

// Local notifications: permission, pending requests with their triggers kept in the app
// group, and showing them in virtual time.
class TestNotificationCenter : public QObject
{
    Q_OBJECT

    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<ManualScheduler> m_scheduler;
    std::unique_ptr<ScopedDataRoot> m_root;

    // The desktop centre of the app group, as the user left it; allowed: the user allowed
    // notices if nobody had answered yet.
    std::unique_ptr<NotificationCenter> desktopCenter(bool allowed = true)
    {
        // The center gets a plain pointer and a reference, not ownership. Opening a second center
        // on kGroup in the same test reads back what the first one stored.
        auto center = std::make_unique<NotificationCenter>(kGroup, m_scheduler.get(), *m_clock);
        // An answer already stored is left alone, so a denial survives reopening through this
        // helper.
        if (allowed && center->authorizationStatus() == NotificationCenterStatus::notDetermined)
            center->setAuthorizationStatus(NotificationCenterStatus::authorized);
        return center;
    }

    std::optional<QString> add(NotificationCenter &center, const NotificationRequest &r)
    {
        // Starts as an error text, so a completion that is not called fails the comparison with
        // std::nullopt, which stands for success. The callback writes to this local, so it has to
        // run before add returns.
        std::optional<QString> outcome = QStringLiteral("completion not called");
        center.add(r, [&](const std::optional<QString> &error) { outcome = error; });
        return outcome;
    }

private slots:
    void init()
    {
        m_root = std::make_unique<ScopedDataRoot>();
        m_clock = std::make_unique<FixedClock>(kNow, kZone);
        // The scheduler points at the clock, so the clock is created first and both move together
        // when the scheduler advances.
        m_scheduler = std::make_unique<ManualScheduler>(m_clock.get());
    }

    void cleanup()
    {
        // The scheduler goes before the next init replaces the clock it points at.
        m_scheduler.reset();
        m_root.reset();
    }

    void permissionIsKeptInTheAppGroup()
    {
        QCOMPARE(NotificationCenter().authorizationStatus(), NotificationCenterStatus::notDetermined);
        {
            auto center = desktopCenter(false);
            // Nothing is allowed before the user answers; asking allows it (the desktop
            // shows no prompt of its own), and the user's later answer is kept.
            QCOMPARE(center->authorizationStatus(), NotificationCenterStatus::notDetermined);
            QVERIFY(!center->isAllowed());
            bool asked = false;
            center->requestAuthorization([&](bool g) { asked = g; });
            QTRY_VERIFY(asked);
            QCOMPARE(center->authorizationStatus(), NotificationCenterStatus::authorized);
            center->setAuthorizationStatus(NotificationCenterStatus::denied);
            // Starts as the opposite of the expected answer, so the wait below ends only once the
            // callback has reported the refusal.
            bool granted = true;
            center->requestAuthorization([&](bool g) { granted = g; });
            QTRY_VERIFY(!granted);
        }
        // Had the denial been lost, the status would be notDetermined here and the helper would
        // turn it into authorized, failing the next comparison.
        auto reopened = desktopCenter();
        QCOMPARE(reopened->authorizationStatus(), NotificationCenterStatus::denied);
        const QString file = Sandbox::appGroupContainer(kGroup) + QStringLiteral("/Notifications.json");
        QVERIFY(QFile::exists(file));
        // The stored file must not be readable by group or others; both bits masked out of its
        // permissions have to be zero.
        QCOMPARE(QFileInfo(file).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }

    void requestAuthorizationDecidesAnOpenQuestion()
    {
        NotificationCenter center;
        // Empty means not called yet, which a plain bool could not tell from a refusal. The status
        // is already authorized when requestAuthorization returns, while the callback may come
        // later through the event loop.
        std::optional<bool> granted;
        center.requestAuthorization([&](bool g) { granted = g; });
        QCOMPARE(center.authorizationStatus(), NotificationCenterStatus::authorized);
        QTRY_VERIFY(granted.has_value());
        QVERIFY(*granted);
    }

    void refusesMalformedRequests_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<std::optional<NotificationTrigger>>("trigger");
        QTest::addColumn<QString>("error");
        QTest::newRow("no identifier") << QString() << std::optional(NotificationTrigger::interval(1))
                                       << "The notification request has no identifier.";
        QTest::newRow("zero interval") << "a" << std::optional(NotificationTrigger::interval(0))
                                       << "The time interval must be greater than 0.";
        QTest::newRow("negative interval") << "a" << std::optional(NotificationTrigger::interval(-5))
                                           << "The time interval must be greater than 0.";
        // NaN compares false with everything, so a check written as "interval <= 0" would let it
        // through.
        QTest::newRow("not a number") << "a" << std::optional(NotificationTrigger::interval(std::nan("")))
                                      << "The time interval must be greater than 0.";
        // One second below the limit for repeating triggers; the accepted row with 60 is the other
        // side of the same boundary.
        QTest::newRow("short repeat") << "a" << std::optional(NotificationTrigger::interval(59, true))
                                      << "The time interval must be at least 60 if repeating.";
        QTest::newRow("impossible date")
            << "a" << std::optional(NotificationTrigger::calendar({ .month = 2, .day = 30 }))
            << "The calendar trigger never matches a date.";
        QTest::newRow("one-off") << "a" << std::optional(NotificationTrigger::interval(1)) << QString();
        QTest::newRow("repeat each minute")
            << "a" << std::optional(NotificationTrigger::interval(60, true)) << QString();
        // Without a trigger the request is still pending right after add, since nothing is shown
        // until the scheduler runs.
        QTest::newRow("at once") << "a" << std::optional<NotificationTrigger>() << QString();
    }

    void refusesMalformedRequests()
    {
        QFETCH(QString, identifier);
        QFETCH(std::optional<NotificationTrigger>, trigger);
        QFETCH(QString, error);
        auto center = desktopCenter();
        const std::optional<QString> outcome = add(*center, request(identifier, trigger));
        // Success gives std::nullopt, turned into the empty string that the accepted rows expect.
        // A refused request must also leave nothing pending.
        QCOMPARE(outcome.value_or(QString()), error);
        QCOMPARE(center->pendingNotificationRequests().size(), error.isEmpty() ? 1 : 0);
    }

    void intervalTriggerFiresOnTheScheduler()
    {
        auto center = desktopCenter();
        QSignalSpy delivered(center.get(), &NotificationCenter::delivered);
        QCOMPARE(add(*center, request("n", NotificationTrigger::interval(1.5))), std::nullopt);
        QCOMPARE(center->nextFireDate("n"), kNow.addMSecs(1500));
        // The due time is 1500 ms after the start: 1499 ms must show nothing and one more
        // millisecond must show it. The later hour proves that a one-off does not come back.
        m_scheduler->advance(1499ms);
        QCOMPARE(delivered.size(), 0);
        m_scheduler->advance(1ms);
        QCOMPARE(delivered.size(), 1);
        QCOMPARE(center->deliveredNotifications().constFirst().identifier, QStringLiteral("n"));
        QVERIFY(center->pendingNotificationRequests().isEmpty());
        m_scheduler->advance(1h);
        QCOMPARE(delivered.size(), 1);
    }

    void sameIdentifierReplacesAndRemoveCancels()
    {
        auto center = desktopCenter();
        add(*center, request("n", NotificationTrigger::interval(1), "first"));
        m_scheduler->advance(500ms);
        // The first request was due at 1000 ms. Replacing it at 500 ms starts the interval again,
        // so "second" is due at 1500 ms and the old due time must pass silently.
        add(*center, request("n", NotificationTrigger::interval(1), "second"));
        add(*center, request("other", NotificationTrigger::interval(1)));
        QCOMPARE(center->pendingNotificationRequests().size(), 2);
        center->removePendingNotificationRequests({ "other" });
        m_scheduler->advance(10s);
        QCOMPARE(center->deliveredNotifications().size(), 1);
        QCOMPARE(center->deliveredNotifications().constFirst().title, QStringLiteral("second"));
    }

    void repeatingTriggerStaysPending()
    {
        auto center = desktopCenter();
        add(*center, request("r", NotificationTrigger::interval(60, true)));
        // Repeats fall at 60 s and 120 s, which makes two deliveries by 150 s and leaves 180 s as
        // the next date. The request stays pending until it is removed.
        m_scheduler->advance(150s);
        QCOMPARE(center->deliveredNotifications().size(), 2);
        QCOMPARE(center->nextFireDate("r"), kNow.addSecs(180));
        center->removeAllPendingNotificationRequests();
        m_scheduler->advance(1h);
        QCOMPARE(center->deliveredNotifications().size(), 2);
    }

    void calendarTriggerNextDate_data()
    {
        QTest::addColumn<NotificationDateComponents>("components");
        QTest::addColumn<QDateTime>("after");
        QTest::addColumn<QDateTime>("expected");
        const QDate friday(2026, 1, 30);
        QTest::newRow("later today") << NotificationDateComponents { .hour = 9, .minute = 30 } << kNow
                                     << QDateTime(friday, QTime(9, 30), kZone);
        // The next date is strictly later than the given moment. Otherwise a daily trigger that
        // has just fired at 08:00 would find the same 08:00 again.
        QTest::newRow("exactly now goes to tomorrow") << NotificationDateComponents { .hour = 8,
            .minute = 0 } << kNow << QDateTime(friday.addDays(1), QTime(8, 0), kZone);
        QTest::newRow("weekday 1 is Sunday")
            << NotificationDateComponents { .hour = 20, .minute = 0, .weekday = 1 } << kNow
            << QDateTime(QDate(2026, 2, 1), QTime(20, 0), kZone);
        // Fields left out above the smallest one given match any value, so the hour is free and
        // 08:15 is the first match after 08:00.
        QTest::newRow("every hour at minute 15")
            << NotificationDateComponents { .minute = 15 } << kNow << QDateTime(friday, QTime(8, 15), kZone);
        // Neither 2026 nor 2027 has a 29 February, so the search has to run on to 2028. The minute
        // left out below the hour counts as zero.
        QTest::newRow("29 February") << NotificationDateComponents { .month = 2, .day = 29, .hour = 7 }
                                     << kNow << QDateTime(QDate(2028, 2, 29), QTime(7, 0), kZone);
        QTest::newRow("never") << NotificationDateComponents { .month = 4, .day = 31 } << kNow << QDateTime();
    }

    void calendarTriggerNextDate()
    {
        QFETCH(NotificationDateComponents, components);
        QFETCH(QDateTime, after);
        QFETCH(QDateTime, expected);
        // An invalid QDateTime is the answer for a trigger that can't match, as with 31 April.
        QCOMPARE(NotificationTrigger::calendar(components).nextDate(after, kZone), expected);
    }

    void calendarTriggerFiresAtItsTime()
    {
        auto center = desktopCenter();
        add(*center, request("daily", NotificationTrigger::calendar({ .hour = 9, .minute = 0 }, true)));
        m_scheduler->advance(59min);
        QCOMPARE(center->deliveredNotifications().size(), 0);
        m_scheduler->advance(1min);
        QCOMPARE(center->deliveredNotifications().size(), 1);
        QCOMPARE(center->nextFireDate("daily"), QDateTime(QDate(2026, 1, 31), QTime(9, 0), kZone));
    }

    void farDatesAreReachedInSteps()
    {
        auto center = desktopCenter();
        add(*center, request("spring", NotificationTrigger::calendar({ .month = 4, .day = 1, .hour = 9 })));
        // The wait is 61 days of 24 hours, because the hour from 08:00 to 09:00 is cancelled by
        // the clock change in March. That makes 5,270,400,000 ms, more than a signed 32-bit
        // millisecond count can hold.
        const QDateTime due(QDate(2026, 4, 1), QTime(9, 0), kZone);
        m_scheduler->advance(std::chrono::milliseconds(kNow.msecsTo(due) - 1));
        QCOMPARE(center->deliveredNotifications().size(), 0);
        QCOMPARE(center->pendingNotificationRequests().size(), 1);
        m_scheduler->advance(1ms);
        QCOMPARE(center->deliveredNotifications().size(), 1);
    }

    void pendingRequestsOutliveTheCenter()
    {
        const NotificationRequest daily
            = request("daily", NotificationTrigger::calendar({ .hour = 9 }, true));
        const NotificationRequest once = request("once", NotificationTrigger::interval(30));
        {
            auto center = desktopCenter();
            add(*center, daily);
            add(*center, once);
        }
        // The app was closed for two hours: the one-off comes at once, the daily one at
        // its next time.
        m_clock->advanceSeconds(2 * 3600);
        auto reopened = desktopCenter();
        QCOMPARE(reopened->pendingNotificationRequests(), (QList<NotificationRequest> { daily, once }));
        // Opening the center leaves the overdue one-off pending; a scheduler run of zero length is
        // enough to deliver it.
        m_scheduler->advance(0ms);
        QCOMPARE(reopened->deliveredNotifications(), (QList<NotificationRequest> { once }));
        QCOMPARE(reopened->nextFireDate("daily"), QDateTime(QDate(2026, 1, 31), QTime(9, 0), kZone));
    }

    void nothingIsShownWithoutPermission()
    {
        auto center = desktopCenter();
        center->setAuthorizationStatus(NotificationCenterStatus::denied);
        // The request is accepted in spite of the denial. When it falls due it is dropped from the
        // pending list without being shown.
        add(*center, request("n", NotificationTrigger::interval(1)));
        center->deliverNow(request("now", std::nullopt));
        m_scheduler->advance(2s);
        QVERIFY(center->deliveredNotifications().isEmpty());
        QVERIFY(center->pendingNotificationRequests().isEmpty());
    }

    void deliverNowShowsBeforeReturning()
    {
        auto center = desktopCenter();
        std::optional<QString> error = QStringLiteral("not called");
        // The one-second trigger is ignored: the notice is delivered with no scheduler advance and
        // is not queued for later.
        center->deliverNow(request("bye", NotificationTrigger::interval(1)),
            [&](const std::optional<QString> &e) { error = e; });
        QCOMPARE(error, std::nullopt);
        QCOMPARE(center->deliveredNotifications().size(), 1);
        QVERIFY(center->pendingNotificationRequests().isEmpty());
    }

    void jsonFormRoundTrips()
    {
        // The fields hold different numbers, so two swapped in the JSON would show. Weekday 2 is a
        // Monday and 4 March 2027 is a Thursday, which does no harm because no date is computed
        // here.
        const NotificationRequest r = request("cal",
            NotificationTrigger::calendar(
                { .year = 2027, .month = 3, .day = 4, .hour = 5, .minute = 6, .second = 7, .weekday = 2 },
                true));
        QCOMPARE(NotificationRequest::fromJson(r.toJson()), std::optional(r));
        // An unknown trigger type rejects the whole request. Dropping just the trigger would turn
        // it into a request without one, which add accepts.
        QCOMPARE(NotificationRequest::fromJson(
                     { { "identifier", "x" }, { "trigger", QJsonObject { { "type", "?" } } } }),
            std::nullopt);
        QCOMPARE(NotificationRequest::fromJson({ { "title", "no id" } }), std::nullopt);
    }
};

// Runs without a GUI but with a core application, whose event loop the QTRY checks need for
// callbacks that come later.
QTEST_GUILESS_MAIN(TestNotificationCenter)
#include "tst_notificationcenter.moc"
