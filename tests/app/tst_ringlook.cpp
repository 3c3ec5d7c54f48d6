#include "FocusStops.h"
#include "MainWindowFixture.h"
#include "food/FoodRoutes.h"
#include "services/Preferences.h"
#include "settings/SettingsRoutes.h"
#include "store/ExerciseActions.h"
#include "store/FoodActionsCoreData.h"

#include <QQuickItem>
#include <QTest>

// One rule for how a control shows that it has the keyboard: its focus ring and any other
// look of the focus (a darker fill, a thicker border) show together, exactly while the
// keyboard is in use. A control that has the focus after the mouse was used looks as it
// does without it; the next key shows the ring on it, where that key acts.
class TestRingLook : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    // The control with the ring and its ring's margin, as drawn in a grab of the window.
    static QImage lookOf(const QImage &frame, QQuickItem *control)
    {
        const qreal ratio = frame.devicePixelRatio();
        const QRectF rect = sceneRect(control).adjusted(-5, -5, 5, 5);
        return frame.copy(QRect(qFloor(rect.left() * ratio), qFloor(rect.top() * ratio),
            qCeil(rect.width() * ratio), qCeil(rect.height() * ratio)));
    }
    static bool drawn(QQuickItem *item)
    {
        for (QQuickItem *up = item; up; up = up->parentItem()) {
            if (!up->isVisible() || up->opacity() <= 0)
                return false;
        }
        return true;
    }
    // A right click where the control is: the mouse is in use, and nothing acts.
    void rightClickOn(QQuickItem *control) const
    {
        QTest::mouseClick(m_window, Qt::RightButton, Qt::NoModifier, centreOf(control).toPoint());
    }
    // The page or tab on show, where the walk starts.
    void openPlace(const QString &place)
    {
        if (place == QLatin1String("analytics"))
            viewModel()->setTab(1);
        else if (place == QLatin1String("settings"))
            viewModel()->setTab(2);
        else if (place == QLatin1String("personal details"))
            path()->append(PersonalDetailsPageLink {});
        else if (place == QLatin1String("goal weight"))
            path()->append(UpdateGoalPageLink {});
        else if (place == QLatin1String("food page"))
            path()->append(SetLogPageLink { .food = mealNow(QStringLiteral("Oat porridge"), 320) });
        QTRY_COMPARE(depth(), place.contains(QLatin1Char(' ')) ? 2 : 1);
        QVERIFY(QTest::qWaitForWindowExposed(m_window, Deadline::ms(5000)));
    }

private slots:
    void init()
    {
        openMainWindow(true, true, [](AppContext &context) {
            FoodActionsCoreData::addFood(context.store(), mealNow(QStringLiteral("Rice"), 200));
            ExerciseActions::addExercise(context.store(), runNow());
        });
    }
    void cleanup() { closeMainWindow(); }

    void focusLookGoesWithTheRing_data()
    {
        QTest::addColumn<QString>("place");
        for (const char *place :
            { "home", "analytics", "settings", "personal details", "goal weight", "food page" })
            QTest::newRow(place) << place;
    }
    void focusLookGoesWithTheRing()
    {
        QFETCH(QString, place);
        openPlace(place);
        QStringList faults;
        int checked = 0;
        QQuickItem *first = nullptr;
        for (int i = 0; i < 80; ++i) {
            QTest::keyClick(m_window, Qt::Key_Tab);
            QQuickItem *control = m_window->activeFocusItem();
            if (!control || control == first)
                break;
            if (!first)
                first = control;
            // Controls with a ring of their own; a text field shows its caret instead.
            if (control->inherits("QQuickTextInput") || control->inherits("QQuickTextEdit")
                || !reachable(control))
                continue;
            QString fault;
            if (!QTest::qWaitFor(
                    [&] {
                        return (fault = FocusStops::ringFault(m_window->grabWindow(), control)).isEmpty();
                    },
                    Deadline::ms(300)))
                continue; // no ring of the shared kind: another test's concern
            const QString name = FocusStops::nameOf(control);
            ++checked;

            // The mouse is used: the control keeps the focus and looks as without it.
            rightClickOn(control);
            if (m_window->activeFocusItem() != control) {
                faults << name + QStringLiteral(": a right click took the focus");
                continue;
            }
            const QImage focused = lookOf(m_window->grabWindow(), control);
            mainView()->forceActiveFocus(Qt::OtherFocusReason);
            if (!drawn(control)) {
                control->forceActiveFocus(Qt::TabFocusReason);
                continue; // shown only while it or its neighbour has the focus
            }
            QImage without;
            if (!QTest::qWaitFor(
                    [&] {
                        without = lookOf(m_window->grabWindow(), control);
                        return without == focused;
                    },
                    Deadline::ms(1000)))
                faults << name + QStringLiteral(": looks focused after the mouse");

            // Given the focus as a click gives it, a key shows the ring on it.
            control->forceActiveFocus(Qt::MouseFocusReason);
            QTest::keyClick(m_window, Qt::Key_Shift);
            if (!QTest::qWaitFor(
                    [&] {
                        return (fault = FocusStops::ringFault(m_window->grabWindow(), control)).isEmpty();
                    },
                    Deadline::ms(1000)))
                faults << name + QStringLiteral(": a key after a click shows ") + fault;
        }
        QVERIFY2(checked > 0, "no control with a ring was reached");
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestRingLook)
#include "tst_ringlook.moc"
