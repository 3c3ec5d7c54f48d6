#include "MainWindowFixture.h"
#include "ManualScheduler.h"
#include "NoCameraHere.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "capture/CaptureServices.h"
#include "food/FoodRoutes.h"
#include "platform/Shared.h"
#include "store/FoodActionsCoreData.h"

#include <QTest>

#include <chrono>

// A card of the log-food popup starts its way of logging a moment after the popup has
// gone. Whatever the user does in that moment wins: the way back (Esc, Alt+Left, the
// mouse's back button) calls the card off, and so does anything else that opens ("+"
// again, the camera from a link, a page); nothing is then pushed under what is open.
class TestPopupChoice : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    ManualScheduler m_scheduler;
    NoCameraHere m_noCamera;

    bool anythingOpened() const
    {
        return depth() > 1 || m_context->camera().open() || m_context->camera().showLogWithText();
    }

private slots:
    void init()
    {
        Shared<Scheduler>::set(&m_scheduler);
        openMainWindow(true);
        m_context->captureServices().permission = &m_noCamera;
    }
    void cleanup()
    {
        closeMainWindow();
        Shared<Scheduler>::set(nullptr);
    }

    void whatTheUserDoesMeanwhileWins_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("meanwhile");
        for (const char *card : { "exercise", "bookmarks", "describe", "scan" })
            QTest::addRow("%s, Esc", card) << card << "Esc";
        QTest::newRow("bookmarks, Alt+Left") << "bookmarks"
                                             << "Alt+Left";
        QTest::newRow("bookmarks, the mouse's back button") << "bookmarks"
                                                            << "back button";
        QTest::newRow("bookmarks, + again") << "bookmarks"
                                            << "plus";
        QTest::newRow("scan, + again") << "scan"
                                       << "plus";
        QTest::newRow("exercise, a link opens the camera") << "exercise"
                                                           << "camera link";
        QTest::newRow("scan, a page opens") << "scan"
                                            << "page";
        QTest::newRow("describe, nothing: the card acts") << "describe"
                                                          << "nothing";
    }
    void whatTheUserDoesMeanwhileWins()
    {
        QFETCH(QString, card);
        QFETCH(QString, meanwhile);
        QQuickItem *plus = child("logButton");
        QVERIFY(plus);
        clickAt(plus);
        QTRY_VERIFY(m_context->camera().showPopup());
        QQuickItem *cardItem = nullptr;
        QTRY_VERIFY(
            (cardItem = child(qPrintable(QStringLiteral("popupCard_") + card))) && cardItem->isVisible());
        // The popup fades in; a click lands once it takes clicks.
        QTRY_VERIFY(cardItem->isEnabled() && reachable(cardItem));
        clickAt(cardItem);
        QTRY_VERIFY(!m_context->camera().showPopup());
        QCOMPARE(m_scheduler.dueWithin(std::chrono::seconds(1)), 1);

        if (meanwhile == QLatin1String("Esc"))
            QTest::keyClick(m_window, Qt::Key_Escape);
        else if (meanwhile == QLatin1String("Alt+Left"))
            QTest::keyClick(m_window, Qt::Key_Left, Qt::AltModifier);
        else if (meanwhile == QLatin1String("back button"))
            QTest::mouseClick(m_window, Qt::BackButton, Qt::NoModifier, centreOf(mainView()).toPoint());
        else if (meanwhile == QLatin1String("plus"))
            clickAt(plus);
        else if (meanwhile == QLatin1String("camera link"))
            m_context->camera().setOpen(true);
        else if (meanwhile == QLatin1String("page"))
            path()->append(SavedFoodListViewLink {});

        // Long after the card's moment.
        m_scheduler.advance(std::chrono::seconds(2));
        if (meanwhile == QLatin1String("nothing")) {
            QTRY_VERIFY(m_context->camera().showLogWithText());
            return;
        }
        QCOMPARE(m_scheduler.dueWithin(std::chrono::seconds(10)), 0);
        if (meanwhile == QLatin1String("plus")) {
            // The popup is open again, on top, with nothing pushed beneath it.
            QVERIFY(m_context->camera().showPopup());
            QVERIFY(!anythingOpened());
            QTRY_VERIFY(child("popupCard_scan")->isVisible());
        } else if (meanwhile == QLatin1String("camera link")) {
            QVERIFY(m_context->camera().open());
            QCOMPARE(depth(), 1);
        } else if (meanwhile == QLatin1String("page")) {
            QTRY_COMPARE(depth(), 2);
            QVERIFY(!m_context->camera().open());
        } else {
            QVERIFY2(!anythingOpened(), qPrintable(card));
            QCOMPARE(depth(), 1);
        }
    }

    // A card chosen (by a click, Return or Space), the popup fades: a second click at any
    // card's place in that moment reaches nothing. No card has the keyboard or takes a
    // click meanwhile, the chosen card's step is the one still to come, and it opens its
    // page or sheet; a reader hears the keyboard land there.
    void aClickDuringTheFadeReachesNoCard_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("way");
        for (const char *card : { "exercise", "bookmarks", "describe", "scan" }) {
            for (const char *way : { "mouse", "Return", "Space" })
                QTest::addRow("%s, %s", card, way) << card << way;
        }
    }
    void aClickDuringTheFadeReachesNoCard()
    {
        QFETCH(QString, card);
        QFETCH(QString, way);
        const QStringList cards { QStringLiteral("exercise"), QStringLiteral("bookmarks"),
            QStringLiteral("describe"), QStringLiteral("scan") };
        // The day's foods under the cards: a click that went through would open one.
        for (int i = 0; i < 4; ++i)
            FoodActionsCoreData::addFood(m_context->store(), mealNow(QStringLiteral("Meal %1").arg(i), 300));
        QTRY_COMPARE(itemsNamed(mainView(), QStringLiteral("foodRow")).size(), 4);
        QQuickItem *plus = child("logButton");
        QVERIFY(plus);
        clickAt(plus);
        QList<QQuickItem *> items;
        for (const QString &name : cards) {
            QQuickItem *item = nullptr;
            QTRY_VERIFY((item = child(qPrintable(QStringLiteral("popupCard_") + name))) && item->isEnabled()
                && reachable(item));
            items.append(item);
        }
        QQuickItem *chosen = items.at(cards.indexOf(card));
        // Where each card is, before the popup goes.
        QList<QPoint> places;
        for (QQuickItem *item : std::as_const(items))
            places.append(centreOf(item).toPoint());
        if (way == QLatin1String("mouse")) {
            clickAt(chosen);
        } else {
            for (int i = 0; i < 4 && m_window->activeFocusItem() != chosen; ++i)
                QTest::keyClick(m_window, Qt::Key_Tab);
            QCOMPARE(m_window->activeFocusItem(), chosen);
            QTest::keyClick(m_window, way == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Space);
        }
        QTRY_VERIFY(!m_context->camera().showPopup());
        QCOMPARE(m_scheduler.dueWithin(std::chrono::seconds(1)), 1);
        for (const QPoint &place : std::as_const(places)) {
            QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, place);
            for (QQuickItem *item : std::as_const(items)) {
                QVERIFY2(!item->isEnabled(), qPrintable(item->objectName()));
                QVERIFY2(!item->hasActiveFocus(), qPrintable(item->objectName()));
            }
        }
        // Nothing opened, and the step still to come is the chosen card's alone.
        QVERIFY(!anythingOpened());
        QCOMPARE(m_scheduler.dueWithin(std::chrono::seconds(1)), 1);
        m_scheduler.advance(std::chrono::seconds(1));
        if (card == QLatin1String("describe")) {
            QTRY_VERIFY(m_context->camera().showLogWithText());
        } else if (card == QLatin1String("scan")) {
            QTRY_VERIFY(m_context->camera().open());
        } else {
            QTRY_COMPARE(depth(), 2);
            QCOMPARE(path()->kindAt(0),
                card == QLatin1String("exercise") ? QStringLiteral("LogExerciseViewLink")
                                                  : QStringLiteral("SavedFoodListViewLink"));
        }
        QCOMPARE(m_scheduler.dueWithin(std::chrono::seconds(10)), 0);
        // The keyboard is on what came, on show.
        QTRY_VERIFY(m_window->activeFocusItem() && m_window->activeFocusItem()->isVisible()
            && m_window->activeFocusItem() != plus);
    }
};

QTEST_MAIN(TestPopupChoice)
#include "tst_popupchoice.moc"
