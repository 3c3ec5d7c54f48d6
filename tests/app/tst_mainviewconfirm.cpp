#include "FocusStops.h"
#include "MainWindowFixture.h"
#include "activity/ActivityRoutes.h"
#include "food/FoodRoutes.h"
#include "services/UserAuthModel.h"
#include "store/Entities.h"
#include "store/ExerciseActions.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"

#include <QAccessible>
#include <QScopeGuard>
#include <QTest>

// What deletes, asked from the keyboard: the delete-account question starts on "Cancel",
// and the food and workout pages' menus open on no entry, so no key pressed twice in a
// row deletes anything; once their entry is chosen they delete by keyboard.
class TestMainViewConfirm : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    static Food unsavedFood() { return mealNow(QStringLiteral("Oat porridge"), 320); }
    bool exerciseStored(const QUuid &id) const
    {
        return ExerciseActions::fetchEntity(m_context->store(), id) != nullptr;
    }
    // Opens the page's menu: its button takes the keyboard as Tab would, then Return.
    QObject *openMenuByKeyboard(const char *menuName)
    {
        auto *button = topPage()->findChild<QQuickItem *>(QStringLiteral("menuButton"));
        if (!button)
            return nullptr;
        button->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Return);
        auto *menu = topPage()->findChild<QObject *>(QLatin1String(menuName));
        return menu && QTest::qWaitFor([menu] { return menu->property("opened").toBool(); }) ? menu : nullptr;
    }

