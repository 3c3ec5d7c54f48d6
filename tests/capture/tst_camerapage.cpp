/*
 * Loads the QML camera page into a window, with fakes for the permission, the capture device and
 * the food queue, and checks what it shows and what it hands over. Before each test or data row,
 * init() builds new services that hold raw pointers to the fixture's members. open() then loads a
 * small scene around the page and waits until the permission is settled, so a test changes the
 * permission, preferences or logged count before calling it. After that, tests act through keys,
 * fake frames or invoked QML methods, and read the outcome from the page, the presenter and the
 * scene's close counter.
 */
#include "BrivoPlugins.h"
#include "CaptureFakes.h"
#include "CutPictures.h"
#include "ProfileRecorder.h"
#include "RecordingFoodQueue.h"
#include "TestSupport.h"
#include "app/MainViewModel.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "capture/CaptureServices.h"
#include "capture/StillImageCamera.h"
#include "capture/media/CameraModel.h"
#include "capture/media/GalleryImport.h"
#include "platform/Haptics.h"
#include "platform/Shared.h"
#include "services/AppEnvironment.h"
#include "services/Preferences.h"

#include "services/Analytics.h"
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <QTest>

namespace {
// The testHandoff, testServices and testEnvironment names are context properties that open() sets.
// The close action only counts, so the page stays loaded after closing and can still be examined.
const char *const scene = R"(
import QtQuick
import Brivo.Capture
import Brivo.Media

Item {
    id: root
    width: 390
    height: 844
    property int closes: 0
    property alias page: page
    CameraView {
        id: page
        anchors.fill: parent
        handoff: testHandoff
        services: testServices
        environment: testEnvironment
        closeAction: function() { root.closes++ }
    }
}
)";
} // namespace

