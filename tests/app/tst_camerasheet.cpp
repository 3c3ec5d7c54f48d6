#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "app/AppContext.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "capture/CaptureServices.h"
#include "capture/MediaModule.h"
#include "platform/CameraPermission.h"

#include <QFile>
#include <QFileInfo>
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
    // A machine without a camera, whatever this one has: the sheet shows why.
    class NoCameraPermission : public CameraPermission
    {
    protected:
        bool deviceAvailable() const override { return false; }
    };
    NoCameraPermission m_noCamera;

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

        // Esc closes it, and the main view is back.
        QTest::keyClick(m_window, Qt::Key_Escape);
        QTRY_VERIFY(!m_context->camera().open());
        QTRY_VERIFY(!child("deniedColumn"));
    }
};

QTEST_MAIN(TestCameraSheet)
#include "tst_camerasheet.moc"