private slots:
    void init() { openMainWindow(true); }
    void cleanup() { closeMainWindow(); }

    // Enter opens the question from the Settings row; Enter pressed again answers
    // "Cancel": the user stays signed in with every entry kept.
    void deleteAccountQuestionStartsOnCancel()
    {
        const Exercise run = runNow();
        ExerciseActions::addExercise(m_context->store(), run);
        viewModel()->setTab(2);
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = child("deleteAccountRow")));
        row->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Return);

        QQuickItem *cancel = nullptr;
        QTRY_VERIFY((cancel = shownItemNamed(m_window->contentItem(), QStringLiteral("Cancel"))));
        QTRY_COMPARE(m_window->activeFocusItem(), cancel);
        QVERIFY(cancel->property("visualFocus").toBool()); // its ring shows
        QQuickItem *remove = shownItemNamed(m_window->contentItem(), QStringLiteral("Delete"));
        QVERIFY(remove);
        // Drawn as before: "Delete" first, the two side by side.
        QVERIFY(sceneRect(remove).right() < sceneRect(cancel).left());

        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY(!shownItemNamed(m_window->contentItem(), QStringLiteral("Cancel")));
        QVERIFY(waitForRest());
        QVERIFY(m_context->auth()->isSignedIn());
        QVERIFY(exerciseStored(run.id));
        // Asked again, it starts on "Cancel" again; Esc cancels too.
        row->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY((cancel = shownItemNamed(m_window->contentItem(), QStringLiteral("Cancel"))));
        QTRY_COMPARE(m_window->activeFocusItem(), cancel);
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!shownItemNamed(m_window->contentItem(), QStringLiteral("Cancel")));
        QVERIFY(m_context->auth()->isSignedIn());
        QVERIFY(exerciseStored(run.id));
    }

    // The food and workout menus open on no entry whatever opens them (Return, Space, a
    // screen reader's Press, a click), with the accessibility bridge on or off, and again
    // after an entry was chosen and the menu closed, while the pointer rests where the
    // entry comes to lie: the pointer picks it only once it moves, and Return or Space
    // pressed after the opening one deletes nothing.
    void menusOpenOnNoEntryWhateverOpensThem_data()
    {
        QTest::addColumn<bool>("exercise");
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("bridge");
        for (const bool exercise : { false, true })
            for (const char *way : { "Return", "Space", "reader's Press", "click" })
                for (const bool bridge : { false, true })
                    QTest::addRow("%s, %s, bridge %s", exercise ? "Delete Exercise" : "Delete Food", way,
                        bridge ? "on" : "off")
                        << exercise << QString::fromLatin1(way) << bridge;
    }
    void menusOpenOnNoEntryWhateverOpensThem()
    {
        QFETCH(bool, exercise);
        QFETCH(QString, way);
        QFETCH(bool, bridge);
        QAccessible::setActive(bridge);
        const auto bridgeOff = qScopeGuard([] { QAccessible::setActive(false); });
        const Exercise run = runNow();
        const Food food = unsavedFood();
        if (exercise) {
            ExerciseActions::addExercise(m_context->store(), run);
            path()->append(EditExerciseViewLink { run });
        } else {
            FoodActionsCoreData::addFood(m_context->store(), food);
            path()->append(SetLogPageLink { .food = food });
        }
        QTRY_COMPARE(depth(), 2);
        QVERIFY(waitForRest());
        const auto stored = [&] {
            return exercise ? exerciseStored(run.id)
                            : FoodActionsCoreData::fetchFoodEntity(m_context->store(), food.id) != nullptr;
        };
        QVERIFY(stored());
        auto *button = topPage()->findChild<QQuickItem *>(QStringLiteral("menuButton"));
        QVERIFY(button);
        auto *menu = topPage()->findChild<QObject *>(QLatin1String(exercise ? "exerciseMenu" : "foodMenu"));
        QVERIFY(menu);
        const auto open = [&] {
            if (way == QLatin1String("click")) {
                QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centreOf(button).toPoint());
            } else if (way == QLatin1String("reader's Press")) {
                QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button);
                QVERIFY(iface && iface->actionInterface());
                iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            } else {
                button->forceActiveFocus(Qt::TabFocusReason);
                QTest::keyClick(m_window, way == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Space);
            }
            QTRY_VERIFY(menu->property("opened").toBool());
            QVERIFY(waitForRest());
        };
        QQuickItem *entry = child(exercise ? "deleteExerciseItem" : "deleteFoodItem");

        for (int use = 1; use <= 2; ++use) {
            open();
            if (QTest::currentTestFailed())
                return;
            if (!entry)
                entry = child(exercise ? "deleteExerciseItem" : "deleteFoodItem");
            QVERIFY(entry);
            const QString where
                = QStringLiteral("use %1: the keyboard on %2")
                      .arg(use)
                      .arg(m_window->activeFocusItem() ? FocusStops::nameOf(m_window->activeFocusItem())
                                                       : QStringLiteral("nothing"));
            QVERIFY2(!entry->hasActiveFocus(), qPrintable(where));
            QVERIFY2(!entry->property("highlighted").toBool(), qPrintable(where));
            QCOMPARE(menu->property("currentIndex").toInt(), -1);
            if (use == 1) {
                // The entry chosen on purpose, then left: the menu closes with it current.
                QTest::keyClick(m_window, Qt::Key_Down);
                QTRY_VERIFY(entry->hasActiveFocus());
                QTest::keyClick(m_window, Qt::Key_Escape);
                QTRY_VERIFY(!menu->property("visible").toBool());
                QVERIFY(waitForRest());
                // The pointer comes to rest where the entry will lie when the menu opens again.
                QTest::mouseMove(m_window, centreOf(entry).toPoint());
                QVERIFY(waitForRest());
                continue;
            }
            // The opening key pressed again runs nothing.
            QTest::keyClick(m_window, Qt::Key_Return);
            QTest::keyClick(m_window, Qt::Key_Space);
            QVERIFY(waitForRest());
            QCOMPARE(depth(), 2);
            QVERIFY(stored());
        }
        // The pointer moved onto the entry picks it.
        QTest::mouseMove(m_window, centreOf(entry).toPoint() + QPoint(3, 1));
        QTRY_VERIFY(entry->property("highlighted").toBool());
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!menu->property("visible").toBool());
        QCOMPARE(depth(), 2);
        QVERIFY(stored());
    }

    void menusOpenOnNoEntry_data()
    {
        QTest::addColumn<bool>("exercise");
        QTest::newRow("Delete Food") << false;
        QTest::newRow("Delete Exercise") << true;
    }
    void menusOpenOnNoEntry()
    {
        QFETCH(bool, exercise);
        const Exercise run = runNow();
        if (exercise) {
            ExerciseActions::addExercise(m_context->store(), run);
            path()->append(EditExerciseViewLink { run });
        } else {
            path()->append(SetLogPageLink { .food = unsavedFood() });
        }
        QTRY_COMPARE(depth(), 2);
        QObject *menu = openMenuByKeyboard(exercise ? "exerciseMenu" : "foodMenu");
        QVERIFY(menu);
        QQuickItem *entry = child(exercise ? "deleteExerciseItem" : "deleteFoodItem");
        QVERIFY(entry);
        QVERIFY(!entry->hasActiveFocus());

        // Return again deletes nothing; Esc closes the menu and leaves the page as it was.
        QTest::keyClick(m_window, Qt::Key_Return);
        QVERIFY(waitForRest());
        QCOMPARE(depth(), 2);
        QVERIFY(!exercise || exerciseStored(run.id));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!menu->property("opened").toBool());
        QCOMPARE(depth(), 2);

        // Chosen on purpose, the entry deletes: Down reaches it, Return presses it.
        QVERIFY(openMenuByKeyboard(exercise ? "exerciseMenu" : "foodMenu"));
        QTest::keyClick(m_window, Qt::Key_Down);
        QTRY_VERIFY(entry->hasActiveFocus());
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_COMPARE(depth(), 1);
        QVERIFY(!exercise || !exerciseStored(run.id));
    }
};

QTEST_MAIN(TestMainViewConfirm)
#include "tst_mainviewconfirm.moc"
