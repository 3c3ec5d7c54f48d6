#include "MainWindowFixture.h"
#include "NoCameraHere.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "capture/CaptureServices.h"
#include "engagement/StreakViewModel.h"
#include "food/FoodRoutes.h"
#include "platform/CameraPermission.h"
#include "settings/SettingsRoutes.h"
#include "store/FoodActionsCoreData.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>

// Every sheet and overlay that covers the window takes the presses and wheel turns on its
// own area: a click of any button on its empty part, or a wheel turn there, reaches
// nothing of the page beneath it (no page pushed, no tab switched, no popup opened,
// nothing scrolled or focused). Each is opened in the real main window as a user opens
// it, in the smallest window, over a home page with logged meals.
class TestSheetClicks : public QObject, protected MainWindowFixture
{
    Q_OBJECT

public:
    enum Sheet {
        CameraSheet,
        FoodTips,
        LabelTips,
        HowToAddSheet,
        ShareSheet,
        StreakCard,
        StreakBackdrop,
        AppFileChooser,
        Questionnaire,
        LogFoodBackdrop,
        DeleteAccountQuestion,
    };
    Q_ENUM(Sheet)

private:
    NoCameraHere m_noCamera;

    QQuickItem *shown(const char *name) const
    {
        QQuickItem *item = child(name);
        return item && item->isVisible() && item->opacity() > 0 ? item : nullptr;
    }
    // What holds a built-on-demand view: the item its loader made.
    static QQuickItem *loadedRoot(QQuickItem *inside)
    {
        QQuickItem *item = inside;
        while (item && item->parentItem() && !item->parentItem()->inherits("QQuickLoader"))
            item = item->parentItem();
        return item;
    }
    // The item of the popup that shows inside.
    static QQuickItem *popupItem(QQuickItem *inside)
    {
        QQuickItem *item = inside;
        while (item && item->parentItem() && !item->parentItem()->inherits("QQuickOverlay"))
            item = item->parentItem();
        return item;
    }
    static bool shownInWindow(const QQuickItem *item)
    {
        for (const QQuickItem *it = item; it; it = it->parentItem())
            if (!it->isVisible() || it->opacity() <= 0)
                return false;
        return true;
    }
    // The controls (Tab stops) under `under` that are on show.
    static void collectControls(QQuickItem *under, QList<QQuickItem *> &found)
    {
        if (!under->isVisible() || under->opacity() <= 0)
            return;
        if (under->activeFocusOnTab() && under->isEnabled())
            found.append(under);
        for (QQuickItem *child : under->childItems())
            collectControls(child, found);
    }
    static bool contains(QQuickItem *item, QPointF scenePoint)
    {
        return item->contains(item->mapFromScene(scenePoint));
    }
    // The flickables outside the sheet, where a stray wheel turn or drag would show.
    static void collectFlickables(QQuickItem *under, const QQuickItem *sheet, QList<QQuickItem *> &found)
    {
        if (under == sheet)
            return;
        if (under->inherits("QQuickFlickable"))
            found.append(under);
        for (QQuickItem *child : under->childItems())
            collectFlickables(child, sheet, found);
    }
    // What a press, click or wheel turn reaching the page beneath would change.
    QString beneath(QQuickItem *sheet) const
    {
        QStringList state;
        state << QStringLiteral("tab %1, depth %2, top %3")
                     .arg(viewModel()->tab())
                     .arg(depth())
                     .arg(quintptr(topPage()), 0, 16);
        state << QStringLiteral("camera %1, popup %2, streak %3")
                     .arg(m_context->camera().open())
                     .arg(m_context->camera().showPopup())
                     .arg(m_context->streak()->property("showPopup").toBool());
        state << QStringLiteral("sheet shown %1").arg(shownInWindow(sheet));
        QQuickItem *focused = m_window->activeFocusItem();
        state << QStringLiteral("focus %1 %2")
                     .arg(focused ? focused->objectName() : QString())
                     .arg(quintptr(focused), 0, 16);
        QList<QQuickItem *> flickables;
        collectFlickables(m_window->contentItem(), sheet, flickables);
        for (QQuickItem *flickable : flickables)
            state << QStringLiteral("%1 at %2,%3 moving %4")
                         .arg(flickable->objectName())
                         .arg(flickable->property("contentX").toReal())
                         .arg(flickable->property("contentY").toReal())
                         .arg(flickable->property("moving").toBool());
        return state.join(u'\n');
    }
    void wheelAt(QPointF point) const
    {
        QWheelEvent wheel(point, m_window->mapToGlobal(point), QPoint(), QPoint(0, -240), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(m_window, &wheel);
    }

    // Opens the sheet as a user does; gives the item whose area is clicked, the item that
    // holds all of the sheet (whose own controls are not clicked), and a part of the area
    // left out (a popup's card, when its backdrop is clicked).
    struct Opened
    {
        QQuickItem *area = nullptr;
        QQuickItem *whole = nullptr;
        QQuickItem *excluded = nullptr;
    };
    Opened open(Sheet sheet)
    {
        Opened opened;
        switch (sheet) {
        case CameraSheet:
        case FoodTips:
        case LabelTips: {
            if (sheet == LabelTips) {
                // As the widget's link opens it, in the label mode.
                m_context->camera().setInitialOption(CameraOption::label);
                m_context->camera().setOpen(true);
            } else {
                clickAt(child("logButton"));
                QQuickItem *card = nullptr;
                [&] { QTRY_VERIFY((card = shown("popupCard_scan"))); }();
                clickAt(card);
            }
            QQuickItem *denied = nullptr;
            [&] { QTRY_VERIFY((denied = child("deniedColumn")) && m_context->camera().open()); }();
            opened.whole = loadedRoot(denied);
            if (sheet == CameraSheet) {
                // A new user first meets the tips: "Scan now" puts them away.
                QQuickItem *scanNow = nullptr;
                [&] { QTRY_VERIFY((scanNow = shown("scanNowButton"))); }();
                clickAt(scanNow);
                [&] { QTRY_VERIFY(!shown("scanNowButton")); }();
                opened.area = opened.whole;
            } else {
                [&] { QTRY_VERIFY(shown(sheet == LabelTips ? "labelTips" : "foodTips")); }();
                opened.area = child(sheet == LabelTips ? "labelTips" : "foodTips");
            }
            break;
        }
        case HowToAddSheet:
        case DeleteAccountQuestion: {
            clickAt(child("tabSettings"));
            QQuickItem *opener = nullptr;
            const char *name = sheet == HowToAddSheet ? "howToAddButton" : "deleteAccountRow";
            [&] { QTRY_VERIFY((opener = shown(name))); }();
            opener->forceActiveFocus();
            [&] { QTRY_VERIFY(reachable(opener)); }();
            clickAt(opener);
            if (sheet == HowToAddSheet) {
                [&] { QTRY_VERIFY((opened.area = shown("widgetInfoSheet"))); }();
                opened.whole = opened.area;
            } else {
                QQuickItem *cancel = nullptr;
                [&] { QTRY_VERIFY((cancel = shown("cancelButton"))); }();
                opened.area = opened.whole = loadedRoot(cancel);
            }
            break;
        }
        case ShareSheet:
        case AppFileChooser: {
            Food meal = mealNow(QStringLiteral("Oat porridge"), 320);
            path()->append(SetLogPageLink { .food = meal });
            [&] { QTRY_COMPARE(depth(), 2); }();
            QQuickItem *share = nullptr;
            [&] { QTRY_VERIFY((share = shown("shareButton")) && reachable(share)); }();
            clickAt(share);
            QQuickItem *target = nullptr;
            [&] { QTRY_VERIFY((target = shown("share_native"))); }();
            if (sheet == ShareSheet) {
                opened.area = opened.whole = popupItem(target);
                break;
            }
            clickAt(target);
            QQuickItem *list = nullptr;
            [&] { QTRY_VERIFY((list = shown("fileList"))); }();
            opened.area = opened.whole = popupItem(list);
            break;
        }
        case StreakCard:
        case StreakBackdrop: {
            clickAt(child("streakChip"));
            QQuickItem *card = nullptr;
            [&] { QTRY_VERIFY((card = shown("streakCard"))); }();
            opened.whole = loadedRoot(card);
            opened.area = sheet == StreakCard ? card : opened.whole;
            if (sheet == StreakBackdrop)
                opened.excluded = card;
            break;
        }
        case Questionnaire: {
            path()->append(AdjustGoalsPageLink {});
            QQuickItem *generate = nullptr;
            [&] { QTRY_VERIFY((generate = shown("autoGenerateButton")) && reachable(generate)); }();
            clickAt(generate);
            [&] { QTRY_VERIFY((opened.area = shown("questionnaire"))); }();
            opened.whole = opened.area;
            break;
        }
        case LogFoodBackdrop: {
            clickAt(child("logButton"));
            QQuickItem *grid = nullptr;
            [&] { QTRY_VERIFY((grid = shown("popupGrid"))); }();
            opened.area = opened.whole = loadedRoot(grid);
            opened.excluded = grid;
            break;
        }
        }
        return opened;
    }

private slots:
    void init()
    {
        openMainWindow(false);
        m_window->resize(360, 640);
        QTRY_COMPARE(m_window->size(), QSize(360, 640));
        m_context->captureServices().permission = &m_noCamera;
        // Meals on the day, so the home page has rows and scrolls.
        for (int i = 0; i < 4; ++i)
            FoodActionsCoreData::addFood(
                m_context->store(), mealNow(QStringLiteral("Meal %1").arg(i + 1), 200 + 10 * i));
        QTRY_VERIFY(shown("foodRow"));
        // The pages are laid out at the new size before a sheet covers them: one laid out
        // later, under the sheet, would seem moved by the first press.
        QTRY_VERIFY([&] {
            QList<QQuickItem *> flickables;
            collectFlickables(m_window->contentItem(), nullptr, flickables);
            return std::all_of(flickables.cbegin(), flickables.cend(),
                [&](const QQuickItem *f) { return f->width() <= m_window->width(); });
        }());
    }
    void cleanup() { closeMainWindow(); }

    void emptyAreaTakesEveryPress_data()
    {
        QTest::addColumn<Sheet>("sheet");
        // A backdrop's left click closes its popup, as it should; its other buttons and
        // the wheel do nothing.
        QTest::addColumn<bool>("backdrop");
        QTest::newRow("camera sheet's black area") << CameraSheet << false;
        QTest::newRow("scanning tips") << FoodTips << false;
        QTest::newRow("food label tips") << LabelTips << false;
        QTest::newRow("\"How to add?\" sheet") << HowToAddSheet << false;
        QTest::newRow("share sheet") << ShareSheet << false;
        QTest::newRow("streak popup's card") << StreakCard << false;
        QTest::newRow("streak popup's backdrop") << StreakBackdrop << true;
        QTest::newRow("the app's file chooser") << AppFileChooser << false;
        QTest::newRow("goal questionnaire") << Questionnaire << false;
        QTest::newRow("log-food popup's backdrop") << LogFoodBackdrop << true;
        QTest::newRow("delete-account question") << DeleteAccountQuestion << false;
    }
    void emptyAreaTakesEveryPress()
    {
        QFETCH(Sheet, sheet);
        QFETCH(bool, backdrop);
        const Opened opened = open(sheet);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(opened.area && opened.whole);

        // Over every control of the pages beneath that lies under the sheet's empty part
        // (no control of the sheet's own there).
        QList<QQuickItem *> all;
        collectControls(m_window->contentItem(), all);
        QList<QQuickItem *> ownControls;
        collectControls(opened.whole, ownControls);
        QList<QPointF> points;
        for (QQuickItem *control : std::as_const(all)) {
            const QPointF point = centreOf(control);
            if (opened.whole == control || opened.whole->isAncestorOf(control)
                || !contains(opened.area, point))
                continue;
            if (opened.excluded && contains(opened.excluded, point))
                continue;
            if (std::any_of(ownControls.cbegin(), ownControls.cend(),
                    [&](QQuickItem *own) { return contains(own, point); }))
                continue;
            points.append(point);
        }
        QVERIFY2(points.size() >= 2, qPrintable(QString::number(points.size())));

        // Read what lies beneath once it holds still: a list beneath may still be gliding to
        // its place as the sheet comes (the camera's modes to the one opened).
        QString before = beneath(opened.whole);
        QTRY_VERIFY([&] {
            const QString now = beneath(opened.whole);
            const bool steady = now == before;
            before = now;
            return steady;
        }());
        const QList<Qt::MouseButton> buttons = backdrop
            ? QList<Qt::MouseButton> { Qt::RightButton, Qt::MiddleButton }
            : QList<Qt::MouseButton> { Qt::LeftButton, Qt::RightButton, Qt::MiddleButton };
        for (const QPointF point : std::as_const(points)) {
            for (const Qt::MouseButton button : buttons) {
                const QString where
                    = QStringLiteral("button %1 at %2,%3").arg(button).arg(point.x()).arg(point.y());
                QTest::mousePress(m_window, button, Qt::NoModifier, point.toPoint());
                QQuickItem *taker = m_window->mouseGrabberItem();
                QVERIFY2(taker && (taker == opened.whole || opened.whole->isAncestorOf(taker)),
                    qPrintable(where + QStringLiteral(": taken by ")
                        + (taker ? QString::fromLatin1(taker->metaObject()->className()) + u' '
                                    + taker->objectName()
                                 : QStringLiteral("nothing"))));
                QTest::mouseRelease(m_window, button, Qt::NoModifier, point.toPoint());
                QCOMPARE(beneath(opened.whole), before);
            }
            wheelAt(point);
            QVERIFY2(beneath(opened.whole) == before,
                qPrintable(QStringLiteral("wheel at %1,%2\n").arg(point.x()).arg(point.y())
                    + beneath(opened.whole)));
        }
    }
};

QTEST_MAIN(TestSheetClicks)
#include "tst_sheetclicks.moc"
