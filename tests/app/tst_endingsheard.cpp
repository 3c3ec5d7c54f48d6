#include "MainWindowFixture.h"
#include "ReaderEvents.h"
#include "model/Exercise.h"
#include "model/Food.h"
#include "store/ExerciseActions.h"
#include "store/FoodActionsCoreData.h"

#include <QAccessible>
#include <QTest>

#include <optional>

// What a screen reader hears as something ends, in the real main window: an entry deleted
// from its page's menu is said by its name, once, however the entry was chosen, and the
// keyboard lands once. (tst_focusheard hears the built app on the desktop's accessibility
// bus itself.)
class TestEndingsHeard : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    std::optional<ReaderEvents::Recorder> m_heard;
    // What the window's notices and alerts said as they came on show, in order.
    QStringList m_told;
    QList<QMetaObject::Connection> m_telling;

    // Notes what each notice and alert of the window reads as it comes on show from now.
    void watchTold()
    {
        QList<QQuickItem *> items { m_window->contentItem() };
        while (!items.isEmpty()) {
            QQuickItem *item = items.takeFirst();
            items.append(item->childItems());
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
            if (!iface
                || (iface->role() != QAccessible::Notification && iface->role() != QAccessible::AlertMessage))
                continue;
            m_telling.append(connect(item, &QQuickItem::visibleChanged, item, [this, item] {
                if (item->isVisible())
                    m_told.append(accessibleName(item));
            }));
        }
    }
    QString heard() const
    {
        return (m_heard ? m_heard->lines() : QStringList()).join(QLatin1Char('\n'))
            + QStringLiteral("\ntold: ") + m_told.join(QStringLiteral(" | "));
    }

    // Acts on the control the way given: the keys with the keyboard on it, a click at its
    // centre, or the reader's Press.
    void act(QQuickItem *control, const QString &way)
    {
        if (way == QLatin1String("click")) {
            clickSettled(control);
        } else if (way == QLatin1String("reader's Press")) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
            QVERIFY(iface && iface->actionInterface());
            iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        } else {
            QTRY_VERIFY(control->hasActiveFocus());
            QTest::keyClick(m_window, way == QLatin1String("Space") ? Qt::Key_Space : Qt::Key_Return);
        }
    }

private slots:
    void cleanup()
    {
        if (QTest::currentTestFailed() && m_heard)
            qInfo().noquote() << "Heard:\n" << heard();
        for (const QMetaObject::Connection &connection : std::as_const(m_telling))
            disconnect(connection);
        m_telling.clear();
        m_told.clear();
        closeMainWindow();
        m_heard.reset();
    }

    // A food, a run and a described workout, each deleted from its page's menu, the entry
    // chosen by Return, Space, a click or the reader's Press: each way leaves the entry
    // gone from the store and from home, says "<its name> deleted" once as the page goes
    // (no alert besides), and moves the keyboard once, to a control a reader names.
    void aDeletionIsSaidOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("said");
        const std::pair<const char *, const char *> kinds[] = { { "food", "Pasta Carbonara deleted" },
            { "run", "Run deleted" }, { "described workout", "Swim laps deleted" } };
        for (const auto &[kind, said] : kinds)
            for (const char *way : { "Return", "Space", "click", "reader's Press" })
                QTest::addRow("%s, %s", kind, way) << kind << way << said;
    }
    void aDeletionIsSaidOnce()
    {
        QFETCH(QString, kind);
        QFETCH(QString, way);
        QFETCH(QString, said);
        const bool food = kind == QLatin1String("food");
        const Food meal = mealNow(QStringLiteral("Pasta Carbonara"), 320);
        Exercise workout = runNow();
        if (kind == QLatin1String("described workout")) {
            workout.type = ExerciseType::custom;
            workout.name = QStringLiteral("Swim laps");
            workout.text = QStringLiteral("Swam laps for half an hour");
        }
        openMainWindow(true, true, [&](AppContext &context) {
            if (food)
                FoodActionsCoreData::addFood(context.store(), meal);
            else
                ExerciseActions::addExercise(context.store(), workout);
        });
        const auto stored = [&] {
            return food ? FoodActionsCoreData::fetchFoodEntity(m_context->store(), meal.id) != nullptr
                        : ExerciseActions::fetchEntity(m_context->store(), workout.id) != nullptr;
        };
        const char *rowName = food ? "foodRow" : "exerciseRow";
        // Its page opened from its row on home by the keyboard, the menu by its button,
        // and the entry reached with Down.
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = child(rowName)) && row->isVisible());
        QVERIFY(waitForRest());
        row->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_COMPARE(depth(), 2);
        QVERIFY(waitForRest());
        auto *button = topPage()->findChild<QQuickItem *>(QStringLiteral("menuButton"));
        QVERIFY(button);
        button->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Return);
        QQuickItem *entry = nullptr;
        QTRY_VERIFY((entry = child(food ? "deleteFoodItem" : "deleteExerciseItem")) && entry->isVisible());
        QVERIFY(waitForRest());
        QTest::keyClick(m_window, Qt::Key_Down);
        QTRY_VERIFY(entry->hasActiveFocus());
        QVERIFY(waitForRest());

        m_heard.emplace();
        watchTold();
        act(entry, way);
        QTRY_COMPARE(depth(), 1);
        QTRY_VERIFY(!stored());
        QVERIFY(waitForRest());
        QTRY_VERIFY(!child(rowName) || !child(rowName)->isVisible());
        QCOMPARE(m_told, QStringList { said });
        const QStringList moves = m_heard->focus();
        QCOMPARE(moves.size(), 1);
        QVERIFY2(!moves.constFirst().section(QLatin1Char('|'), 2).isEmpty(), qPrintable(moves.constFirst()));
    }
};

QTEST_MAIN(TestEndingsHeard)
#include "tst_endingsheard.moc"
