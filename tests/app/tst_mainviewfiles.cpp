#include "MainWindowFixture.h"
#include "NoCameraHere.h"
#include "backend/PendingLogsViewModel.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "capture/CaptureServices.h"
#include "food/FoodRoutes.h"
#include "platform/CameraPermission.h"
#include "platform/Clipboard.h"

#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

// The two file choosers as a user meets them on a fresh home folder with no desktop file
// chooser (no session bus), in the smallest and a large window: the app's own opens.
// Share → Other saves the meal card into the pictures folder it makes,
// and the camera sheet's "Choose a photo instead" opens there and takes a picture. Both
// read in one column, with a full-width name field and a button that says what it does.
// Once shared, the food page says what the share did.
class TestMainViewFiles : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    NoCameraHere m_noCamera;
    std::unique_ptr<QTemporaryDir> m_home;
    QByteArray m_realHome;
    QList<QUrl> m_opened;

public slots:
    // Stands in for the desktop's handler of local files, so nothing is launched.
    void openFile(const QUrl &url) { m_opened.append(url); }

private:
    QString pictures() const { return m_home->filePath(QStringLiteral("Pictures")); }
    QQuickItem *shown(const char *name) const
    {
        QQuickItem *item = child(name);
        return item && item->isVisible() && item->opacity() > 0 ? item : nullptr;
    }
    // What the chooser shows fits the window and does not overlap.
    void checkChooserFits(bool saving)
    {
        QQuickItem *list = shown("fileList");
        QVERIFY(list);
        QQuickItem *accept = shown("chooserAcceptButton");
        QQuickItem *cancel = shown("chooserCancelButton");
        QVERIFY(accept && cancel);
        QCOMPARE(
            accept->property("text").toString(), saving ? QStringLiteral("Save") : QStringLiteral("Open"));
        for (QQuickItem *item : { list, accept, cancel }) {
            const QRectF rect = sceneRect(item);
            QVERIFY(rect.left() >= 0 && rect.right() <= m_window->width());
            QVERIFY(rect.top() >= 0 && rect.bottom() <= m_window->height());
        }
        QTRY_VERIFY(!sceneRect(accept).intersects(sceneRect(cancel)));
        QVERIFY(sceneRect(list).bottom() <= sceneRect(cancel).top());
        QCOMPARE(shown("folderText")->property("text").toString(), QStringLiteral("~/Pictures"));
        if (saving) {
            QQuickItem *name = shown("fileNameField");
            QVERIFY(name);
            QVERIFY2(name->width() >= m_window->width() * 0.8, qPrintable(QString::number(name->width())));
        }
    }