// The camera page as a user meets it: what shows in each permission state and mode, the
// keys, and the result reaching the presenter.
class TestCameraPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<FakeCameraPermission> m_permission;
    std::unique_ptr<CaptureServices> m_services;
    std::unique_ptr<AppEnvironment> m_environment;
    std::unique_ptr<CameraOpenStatusViewModel> m_state;
    Haptics m_haptics;
    RecordingFoodQueue m_queue;
    std::unique_ptr<MainViewModel> m_main;
    // Not owned: it points to the device handed out by the latest makeDevice call, and is null
    // while none has been asked for.
    FakeCaptureDevice *m_device = nullptr;
    // Read through a callback whenever the services ask for the count, so a test may change it
    // after init(). 0 stands for a new user.
    qint64 m_logged = 1;

    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_root = nullptr;

    // Returns the page, or null when the scene does not load, the window is not exposed or the
    // permission is not settled in time; callers check this first. A second call in the same test
    // makes a new scene, so closes() counts from 0 again.
    QQuickItem *open(CameraOption option)
    {
        // Set before the page exists, because the page takes its starting mode from here.
        m_state->setInitialOption(option);
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The scene's bindings look these names up while it is being created, so they must be set
        // before create().
        m_engine->rootContext()->setContextProperty(QStringLiteral("testHandoff"), m_main.get());
        m_engine->rootContext()->setContextProperty(QStringLiteral("testServices"), m_services.get());
        m_engine->rootContext()->setContextProperty(QStringLiteral("testEnvironment"), m_environment.get());
        QQmlComponent component(m_engine.get());
        component.setData(scene, QUrl(QStringLiteral("qrc:/test/CameraScene.qml")));
        QObject *object = component.create();
        if (!object) {
            qWarning() << component.errors();
            return nullptr;
        }
        m_window = std::make_unique<QQuickWindow>();
        // Pictures for a look may ask for another window size ("360x640").
        QSize size(390, 844);
        // "360x640" splits into "360" and "640" and gives a window of that size. An unset variable
        // does not give two parts, so 390 by 844 stays.
        const QList<QByteArray> asked = qgetenv("BRIVO_CAPTURE_SHOTS_SIZE").split('x');
        if (asked.size() == 2)
            size = QSize(asked[0].toInt(), asked[1].toInt());
        m_window->resize(size);
        m_root = qobject_cast<QQuickItem *>(object);
        // The scene has a fixed size of its own, so it must follow the window when another size
        // was asked for.
        m_root->setSize(size);
        // An item made by a component has no visual parent, and is not drawn until it is placed
        // under the window's content item.
        m_root->setParentItem(m_window->contentItem());
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get(), Deadline::ms(5000)))
            return nullptr;
        QQuickItem *page = m_root->property("page").value<QQuickItem *>();
        // Either answer will do here; the tests check which one they got. Without this wait they
        // could look at a page that shows neither state yet.
        const bool settled = QTest::qWaitFor(
            [&] { return page->property("granted").toBool() || page->property("denied").toBool(); },
            Deadline::ms(2000));
        return settled ? page : nullptr;
    }
    CameraModel *camera(QQuickItem *page) const { return page->property("camera").value<CameraModel *>(); }
    // Finds an item by its objectName at any depth; a QML id cannot be found this way.
    QQuickItem *child(QQuickItem *page, const char *name) const
    {
        return page->findChild<QQuickItem *>(QLatin1String(name));
    }
    int closes() const { return m_root->property("closes").toInt(); }
    // Saves a picture of the window only when BRIVO_CAPTURE_SHOTS names a folder, so an ordinary
    // run neither waits nor pushes the extra frame.
    void shoot(const QString &name)
    {
        const QByteArray folder = qgetenv("BRIVO_CAPTURE_SHOTS");
        if (folder.isEmpty())
            return;
        // What a user would see: a picture in the preview, and the frames painted.
        if (m_device)
            m_device->pushFrame(CaptureFrames::videoFrame(
                ScopedStillCamera::samplePicture(), QVideoFrameFormat::Format_BGRA8888));
        QTest::qWait(300);
        m_window->grabWindow().save(
            QString::fromLocal8Bit(folder) + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

private slots:
    void init()
    {
        m_preferences = std::make_unique<Preferences>();
        m_permission = std::make_unique<FakeCameraPermission>(true);
        m_services = std::make_unique<CaptureServices>();
        m_services->permission = m_permission.get();
        m_services->preferences = m_preferences.get();
        m_environment = std::make_unique<AppEnvironment>();
        m_environment->haptics = &m_haptics;
        m_logged = 1;
        m_services->foodsLoggedCount = [this] { return m_logged; };
        // The caller owns the device; the raw pointer kept here lets a test push frames and
        // deliver photos.
        m_services->makeDevice = [this] {
            auto device = std::make_unique<FakeCaptureDevice>();
            m_device = device.get();
            return device;
        };
        m_state = std::make_unique<CameraOpenStatusViewModel>();
        m_services->camera = m_state.get();
        // Emptied by assignment, so the object keeps its address for the pointer given to the
        // presenter below.
        m_queue = RecordingFoodQueue();
        MainViewModel::Dependencies deps;
        deps.queue = &m_queue;
        deps.camera = m_state.get();
        m_main = std::make_unique<MainViewModel>(deps);
        m_main->cameraAppeared();
    }
    void cleanup()
    {
        m_window.reset();
        m_engine.reset();
        // The test without a camera expects null here and does not set it itself, so no pointer
        // may remain from an earlier test.
        m_device = nullptr;
    }

    void modes_data()
    {
        QTest::addColumn<CameraOption>("option");
        QTest::addColumn<bool>("shutterShown");
        QTest::newRow("scan") << CameraOption::scan << true;
        QTest::newRow("barcode") << CameraOption::barcode << false;
        QTest::newRow("label") << CameraOption::label << true;
    }
    void modes()
    {
        QFETCH(CameraOption, option);
        QFETCH(bool, shutterShown);
        // With this flag unset, label mode opens under its tips, as tipsOverlays() shows.
        m_preferences->setHasScannedFoodLabel(true);
        QQuickItem *page = open(option);
        QVERIFY(page);
        QCOMPARE(camera(page)->option(), option);
        QVERIFY(child(page, "modeBar")->isVisible());
        QQuickItem *shutter = child(page, "shutterButton");
        // An item at opacity 0 still counts as visible in QML, so the hidden shutter is recognised
        // by being disabled and fully transparent.
        QCOMPARE(shutter->isEnabled(), shutterShown);
        QCOMPARE(shutter->opacity(), shutterShown ? 1.0 : 0.0);
        QVERIFY(!child(page, "deniedColumn")->isVisible());
        shoot(QStringLiteral("camera-%1").arg(int(option)));

        // Switching to scan brings the shutter back.
        camera(page)->selectOption(CameraOption::scan);
        // There is no wait here: the new mode must have reached the shutter by the time
        // selectOption() returns, without a fade.
        QVERIFY(shutter->isEnabled());
        QCOMPARE(shutter->opacity(), 1.0);
    }

    void spaceTakesThePhotoAndEscapeCloses()
    {
        QQuickItem *page = open(CameraOption::scan);
        QVERIFY(page);
        // Keys go to the item with active focus, so a key sent before the page has it would be
        // lost.
        QTRY_VERIFY(page->hasActiveFocus());
        QTest::keyClick(m_window.get(), Qt::Key_Space);
        QCOMPARE(m_device->photoRequests, 1);
        QImage photo(640, 480, QImage::Format_RGB32);
        photo.fill(Qt::darkRed);
        // The fake device has only counted the request so far. Both the image and the close must
        // follow within this call, as nothing waits after it.
        m_device->deliverPhoto(photo);
        QVERIFY(m_main->hasImage());
        QCOMPARE(closes(), 1);

        // Starts a second visit with the same presenter. The last check of this test then shows
        // that the photo of the first visit is gone.
        m_main->cameraAppeared();
        page = open(CameraOption::barcode);
        QVERIFY(page);
        QTRY_VERIFY(page->hasActiveFocus());
        QTest::keyClick(m_window.get(), Qt::Key_Space); // no shutter in barcode mode
        // The new page asked for a device of its own, so the count starts at 0 and the earlier
        // request is not in it.
        QCOMPARE(m_device->photoRequests, 0);
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QCOMPARE(closes(), 1);
        QVERIFY(!m_main->hasImage());
    }

    void aCodeClosesThePageWithItsText()
    {
        QQuickItem *page = open(CameraOption::barcode);
        QVERIFY(page);
        // The last digit is the EAN-13 check digit: the first twelve, weighted 1 and 3 in turn,
        // add up to 89, and 1 more makes 90. A wrong digit would make the code invalid and nothing
        // would be read.
        m_device->pushFrame(CaptureFrames::videoFrame(
            CaptureFrames::barcodeImage(ZXing::BarcodeFormat::EAN13, "4006381333931"),
            QVideoFrameFormat::Format_NV12));
        QTRY_COMPARE_WITH_TIMEOUT(closes(), 1, 3000);
        QCOMPARE(m_main->barcodeDataText(), QStringLiteral("4006381333931"));
        QVERIFY(!m_main->scanLabel());
    }

    void tipsOverlays()
    {
        m_logged = 0; // a new user: the food tips open by themselves
        m_preferences->setHasScannedFoodLabel(false);
        QQuickItem *page = open(CameraOption::label);
        QVERIFY(page);
        QQuickItem *food = child(page, "foodTips");
        QQuickItem *label = child(page, "labelTips");
        QVERIFY(food->isVisible());
        QVERIFY(label->isVisible());
        // Both overlays are visible at once, so only the stacking decides which one the user sees.
        // Equal z is enough when the label tips come later among their siblings.
        QVERIFY(label->z() >= food->z());
        shoot(QStringLiteral("camera-label-tips"));
        QMetaObject::invokeMethod(label, "dismiss");
        QVERIFY(!label->isVisible());
        QVERIFY(food->isVisible()); // closing the label tips reveals the food tips
        QVERIFY(m_preferences->hasScannedFoodLabel());
        shoot(QStringLiteral("camera-food-tips"));
        QMetaObject::invokeMethod(food, "dismiss");
        QVERIFY(!food->isVisible());
        // The tips button shows the food tips, in label mode too.
        QMetaObject::invokeMethod(child(page, "tipsButton"), "clicked");
        QVERIFY(food->isVisible());
        QVERIFY(!label->isVisible());
    }

    void picking_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: a photo
        QTest::addColumn<QString>("message"); // empty: taken
        QTest::newRow("a photo closes the page with it") << QByteArray() << QString();
        QTest::newRow("a text file keeps the page open with a message")
            << QByteArray("soup\n") << GalleryImport::notAPictureMessage();
        const QByteArray bmp = CutPictures::encoded(CutPictures::meal(), "bmp");
        QTest::newRow("a picture cut short keeps the page open with a message")
            << bmp.left(bmp.size() / 2) << GalleryImport::unreadableMessage();
    }
    // An empty message column means that the picture must be taken. The checks after the picker's
    // signal do not wait, so the import must be finished when the signal returns.
    void picking()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const bool picture = message.isEmpty();
        QTemporaryDir dir;
        // The name is the same for every row, so the text file and the BMP also pass as a .png
        // until their content is read.
        const QString file = dir.filePath(QStringLiteral("meal.png"));
        if (content.isEmpty()) {
            QVERIFY(ScopedStillCamera::samplePicture(QSize(200, 120)).save(file));
        } else {
            QFile written(file);
            QVERIFY(written.open(QIODevice::WriteOnly));
            written.write(content);
        }
        QQuickItem *page = open(CameraOption::label);
        QVERIFY(page);
        // child() finds only QQuickItems, so the picker is looked up as a plain QObject. Setting
        // its file and raising its signal stands in for a user's choice, with no dialog opened.
        QObject *picker = page->findChild<QObject *>(QStringLiteral("photoPicker"));
        QVERIFY(picker);
        picker->setProperty("selectedFile", QUrl::fromLocalFile(file));
        QVERIFY(QMetaObject::invokeMethod(picker, "accepted"));
        QCOMPARE(closes(), picture ? 1 : 0);
        QCOMPARE(m_main->hasImage(), picture);
        // The page was opened in label mode, so this shows that the mode does not carry over to a
        // picked picture.
        QVERIFY(!m_main->scanLabel()); // a picked picture is never a label photo
        QCOMPARE(child(page, "importError")->isVisible(), !picture);
        QCOMPARE(shownTexts(child(page, "importError")), picture ? QStringList() : QStringList { message });
    }

    // The order of the stops is left open. Twelve presses for eight expected controls leave room
    // for four other stops.
    void tabReachesEveryControl()
    {
        QQuickItem *page = open(CameraOption::scan);
        QVERIFY(page);
        QTRY_VERIFY(page->hasActiveFocus());
        QSet<QString> reached;
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(m_window.get(), Qt::Key_Tab);
            QQuickItem *focused = m_window->activeFocusItem();
            QVERIFY(focused);
            if (!focused->objectName().isEmpty()) {
                reached.insert(focused->objectName());
                // Each named stop must also have a text, so that a control showing only an icon
                // still has something to be called by.
                QVERIFY2(!focused->property("text").toString().isEmpty(), qPrintable(focused->objectName()));
            }
        }
        for (const char *name : { "closeButton", "tipsButton", "mode0", "mode1", "mode2", "galleryButton",
                 "torchButton", "shutterButton" })
            QVERIFY2(reached.contains(QLatin1String(name)), name);
    }

    void eachOpeningReportsThePage()
    {
        ProfileRecorder analytics;
        Analytics events(analytics);
        // Set before open(), since the report is made as the page opens. Two openings must give
        // two events, neither fewer nor a repeated one.
        m_environment->events = &events;
        QVERIFY(open(CameraOption::scan));
        QVERIFY(open(CameraOption::barcode));
        QCOMPARE(analytics.events, QStringList({ "page_viewed", "page_viewed" }));
    }

    void noCameraStillOffersTheGallery()
    {
        m_permission = std::make_unique<FakeCameraPermission>(false);
        // The services still hold the address of the permission just replaced, so they must be
        // given the new one before the page opens.
        m_services->permission = m_permission.get();
        QQuickItem *page = open(CameraOption::scan);
        QVERIFY(page);
        QVERIFY(page->property("denied").toBool());
        QVERIFY(child(page, "deniedColumn")->isVisible());
        QVERIFY(!child(page, "modeBar")->isVisible());
        QVERIFY(child(page, "deniedGalleryButton")->isVisible());
        QVERIFY(child(page, "closeButton")->isVisible());
        QVERIFY(child(page, "tipsButton")->isVisible());
        // With the permission refused, the page must not even ask for a device.
        QCOMPARE(m_device, nullptr);
        shoot(QStringLiteral("camera-denied"));
    }
};

QTEST_MAIN(TestCameraPage)
#include "tst_camerapage.moc"
