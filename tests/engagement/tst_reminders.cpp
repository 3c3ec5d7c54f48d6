#include "DrainEvents.h"
#include "ProfileRecorder.h"
#include "engagement/NotificationManager.h"
#include "platform/Clock.h"
#include "platform/KeyValueSuite.h"
#include "platform/NotificationCenter.h"
#include "services/Preferences.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Status = NotificationCenter::AuthorizationStatus;

namespace {

QStringList identifiers(const NotificationCenter &center)
{
    QStringList ids;
    for (const NotificationRequest &request : center.pendingNotificationRequests())
        ids.append(request.identifier);
    return ids;
}

const QStringList kReminders { QStringLiteral("food-log-reminder-t1"), QStringLiteral("food-log-reminder-t2"),
    QStringLiteral("food-log-reminder-t3"), QStringLiteral("weight-reminder") };

} // namespace

// The reminder schedule: who is allowed to get it, what it holds and when it fires.
class TestReminders : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        QTemporaryDir dir;
        ProfileRecorder analytics;
        Preferences preferences { std::make_shared<KeyValueSuite>(dir.filePath(QStringLiteral("prefs.json"))),
            Preferences::Collaborators { .analytics = &analytics } };
        NotificationCenter center;
        NotificationManager manager { center, preferences, analytics };

        // Runs one check to its end (the centre answers after the caller returned).
        bool check()
        {
            QSignalSpy done(&manager, &NotificationManager::statusUpdated);
            manager.updateNotificationStatus();
            return done.wait(Deadline::ms(2000));
        }
        QVariantList property(const QString &key) const
        {
            QVariantList values;
            for (const auto &[name, value] : analytics.properties)
                if (name == key)
                    values.append(value);
            return values;
        }
    };

