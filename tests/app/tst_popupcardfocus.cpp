#include "FocusEvents.h"
#include "MainWindowFixture.h"
#include "NoCameraHere.h"
#include "app/AccessibilityCheck.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "capture/CaptureServices.h"

#include <QAccessible>
#include <QQuickItem>
#include <QTest>

// A card chosen in the log-food popup hands the keyboard straight to what it opens: a
// screen reader hears one focus event, on the page or sheet that comes, and never the "+"
// that opened the popup in between. The card is chosen by Return, Space or the mouse;
// closing what it opened gives the keyboard back to "+", and the second choice is heard
// as the first.
class TestPopupCardFocus : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    NoCameraHere m_noCamera;

    QQuickItem *focused() const { return m_window->activeFocusItem(); }
    bool anythingOpened() const
    {
        return depth() > 1 || m_context->camera().open() || m_context->camera().showLogWithText();
    }
    // Opens the popup from "+" and chooses the card, the way given; what a reader hears
    // from the moment the card is chosen until what it opened has come to rest.
    QList<FocusEvents::Heard> choose(const QString &card, const QString &way)
    {
        QList<FocusEvents::Heard> heard;
        QQuickItem *plus = child("logButton");
        [&] {
            QVERIFY(plus);
            QQuickItem *item = nullptr;
            if (way == QLatin1String("mouse")) {
                clickAt(plus);
                QTRY_VERIFY(
                    (item = child(qPrintable(QStringLiteral("popupCard_") + card))) && item->isVisible());
                QVERIFY(waitForRest()); // faded in: it takes clicks
            } else {
                plus->forceActiveFocus(Qt::TabFocusReason);
                QTest::keyClick(m_window, Qt::Key_Return);
                QTRY_VERIFY(
                    (item = child(qPrintable(QStringLiteral("popupCard_") + card))) && item->isVisible());
                // The keyboard starts on the first card; Tab goes round the cards.
                for (int i = 0; i < 4 && focused() != item; ++i)
                    QTest::keyClick(m_window, Qt::Key_Tab);
                QTRY_COMPARE(focused(), item);
            }
            FocusEvents::Recorder recorder(m_window);
            if (way == QLatin1String("mouse"))
                clickAt(item);
            else
                QTest::keyClick(m_window, way == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Space);
            QTRY_VERIFY(anythingOpened());
            QVERIFY(waitForRest());
            heard = recorder.heardNow();
        }();
        return heard;
    }

private slots:
    void init()
    {
        openMainWindow(true);
        m_context->captureServices().permission = &m_noCamera;
    }
    void cleanup() { closeMainWindow(); }

    void theCardsPageTakesTheKeyboard_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("way");
        for (const char *card : { "exercise", "bookmarks", "describe", "scan" }) {
            for (const char *way : { "Return", "Space", "mouse" })
                QTest::addRow("%s, %s", card, way) << card << way;
        }
    }
    void theCardsPageTakesTheKeyboard()
    {
        QFETCH(QString, card);
        QFETCH(QString, way);
        QQuickItem *plus = child("logButton");
        QVERIFY(plus);
        for (int round = 0; round < 2; ++round) {
            const QList<FocusEvents::Heard> heard = choose(card, way);
            if (QTest::currentTestFailed())
                return;
            QStringList said;
            for (const FocusEvents::Heard &event : heard)
                said << event.said();
            // One event, named, on what came; nothing on "+" or the popup on the way.
            QVERIFY2(heard.size() == 1, qPrintable(said.join(QStringLiteral("; "))));
            QVERIFY2(heard.constFirst().named(), qPrintable(said.constFirst()));
            QQuickItem *popup = child("popupGrid");
            QVERIFY(heard.constFirst().item != plus);
            QVERIFY(!popup || !popup->isAncestorOf(heard.constFirst().item));
            QCOMPARE(focused() ? focused()->isVisible() : false, true);
            QVERIFY(!m_context->camera().showPopup());

            // Esc closes what the card opened (the scanning tips a new user's camera opens
            // with first: they have the keyboard, under their title, and give it to the
            // camera sheet as they go, in one move; then the camera); "+" has the keyboard
            // again.
            if (QQuickItem *tips = child("foodTips"); tips && tips->isVisible()) {
                QCOMPARE(heard.constFirst().name, QStringLiteral("Best scanning practices"));
                QCOMPARE(heard.constFirst().item, tips);
                FocusEvents::Recorder closing(m_window);
                QTest::keyClick(m_window, Qt::Key_Escape);
                QTRY_VERIFY(!tips->isVisible());
                QVERIFY(waitForRest());
                QCOMPARE(closing.heardNow().size(), 1);
                QCOMPARE(closing.heardNow().constFirst().name, QStringLiteral("Camera"));
            }
            QTest::keyClick(m_window, Qt::Key_Escape);
            QTRY_VERIFY(!anythingOpened());
            QTRY_COMPARE(focused(), plus);
        }
    }
};

QTEST_MAIN(TestPopupCardFocus)
#include "tst_popupcardfocus.moc"
