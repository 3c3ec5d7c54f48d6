#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "engagement/NotificationManager.h"
#include "onboarding/OnboardingPage.h"
#include "onboarding/OnboardingViewModel.h"
#include "platform/NotificationCenter.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

namespace {

const QStringList kReminderIds { QStringLiteral("food-log-reminder-t1"),
    QStringLiteral("food-log-reminder-t2"), QStringLiteral("food-log-reminder-t3"),
    QStringLiteral("weight-reminder") };

QStringList scheduled(const NotificationCenter &center)
{
    QStringList ids;
    for (const NotificationRequest &request : center.pendingNotificationRequests())
        ids.append(request.identifier);
    return ids;
}

// The check the root view runs when it first appears, to its end.
bool firstAppearanceCheck(NotificationManager &manager)
{
    QSignalSpy done(&manager, &NotificationManager::statusUpdated);
    manager.updateNotificationStatus();
    return done.wait(Deadline::ms(2000));
}

} // namespace

// The reminders follow the user's answer, as the app is built: nothing is scheduled at
// the first start, before the question; the onboarding's allow answer schedules the four
// reminders and its decline keeps them off, also after a restart; the settings switch
// turns them on and off again.
class TestReminderPermission : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    QQuickItem *clickable(const char *name) const { return child(name); }
    void click(QQuickItem *item)
    {
        QVERIFY(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

private slots:
    void cleanup() { closeMainWindow(); }

    void onboardingAnswerDecidesTheReminders_data()
    {
        QTest::addColumn<double>("tapX"); // where on the pictured alert: left "Don't Allow", right "Allow"
        QTest::addColumn<QStringList>("reminders");
        QTest::newRow("Allow") << 0.75 << kReminderIds;
        QTest::newRow("Don't Allow") << 0.25 << QStringList();
    }
    void onboardingAnswerDecidesTheReminders()
    {
        QFETCH(double, tapX);
        QFETCH(QStringList, reminders);
        ScopedDataRoot root; // a first start: nobody has answered yet
        {
            AppContext app(AppContext::Options { .inMemoryStore = true, .startServices = false });
            QVERIFY(firstAppearanceCheck(*app.notificationManager()));
            QCOMPARE(scheduled(app.notificationCenter()), QStringList());

            OnboardingViewModel onboarding;
            onboarding.setContext(app.onboarding());
            onboarding.pagesArrived(
                LocalOnboardingConfigurationRepository().pages(Segment::testLonger), Segment::testLonger);
            for (int i = 0; i < 30 && onboarding.pageName() != QLatin1String("notifications"); ++i)
                onboarding.nextPage();
            QCOMPARE(onboarding.pageName(), QStringLiteral("notifications"));
            onboarding.notificationTap(tapX, 0.8);
            QTRY_VERIFY(onboarding.requestedNotifications());
            QTRY_COMPARE(scheduled(app.notificationCenter()), reminders);
        }
        // The next start keeps the answer.
        AppContext again(AppContext::Options { .inMemoryStore = true, .startServices = false });
        QVERIFY(firstAppearanceCheck(*again.notificationManager()));
        QCOMPARE(scheduled(again.notificationCenter()), reminders);
    }

    // After "Don't Allow", the settings tab's switch is the user's way to the reminders.
    void settingsSwitchTurnsThemOnAndOff()
    {
        ScopedDataRoot root;
        openMainWindow(false);
        NotificationCenter &center = m_context->notificationCenter();
        QVERIFY(firstAppearanceCheck(*m_context->notificationManager()));
        QCOMPARE(scheduled(center), QStringList());

        // A tall window shows the whole settings tab, the switch clear of the tab bar.
        m_window->resize(600, 1500);
        QTRY_COMPARE(m_window->height(), 1500);
        click(clickable("tabSettings"));
        QQuickItem *toggle = nullptr;
        QTRY_VERIFY((toggle = clickable("remindersSwitch")) && toggle->isVisible());
        QVERIFY(!toggle->property("checked").toBool());

        click(toggle);
        QTRY_COMPARE(scheduled(center), kReminderIds);
        QVERIFY(toggle->property("checked").toBool());

        click(toggle);
        QTRY_COMPARE(scheduled(center), QStringList());
        QVERIFY(!toggle->property("checked").toBool());
        // Turned off, a later check schedules nothing again.
        QVERIFY(firstAppearanceCheck(*m_context->notificationManager()));
        QCOMPARE(scheduled(center), QStringList());
        closeMainWindow();
    }
};

QTEST_MAIN(TestReminderPermission)
#include "tst_reminderpermission.moc"
