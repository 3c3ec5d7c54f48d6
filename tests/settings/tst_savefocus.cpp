/*
 * Walks, once per data row, from the personal details page into an edit page, saves there in one
 * of four ways, and checks where the focus ends up. The depth of the page stack steers each run: 2
 * on the details page, 3 on the edit page, 2 again after the save. Recording starts only once the
 * edit page is at rest, so focus changes made while the pages open are not counted. The fixture
 * opens a window before each run and closes it afterwards, so no focus carries over.
 */
#include "FocusEvents.h"
#include "MainWindowFixture.h"
#include "settings/SettingsRoutes.h"

#include <QAccessible>
#include <QTest>

// Saving an edit page of the personal details by keyboard, mouse or a reader's press: the
// page closes onto the row that opened it, and a screen reader hears exactly one focus
// event, on that row, under its new value; nothing on the way there.
class TestSaveFocus : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    enum Way { Click, Space, Return, Press };

private slots:
    void init() { openMainWindow(true); }
    void cleanup() { closeMainWindow(); }

    // The way is stored as an int and cast back to the enum in the test, so the column needs no
    // metatype of its own.
    void savingLandsOnceOnTheRow_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("closer");
        const QString save = QStringLiteral("saveChangesButton");
        QTest::newRow("Set Height & Weight, Return") << "weightRow" << int(Return) << save;
        QTest::newRow("Set Height & Weight, Tab then Space") << "weightRow" << int(Space) << save;
        QTest::newRow("Set Height & Weight, clicked") << "weightRow" << int(Click) << save;
        QTest::newRow("Set Height & Weight, the reader's press") << "weightRow" << int(Press) << save;
        QTest::newRow("height, Return") << "heightRow" << int(Return) << save;
        QTest::newRow("birthday, Return") << "birthdayRow" << int(Return) << save;
        QTest::newRow("gender, Space") << "genderRow" << int(Space) << save;
        QTest::newRow("the goal weight's Done, Return") << "changeGoalButton" << int(Return) << "doneButton";
        QTest::newRow("the goal weight's Done, clicked") << "changeGoalButton" << int(Click) << "doneButton";
    }
    void savingLandsOnceOnTheRow()
    {
        QFETCH(QString, row);
        QFETCH(int, way);
        QFETCH(QString, closer);
        path()->append(PersonalDetailsPageLink {});
        QTRY_COMPARE(depth(), 2);
        QVERIFY(waitForRest());
        // Set only after the details page has come to rest, so it covers the opening and closing
        // of the edit page.
        mainView()->setProperty("animated", true);
        QQuickItem *opener = itemNamed(topPage(), row);
        QVERIFY(opener);
        opener->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_COMPARE(depth(), 3);
        QVERIFY(waitForRest());
        QQuickItem *save = itemNamed(topPage(), closer);
        QVERIFY(save);
        // A key goes to whatever holds the focus, so the keyboard ways must focus the button
        // first. Click and Press act on the button itself.
        if (way == Space || way == Return)
            save->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(waitForRest());
        // Read before the save, because the button may be gone once its page has closed.
        const QString closerName = QAccessible::queryAccessibleInterface(save)->text(QAccessible::Name);
        FocusEvents::Recorder recorder(m_window);
        switch (Way(way)) {
        case Click:
            clickAt(save);
            break;
        case Space:
        case Return:
            QTest::keyClick(m_window, way == Space ? Qt::Key_Space : Qt::Key_Return);
            break;
        case Press: {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(save);
            QVERIFY(iface && iface->actionInterface());
            iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            break;
        }
        }
        QTRY_COMPARE(depth(), 2);
        QVERIFY(waitForRest());
        QCOMPARE(m_window->activeFocusItem(), opener);
        // A click gives the button the focus as it presses it; from there on, one event.
        QList<FocusEvents::Heard> heard = recorder.heard();
        // A click that heard button, then row, drops the first and leaves one event. If the button
        // already had the focus, only the row is heard and nothing is dropped.
        if (way == Click && !heard.isEmpty() && heard.constFirst().name == closerName)
            heard.removeFirst();
        QVERIFY2(heard.size() == 1 && heard.constFirst().item == opener, qPrintable(recorder.all()));
    }
};

QTEST_MAIN(TestSaveFocus)
#include "tst_savefocus.moc"
