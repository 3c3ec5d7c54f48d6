#include "MainWindowFixture.h"
#include "app/AccessibilityCheck.h"
#include "food/FoodRoutes.h"
#include "home/DailyLogsViewModel.h"
#include "home/LogsListModel.h"
#include "model/SavedFood.h"
#include "store/SavedFoodActions.h"

#include <QQuickItem>
#include <QTest>

// The saved list worked by keyboard in the real window: a food deleted with the Delete key
// leaves the keyboard on the same control of the row that takes its place (or of the row
// before it, or on the page once the list is empty), the list stays scrolled where it was,
// and the store holds the other foods; a saved food's editor closed with Esc gives the
// keyboard back to the control that opened it, the list still where it was.
class TestSavedFoodFocus : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private:
    QList<SavedFood> m_saved;

    QQuickItem *list() const { return itemNamed(topPage(), QStringLiteral("savedFoodsList")); }
    QQuickItem *rowAt(int index) const
    {
        QQuickItem *row = nullptr;
        QMetaObject::invokeMethod(list(), "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, index));
        return row;
    }
    QString focusName() const
    {
        QQuickItem *item = m_window->activeFocusItem();
        return item ? AccessibilityCheck::where(item) : QStringLiteral("(nothing)");
    }
    QStringList storedNames() const
    {
        QStringList names;
        for (const SavedFood &food : m_saved)
            if (SavedFoodActions::fetchSavedFood(m_context->store(), *food.id))
                names.append(food.nameText());
        names.sort();
        return names;
    }

private slots:
    void init() { openMainWindow(true); }
    void cleanup()
    {
        closeMainWindow();
        m_saved.clear();
    }

    void keyboardStaysInTheList_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index"); // the row worked, counted from the list's top
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("edit"); // its editor opened and closed, else deleted
        QTest::addColumn<int>("landsOn"); // the row whose control then has the keyboard; -1: the page

        QTest::newRow("delete the first") << 3 << 0 << "rowButton" << false << 1;
        QTest::newRow("delete a middle one") << 3 << 1 << "rowButton" << false << 2;
        QTest::newRow("delete the last") << 3 << 2 << "rowButton" << false << 1;
        QTest::newRow("delete the only one") << 1 << 0 << "rowButton" << false << -1;
        QTest::newRow("delete from its pencil") << 3 << 1 << "editButton" << false << 2;
        QTest::newRow("delete from its plus") << 3 << 2 << "logButton" << false << 1;
        // A long list scrolled down to the row, well below the list's top.
        QTest::newRow("delete far down") << 14 << 10 << "rowButton" << false << 11;
        QTest::newRow("close the editor") << 3 << 1 << "editButton" << true << 1;
        QTest::newRow("close the editor far down") << 14 << 10 << "editButton" << true << 10;
    }
    void keyboardStaysInTheList()
    {
        QFETCH(int, count);
        QFETCH(int, index);
        QFETCH(QString, control);
        QFETCH(bool, edit);
        QFETCH(int, landsOn);
        for (int i = 0; i < count; ++i) {
            SavedFood saved = SavedFood::fromFood(mealNow(QStringLiteral("Food %1").arg(i), 100 + i), false);
            SavedFoodActions::addSavedFood(m_context->store(), saved);
            m_saved.append(saved);
        }
        path()->append(SavedFoodListViewLink {});
        QTRY_VERIFY(list() && list()->property("count").toInt() == count);
        QVERIFY(waitForRest());
        QQuickItem *row = rowAt(index);
        QVERIFY(row);
        const QString name = row->property("name").toString();
        QQuickItem *target = itemNamed(row, control);
        QVERIFY(target);
        // The keyboard's way there scrolls the list to the row.
        target->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(waitForRest());
        QCOMPARE(m_window->activeFocusItem(), target);
        QQuickItem *neighbour = landsOn >= 0 ? rowAt(landsOn) : nullptr;
        QVERIFY(landsOn < 0 || neighbour);
        QQuickItem *expected = neighbour ? itemNamed(neighbour, control) : topPage();
        const qreal contentY = list()->property("contentY").toReal();
        if (index > 8)
            QVERIFY2(contentY > 0, "the row is not below the list's top");

        QStringList remaining;
        for (const SavedFood &food : std::as_const(m_saved))
            if (edit || food.nameText() != name)
                remaining.append(food.nameText());
        remaining.sort();

        if (edit) {
            QTest::keyClick(m_window, Qt::Key_Return);
            QTRY_COMPARE(depth(), 3);
            QVERIFY(waitForRest());
            QTest::keyClick(m_window, Qt::Key_Escape);
            QTRY_COMPARE(depth(), 2);
        } else {
            QTest::keyClick(m_window, Qt::Key_Delete);
            QTRY_COMPARE(list()->property("count").toInt(), count - 1);
        }
        QVERIFY(waitForRest());

        QVERIFY2(m_window->activeFocusItem() == expected, qPrintable(focusName()));
        if (count > 1)
            QCOMPARE(list()->property("contentY").toReal(), contentY);
        QCOMPARE(storedNames(), remaining);
    }

    // A saved food logged by keyboard from the log button's popup: the list closes and the
    // keyboard is back on the log button, where the log began.
    void loggingGivesTheKeyboardBack_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::newRow("its row, Return") << "rowButton" << int(Qt::Key_Return);
        QTest::newRow("its row, Space") << "rowButton" << int(Qt::Key_Space);
        QTest::newRow("its plus, Return") << "logButton" << int(Qt::Key_Return);
    }
    void loggingGivesTheKeyboardBack()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        SavedFood saved = SavedFood::fromFood(mealNow(QStringLiteral("Oat porridge"), 320), false);
        SavedFoodActions::addSavedFood(m_context->store(), saved);
        QVERIFY(waitForRest());
        // Pages glide in and out as they do for a user.
        mainView()->setProperty("animated", true);
        QQuickItem *opener = child("logButton");
        QVERIFY(opener && opener->isVisible());
        opener->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Return);
        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = child("popupCard_bookmarks")) && card->isVisible());
        QVERIFY(waitForRest());
        card->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY(list() && list()->property("count").toInt() == 1);
        QVERIFY(waitForRest());
        QQuickItem *target = itemNamed(rowAt(0), control);
        QVERIFY(target);
        target->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_window, Qt::Key(key));
        QTRY_COMPARE(depth(), 1);
        QTRY_COMPARE(m_context->dailyLogs()->logsModel()->rowCount(), 1);
        QVERIFY(waitForRest());
        QVERIFY2(m_window->activeFocusItem() == opener, qPrintable(focusName()));
    }
};

QTEST_MAIN(TestSavedFoodFocus)
#include "tst_savedfoodfocus.moc"
