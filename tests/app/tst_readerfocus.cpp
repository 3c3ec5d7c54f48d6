#include "FocusEvents.h"
#include "MainWindowFixture.h"
#include "app/AccessibilityCheck.h"
#include "backend/ErrorResponse.h"
#include "backend/PendingLogsViewModel.h"
#include "home/DailyLogsViewModel.h"
#include "home/HomePreviewData.h"
#include "platform/Clock.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>

// Where the keyboard is as a screen reader hears it: a window that another one took the
// keyboard from tells of no focus of its own until it is active again (and then tells
// where it is); the steps card keeps the keyboard when the day's steps come in under it.
// And words a narrow window used to cut: a failed meal's title reads whole, and the
// notification page's hand is a hand.
class TestReaderFocus : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private:
    // The store's notice of a set-aside log, over the main view as the app shows it.
    QQuickItem *storeNotice(QQmlComponent &component)
    {
        component.loadUrl(QUrl(QStringLiteral("qrc:/qt/qml/Brivo/App/StoreNoticeAlert.qml")));
        auto *notice = qobject_cast<QQuickItem *>(component.createWithInitialProperties(
            { { QStringLiteral("notice"), QStringLiteral("A log of recent changes was set aside.") },
                { QStringLiteral("title"), QStringLiteral("Recent changes were set aside") } },
            qmlContext(mainView())));
        if (!notice)
            return nullptr;
        notice->setParentItem(m_window->contentItem());
        QMetaObject::invokeMethod(notice->property("alert").value<QObject *>(), "open");
        return notice;
    }

    // The items on show in the window, in tree order.
    QList<QQuickItem *> shownItems() const
    {
        QList<QQuickItem *> shown;
        QList<QQuickItem *> items { m_window->contentItem() };
        while (!items.isEmpty()) {
            QQuickItem *item = items.takeFirst();
            if (!item->isVisible() || item->opacity() <= 0)
                continue;
            shown.append(item);
            items.append(item->childItems());
        }
        return shown;
    }
    // The text item on show that draws exactly `text`, or null.
    QQuickItem *drawnText(const QString &text) const
    {
        for (QQuickItem *item : shownItems()) {
            if (item->inherits("QQuickText") && item->property("text").toString() == text)
                return item;
        }
        return nullptr;
    }