private slots:
    void init()
    {
        m_realHome = qgetenv("HOME");
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        qputenv("HOME", QFile::encodeName(m_home->path()));
        QVERIFY(!QFileInfo::exists(pictures()));
        m_opened.clear();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openFile");
        openMainWindow(true);
    }
    void cleanup()
    {
        closeMainWindow();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        qputenv("HOME", m_realHome);
        m_home.reset();
    }

    void otherSavesTheCardInPictures_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("keyboard");
        QTest::newRow("smallest window, mouse") << QSize(360, 640) << false;
        QTest::newRow("smallest window, keyboard") << QSize(360, 640) << true;
        QTest::newRow("large window, mouse") << QSize(1100, 900) << false;
    }
    void otherSavesTheCardInPictures()
    {
        QFETCH(QSize, size);
        QFETCH(bool, keyboard);
        m_window->resize(size);
        QTRY_COMPARE(m_window->size(), size);
        path()->append(SetLogPageLink { .food = mealNow(QStringLiteral("Oat porridge"), 320) });
        QTRY_COMPARE(depth(), 2);
        auto *share = topPage()->findChild<QQuickItem *>(QStringLiteral("shareButton"));
        QVERIFY(share);
        QTRY_VERIFY(reachable(share));
        clickAt(share);
        QQuickItem *other = nullptr;
        QTRY_VERIFY((other = shown("share_native")));
        QTRY_VERIFY(reachable(other));
        clickAt(other);

        QTRY_VERIFY(shown("fileNameField"));
        QVERIFY(QFileInfo(pictures()).isDir());
        checkChooserFits(true);
        QCOMPARE(child("fileNameField")->property("text").toString(), QStringLiteral("Oat porridge.png"));
        if (keyboard) {
            // The name has the keyboard; Return saves.
            QTRY_VERIFY(child("fileNameField")->hasActiveFocus());
            QTest::keyClick(m_window, Qt::Key_Return);
        } else {
            QTRY_VERIFY(reachable(child("chooserAcceptButton")));
            clickAt(child("chooserAcceptButton"));
        }

        const QString saved = QDir(pictures()).filePath(QStringLiteral("Oat porridge.png"));
        QTRY_VERIFY(QFileInfo::exists(saved));
        QCOMPARE(QImage(saved).size(), QSize(800, 1500));
        QTRY_VERIFY(!shown("share_native"));
        QVERIFY(!shown("fileList"));
        // Said so, and the file is not opened.
        QQuickItem *notice = nullptr;
        QTRY_VERIFY((notice = shown("shareNotice")));
        QCOMPARE(notice->property("text").toString(),
            QStringLiteral("Saved to ") + QDir::toNativeSeparators(saved));
        QVERIFY(m_opened.isEmpty());
    }

    void photoPickerOpensOnPictures_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("keyboard");
        QTest::newRow("smallest window, mouse") << QSize(360, 640) << false;
        QTest::newRow("smallest window, keyboard") << QSize(360, 640) << true;
        QTest::newRow("large window, mouse") << QSize(1100, 900) << false;
    }
    void photoPickerOpensOnPictures()
    {
        QFETCH(QSize, size);
        QFETCH(bool, keyboard);
        m_window->resize(size);
        QTRY_COMPARE(m_window->size(), size);
        m_context->captureServices().permission = &m_noCamera;
        m_context->camera().setOpen(true);
        // A new user first meets the scanning tips over the page.
        QQuickItem *scanNow = nullptr;
        QTRY_VERIFY((scanNow = shown("scanNowButton")));
        clickAt(scanNow);
        QTRY_VERIFY(!shown("scanNowButton"));
        QQuickItem *choose = nullptr;
        QTRY_VERIFY((choose = shown("deniedGalleryButton")));
        QTRY_VERIFY(reachable(choose));
        clickAt(choose);

        QTRY_VERIFY(shown("fileList"));
        QVERIFY(QFileInfo(pictures()).isDir());
        checkChooserFits(false);
        QVERIFY(!shown("fileNameField"));
        QCOMPARE(shown("fileList")->property("count").toInt(), 0);

        // A picture put there shows once the folder is read again: by going up and back in.
        QImage meal(120, 80, QImage::Format_RGB32);
        meal.fill(Qt::darkGreen);
        QVERIFY(meal.save(QDir(pictures()).filePath(QStringLiteral("meal.png"))));
        QVERIFY(shown("upButton"));
        clickAt(shown("upButton"));
        QTRY_COMPARE(shown("folderText")->property("text").toString(), QStringLiteral("~"));
        QQuickItem *place = nullptr;
        QTRY_VERIFY((place = shown("placePictures")));
        clickAt(place);
        QTRY_COMPARE(shown("fileList")->property("count").toInt(), 1);

        if (keyboard) {
            shown("fileList")->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(m_window, Qt::Key_Return);
        } else {
            QQuickItem *first = nullptr;
            QVERIFY(QMetaObject::invokeMethod(
                shown("fileList"), "itemAtIndex", Q_RETURN_ARG(QQuickItem *, first), Q_ARG(int, 0)));
            QVERIFY(first);
            QTest::mouseDClick(m_window, Qt::LeftButton, Qt::NoModifier, centreOf(first).toPoint());
        }
        QTRY_VERIFY(!m_context->camera().open());
        QTRY_COMPARE(m_context->pendingLogs()->pendingFoods().size(), 1);
        QVERIFY(m_context->pendingLogs()->pendingFoods().constFirst().hasImage());
    }

    // What a share says once the sheet has closed: "Copy" shows "Copied" with the card on
    // the clipboard, "Other" shows "Saved to <file>" and opens nothing. Shared twice from
    // the same page, it says so both times.
    void shareSaysWhatItDid_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("Copy") << QStringLiteral("share_copy");
        QTest::newRow("Other") << QStringLiteral("share_native");
    }
    void shareSaysWhatItDid()
    {
        QFETCH(QString, target);
        path()->append(SetLogPageLink { .food = mealNow(QStringLiteral("Oat porridge"), 320) });
        QTRY_COMPARE(depth(), 2);
        const QString saved = QDir(pictures()).filePath(QStringLiteral("Oat porridge.png"));
        for (int round = 1; round <= 2; ++round) {
            auto *before = new QMimeData;
            before->setText(QStringLiteral("before"));
            m_context->clipboard().setMimeData(before);
            QFile::remove(saved);
            QQuickItem *share = nullptr;
            QTRY_VERIFY((share = shown("shareButton")) && reachable(share));
            clickAt(share);
            QQuickItem *button = nullptr;
            QTRY_VERIFY((button = shown(target.toLatin1().constData())) && reachable(button));
            // No notice of an earlier share lingers while the sheet is open.
            QVERIFY(!shown("shareNotice"));
            clickAt(button);
            QString expected = QStringLiteral("Copied");
            if (target == QLatin1String("share_native")) {
                QQuickItem *save = nullptr;
                QTRY_VERIFY((save = shown("chooserAcceptButton")) && reachable(save));
                clickAt(save);
                QTRY_VERIFY(QFileInfo::exists(saved));
                expected = QStringLiteral("Saved to ") + QDir::toNativeSeparators(saved);
            } else {
                const QMimeData *data = nullptr;
                QTRY_VERIFY((data = m_context->clipboard().mimeData())
                    && data->hasFormat(QStringLiteral("image/png")));
                // The card alone: what was there before is gone.
                QCOMPARE(data->formats(), QStringList { QStringLiteral("image/png") });
                QCOMPARE(QImage::fromData(data->data(QStringLiteral("image/png")), "PNG").size(),
                    QSize(800, 1500));
            }
            QTRY_VERIFY2(
                !shown(target.toLatin1().constData()), qPrintable(QStringLiteral("round %1").arg(round)));
            QQuickItem *notice = nullptr;
            QTRY_VERIFY2((notice = shown("shareNotice")), qPrintable(QStringLiteral("round %1").arg(round)));
            QCOMPARE(notice->property("text").toString(), expected);
            // The notice lies on the page, over its foot, within the window.
            const QRectF rect = sceneRect(notice);
            QVERIFY(rect.top() >= 0 && rect.bottom() <= m_window->height());
            QVERIFY(rect.left() >= 0 && rect.right() <= m_window->width());
            QVERIFY(m_opened.isEmpty());
            // Put away, so the second share must show it again.
            notice->setProperty("text", QString());
            QTRY_VERIFY(!shown("shareNotice"));
        }
    }
};

QTEST_MAIN(TestMainViewFiles)
#include "tst_mainviewfiles.moc"