private slots:
    void schedulePerPermission_data()
    {
        QTest::addColumn<Status>("status");
        QTest::addColumn<bool>("scheduled");

        QTest::newRow("not determined") << Status::notDetermined << false;
        QTest::newRow("denied") << Status::denied << false;
        QTest::newRow("authorized") << Status::authorized << true;
        QTest::newRow("provisional") << Status::provisional << true;
        // Only an authorised or provisional answer lets the reminders be scheduled.
        QTest::newRow("ephemeral") << Status::ephemeral << false;
    }

    void schedulePerPermission()
    {
        QFETCH(Status, status);
        QFETCH(bool, scheduled);

        Fixture f;
        f.center.setAuthorizationStatus(status);
        // Something else the app had pending: a run replaces it, a refused check leaves it.
        f.center.add({ QStringLiteral("old-notice"), QStringLiteral("Brivo"), QStringLiteral("old"),
            NotificationTrigger::interval(3600) });
        QVERIFY(f.check());

        QCOMPARE(
            identifiers(f.center), scheduled ? kReminders : QStringList { QStringLiteral("old-notice") });
        QCOMPARE(f.property(QStringLiteral("acceptedNotifications")), QVariantList { scheduled });
        QCOMPARE(f.preferences.initialNotifications(), scheduled);
        QCOMPARE(f.property(QStringLiteral("initialNotifications")),
            scheduled ? QVariantList { true } : QVariantList {});
        QCOMPARE(f.manager.initialized(), scheduled);
    }

    void requestsAsScheduled()
    {
        Fixture f;
        f.center.setAuthorizationStatus(Status::authorized);
        f.manager.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(f.check());

        const QList<NotificationRequest> pending = f.center.pendingNotificationRequests();
        QCOMPARE(pending.size(), 4);
        const QString food
            = QStringLiteral("Don\u2019t forget to log your meal! All we need is a quick picture");
        const int times[3][2] = { { 8, 30 }, { 11, 30 }, { 18, 30 } };
        for (int i = 0; i < 3; ++i) {
            const NotificationRequest &r = pending.at(i);
            QCOMPARE(r.title, QStringLiteral("Brivo"));
            QCOMPARE(r.body, food);
            QVERIFY(
                r.trigger && r.trigger->kind == NotificationTrigger::Kind::calendar && r.trigger->repeats);
            NotificationDateComponents expected;
            expected.hour = times[i][0];
            expected.minute = times[i][1];
            QCOMPARE(r.trigger->dateComponents, expected);
        }
        const NotificationRequest &weight = pending.at(3);
        QCOMPARE(
            weight.body, QStringLiteral("Make sure to log your weight! Track your progress for this week"));
        NotificationDateComponents expected;
        expected.weekday = 1;
        expected.hour = 15;
        expected.minute = 0;
        expected.second = 0;
        QVERIFY(weight.trigger && weight.trigger->repeats);
        QCOMPARE(weight.trigger->dateComponents, expected);
    }

    // The weight reminder falls on the locale's first weekday at 15:00 local time.
    void weightReminderDay_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QDateTime>("expected");

        // 2026-12-14 is a Monday; "now" is that Monday at 16:00.
        QTest::newRow("Sunday first (US)") << QLocale(QLocale::English, QLocale::UnitedStates)
                                           << QDateTime(QDate(2026, 12, 20), QTime(15, 0));
        QTest::newRow("Monday first (Germany)")
            << QLocale(QLocale::German, QLocale::Germany) << QDateTime(QDate(2026, 12, 21), QTime(15, 0));
    }

    void weightReminderDay()
    {
        QFETCH(QLocale, locale);
        QFETCH(QDateTime, expected);

        const QTimeZone zone("Europe/Berlin");
        FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(16, 0), zone), zone);
        Fixture f;
        f.center.setClock(clock);
        f.center.setAuthorizationStatus(Status::authorized);
        f.manager.setLocale(locale);
        QVERIFY(f.check());
        QCOMPARE(f.center.nextFireDate(QStringLiteral("weight-reminder")),
            QDateTime(expected.date(), expected.time(), zone));
        // The meal reminders come at the next 18:30 of the same local day.
        QCOMPARE(f.center.nextFireDate(QStringLiteral("food-log-reminder-t3")),
            QDateTime(QDate(2026, 12, 14), QTime(18, 30), zone));
    }

    // Once scheduled, a later check in the same process leaves the schedule alone, so a
    // second run can neither duplicate nor drop a reminder.
    void secondCheckDoesNothing()
    {
        Fixture f;
        f.center.setAuthorizationStatus(Status::authorized);
        QVERIFY(f.check());
        f.center.removePendingNotificationRequests({ QStringLiteral("weight-reminder") });
        f.analytics.clear();

        QSignalSpy done(&f.manager, &NotificationManager::statusUpdated);
        f.manager.updateNotificationStatus();
        // The centre answers by a call posted behind the request: once every call posted
        // before now has come, a second check that acted would have told so.
        QVERIFY(deliverPosted());
        QCOMPARE(done.size(), 0);
        QCOMPARE(identifiers(f.center), kReminders.mid(0, 3));
        QVERIFY(f.analytics.properties.isEmpty());
    }

    // Rescheduling replaces by identifier: overlapping runs leave exactly four reminders.
    void reschedulingNeverDuplicates()
    {
        NotificationCenter center;
        center.setAuthorizationStatus(Status::authorized);
        for (int run = 0; run < 2; ++run) {
            NotificationFlows::scheduleFoodLogReminders(center);
            NotificationFlows::scheduleWeightReminder(center, 2);
        }
        QCOMPARE(identifiers(center), kReminders);
    }

    // Not allowed at start, allowed later (the onboarding prompt): the same process then
    // schedules the reminders.
    void grantedLaterInTheSameProcess()
    {
        Fixture f;
        QVERIFY(f.check());
        QVERIFY(f.center.pendingNotificationRequests().isEmpty());
        QVERIFY(!f.manager.initialized());

        f.center.setAuthorizationStatus(Status::authorized);
        QVERIFY(f.check());
        QCOMPARE(identifiers(f.center), kReminders);
        QCOMPARE(f.property(QStringLiteral("acceptedNotifications")), (QVariantList { false, true }));
    }
};

QTEST_GUILESS_MAIN(TestReminders)
#include "tst_reminders.moc"
