/*
 * Opens a screen of the main window, starts a recorder of what a screen reader is told, closes the
 * screen and then reads the record. Pages of the route table are pushed on the path and closed in
 * one test function; sheets, popups and dialogs go through closesOnce, which opens the screen,
 * readies its closing control, starts the recorder and closes, in that order. The record is read
 * only once the window is at rest, so that late events are in it. Both tests go round twice in the
 * same window, and so have to bring it back to the home page between rounds.
 */
#include "MainWindowFixture.h"
#include "NoCameraHere.h"
#include "ShownEvents.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "capture/CaptureServices.h"
#include "engagement/StreakViewModel.h"
#include "food/FoodRoutes.h"
#include "ui/RouteTable.h"

#include <QPointer>
#include <QQuickItem>
#include <QTest>

// A page, sheet or dialog that closes is gone for a screen reader before the keyboard
// lands: everything of it on show is told hidden before the next focus event, and nothing
// of it is told as shown again as it is destroyed (the describe page's field and button,
// the camera's file chooser, once were). Every page of the route table, closed each way
// back, with the page transitions on; every sheet, popup and dialog of the main view, each
// way it closes; and each the second time too.
class TestScreensGo : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    NoCameraHere m_noCamera;

    QQuickItem *focused() const { return m_window->activeFocusItem(); }
    // The item a loader made, around `inside`: the whole of a sheet or popup.
    static QQuickItem *loaded(QQuickItem *inside)
    {
        // Climbs from a known inner item until the parent is a loader, so the result is the
        // loader's direct child. With a null start, or no loader above, the result is null and
        // closesOnce fails the row.
        for (QQuickItem *item = inside; item && item->parentItem(); item = item->parentItem()) {
            if (item->parentItem()->inherits("QQuickLoader"))
                return item;
        }
        return nullptr;
    }
    QQuickItem *shownChild(const char *name) const
    {
        // A hidden item counts as absent, so a QTRY_VERIFY around this call waits for the item to
        // show and not merely to exist.
        QQuickItem *item = child(name);
        return item && item->isVisible() ? item : nullptr;
    }

    // Opens the screen of the row, at rest; returns what goes when it closes.
    QObject *open(const QString &screen)
    {
        // Each branch sets this as its last step. A check that fails on the way leaves it null, as
        // does an unknown screen name, and closesOnce then stops.
        QObject *going = nullptr;
        // The QTest macros leave a function with a bare return, which one that returns a pointer
        // can't have. The lambda takes that return, and open still reaches its own.
        [&] {
            if (screen == QLatin1String("describe")) {
                m_context->camera().setShowLogWithText(true);
                QTRY_VERIFY(shownChild("descriptionEditor"));
                QVERIFY(waitForRest());
                going = topPage();
            } else if (screen == QLatin1String("camera")) {
                m_context->camera().setOpen(true);
                QQuickItem *close = nullptr;
                QTRY_VERIFY((close = shownChild("closeButton")));
                QVERIFY(waitForRest());
                // A new user's camera opens with the scanning tips: they go first.
                if (QQuickItem *tips = shownChild("foodTips")) {
                    // With the tips still up, the Esc of the camera's own row would close them and
                    // not the camera.
                    QTest::keyClick(m_window, Qt::Key_Escape);
                    QTRY_VERIFY(!tips->isVisible());
                    QVERIFY(waitForRest());
                }
                // The close button is only the way in: what has to go is the whole item the loader
                // made around it.
                going = loaded(close);
            } else if (screen == QLatin1String("tips")) {
                m_context->camera().setOpen(true);
                QQuickItem *tips = nullptr;
                QTRY_VERIFY((tips = shownChild("foodTips")));
                QVERIFY(waitForRest());
                // Only the tips go in this row. The camera around them stays open, and the test
                // closes it between rounds.
                going = tips;
            } else if (screen == QLatin1String("popup")) {
                clickAt(child("logButton"));
                QQuickItem *grid = nullptr;
                QTRY_VERIFY((grid = shownChild("popupGrid")));
                QVERIFY(waitForRest());
                going = loaded(grid);
            } else if (screen == QLatin1String("streak")) {
                m_context->streak()->setShowPopup(true);
                QQuickItem *card = nullptr;
                QTRY_VERIFY((card = shownChild("streakCard")));
                QVERIFY(waitForRest());
                going = loaded(card);
            } else if (screen == QLatin1String("delete")) {
                mainView()->property("deleteAccount").value<QObject *>()->setProperty("showingOverlay", true);
                QQuickItem *question = nullptr;
                QTRY_VERIFY((question = shownChild("deleteAccountQuestion")));
                QVERIFY(waitForRest());
                going = loaded(question);
            } else if (screen == QLatin1String("update")) {
                viewModel()->setShowingUpdateAlert(true);
                QObject *alert = nullptr;
                // The alert is looked up as a plain object, since a Qt Quick popup is not an item.
                // Its "opened" turns true only when the enter transition is over, so the closing
                // doesn't cut into the opening.
                QTRY_VERIFY((alert = m_window->findChild<QObject *>(QStringLiteral("updateAlert")))
                    && alert->property("opened").toBool());
                QVERIFY(waitForRest());
                going = alert;
            } else if (screen == QLatin1String("menu") || screen == QLatin1String("share")) {
                path()->append(SetLogPageLink { .food = mealNow(QStringLiteral("Oat porridge"), 320) });
                QTRY_COMPARE(depth(), 2);
                QVERIFY(waitForRest());
                // The two rows differ only in the button pressed and the popup it opens; the food
                // page under them stays on the path when the popup closes.
                const bool menu = screen == QLatin1String("menu");
                QQuickItem *button = itemNamed(topPage(), menu ? "menuButton" : "shareButton");
                QVERIFY(button);
                button->forceActiveFocus(Qt::TabFocusReason);
                QTest::keyClick(m_window, Qt::Key_Space);
                QObject *popup = nullptr;
                QTRY_VERIFY((popup = topPage()->findChild<QObject *>(menu ? "foodMenu" : "sharePopup"))
                    && popup->property("opened").toBool());
                QVERIFY(waitForRest());
                going = popup;
            } else if (screen == QLatin1String("widgets")) {
                viewModel()->setTab(2);
                QQuickItem *howTo = nullptr;
                QTRY_VERIFY((howTo = shownChild("howToAddButton")));
                howTo->forceActiveFocus(Qt::TabFocusReason);
                QTest::keyClick(m_window, Qt::Key_Return);
                QQuickItem *sheet = nullptr;
                QTRY_VERIFY((sheet = shownChild("widgetInfoSheet")));
                QVERIFY(waitForRest());
                going = loaded(sheet);
            } else if (screen == QLatin1String("questionnaire")) {
                path()->append(AdjustGoalsPageLink {});
                QQuickItem *generate = nullptr;
                QTRY_VERIFY((generate = shownChild("autoGenerateButton")));
                QVERIFY(waitForRest());
                generate->forceActiveFocus(Qt::TabFocusReason);
                QTest::keyClick(m_window, Qt::Key_Return);
                QTRY_VERIFY(shownChild("questionnaire"));
                QVERIFY(waitForRest());
                going = child("questionnaire");
            }
        }();
        return going;
    }

    // Gets ready to close it the way given: the control that closes it has the keyboard.
    QQuickItem *readyToClose(const QString &way)
    {
        // These ways need no control of the screen, and close ignores the null it is given for
        // them.
        if (way == QLatin1String("Esc") || way == QLatin1String("Alt+Left")
            || way == QLatin1String("back button") || way == QLatin1String("backdrop"))
            return nullptr;
        // Typed first, while the keyboard is still where opening the page left it. After the focus
        // moves to the button below, the keys would go there instead.
        if (way == QLatin1String("Add Food"))
            typeText(QStringLiteral("two eggs"));
        // A control of the screen by its name, by the keyboard.
        QQuickItem *control = shownItemNamed(m_window->contentItem(), way);
        if (control) {
            control->forceActiveFocus(Qt::TabFocusReason);
            // The focus move has to settle here, before closesOnce starts its recorder. The result
            // is dropped because QVERIFY can't be used in a function that returns a pointer.
            static_cast<void>(waitForRest());
        }
        // Null when nothing on show has that name; close then fails the row and prints the name.
        return control;
    }
    // Closes it the way given.
    void close(const QString &way, QQuickItem *control)
    {
        if (way == QLatin1String("Esc")) {
            QTest::keyClick(m_window, Qt::Key_Escape);
        } else if (way == QLatin1String("Alt+Left")) {
            QTest::keyClick(m_window, Qt::Key_Left, Qt::AltModifier);
        } else if (way == QLatin1String("back button")) {
            QTest::mouseClick(m_window, Qt::BackButton, Qt::NoModifier, centreOf(mainView()).toPoint());
        } else if (way == QLatin1String("backdrop")) {
            // A point near the window's top left corner. It tests the backdrop only as long as the
            // popup's own content doesn't reach there.
            QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        } else {
            // A failure here returns from close alone, which is why closesOnce asks
            // currentTestFailed right after the call.
            QVERIFY2(control, qPrintable(way));
            // Space goes to whatever has the keyboard, so this relies on the focus readyToClose
            // gave the control.
            QTest::keyClick(m_window, Qt::Key_Space);
        }
    }

    // What goes is gone for a reader before the keyboard lands, and never shown again.
    void closesOnce(const QString &screen, const QString &way)
    {
        // A QPointer turns null when its object is destroyed, so the wait below can ask after a
        // screen that is already gone. One that is kept is asked whether it is visible, as an item
        // or through a popup's property.
        QPointer<QObject> going = open(screen);
        QVERIFY2(going, qPrintable(screen));
        QQuickItem *control = readyToClose(way);
        // Started after the control has the keyboard and before the close, so the focus move that
        // readies the control is not taken for the one that follows the closing.
        ShownEvents::Going told(m_window, going);
        // With nothing watched, the two lists checked below would be empty whatever happened, and
        // the row would pass without testing anything.
        QVERIFY2(!told.watched().isEmpty(), qPrintable(screen));
        close(way, control);
        if (QTest::currentTestFailed())
            return;
        // Gone: destroyed, or hidden for good.
        QTRY_VERIFY(!going
            || (going->isQuickItemType() ? !static_cast<QQuickItem *>(going.data())->isVisible()
                                         : !going->property("visible").toBool()));
        QVERIFY(waitForRest());
        const QString all = told.told().join(QStringLiteral("\n"));
        QVERIFY2(told.shownAgain().isEmpty(), qPrintable(all));
        QVERIFY2(told.hiddenLate().isEmpty(),
            qPrintable(told.hiddenLate().join(QStringLiteral(", ")) + QStringLiteral("\n--\n") + all));
        // The keyboard must also end on something the user can see, not on nothing or on an item
        // that was hidden with the screen.
        QVERIFY2(focused() && focused()->isVisible(), qPrintable(all));
    }

