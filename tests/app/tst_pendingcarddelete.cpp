#include "FakeBackend.h"
#include "MainWindowFixture.h"
#include "backend/PendingLogsViewModel.h"
#include "store/ExerciseActions.h"

#include <QQuickItem>
#include <QTest>

// A failed analysis's card deleted on the home page of a small window: by the mouse, the
// page stays where it was, so the next card's delete control comes under the pointer where
// the removed one was and nothing else is scrolled in; by the keyboard, the focus goes on
// to the next card, which is brought into view.
class TestPendingCardDelete : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    FakeBackend m_backend;

    QList<QQuickItem *> failedCards() const
    {
        QList<QQuickItem *> cards;
        for (QQuickItem *card : itemsNamed(m_window->contentItem(), QStringLiteral("pendingFoodCard")))
            if (card->isVisible() && !card->property("loading").toBool()
                && !card->property("errorTitle").toString().isEmpty())
                cards.append(card);
        std::sort(cards.begin(), cards.end(),
            [](QQuickItem *a, QQuickItem *b) { return sceneRect(a).top() < sceneRect(b).top(); });
        return cards;
    }
    static QQuickItem *deleteControl(QQuickItem *card)
    {
        for (QQuickItem *item : card->findChildren<QQuickItem *>())
            if (accessibleName(item) == QLatin1String("Remove failed food") && item->isVisible())
                return item;
        return nullptr;
    }
    // The page's scrolling view around `item`.
    static QQuickItem *scrollerOf(QQuickItem *item)
    {
        for (QQuickItem *up = item ? item->parentItem() : nullptr; up; up = up->parentItem())
            if (up->inherits("QQuickFlickable") && !up->inherits("QQuickListView"))
                return up;
        return nullptr;
    }
    static bool within(QQuickItem *item, QQuickItem *card)
    {
        return item && (item == card || card->isAncestorOf(item));
    }

private slots:
    void initTestCase() { QVERIFY(m_backend.start()); }
    void init()
    {
        qputenv("BRIVO_BACKEND_BASE_URL", m_backend.baseUrl().toUtf8());
        qputenv("BRIVO_BACKEND_API_KEY", "test-key");
        m_backend.setReply("/v2/describeMeal", FakeBackend::failure(QStringLiteral("noFoodDetected")));
        openMainWindow(true);
        m_window->resize(360, 640);
        ExerciseActions::addExercise(m_context->store(), runNow());
        for (const char *meal : { "a bowl of soup", "two slices of bread", "an apple", "a pear" })
            m_context->pendingLogs()->addTextFood(QLatin1String(meal), Clock::current().now());
        QTRY_VERIFY_WITH_TIMEOUT(failedCards().size() == 4, 10000);
    }
    void cleanup()
    {
        closeMainWindow();
        qunsetenv("BRIVO_BACKEND_BASE_URL");
        qunsetenv("BRIVO_BACKEND_API_KEY");
    }

    void deleteKeepsOrMovesThePage_data()
    {
        QTest::addColumn<int>("at"); // the card deleted, from the top
        QTest::addColumn<QString>("how");
        QTest::newRow("click, first card") << 0 << "click";
        QTest::newRow("click, second card") << 1 << "click";
        QTest::newRow("click, once the keyboard was on it") << 1 << "keyboard then click";
        QTest::newRow("Delete key on the card") << 1 << "delete key";
        QTest::newRow("Space on its delete control") << 1 << "space";
    }
    void deleteKeepsOrMovesThePage()
    {
        QFETCH(int, at);
        QFETCH(QString, how);
        // The cards in the middle of the page, with more below them.
        QList<QQuickItem *> cards = failedCards();
        QQuickItem *scroller = scrollerOf(cards.first());
        QVERIFY(scroller);
        const qreal top = scroller->mapFromItem(cards.first(), QPointF(0, 0)).y()
            + scroller->property("contentY").toReal();
        scroller->setProperty("contentY", top - 120);
        QTRY_VERIFY(reachable(deleteControl(cards.at(at))));
        QQuickItem *card = cards.at(at);
        QQuickItem *next = cards.at(at + 1);
        const QPoint where = centreOf(deleteControl(card)).toPoint();
        const qreal contentY = scroller->property("contentY").toReal();

        if (how == QLatin1String("click")) {
            QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, where);
        } else if (how == QLatin1String("keyboard then click")) {
            deleteControl(card)->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(m_window, Qt::Key_Shift);
            QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, where);
        } else if (how == QLatin1String("delete key")) {
            card->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(m_window, Qt::Key_Delete);
        } else {
            deleteControl(card)->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(m_window, Qt::Key_Space);
        }
        QTRY_COMPARE(failedCards().size(), 3);
        QVERIFY(!failedCards().contains(card));

        if (how.contains(QLatin1String("click"))) {
            // The page stays: the next card's delete control is where the removed one was,
            // and the next click there removes it, not what lay below.
            QTRY_COMPARE(centreOf(deleteControl(next)).toPoint(), where);
            QCOMPARE(scroller->property("contentY").toReal(), contentY);
            QVERIFY(!within(m_window->activeFocusItem(), next));
            QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, where);
            QTRY_COMPARE(failedCards().size(), 2);
            QVERIFY(!failedCards().contains(next));
            QCOMPARE(depth(), 1);
        } else {
            // The keyboard goes on to the next card, in view.
            QTRY_VERIFY(within(m_window->activeFocusItem(), next));
            QTRY_VERIFY(reachable(next));
        }
    }
};

QTEST_MAIN(TestPendingCardDelete)
#include "tst_pendingcarddelete.moc"
