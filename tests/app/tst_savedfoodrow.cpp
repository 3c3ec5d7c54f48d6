#include "MainWindowFixture.h"
#include "app/AccessibilityCheck.h"
#include "food/FoodRoutes.h"
#include "home/DailyLogsViewModel.h"
#include "home/LogsListModel.h"
#include "model/SavedFood.h"
#include "store/SavedFoodActions.h"

#include <QAccessible>
#include <QQuickItem>
#include <QTest>

// A saved food's row in the real window, by mouse, at the smallest and a large window: a
// click anywhere on it (its name, its time, its photo, the space between, its "+") logs
// one copy on the selected day and closes the list; the swipe to the left still deletes
// it, and a short one only shows Delete; the row's stops each have a name of their own.
class TestSavedFoodRow : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private:
    static constexpr qint64 calories = 320;

    void storeSaved(const QString &name, bool withPhoto)
    {
        SavedFood saved = SavedFood::fromFood(mealNow(name, calories), false);
        // A photo file that is not there: the row keeps its blank square.
        if (withPhoto)
            saved.image = QStringLiteral("missing-photo.jpg");
        SavedFoodActions::addSavedFood(m_context->store(), saved);
    }
    void resizeTo(const QSize &size)
    {
        m_window->resize(size);
        QTRY_COMPARE(QSize(int(mainView()->width()), int(mainView()->height())), size);
    }
    // The saved list, pushed as "Select from Saved" pushes it, with its one row laid out.
    void openList(QQuickItem *&row)
    {
        path()->append(SavedFoodListViewLink {});
        QTRY_VERIFY((row = itemNamed(topPage(), QStringLiteral("rowButton"))) && row->width() > 0);
        QTRY_VERIFY(row->isVisible() && reachable(row));
    }
    int logCount() const { return m_context->dailyLogs()->logsModel()->rowCount(); }
    qint64 eaten() const { return m_context->dailyLogs()->summaryValue().totalCalories; }
    void drag(QQuickItem *row, qreal by) const
    {
        const QPoint start = row->mapToScene(QPointF(row->width() * 0.7, row->height() / 2)).toPoint();
        QTest::mousePress(m_window, Qt::LeftButton, Qt::NoModifier, start);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(m_window, start + QPoint(int(by * step / 10), 0), 16);
        QTest::mouseRelease(m_window, Qt::LeftButton, Qt::NoModifier, start + QPoint(int(by), 0), 16);
    }

private slots:
    void init() { openMainWindow(true); }
    void cleanup() { closeMainWindow(); }

    void aClickAnywhereLogsOnce_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("where"); // a part of the row, or "between" for the empty space
        for (const QSize &size : { QSize(360, 640), QSize(1200, 950) }) {
            const QString window = QStringLiteral("%1x%2, ").arg(size.width()).arg(size.height());
            for (const char *part : { "nameText", "timeText", "photoSquare", "between", "logButton" })
                QTest::newRow(qPrintable(window + QLatin1String(part))) << size << QString::fromLatin1(part);
        }
    }
    void aClickAnywhereLogsOnce()
    {
        QFETCH(QSize, size);
        QFETCH(QString, where);
        resizeTo(size);
        storeSaved(QStringLiteral("Pasta Carbonara"), true);
        QQuickItem *row = nullptr;
        openList(row);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(logCount(), 0);
        QPointF at;
        if (where == QLatin1String("between")) {
            // Past the name's column, short of the round buttons.
            const QQuickItem *plus = itemNamed(topPage(), QStringLiteral("logButton"));
            const QPointF plusLeft = plus->mapToScene(QPointF(0, plus->height() / 2));
            at = QPointF(plusLeft.x() - 20, plusLeft.y());
        } else {
            QQuickItem *part = itemNamed(topPage(), where);
            QVERIFY(part && part->isVisible());
            at = centreOf(part);
        }
        QVERIFY(sceneRect(row).contains(at));
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, at.toPoint());
        QTRY_COMPARE(depth(), 1);
        QTRY_COMPARE(logCount(), 1);
        QTRY_COMPARE(eaten(), calories);
        QCOMPARE(logCount(), 1);
    }

    // The swipe to the left: far, it deletes the saved food at once and logs nothing; a
    // little, it shows Delete, and a click on the row then only hides it again.
    void theSwipeStaysTheRowsOwn_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("far");
        QTest::newRow("360x640, full swipe deletes") << QSize(360, 640) << true;
        QTest::newRow("360x640, short swipe shows Delete") << QSize(360, 640) << false;
        QTest::newRow("1200x950, full swipe deletes") << QSize(1200, 950) << true;
        QTest::newRow("1200x950, short swipe shows Delete") << QSize(1200, 950) << false;
    }
    void theSwipeStaysTheRowsOwn()
    {
        QFETCH(QSize, size);
        QFETCH(bool, far);
        resizeTo(size);
        storeSaved(QStringLiteral("Pasta Carbonara"), false);
        QQuickItem *row = nullptr;
        openList(row);
        if (QTest::currentTestFailed())
            return;
        drag(row, far ? -row->width() * 0.8 : -60);
        if (far) {
            QTRY_VERIFY(itemNamed(topPage(), QStringLiteral("emptyState"))->isVisible());
            QCOMPARE(depth(), 2);
        } else {
            QQuickItem *remove = itemNamed(topPage(), QStringLiteral("deleteButton"));
            QTRY_VERIFY(remove->isVisible() && remove->width() >= 72);
            QTRY_COMPARE(row->x(), -72.0);
            // Hidden again by a click on the row, which logs nothing.
            clickAt(itemNamed(topPage(), QStringLiteral("nameText")));
            QTRY_COMPARE(row->x(), 0.0);
            QCOMPARE(depth(), 2);
        }
        QCOMPARE(logCount(), 0);
    }

    // Each stop of a row has a name of its own: the row reads as the food, "+" as logging
    // it, the pencil as editing it; a food without a name still reads as something.
    void theRowsStopsHaveNamesOfTheirOwn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rowName");
        QTest::newRow("named") << "Pasta Carbonara"
                               << "Pasta Carbonara";
        QTest::newRow("without a name") << ""
                                        << "Unnamed food";
    }
    void theRowsStopsHaveNamesOfTheirOwn()
    {
        QFETCH(QString, name);
        QFETCH(QString, rowName);
        storeSaved(name, false);
        QQuickItem *row = nullptr;
        openList(row);
        if (QTest::currentTestFailed())
            return;
        QStringList names;
        for (const char *stop : { "rowButton", "logButton", "editButton" }) {
            QAccessibleInterface *iface
                = QAccessible::queryAccessibleInterface(itemNamed(topPage(), QLatin1String(stop)));
            QVERIFY(iface);
            names.append(AccessibilityCheck::readerName(iface));
        }
        QCOMPARE(names.constFirst(), rowName);
        QCOMPARE(QAccessible::queryAccessibleInterface(row)->text(QAccessible::Description).left(9),
            QStringLiteral("Saved at "));
        QStringList unique = names;
        unique.removeDuplicates();
        QVERIFY2(unique.size() == names.size(), qPrintable(names.join(QStringLiteral(" | "))));
    }
};

QTEST_MAIN(TestSavedFoodRow)
#include "tst_savedfoodrow.moc"
