/*
 * Runs the main window and listens to the accessibility events of its alerts. Each test brings an
 * alert up, waits for the window to rest, starts a recorder, answers the alert through one shared
 * helper and waits for rest again. What the recorder was told must then be exactly one "hidden"
 * entry. The recorder has to start while the alert is up and before the answer, or the event under
 * test would fall outside it.
 */
#include "MainWindowFixture.h"
#include "ShownEvents.h"
#include "app/AccessibilityCheck.h"
#include "onboarding/OnboardingViewModel.h"
#include "settings/SettingsRoutes.h"

#include <QAccessible>
#include <QTest>

// An alert that closes is told to a screen reader as hidden once, and never as shown again
// while it goes (its page changing, the overlay unloaded), whichever way it was answered:
// the onboarding's pictured notifications request as its step changes, and "Delete
// account?" as it closes, the second time too.
class TestAlertsGoOnce : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    enum Way { Click, Space, Return, Press, Escape };

    // Answers with the control of that name under the window, the way given.
    void answer(const QString &name, Way way)
    {
        // Esc goes to the window and not to a control, so the name is not used here; the Esc row
        // of the notifications test passes an empty one.
        if (way == Escape) {
            QTest::keyClick(m_window, Qt::Key_Escape);
            return;
        }
        QQuickItem *control = nullptr;
        QTRY_VERIFY2((control = shownItemNamed(m_window->contentItem(), name)), qPrintable(name));
        QVERIFY(waitForRest());
        if (way == Click) {
            clickAt(control);
        } else if (way == Press) {
            // Runs the control's press action through the accessibility interface, as a screen
            // reader would, with no mouse or key event.
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
            QVERIFY(iface && iface->actionInterface());
            iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        } else {
            // A key press reaches whatever holds the focus, so the control must have it before
            // Space or Return is sent.
            control->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(m_window, way == Space ? Qt::Key_Space : Qt::Key_Return);
        }
    }

private slots:
    // Qt Test runs this before every data row, so each way of answering gets a newly opened
    // window.
    void init() { openMainWindow(true); }
    void cleanup() { closeMainWindow(); }

    void notificationsRequestGoesOnce_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("way");
        QTest::newRow("Allow, clicked") << "Allow" << int(Click);
        QTest::newRow("Allow, Space") << "Allow" << int(Space);
        QTest::newRow("Don’t Allow, Return") << "Don’t Allow" << int(Return);
        QTest::newRow("Don’t Allow, the reader's press") << "Don’t Allow" << int(Press);
        QTest::newRow("back a step, Esc") << "" << int(Escape);
    }
    void notificationsRequestGoesOnce()
    {
        QFETCH(QString, control);
        QFETCH(int, way);
        OnboardingViewModel *vm = onboardingAt(QStringLiteral("notifications"));
        QVERIFY(vm);
        QVERIFY(waitForRest());
        // The filter keeps only alerts, so events of other roles during the step change do not
        // reach the comparison.
        ShownEvents::Recorder recorder(m_window->contentItem(), QAccessible::AlertMessage);
        const QString alert = QStringLiteral("“Brivo” Would Like to Send You Notifications");
        QVERIFY2(recorder.names().contains(alert), qPrintable(recorder.names().join(QLatin1Char(','))));
        answer(control, Way(way));
        // Any step other than this one will do, since Allow and Don’t Allow answer the question
        // while Esc goes back.
        QTRY_VERIFY(vm->pageName() != QLatin1String("notifications"));
        // The page name can change before the transition ends; resting first lets late events be
        // counted too.
        QVERIFY(waitForRest());
        QCOMPARE(recorder.told(), QStringList { QStringLiteral("hidden ") + alert });
    }

    void deleteAccountQuestionGoesOnce_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Cancel, clicked") << int(Click);
        QTest::newRow("Cancel, Return") << int(Return);
        QTest::newRow("Cancel, the reader's press") << int(Press);
        QTest::newRow("Esc") << int(Escape);
    }
    void deleteAccountQuestionGoesOnce()
    {
        QFETCH(int, way);
        path()->append(PersonalDetailsPageLink {});
        // One link on the path makes a depth of 2, and clearing it leaves the root alone at 1.
        QTRY_COMPARE(depth(), 2);
        path()->clear();
        QTRY_COMPARE(depth(), 1);
        mainView()->setProperty("animated", true);
        const QString alert = QStringLiteral("Delete account?");
        for (int time = 0; time < 2; ++time) {
            const QString use = QStringLiteral(" (use %1)").arg(time + 1);
            mainView()->property("deleteAccount").value<QObject *>()->setProperty("showingOverlay", true);
            QQuickItem *question = nullptr;
            QTRY_VERIFY((question = child("deleteAccountQuestion")) && question->isVisible());
            QVERIFY(waitForRest());
            // A new recorder for each pass, so the second use is judged on its own events and not
            // on those of the first.
            ShownEvents::Recorder recorder(m_window->contentItem(), QAccessible::AlertMessage);
            QVERIFY2(
                recorder.names().contains(alert), qPrintable(recorder.names().join(QLatin1Char(',')) + use));
            answer(QStringLiteral("Cancel"), Way(way));
            // Waits for the item to be gone, not just invisible, so that the unloading falls
            // within what is recorded.
            QTRY_VERIFY2(!child("deleteAccountQuestion"),
                qPrintable(use + recorder.told().join(";")
                    + mainView()
                          ->property("deleteAccount")
                          .value<QObject *>()
                          ->property("showingOverlay")
                          .toString()));
            QVERIFY(waitForRest());
            QVERIFY2(recorder.told() == QStringList { QStringLiteral("hidden ") + alert },
                qPrintable(recorder.told().join(QLatin1String("; ")) + use));
        }
    }
};

QTEST_MAIN(TestAlertsGoOnce)
#include "tst_alertsgoonce.moc"
