#include "MainWindowFixture.h"
#include "app/AccessibilityCheck.h"
#include "services/BodyMeasures.h"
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
    // `givenIn`: the unit the weight and the goal were given in, when the user then switched
    // the display to `metric`'s (340 kg shown as 750 lb).
    void openGoalPage(const QString &place, bool metric, int weight, std::optional<bool> givenMetric = {})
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
            openMainWindow(true, true, [metric, weight, givenMetric](AppContext &context) {
                Preferences &p = context.preferences();
                p.removeValues({ QStringLiteral("unitsGiven") });
                p.setMeasurementType(
                    givenMetric.value_or(metric) ? MeasurementType::metric : MeasurementType::imperial);
                p.setWeight(weight);
                p.setGoal(weight);
                if (givenMetric)
                    BodyMeasures::setUnit(p, metric ? MeasurementType::metric : MeasurementType::imperial);
            });
            clickSettled(child("tabAnalytics"));
            QQuickItem *update = nullptr;
            QTRY_VERIFY((update = child("updateGoalButton")) && update->isVisible());
            clickSettled(update);
            QTRY_COMPARE(depth(), 2);
        }
        QTRY_VERIFY(ruler() && ruler()->width() > 0);
        if (!givenMetric)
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
        // Read with whether it means losing or gaining weight, as the page's headline says.
        QCOMPARE(AccessibilityCheck::accessible(on, "description").toString(),
            QStringLiteral("%1 weight, %2 %3").arg(down ? "Lose" : "Gain").arg(end).arg(unit));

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

    // The keys move the goal from the one on show, a unit at a time, a raise never lowers it
    // and a lowering never raises it, and the goal can come back to the weight: with a
    // weight the wheels take and with one outside the unit's goals after a switch of units
    // (340 kg shown as 750 lb, 20 kg as 44 lb). A click gives the ruler the keyboard and
    // leaves the goal; a drag that raises never lowers either.
    void keysMoveFromTheGoalOnShow_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("metric");
        QTest::addColumn<int>("weight"); // as given
        QTest::addColumn<int>("givenIn"); // -1: the display unit; 0 pounds, 1 kilograms
        QTest::addColumn<int>("shown"); // the weight as the page shows it
        // The goals after Up, Down, Down, Up, Up, from a goal at the weight.
        QTest::addColumn<QList<int>>("goals");
        QTest::newRow("settings, 80 kg")
            << "settings" << true << 80 << -1 << 80 << QList<int> { 81, 80, 79, 80, 81 };
        QTest::newRow("settings, 165 lb")
            << "settings" << false << 165 << -1 << 165 << QList<int> { 166, 165, 164, 165, 166 };
        QTest::newRow("settings, 700 lb, the highest")
            << "settings" << false << 700 << -1 << 700 << QList<int> { 700, 699, 698, 699, 700 };
        QTest::newRow("settings, 340 kg shown in pounds")
            << "settings" << false << 340 << 1 << 750 << QList<int> { 750, 749, 748, 749, 750 };
        QTest::newRow("settings, 20 kg shown in pounds")
            << "settings" << false << 20 << 1 << 44 << QList<int> { 45, 44, 44, 45, 46 };
        QTest::newRow("settings, 750 lb given, shown in kilograms")
            << "settings" << true << 750 << 0 << 340 << QList<int> { 341, 340, 339, 340, 341 };
        QTest::newRow("onboarding, 80 kg")
            << "onboarding" << true << 80 << -1 << 80 << QList<int> { 81, 80, 79, 80, 81 };
        QTest::newRow("onboarding, 50 lb, the lowest")
            << "onboarding" << false << 50 << -1 << 50 << QList<int> { 51, 50, 50, 51, 52 };
    }
    void keysMoveFromTheGoalOnShow()
    {
        QFETCH(QString, place);
        QFETCH(bool, metric);
        QFETCH(int, weight);
        QFETCH(int, givenIn);
        QFETCH(int, shown);
        QFETCH(QList<int>, goals);
        openGoalPage(place, metric, weight, givenIn < 0 ? std::nullopt : std::optional<bool>(givenIn == 1));
        QQuickItem *on = ruler();
        QTRY_COMPARE(on->property("base").toInt(), shown);
        if (place == QLatin1String("onboarding")) {
            // The goal at the weight.
            const int start = goalOnRuler();
            on->forceActiveFocus(Qt::TabFocusReason);
            for (int i = 0; i < qAbs(start - shown); ++i)
                QTest::keyClick(m_window, start > shown ? Qt::Key_Down : Qt::Key_Up);
            QTest::keyClick(m_window, Qt::Key_Tab);
            QTRY_VERIFY(!on->hasActiveFocus());
        }
        QCOMPARE(goalOnRuler(), shown);

        // A click, without a drag, gives it the keyboard and leaves the goal where it was.
        QVERIFY(!on->hasActiveFocus());
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier,
            on->mapToScene(QPointF(on->width() / 2 + 37, 25)).toPoint());
        QTRY_VERIFY(on->hasActiveFocus());
        QCOMPARE(goalOnRuler(), shown);

        const QList<Qt::Key> keys { Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up };
        QList<int> seen;
        for (const Qt::Key key : keys) {
            QTest::keyClick(m_window, key);
            seen << goalOnRuler();
        }
        QCOMPARE(seen, goals);
        QCOMPARE(pageGoal(place), goals.constLast());

        // A drag to the left raises the goal, from where it is.
        const int beforeDrag = goalOnRuler();
        stroke(on, false);
        QVERIFY2(goalOnRuler() >= beforeDrag, qPrintable(QString::number(goalOnRuler())));
        QCOMPARE(pageGoal(place), goalOnRuler());

        // Back to the weight, by the keys: the goal stays there.
        while (goalOnRuler() > shown) {
            const int before = goalOnRuler();
            QTest::keyClick(m_window, Qt::Key_PageDown);
            QVERIFY(goalOnRuler() < before);
            if (goalOnRuler() < shown) {
                for (int i = goalOnRuler(); i < shown; ++i)
                    QTest::keyClick(m_window, Qt::Key_Up);
            }
        }
        QCOMPARE(goalOnRuler(), shown);
        QCOMPARE(pageGoal(place), shown);
        if (place == QLatin1String("settings")) {
            QCOMPARE(AccessibilityCheck::accessible(on, "description").toString(),
                QStringLiteral("Maintain weight, %1 %2").arg(shown).arg(metric ? "kg" : "lbs"));
            clickSettled(itemNamed(topPage(), QStringLiteral("doneButton")));
            QTRY_COMPARE(depth(), 1);
            QCOMPARE(m_context->preferences().goal(), qint64(shown));
            // The goal left at the weight keeps the unit it was given in.
            const BodyMeasures::Body body = BodyMeasures::body(m_context->preferences());
            QCOMPARE(body.goal, body.weight);
        }
    }
};

QTEST_MAIN(TestWeightGoalRuler)
#include "tst_weightgoalruler.moc"
