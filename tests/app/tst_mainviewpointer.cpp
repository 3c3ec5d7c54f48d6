/*
 * Drives the main window with mouse events at scene positions and checks what the pages, menus,
 * tab bar and sheets do in answer. Each test row starts with a window of its own from init. Pages
 * are pushed through path(), and results are mostly read from two numbers that go together:
 * path()->count() is the number of pushed pages, and depth() is one more, as the main view lies at
 * the bottom. Changes that take time are polled with the QTRY macros, while tests that expect
 * nothing to happen first wait for the window to rest.
 */
#include "MainWindowFixture.h"
#include "activity/ActivityRoutes.h"
#include "app/AppContext.h"
#include "app/DrawCheck.h"
#include "app/MainViewModel.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "food/FoodRoutes.h"
#include "services/Preferences.h"
#include "services/UserAuthModel.h"
#include "settings/SettingsRoutes.h"
#include "store/ExerciseActions.h"
#include "store/Persistence.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/PathModel.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>

// The main view as the mouse meets it: round Back buttons take a click anywhere on
// them, the food page shows its own pictures and a styled menu, and the tab bar and the
// sheets over the tabs fit small and large windows.
class TestMainViewPointer : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private:
    // Static and free of any window, which lets the _data functions use it: Qt Test runs those
    // before init has opened one. Only the bookmark differs between calls; the other values just
    // need to be plausible for the page.
    static Food food(bool bookmarked)
    {
        Food food = mealNow(QStringLiteral("Oat porridge"), 320);
        food.protein = 11;
        food.carbs = 54;
        food.fats = 6;
        food.isBookmarked = bookmarked;
        return food;
    }

