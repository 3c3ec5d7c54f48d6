#include "MainWindowFixture.h"
#include "app/AccessibilityCheck.h"
#include "settings/SettingsRoutes.h"

#include <QAccessible>
#include <QHash>
#include <QQuickItem>
#include <QTest>

// Every switch of the app, switched each way a user can (Space, a click, a screen reader's
// Toggle), twice: a reader is told its new state once per switch, whatever other switch of
// the same setting waits on a page not on show (the home page's burned-calories switch and
// the Settings one), and the switch shows what was saved. Qt tells the accessibility bus of
// each change of a check box's checked state, on show or not (the offscreen platform runs
// no bus, so the changes are watched on the check boxes themselves).
class TestSwitchesHeard : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    // The check boxes of the window by name, and each change of checked state told, in
    // order, by name.
    QHash<const QObject *, QString> m_checkBoxes;
    QStringList m_toggled;
    void watchCheckBoxes()
    {
        QList<QQuickItem *> items { m_window->contentItem() };
        while (!items.isEmpty()) {
            QQuickItem *item = items.takeFirst();
            items.append(item->childItems());
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
            if (!iface || iface->role() != QAccessible::CheckBox || m_checkBoxes.contains(item))
                continue;
            m_checkBoxes.insert(item, AccessibilityCheck::readerName(iface));
            connect(item, SIGNAL(checkedChanged()), this, SLOT(checkedChanged()));
        }
    }

public slots:
    void checkedChanged() { m_toggled.append(m_checkBoxes.value(sender())); }

private:
    // Opens the screen of the switch and returns it, at rest.
    QQuickItem *open(const QString &which)
    {
        QQuickItem *found = nullptr;
        [&] {
            // Both switches of burned calories are there: Settings is built once it has
            // been shown, and home's panel is there from the start.
            if (which != QLatin1String("onboarding")) {
                viewModel()->setTab(2);
                QTRY_VERIFY(child("burnedCaloriesSwitch"));
                viewModel()->setTab(0);
                QVERIFY(waitForRest());
            }
            if (which == QLatin1String("burnedCaloriesSwitch") || which == QLatin1String("remindersSwitch")) {
                viewModel()->setTab(2);
                QTRY_VERIFY((found = child(qPrintable(which))) && found->isVisible());
            } else if (which == QLatin1String("burnedSwitch")) {
                // The home page's panel of burned calories: a Tab stop of its own.
                for (int i = 0; i < 30 && !found; ++i) {
                    QTest::keyClick(m_window, Qt::Key_Tab);
                    QQuickItem *focused = m_window->activeFocusItem();
                    // On the summary's second page, which Right on a card turns to.
                    if (focused && focused->objectName() == QLatin1String("caloriesCard"))
                        QTest::keyClick(m_window, Qt::Key_Right);
                    focused = m_window->activeFocusItem();
                    if (focused && focused->objectName() == which)
                        found = focused;
                }
                QVERIFY2(found, "Tab never reached the burned-calories switch");
            } else if (which == QLatin1String("unitSwitch")) {
                path()->append(PersonalDetailsPageLink {});
                QQuickItem *row = nullptr;
                QTRY_VERIFY((row = child("heightRow")) && reachable(row));
                clickSettled(row);
                QTRY_COMPARE(depth(), 3);
                QTRY_VERIFY((found = itemNamed(topPage(), which)) && found->isVisible());
            } else if (which == QLatin1String("bodyUnitSwitch")) {
                path()->append(AdjustGoalsPageLink {});
                QQuickItem *generate = nullptr;
                QTRY_VERIFY((generate = child("autoGenerateButton")) && reachable(generate));
                clickSettled(generate);
                // "Next" until the step of height and weight.
                for (int step = 0; step < 6; ++step) {
                    QQuickItem *next = nullptr;
                    QTRY_VERIFY((next = child("questionnaireNext")) && reachable(next));
                    QVERIFY(waitForRest());
                    if ((found = child(qPrintable(which))) && found->isVisible())
                        break;
                    clickSettled(next);
                }
                QVERIFY(found && found->isVisible());
            } else if (which == QLatin1String("onboarding")) {
                QVERIFY(onboardingAt(QStringLiteral("heightWeight")));
                for (QAccessibleInterface *iface : AccessibilityCheck::shownInterfaces(m_window)) {
                    if (iface->role() == QAccessible::CheckBox
                        && AccessibilityCheck::readerName(iface) == QLatin1String("Metric units"))
                        found = qobject_cast<QQuickItem *>(iface->object());
                }
                QVERIFY(found);
            }
            QVERIFY(waitForRest());
        }();
        return found;
    }
    void toggle(QQuickItem *control, const QString &way)
    {
        if (way == QLatin1String("click")) {
            // Brought into view first, where the page holds it below the window's foot.
            if (!reachable(control)) {
                control->forceActiveFocus(Qt::TabFocusReason);
                QVERIFY(waitForRest());
            }
            QVERIFY(reachable(control));
            clickSettled(control);
        } else if (way == QLatin1String("Space")) {
            control->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(m_window, Qt::Key_Space);
        } else {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
            QVERIFY(iface && iface->actionInterface());
            iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        }
    }

private slots:
    void init() { openMainWindow(true); }
    void cleanup()
    {
        m_checkBoxes.clear();
        closeMainWindow();
    }

    void aSwitchTellsItsStateOnce_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("way");
        const QList<std::pair<const char *, const char *>> switches {
            { "Settings: Add burned calories to daily goal", "burnedCaloriesSwitch" },
            { "Settings: Reminders", "remindersSwitch" },
            { "Home: Add burned calories to daily goal", "burnedSwitch" },
            { "Set Height & Weight: Metric units", "unitSwitch" },
            { "the goals questionnaire: Metric units", "bodyUnitSwitch" },
            { "onboarding: Metric units", "onboarding" },
        };
        for (const auto &[name, which] : switches) {
            for (const char *way : { "Space", "click", "Toggle" })
                QTest::addRow("%s, %s", name, way) << which << way;
        }
    }
    void aSwitchTellsItsStateOnce()
    {
        QFETCH(QString, which);
        QFETCH(QString, way);
        QQuickItem *control = open(which);
        QVERIFY(control);
        const QString name = AccessibilityCheck::readerName(QAccessible::queryAccessibleInterface(control));
        watchCheckBoxes();
        for (int time = 0; time < 2; ++time) {
            const bool was = control->property("checked").toBool();
            m_toggled.clear();
            toggle(control, way);
            QTRY_VERIFY(control->property("checked").toBool() != was);
            QVERIFY(waitForRest());
            QVERIFY2(m_toggled == QStringList { name },
                qPrintable(
                    QStringLiteral("time %1: %2").arg(time + 1).arg(m_toggled.join(QStringLiteral(" | ")))));
            QCOMPARE(control->property("isOn").toBool(), control->property("checked").toBool());
        }
    }
};

QTEST_MAIN(TestSwitchesHeard)
#include "tst_switchesheard.moc"