private slots:
    void init() { openMainWindow(true); }
    void cleanup() { closeMainWindow(); }

    // Another window takes the keyboard (a second Brivo's "data is in use", say): the main
    // window sends no focus event while it is not active, whatever holds its keyboard; once
    // it is active again, the reader is told where the keyboard is, and it is where it was.
    void anInactiveWindowSendsNoFocus_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::newRow("the store's notice, which keeps the keyboard") << "notice";
        QTest::newRow("the log-food popup") << "popup";
        QTest::newRow("a home card") << "card";
    }
    void anInactiveWindowSendsNoFocus()
    {
        QFETCH(QString, holder);
        QQmlComponent component(m_engine.get());
        QQuickItem *focus = nullptr;
        if (holder == QLatin1String("notice")) {
            QQuickItem *notice = storeNotice(component);
            QVERIFY2(notice, qPrintable(component.errorString()));
            QTRY_VERIFY((focus = shownItemNamed(m_window->contentItem(), QStringLiteral("OK")))
                && focus->hasActiveFocus());
        } else if (holder == QLatin1String("popup")) {
            clickAt(child("logButton"));
            QTRY_VERIFY(shownItemNamed(m_window->contentItem(), QStringLiteral("Log exercise")));
            QTRY_VERIFY((focus = m_window->activeFocusItem()) && focus != mainView());
        } else {
            focus = child("streakChip");
            focus->forceActiveFocus(Qt::TabFocusReason);
        }
        QVERIFY(focus && focus->hasActiveFocus());

        // Qt tells the bus of each item that takes the window's focus; the recorder notes
        // them (this platform runs no bus).
        QWindow other;
        other.resize(200, 100);
        FocusEvents::Recorder recorder(m_window);
        other.show();
        other.requestActivate();
        QTRY_VERIFY(!m_window->isActive());
        // What the window does as it loses the keyboard (its keepers, what they queue)
        // gives nothing the focus.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        QVERIFY2(recorder.heard().isEmpty(), qPrintable(recorder.all()));
        QVERIFY(!m_window->activeFocusItem() || !m_window->activeFocusItem()->hasActiveFocus());

        other.close();
        m_window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_window, Deadline::ms(5000)));
        QTRY_COMPARE(m_window->activeFocusItem(), focus);
        QVERIFY2(!recorder.heard().isEmpty() && recorder.heard().constLast().item == focus,
            qPrintable(recorder.all()));
    }

    // The keyboard on the steps card's cover ("connect"), the day's steps come in: the
    // cover goes, and the card that now shows them has the keyboard, not the page.
    void theStepsCardKeepsTheKeyboardAsStepsArrive()
    {
        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = child("stepsCard")));
        QTRY_VERIFY(!card->activeFocusOnTab());
        // The steps card is on the summary's second page, turned to by Right on a card.
        QQuickItem *calories = nullptr;
        QTRY_VERIFY((calories = child("caloriesCard")));
        calories->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(calories->hasActiveFocus());
        QTest::keyClick(m_window, Qt::Key_Right);
        // The cover's control, the one stop of the card while there are no steps.
        QQuickItem *cover = nullptr;
        QTRY_VERIFY([&] {
            cover = nullptr;
            QList<QQuickItem *> items { card };
            while (!items.isEmpty() && !cover) {
                QQuickItem *item = items.takeFirst();
                if (item != card && item->activeFocusOnTab() && item->isVisible())
                    cover = item;
                items.append(item->childItems());
            }
            return cover != nullptr;
        }());
        cover->forceActiveFocus(Qt::TabFocusReason);
        QTRY_COMPARE(m_window->activeFocusItem(), cover);
        HomePreviewData::fillHealth(
            m_context->healthStore(), Clock::current().now(), Clock::current().timeZone());
        m_context->dailyLogs()->refreshHealthData();
        QTRY_COMPARE(m_context->dailyLogs()->selectedDaySteps(), qint64(9100));
        QTRY_VERIFY(!cover->isVisible());
        QTRY_COMPARE(m_window->activeFocusItem(), card);
        QVERIFY(card->property("visualFocus").toBool());
        // And it stays there once what the change queued has run.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(m_window->activeFocusItem(), card);
    }

    // A failed meal's title reads whole on the card, at the narrowest window and at the one
    // it was cut in; its message keeps what room is left.
    void aFailedMealsTitleReadsWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("360 wide") << 360;
        QTest::newRow("390 wide") << 390;
        QTest::newRow("1200 wide") << 1200;
    }
    void aFailedMealsTitleReadsWhole()
    {
        QFETCH(int, width);
        m_window->resize(width, 900);
        QTRY_COMPARE(int(mainView()->width()), width);
        PendingFoodItem failed;
        failed.id = QUuid::createUuid();
        failed.date = Clock::current().now();
        failed.type = PendingFoodItemType::text(QStringLiteral("a bowl of soup"));
        failed.state = FoodAnalysisState::error(std::make_shared<ErrorResponse<AnalysisError>>(
            ErrorResponse<AnalysisError>::responseFetchError()));
        m_context->pendingLogs()->pendingFoodsModel()->prepend(failed);
        QQuickItem *title = nullptr;
        QTRY_VERIFY((title = drawnText(QStringLiteral("Error contacting servers"))) && title->width() > 0);
        QTRY_VERIFY(!title->property("truncated").toBool());
        // Title, message and button inside the card.
        QQuickItem *card = child("pendingFoodCard");
        const QRectF inside = sceneRect(card);
        QQuickItem *column = title->parentItem();
        qreal bottom = 0;
        for (QQuickItem *item : column->childItems()) {
            if (item->isVisible())
                bottom = qMax(bottom, sceneRect(item).bottom());
        }
        QVERIFY2(bottom <= inside.bottom(),
            qPrintable(QStringLiteral("%1 > %2").arg(bottom).arg(inside.bottom())));
    }

    // The notification page's hand is a drawn hand pointing up, where the page had an
    // arrow character.
    void theNotificationPageShowsAHand()
    {
        QVERIFY(onboardingAt(QStringLiteral("notifications")));
        QQuickItem *hand = nullptr;
        QTRY_VERIFY([&] {
            hand = nullptr;
            for (QQuickItem *item : shownItems()) {
                if (item->inherits("QQuickImage")
                    && item->property("source").toUrl().fileName().startsWith(QLatin1String("PointingHand")))
                    hand = item;
            }
            return hand != nullptr;
        }());
        QTRY_COMPARE(hand->property("status").toInt(), 1); // Image.Ready
        QVERIFY(hand->width() >= 32 && hand->height() >= 32);
        QVERIFY(!drawnText(QStringLiteral("↑")));
    }
};

QTEST_MAIN(TestReaderFocus)
#include "tst_readerfocus.moc"
