#include "MainWindowFixture.h"
#include "app/AccessibilityCheck.h"
#include "services/Preferences.h"

#include <QAccessible>
#include <QQuickItem>
#include <QTest>
#include <QWheelEvent>

// The goal-weight ruler of onboarding and of Settings' "Update goal weight" reaches every
// goal the weight wheels take (50 to 700 lb, 20 to 360 kg) from any current weight, by a
// drag, the keys, the mouse wheel and a screen reader's actions, and its ticks are drawn
// up to the goal under its centre line and end at the lowest and highest goal.
class TestWeightGoalRuler : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    mutable quint64 m_wheelTime = 1000;

    QQuickItem *ruler() const
    {
        return shownItemNamed(m_window->contentItem(), QStringLiteral("Goal weight"));
    }
    int goalOnRuler() const { return ruler()->property("value").toInt(); }

    // One stroke of the mouse across the ruler, 10 points at a time: to the right lowers
    // the goal, to the left raises it.
    void stroke(QQuickItem *on, bool right) const
    {
        const qreal y = 25;
        // Clear of the window's edge, where a drag is the back swipe.
        const qreal from = right ? 60 : on->width() - 20;
        const qreal to = right ? on->width() - 20 : 60;
        const QPoint start = on->mapToScene(QPointF(from, y)).toPoint();
        QTest::mousePress(m_window, Qt::LeftButton, Qt::NoModifier, start);
        const int steps = int(qAbs(to - from) / 10);
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(m_window, start + QPoint((right ? 10 : -10) * i, 0));
        QTest::mouseRelease(
            m_window, Qt::LeftButton, Qt::NoModifier, start + QPoint((right ? 10 : -10) * steps, 0));
    }
    void wheel(QQuickItem *on, int notches) const
    {
        const QPointF at = on->mapToScene(QPointF(on->width() / 2, 25));
        QWheelEvent event(at, m_window->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        event.setTimestamp(m_wheelTime += 200);
        QCoreApplication::sendEvent(m_window, &event);
    }
    // Whether a tick is drawn `units` away from the centre line (negative: to the left),
    // in a grab of the window: a dark column of pixels where the short and long ticks
    // both run, a pixel either side of where the tick should be.
    bool tickDrawn(const QImage &frame, QQuickItem *on, int units) const
    {
        const qreal ratio = frame.devicePixelRatio();
        const QPointF centre = on->mapToScene(QPointF(3 + (on->width() - 6) / 2, 3 + 40));
        const int y = qRound(centre.y() * ratio);
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = qRound((centre.x() + 10 * units) * ratio) + dx;
            if (frame.valid(x, y) && qGray(frame.pixel(x, y)) < 110)
                return true;
        }
        return false;
    }

    // The goal page of `place` for a current weight of `weight` in the unit: onboarding's
    // desired weight, or Settings' "Update goal weight" opened from the Analytics tab.
    void openGoalPage(const QString &place, bool metric, int weight)
    {
        if (place == QLatin1String("onboarding")) {
            OnboardingViewModel *vm = onboardingAt(QStringLiteral("goalType"));
            QVERIFY(vm);
            vm->applyHeightWeight(metric, 5, 6, 170, weight, weight);
            vm->setGoalTypeText(QStringLiteral("Lose weight"));
            for (int step = 0; step < 5 && vm->pageName() != QLatin1String("goalWeight"); ++step)
                vm->nextPage();
            QCOMPARE(vm->pageName(), QStringLiteral("goalWeight"));
        } else {
            openMainWindow(true, true, [metric, weight](AppContext &context) {
                Preferences &p = context.preferences();
                p.removeValues({ QStringLiteral("unitsGiven") });
                p.setMeasurementType(metric ? MeasurementType::metric : MeasurementType::imperial);
                p.setWeight(weight);
                p.setGoal(weight);
            });
            clickSettled(child("tabAnalytics"));
            QQuickItem *update = nullptr;
            QTRY_VERIFY((update = child("updateGoalButton")) && update->isVisible());
            clickSettled(update);
            QTRY_COMPARE(depth(), 2);
        }
        QTRY_VERIFY(ruler() && ruler()->width() > 0);
        QTRY_COMPARE(ruler()->property("base").toInt(), weight);
    }
    // The goal the page would keep.
    int pageGoal(const QString &place) const
    {
        if (place == QLatin1String("onboarding")) {
            auto *container = m_window->property("container").value<QQuickItem *>();
            QQuickItem *content = container->property("content").value<QQuickItem *>();
            return content->property("viewModel").value<OnboardingViewModel *>()->goalWeight();
        }
        return itemNamed(topPage(), QStringLiteral("goalValue"))
            ->property("text")
            .toString()
            .section(' ', 0, 0)
            .toInt();
    }