private slots:
    void init()
    {
        openMainWindow(true);
        // The window is given a pointer to a member of the test, which outlives each window that
        // init opens and cleanup closes.
        m_context->captureServices().permission = &m_noCamera;
        mainView()->setProperty("animated", true);
    }
    void cleanup() { closeMainWindow(); }

    void everyPageGoesOnce_data()
    {
        QTest::addColumn<int>("sample");
        QTest::addColumn<QString>("way");
        // QTest asks for the rows before init has run, so there is no window's context to read the
        // routes from. This one, in memory and without services, serves only to list the samples.
        auto table = std::make_unique<AppContext>(
            AppContext::Options { .inMemoryStore = true, .startServices = false });
        const QList<RouteValue> samples = table->routes().samples();
        // Each sample makes three rows, one for each way: ten samples would give thirty. The index
        // in the row's name keeps two samples of the same kind apart.
        for (qsizetype i = 0; i < samples.size(); ++i) {
            const QByteArray kind = samples.at(i).kind();
            for (const char *way : { "Esc", "Alt+Left", "back button" })
                QTest::addRow("%s %d, %s", kind.constData(), int(i), way)
                    << int(i) << QString::fromLatin1(way);
        }
    }
    void everyPageGoesOnce()
    {
        QFETCH(int, sample);
        QFETCH(QString, way);
        // The row carries only an index, so this relies on the window's context listing its
        // samples in the same order as the one the rows were made from.
        const RouteValue route = m_context->routes().samples().at(sample);
        for (int time = 0; time < 2; ++time) {
            path()->append(route);
            QTRY_COMPARE(depth(), 2);
            QVERIFY(waitForRest());
            QPointer<QQuickItem> page = topPage();
            ShownEvents::Going told(m_window, page);
            close(way, nullptr);
            QTRY_COMPARE(depth(), 1);
            // Stricter than for the sheets: the page must be destroyed, not just hidden. The
            // second round therefore tests a newly made page.
            QTRY_VERIFY(!page);
            QVERIFY(waitForRest());
            const QString all = told.told().join(QStringLiteral("\n"));
            QVERIFY2(told.shownAgain().isEmpty(), qPrintable(all));
            QVERIFY2(told.hiddenLate().isEmpty(),
                qPrintable(told.hiddenLate().join(QStringLiteral(", ")) + QStringLiteral("\n--\n") + all));
        }
    }

    // A way that is not Esc, Alt+Left, back button or backdrop is the name a reader gives the
    // closing control, so it has to match the text on show exactly.
    void everySheetAndDialogGoesOnce_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("way");
        QTest::newRow("the describe page, Add Food") << "describe"
                                                     << "Add Food";
        QTest::newRow("the describe page, Back") << "describe"
                                                 << "Back";
        QTest::newRow("the describe page, Esc") << "describe"
                                                << "Esc";
        QTest::newRow("the camera, Close camera") << "camera"
                                                  << "Close camera";
        QTest::newRow("the camera, Esc") << "camera"
                                         << "Esc";
        QTest::newRow("the scanning tips, Scan now") << "tips"
                                                     << "Scan now";
        QTest::newRow("the scanning tips, Esc") << "tips"
                                                << "Esc";
        QTest::newRow("the log-food popup, Esc") << "popup"
                                                 << "Esc";
        QTest::newRow("the log-food popup, its backdrop") << "popup"
                                                          << "backdrop";
        QTest::newRow("the log-food popup, a card") << "popup"
                                                    << "Saved foods";
        QTest::newRow("the streak popup, Continue") << "streak"
                                                    << "Continue";
        QTest::newRow("the delete-account question, Cancel") << "delete"
                                                             << "Cancel";
        QTest::newRow("the new-version alert, Later") << "update"
                                                      << "Later";
        QTest::newRow("the food page's menu, Esc") << "menu"
                                                   << "Esc";
        QTest::newRow("the share sheet, Esc") << "share"
                                              << "Esc";
        QTest::newRow("the add-widget sheet, Done") << "widgets"
                                                    << "Done";
        QTest::newRow("the goals questionnaire, Esc") << "questionnaire"
                                                      << "Esc";
    }
    void everySheetAndDialogGoesOnce()
    {
        QFETCH(QString, screen);
        QFETCH(QString, way);
        // A failed check in closesOnce returns only from there, so the loop asks for itself before
        // it starts the second round.
        for (int time = 0; time < 2 && !QTest::currentTestFailed(); ++time) {
            closesOnce(screen, way);
            // Back to the home page for the second time.
            m_context->camera().setOpen(false);
            // The menu, share and questionnaire rows leave the page they pushed on the path, and
            // the widgets row leaves tab 2 chosen. Without this reset the second round would not
            // start from depth 1.
            path()->clear();
            viewModel()->setTab(0);
            QTRY_COMPARE(depth(), 1);
            QVERIFY(waitForRest());
        }
    }
};

QTEST_MAIN(TestScreensGo)
#include "tst_screensgo.moc"
