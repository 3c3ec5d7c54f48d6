#include "FocusEvents.h"
#include "MainWindowFixture.h"
#include "NoCameraHere.h"
#include "TestSupport.h"
#include "app/AppContext.h"
#include "app/BrivoApp.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "capture/CaptureServices.h"
#include "capture/MediaModule.h"
#include "platform/CameraPermission.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <dlfcn.h>

// The camera sheet opened from the main view's log button as a user opens it. Its page and
// the camera stack behind it come from Brivo.Media, which this program does not link: the
// module is loaded from its folder when the sheet is first wanted, as in the app.
class TestCameraSheet : public QObject, protected MainWindowFixture
{
    Q_OBJECT

private:
    NoCameraHere m_noCamera;

    // Whether a library whose file name starts with `prefix` is mapped into this process.
    static bool mapped(const QString &prefix)
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (!maps.open(QIODevice::ReadOnly))
            return false;
        const QList<QByteArray> lines = maps.readAll().split('\n');
        for (const QByteArray &line : lines)
            if (QFileInfo(QString::fromLocal8Bit(line.split(' ').constLast())).fileName().startsWith(prefix))
                return true;
        return false;
    }
    // The file that holds the code at `address`.
    static QString fileOf(const void *address)
    {
        Dl_info info {};
        return dladdr(address, &info) && info.dli_fname
            ? QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath()
            : QString();
    }
    void click(QQuickItem *item)
    {
        QVERIFY(item);
        QTest::mouseClick(m_window, Qt::LeftButton, {},
            item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

private slots:
    void init()
    {
        openMainWindow(true);
        m_context->captureServices().permission = &m_noCamera;
    }
    void cleanup() { closeMainWindow(); }

    void opensFromTheLogButtonThroughTheRuntimeModule()
    {
        QVERIFY2(!MediaModule::libraryPath().isEmpty(), "the module Brivo.Media was not built");
        // The main view is up, and nothing of the camera stack is mapped yet.
        QVERIFY(!mapped(QStringLiteral("libbrivo_media")));
        QVERIFY(!mapped(QStringLiteral("libQt6Multimedia")));

        click(child("logButton"));
        QTRY_VERIFY(m_context->camera().showPopup());
        QQuickItem *scan = nullptr;
        QTRY_VERIFY((scan = child("popupCard_scan")) && scan->isVisible());
        click(scan);
        QTRY_VERIFY(m_context->camera().open());

        // The page is the module's, showing this machine's missing camera.
        QQuickItem *denied = nullptr;
        QTRY_VERIFY((denied = child("deniedColumn")) && denied->isVisible());
        QVERIFY(shownTexts(denied).contains(QStringLiteral("We can't see your camera")));
        QObject *page = denied->parentItem();
        QVERIFY(page);
        auto *camera = page->property("camera").value<QObject *>();
        QVERIFY(camera);
        QCOMPARE(camera->metaObject()->className(), "CameraModel");
        QCOMPARE(fileOf(camera->metaObject()), QFileInfo(MediaModule::libraryPath()).canonicalFilePath());
        QVERIFY(mapped(QStringLiteral("libQt6Multimedia")));

        // Esc closes the scanning tips a new user sees over it, then the sheet, and the main
        // view is back.
        QPointer<QQuickItem> tips = child("tipsCloseButton");
        QVERIFY(tips && tips->isVisible());
        QTest::keyClick(m_window, Qt::Key_Escape);
        QVERIFY(m_context->camera().open());
        QTRY_VERIFY(tips && !tips->isVisible());
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!m_context->camera().open());
        QTRY_VERIFY(!child("deniedColumn"));
    }

    // The log-food popup opened with the mouse gives its first card the focus without a
    // ring; the first Tab shows the ring on the card it reaches.
    void popupOpenedByMouseShowsARingOnlyAfterAKey()
    {
        const auto ringShown = [](QQuickItem *card) {
            auto *ring = card ? card->findChild<QQuickItem *>(QStringLiteral("focusRing")) : nullptr;
            return ring && ring->isVisible();
        };
        click(child("logButton"));
        QTRY_VERIFY(m_context->camera().showPopup());
        QTRY_COMPARE(m_window->activeFocusItem()->objectName(), QStringLiteral("popupCard_exercise"));
        QQuickItem *first = m_window->activeFocusItem();
        QVERIFY(!ringShown(first));
        QTest::keyClick(m_window, Qt::Key_Tab);
        QQuickItem *next = m_window->activeFocusItem();
        QVERIFY(next != first);
        QVERIFY(ringShown(next));
        QVERIFY(!ringShown(first));
    }

    // By keyboard alone, with no camera: opened from "+" and the popup's "Scan food" or
    // from the widget's link, the sheet takes the keyboard, Tab and Shift+Tab go round its
    // buttons with their rings, Esc or Alt+Left close it and the keyboard is back where it
    // was, also after the photo chooser was opened from it and closed again.
    void keyboardStaysInTheSheet_data()
    {
        QTest::addColumn<bool>("fromPopup");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("throughChooser");
        QTest::newRow("from the popup, Esc") << true << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
        QTest::newRow("from the popup, Alt+Left")
            << true << int(Qt::Key_Left) << int(Qt::AltModifier) << false;
        QTest::newRow("from the widget link, Esc")
            << false << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
        QTest::newRow("from the popup, chooser closed, Esc")
            << true << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
        QTest::newRow("from the widget link, chooser closed, Alt+Left")
            << false << int(Qt::Key_Left) << int(Qt::AltModifier) << true;
    }
    void keyboardStaysInTheSheet()
    {
        QFETCH(bool, fromPopup);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, throughChooser);
        QQuickItem *opener = nullptr;
        if (fromPopup) {
            opener = child("logButton");
            opener->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(m_window, Qt::Key_Space);
            QTRY_VERIFY(m_context->camera().showPopup());
            // The popup's first card has the keyboard once it shows.
            QTRY_COMPARE(m_window->activeFocusItem()->objectName(), QStringLiteral("popupCard_exercise"));
            for (int i = 0;
                 i < 4 && m_window->activeFocusItem()->objectName() != QLatin1String("popupCard_scan"); ++i)
                QTest::keyClick(m_window, Qt::Key_Tab);
            QCOMPARE(m_window->activeFocusItem()->objectName(), QStringLiteral("popupCard_scan"));
            QTest::keyClick(m_window, Qt::Key_Space);
        } else {
            opener = child("streakChip");
            opener->forceActiveFocus(Qt::TabFocusReason);
            m_context->camera().setInitialOption(CameraOption::scan);
            m_context->camera().setOpen(true);
        }
        QQuickItem *denied = nullptr;
        QTRY_VERIFY((denied = child("deniedColumn")) && denied->isVisible());
        QQuickItem *page = denied->parentItem();
        QTRY_VERIFY(page->isAncestorOf(m_window->activeFocusItem()) || page == m_window->activeFocusItem());

        const auto tabs = [&](int count) {
            QStringList visited;
            for (int i = 0; i < count; ++i) {
                QTest::keyClick(m_window, Qt::Key_Tab);
                QQuickItem *focused = m_window->activeFocusItem();
                if (page->isAncestorOf(focused) && focused->isVisible()
                    && focused->property("visualFocus").toBool())
                    visited.append(focused->objectName());
                else
                    visited.append(QStringLiteral("(outside, hidden or unringed) ") + focused->objectName());
            }
            return visited;
        };
        // A new user's sheet opens with the scanning tips over it: Tab stays on the tips,
        // and Esc closes them first.
        QPointer<QQuickItem> tipsClose;
        QTRY_VERIFY((tipsClose = child("tipsCloseButton")) && tipsClose->isVisible());
        QCOMPARE(tabs(3), (QStringList { "tipsCloseButton", "scanNowButton", "tipsCloseButton" }));
        QTest::keyClick(m_window, Qt::Key_Escape);
        QVERIFY(m_context->camera().open());
        QTRY_VERIFY(tipsClose && !tipsClose->isVisible());
        QCOMPARE(
            tabs(4), (QStringList { "closeButton", "tipsButton", "deniedGalleryButton", "closeButton" }));
        QTest::keyClick(m_window, Qt::Key_Backtab);
        QCOMPARE(m_window->activeFocusItem()->objectName(), QStringLiteral("deniedGalleryButton"));
        if (throughChooser) {
            // The photo chooser takes the keyboard, and Esc gives it back to the button.
            QQuickItem *gallery = m_window->activeFocusItem();
            QTest::keyClick(m_window, Qt::Key_Return);
            QQuickItem *chooserClose = nullptr;
            QTRY_VERIFY((chooserClose = child("chooserCloseButton")) && chooserClose->isVisible());
            QTRY_VERIFY(!page->isAncestorOf(m_window->activeFocusItem()));
            QTest::keyClick(m_window, Qt::Key_Escape);
            QTRY_VERIFY(!chooserClose->isVisible());
            QVERIFY(m_context->camera().open());
            QTRY_COMPARE(m_window->activeFocusItem(), gallery);
        }

        QTest::keyClick(m_window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_VERIFY(!m_context->camera().open());
        QTRY_VERIFY(!child("deniedColumn"));
        QTRY_COMPARE(m_window->activeFocusItem(), opener);
        QCOMPARE(depth(), 1);
    }

    // The scanning tips opened from their button and closed again, each way: the keyboard
    // goes straight back to the button in one move, never by the camera sheet (whose long
    // reason a reader would start and have cut off); the second time alike.
    void theTipsHandTheKeyboardStraightBack_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("closed");
        for (const char *opened : { "Space", "click" }) {
            for (const char *closed : { "Esc", "Scan now", "the close button" })
                QTest::addRow("opened by %s, closed by %s", opened, closed) << opened << closed;
        }
    }
    void theTipsHandTheKeyboardStraightBack()
    {
        QFETCH(QString, opened);
        QFETCH(QString, closed);
        m_context->camera().setOpen(true);
        // A new user's sheet opens with the tips: they go first.
        QQuickItem *tipsClose = nullptr;
        QTRY_VERIFY((tipsClose = child("tipsCloseButton")) && tipsClose->isVisible());
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!tipsClose->isVisible());
        QQuickItem *button = child("tipsButton");
        QVERIFY(button);
        for (int time = 0; time < 2; ++time) {
            QTRY_VERIFY(button->isEnabled() && reachable(button));
            QVERIFY(waitForRest());
            if (opened == QLatin1String("click")) {
                click(button);
            } else {
                button->forceActiveFocus(Qt::TabFocusReason);
                QTest::keyClick(m_window, Qt::Key_Space);
            }
            QTRY_VERIFY(tipsClose->isVisible());
            QVERIFY(waitForRest());
            FocusEvents::Recorder heard(m_window);
            if (closed == QLatin1String("Esc")) {
                QTest::keyClick(m_window, Qt::Key_Escape);
            } else if (closed == QLatin1String("Scan now")) {
                QQuickItem *scanNow = child("scanNowButton");
                scanNow->forceActiveFocus(Qt::TabFocusReason);
                heard.clear();
                QTest::keyClick(m_window, Qt::Key_Space);
            } else {
                click(tipsClose);
            }
            QTRY_VERIFY(!tipsClose->isVisible());
            QVERIFY(waitForRest());
            QTRY_COMPARE(m_window->activeFocusItem(), button);
            // Never the sheet itself; by a key, the one move is to the button (a click on the
            // close button gives that the keyboard first).
            const QList<FocusEvents::Heard> events = heard.heardNow();
            QVERIFY2(!events.isEmpty() && events.constLast().item == button, qPrintable(heard.all()));
            for (const FocusEvents::Heard &event : events)
                QVERIFY2(event.role != QAccessible::Dialog, qPrintable(heard.all()));
            if (closed != QLatin1String("the close button"))
                QVERIFY2(events.size() == 1, qPrintable(heard.all()));
        }
    }

    // Without a camera the page says what could not be scanned, in the words of the way it
    // was opened: the widgets' "Scan Food" and "Barcode" tiles, and the food-label mode a
    // failed analysis opens. A second opening in the same window reads as its own.
    void noCameraPageNamesWhatWasToBeScanned()
    {
        const QString tail
            = QStringLiteral(", connect a camera your user account can use, then start Brivo again");
        const QList<QPair<QString, QString>> openings {
            { QStringLiteral("brivowidget://generalinfowidget/scanbarcode"), QStringLiteral("a barcode") },
            { QStringLiteral("brivowidget://generalinfowidget/scanfood"), QStringLiteral("your food") },
            { QString(), QStringLiteral("a food label") },
        };
        for (const auto &[link, what] : openings) {
            if (link.isEmpty()) {
                m_context->camera().setInitialOption(CameraOption::label);
                m_context->camera().setOpen(true);
            } else {
                BrivoApp::handleOpenURL(QUrl(link), m_context->camera());
            }
            QQuickItem *denied = nullptr;
            QTRY_VERIFY((denied = child("deniedColumn")) && denied->isVisible());
            const QStringList texts = shownTexts(denied);
            QVERIFY2(texts.contains(QStringLiteral("In order to scan ") + what + tail),
                qPrintable(texts.join('|')));
            m_context->camera().setOpen(false);
            QTRY_VERIFY(!child("deniedColumn"));
        }
    }
};

QTEST_MAIN(TestCameraSheet)
#include "tst_camerasheet.moc"