private slots:
    void init() { openMainWindow(false); }
    void cleanup() { closeMainWindow(); }

    // The edge that takes the back swipe lies over the left of every page; a click on a
    // round Back button there must still reach the button.
    void backButtonTakesClicksAtItsLeftEdge_data()
    {
        // RouteValue wraps the different link types, so one column can hold a route to any of the
        // pages.
        QTest::addColumn<RouteValue>("route");
        QTest::addColumn<int>("inset");
        QTest::newRow("food page, 2 px in") << RouteValue(SetLogPageLink { .food = food(false) }) << 2;
        QTest::newRow("food page, 7 px in") << RouteValue(SetLogPageLink { .food = food(false) }) << 7;
        QTest::newRow("personal details") << RouteValue(PersonalDetailsPageLink {}) << 2;
        QTest::newRow("goal editing") << RouteValue(AdjustGoalsPageLink {}) << 4;
        Exercise run;
        run.id = QUuid::createUuid();
        run.duration = 30;
        run.type = ExerciseType::running;
        run.intensity = 0.5;
        run.met = 9.8;
        run.weight = 70;
        QTest::newRow("exercise intensity") << RouteValue(EditExerciseViewLink { run }) << 3;
    }

    void backButtonTakesClicksAtItsLeftEdge()
    {
        QFETCH(RouteValue, route);
        QFETCH(int, inset);
        path()->append(route);
        QTRY_COMPARE(depth(), 2);
        QQuickItem *back = shownItemNamed(topPage(), QStringLiteral("Back"));
        QVERIFY(back);
        const QRectF rect = sceneRect(back);
        // A precondition of the test: if the button began 24 px or more from the left, the click
        // would not fall where button and swipe edge overlap, and a pass would prove nothing.
        QVERIFY2(rect.left() < 24, "the button reaches into the swipe edge");
        // Clicks inset pixels inside the left edge at mid height. With the edge at x 16 and an
        // inset of 2, the click lands at x 18, far from the centre, where a click would miss the
        // swipe edge.
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier,
            QPointF(rect.left() + inset, rect.center().y()).toPoint());
        QTRY_COMPARE(path()->count(), 0);
        QTRY_COMPARE(depth(), 1);
    }

    // The swipe itself still closes the page, from the edge across a quarter of the window.
    void edgeSwipeClosesThePage_data()
    {
        QTest::addColumn<RouteValue>("route");
        QTest::newRow("personal details") << RouteValue(PersonalDetailsPageLink {});
        QTest::newRow("food page") << RouteValue(SetLogPageLink { .food = food(false) });
    }

    void edgeSwipeClosesThePage()
    {
        QFETCH(RouteValue, route);
        path()->append(route);
        QTRY_COMPARE(depth(), 2);
        const int y = m_window->height() / 2;
        // The drag starts at x 6, inside the edge, moves through 16, 36 and so on up to 256, and
        // lets go at 260. The steps between matter, because a press and a release alone would not
        // look like a drag to the item that follows it.
        QTest::mousePress(m_window, Qt::LeftButton, Qt::NoModifier, QPoint(6, y));
        for (int x = 16; x <= 260; x += 20)
            QTest::mouseMove(m_window, QPoint(x, y));
        QTest::mouseRelease(m_window, Qt::LeftButton, Qt::NoModifier, QPoint(260, y));
        QTRY_COMPARE(depth(), 1);
    }

    // Under the log-food popup or the camera sheet the swipe, like Esc, leaves the pages
    // alone; once they are closed it pops again.
    void edgeSwipeLeavesThePagesUnderAnOverlay_data()
    {
        QTest::addColumn<bool>("camera");
        QTest::newRow("log-food popup") << false;
        QTest::newRow("camera sheet") << true;
    }
    void edgeSwipeLeavesThePagesUnderAnOverlay()
    {
        QFETCH(bool, camera);
        path()->append(PersonalDetailsPageLink {});
        QTRY_COMPARE(depth(), 2);
        // Run twice with the same positions, so the only difference between the two drags is
        // whether an overlay is open.
        const auto swipe = [this] {
            const int y = m_window->height() / 2;
            QTest::mousePress(m_window, Qt::LeftButton, Qt::NoModifier, QPoint(6, y));
            for (int x = 16; x <= 260; x += 20)
                QTest::mouseMove(m_window, QPoint(x, y));
            QTest::mouseRelease(m_window, Qt::LeftButton, Qt::NoModifier, QPoint(260, y));
        };
        if (camera)
            m_context->camera().setOpen(true);
        else
            m_context->camera().setShowPopup(true);
        swipe();
        // An unchanged value cannot be polled for: QTRY_COMPARE would pass at once with the count
        // still 1, before a wrongly started pop had shown. So the window comes to rest first and
        // plain comparisons follow.
        QVERIFY(waitForRest());
        QCOMPARE(path()->count(), 1);
        QCOMPARE(depth(), 2);
        // Both flags are cleared whichever one the row set, so the cleanup needs no branch.
        m_context->camera().setOpen(false);
        m_context->camera().setShowPopup(false);
        // This second drag must close the page, which shows that the first one was stopped by the
        // overlay and not by a gesture that never works.
        swipe();
        QTRY_COMPARE(depth(), 1);
    }

    void bookmarkShowsTheFoodPagesOwnPicture_data()
    {
        QTest::addColumn<bool>("bookmarked");
        QTest::addColumn<QString>("picture");
        // Only the path part of the image's URL is compared, so the scheme is left out here.
        QTest::newRow("bookmarked") << true << "/qt/qml/Brivo/Food/assets/BookmarkIcon.svg";
        QTest::newRow("not bookmarked") << false << "/qt/qml/Brivo/Food/assets/BookmarkOutlinedIcon.svg";
    }

    void bookmarkShowsTheFoodPagesOwnPicture()
    {
        QFETCH(bool, bookmarked);
        QFETCH(QString, picture);
        path()->append(SetLogPageLink { .food = food(bookmarked) });
        QTRY_COMPARE(depth(), 2);
        auto *button = topPage()->findChild<QQuickItem *>(QStringLiteral("bookmarkButton"));
        QVERIFY(button);
        QQuickItem *image = nullptr;
        // QQuickImage has no public C++ header, so the class is checked by name. If the button
        // held several images, the last one found would count.
        for (QQuickItem *item : button->findChildren<QQuickItem *>())
            if (item->inherits("QQuickImage"))
                image = item;
        QVERIFY(image);
        QTRY_COMPARE(image->property("source").toUrl().path(), picture);
    }

    // The food page's and the workout pages' menus are one styled menu.
    void deleteMenuIsStyledAndWorksByMouse_data()
    {
        QTest::addColumn<bool>("exercise");
        QTest::newRow("Delete Food") << false;
        QTest::newRow("Delete Exercise") << true;
    }
    void deleteMenuIsStyledAndWorksByMouse()
    {
        QFETCH(bool, exercise);
        // Made for both rows so the check at the end can use its id; only the exercise row puts it
        // in the store.
        const Exercise run = runNow();
        if (exercise) {
            // The exercise goes into the store before its page opens, so that deleting it has an
            // entry to remove.
            ExerciseActions::addExercise(m_context->store(), run);
            path()->append(EditExerciseViewLink { run });
        } else {
            path()->append(SetLogPageLink { .food = food(false) });
        }
        QTRY_COMPARE(depth(), 2);
        auto *menuButton = topPage()->findChild<QQuickItem *>(QStringLiteral("menuButton"));
        QVERIFY(menuButton);
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centreOf(menuButton).toPoint());
        auto *menu = topPage()->findChild<QObject *>(
            exercise ? QStringLiteral("exerciseMenu") : QStringLiteral("foodMenu"));
        QVERIFY(menu);
        // In Qt Quick Controls "opened" turns true only after the opening transition has ended, so
        // the looks and positions read below are those of the finished menu.
        QTRY_VERIFY(menu->property("opened").toBool());
        auto *item = child(exercise ? "deleteExerciseItem" : "deleteFoodItem");
        QVERIFY(item);
        // The destructive item in the app's red and font, on a rounded panel.
        auto *label = item->property("contentItem").value<QQuickItem *>();
        QVERIFY(label);
        QCOMPARE(label->property("color").value<QColor>(), Colors::color(QStringLiteral("AccentRed")));
        QCOMPARE(label->property("font").value<QFont>().family(), Fonts::family());
        auto *panel = menu->property("background").value<QQuickItem *>();
        QVERIFY(panel);
        QVERIFY(panel->property("radius").toReal() > 0);
        QVERIFY(sceneRect(item).right() <= m_window->width());
        // Polled until nothing covers the item's centre, because the click below is sent to that
        // position and not to the item itself.
        QTRY_VERIFY(reachable(item));
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centreOf(item).toPoint());
        QTRY_COMPARE(path()->count(), 0);
        QTRY_COMPARE(depth(), 1);
        // Closing the page is not enough: the exercise row also has to find the stored entry gone.
        QVERIFY(!ExerciseActions::fetchEntity(m_context->store(), run.id));
    }

    void tabBarFitsTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("spreads");
        // "spreads" is true only where the tabs are expected to use the width; in the narrow
        // windows it is enough that they fit.
        QTest::newRow("smallest window") << QSize(360, 640) << false;
        QTest::newRow("phone size") << QSize(390, 844) << false;
        QTest::newRow("large window") << QSize(1200, 950) << true;
    }

    void tabBarFitsTheWindow()
    {
        QFETCH(QSize, size);
        QFETCH(bool, spreads);
        m_window->resize(size);
        QTRY_COMPARE(m_window->size(), size);
        auto *logButton = child("logButton");
        QVERIFY(logButton);
        // The log button ends 30 px from the right: at x 330 in a window 360 wide, at 1170 in one
        // 1200 wide. Polling this also waits for the layout to follow the resize, so the
        // rectangles taken afterwards belong to the new size.
        QTRY_COMPARE(sceneRect(logButton).right(), size.width() - 30.0);
        const QRectF plus = sceneRect(logButton);
        QList<QQuickItem *> tabs;
        for (const char *name : { "tabHome", "tabAnalytics", "tabSettings" }) {
            QQuickItem *tab = child(name);
            QVERIFY2(tab, name);
            tabs.append(tab);
            QVERIFY2(reachable(tab), name);
            // Looks at the text items inside the tab and not just the tab's own rectangle, since a
            // label can run out of its tab and under the log button.
            for (QQuickItem *text : tab->findChildren<QQuickItem *>()) {
                if (!text->inherits("QQuickText"))
                    continue;
                const QRectF label = sceneRect(text);
                QVERIFY2(!label.intersects(plus),
                    qPrintable(QStringLiteral("%1 lies under the log button").arg(name)));
                QVERIFY2(label.left() >= 0 && label.right() <= size.width(), name);
            }
        }
        QVERIFY(reachable(logButton));
        // Measured between the centres of the first and last tab. At a width of 1200 this has to
        // be at least 600.
        const qreal span = centreOf(tabs.last()).x() - centreOf(tabs.first()).x();
        if (spreads)
            QVERIFY2(
                span >= size.width() / 2.0, qPrintable(QStringLiteral("the tabs span only %1").arg(span)));
    }

    // The add-widget sheet opens over the settings tab and its "Done" lies above the tab
    // bar, where a click reaches it.
    void widgetSheetLiesAboveTheTabBar()
    {
        viewModel()->setTab(2);
        QQuickItem *howToAdd = nullptr;
        // The assignment sits inside the macro so that the lookup is repeated on each poll; the
        // button may not exist yet right after the tab is switched. The extra parentheses mark the
        // assignment as intended.
        QTRY_VERIFY((howToAdd = child("howToAddButton")));
        QTRY_VERIFY(reachable(howToAdd));
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centreOf(howToAdd).toPoint());
        QQuickItem *done = nullptr;
        QTRY_VERIFY((done = child("doneButton")));
        QTRY_VERIFY(done->isVisible());
        QVERIFY(sceneRect(done).bottom() <= m_window->height());
        // On failure the message names the item that lies at the centre of "Done" in its place.
        QVERIFY2(reachable(done), qPrintable(DrawCheck::itemAt(m_window, centreOf(done))->objectName()));
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centreOf(done).toPoint());
        // Waits until the button can no longer be found at all, not merely until it is hidden.
        QTRY_VERIFY(!child("doneButton"));
    }

    // The update prompt is built the first time it shows. "Update" with no store page to
    // open closes it and says so in an alert of its own, which "OK" closes.
    void updatePromptSaysWhenTheStorePageCannotOpen()
    {
        qputenv("BRIVO_APP_STORE_ID", "none");
        // A failing QVERIFY returns from the function early, so the variable is cleared by a guard
        // and does not reach the tests that follow.
        const auto restore = qScopeGuard([] { qunsetenv("BRIVO_APP_STORE_ID"); });
        // Checked before the flag is set, so that finding the same text afterwards shows the flag
        // brought it up.
        QVERIFY(!shownItemNamed(m_window->contentItem(), QStringLiteral("New version available")));
        viewModel()->setShowingUpdateAlert(true);
        QQuickItem *update = nullptr;
        QTRY_VERIFY((update = shownItemNamed(m_window->contentItem(), QStringLiteral("Update"))));
        QVERIFY(shownItemNamed(m_window->contentItem(), QStringLiteral("New version available")));
        QQuickItem *later = shownItemNamed(m_window->contentItem(), QStringLiteral("Later"));
        QVERIFY(later);
        // The two buttons are side by side once their row is laid out.
        QTRY_VERIFY(!sceneRect(later).intersects(sceneRect(update)));
        // Sent only once the two rectangles are apart: while they overlapped, the centre of
        // "Update" could have lain under "Later", and the click would have gone to the wrong
        // button.
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centreOf(update).toPoint());
        QTRY_VERIFY(!viewModel()->showingUpdateAlert());
        QQuickItem *ok = nullptr;
        QTRY_VERIFY((ok = shownItemNamed(m_window->contentItem(), QStringLiteral("OK"))));
        QVERIFY(shownItemNamed(m_window->contentItem(), QStringLiteral("Could not open the store page")));
        // The flag has already fallen by now, but the prompt's text may stay on screen a little
        // longer, so its going is polled separately before "OK" is clicked.
        QTRY_VERIFY(!shownItemNamed(m_window->contentItem(), QStringLiteral("New version available")));
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centreOf(ok).toPoint());
        QTRY_VERIFY(
            !shownItemNamed(m_window->contentItem(), QStringLiteral("Could not open the store page")));
    }
};

QTEST_MAIN(TestMainViewPointer)
#include "tst_mainviewpointer.moc"