private slots:
    void cleanup() { closeMainWindow(); }

    void reachesEveryGoalOfTheWheels_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("metric");
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("end"); // the lowest or highest goal the wheels take
        for (const char *place : { "onboarding", "settings" }) {
            QTest::addRow("%s: from 600 lb down to 50 lb", place) << place << false << 600 << 50;
            QTest::addRow("%s: from 50 lb up to 700 lb", place) << place << false << 50 << 700;
            QTest::addRow("%s: from 300 kg down to 20 kg", place) << place << true << 300 << 20;
            QTest::addRow("%s: from 20 kg up to 360 kg", place) << place << true << 20 << 360;
        }
    }
    void reachesEveryGoalOfTheWheels()
    {
        QFETCH(QString, place);
        QFETCH(bool, metric);
        QFETCH(int, weight);
        QFETCH(int, end);
        const bool down = end < weight;
        const int lowest = metric ? 20 : 50;
        const int highest = metric ? 360 : 700;
        const QString unit = metric ? QStringLiteral("kg") : QStringLiteral("lbs");
        openGoalPage(place, metric, weight);
        QQuickItem *on = ruler();

        // Dragged all the way, and on past the end: it rests on the end.
        const int strokes = qAbs(end - weight) * 10 / int(on->width() - 80) + 3;
        for (int i = 0; i < strokes; ++i) {
            stroke(on, down);
            QVERIFY2(ruler() == on, qPrintable(QStringLiteral("the page left after %1 strokes").arg(i + 1)));
        }
        QCOMPARE(goalOnRuler(), end);
        QCOMPARE(pageGoal(place), end);
        QCOMPARE(AccessibilityCheck::accessible(on, "description").toString(),
            QStringLiteral("%1 %2").arg(end).arg(unit));

        // The ticks run up to the centre line on the side of the goals it reaches, and none
        // are drawn beyond the end.
        const auto endDrawn = [&] {
            const QImage frame = m_window->grabWindow();
            for (int units = 1; units <= 3; ++units) {
                if (!tickDrawn(frame, on, down ? units : -units)
                    || tickDrawn(frame, on, down ? -units : units))
                    return false;
            }
            return true;
        };
        QTRY_VERIFY2(endDrawn(), "the ticks do not run up to the end and stop there");

        // Keys: Home and End go to the ends, Page Up and Page Down ten at a time.
        on->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, down ? Qt::Key_End : Qt::Key_Home);
        QCOMPARE(goalOnRuler(), down ? highest : lowest);
        const int pages = (highest - lowest) / 10 + 1;
        for (int i = 0; i < pages; ++i)
            QTest::keyClick(m_window, down ? Qt::Key_PageDown : Qt::Key_PageUp);
        QCOMPARE(goalOnRuler(), end);
        QCOMPARE(pageGoal(place), end);
        QTest::keyClick(m_window, down ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(goalOnRuler(), end);

        // The wheel stops at the end too, and turns back from it.
        wheel(on, down ? -1 : 1);
        QCOMPARE(goalOnRuler(), end);
        wheel(on, down ? 1 : -1);
        QCOMPARE(goalOnRuler(), down ? end + 1 : end - 1);

        // A screen reader reads the goal between the ends and moves it there.
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(on);
        QVERIFY(reader && reader->valueInterface() && reader->actionInterface());
        QCOMPARE(reader->valueInterface()->minimumValue().toInt(), lowest);
        QCOMPARE(reader->valueInterface()->maximumValue().toInt(), highest);
        reader->actionInterface()->doAction(down ? QAccessibleActionInterface::decreaseAction()
                                                 : QAccessibleActionInterface::increaseAction());
        QTRY_COMPARE(reader->valueInterface()->currentValue().toInt(), end);
        QCOMPARE(pageGoal(place), end);

        // The drawn strip followed every way of moving it.
        QTRY_VERIFY2(endDrawn(), "the ticks do not follow the value");

        if (place == QLatin1String("settings")) {
            clickSettled(itemNamed(topPage(), QStringLiteral("doneButton")));
            QTRY_COMPARE(depth(), 1);
            QCOMPARE(m_context->preferences().goal(), qint64(end));
        }
    }
};

QTEST_MAIN(TestWeightGoalRuler)
#include "tst_weightgoalruler.moc"
