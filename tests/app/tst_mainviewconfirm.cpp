#include "MainWindowFixture.h"
#include "activity/ActivityRoutes.h"
#include "food/FoodRoutes.h"
#include "services/UserAuthModel.h"
#include "store/Entities.h"
#include "store/ExerciseActions.h"
#include "store/Persistence.h"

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
