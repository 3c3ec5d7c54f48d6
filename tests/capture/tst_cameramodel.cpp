/*
 * Drives CameraModel with a fake permission, a fake capture device and real preferences, and
 * checks what it publishes. init() builds fresh services before every test function and row; their
 * device factory notes the device a model makes in m_device, and through that pointer the tests
 * push frames and photos in. Tests that need a running camera take their model from
 * grantedModel(), which has already gone through the permission request. A frame, photo or picked
 * file then has to end in a taken result and a stopped session, or leave the page open. One test
 * follows results on through MainViewModel into a recording queue, and the last two call
 * GalleryImport directly.
 */
#include "CaptureFakes.h"
#include "ManualScheduler.h"
#include "ProfileRecorder.h"
#include "RecordingFoodQueue.h"
#include "app/MainViewModel.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "capture/CaptureServices.h"
#include "capture/media/CameraModel.h"
#include "capture/media/GalleryImport.h"
#include "platform/Clock.h"
#include "platform/Haptics.h"
#include "platform/Scheduler.h"
#include "platform/Shared.h"
#include "services/AppEnvironment.h"
#include "services/Preferences.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVideoSink>

// Needed so that the kind can be a column of the result table.
Q_DECLARE_METATYPE(PendingFoodItemType::Kind)

using namespace CaptureFrames;

// The camera session of one opening of the camera page: permission, photos and codes
// through the frame path, what the page hands to the main view, the tips and the torch.
// A photo-sized JPEG with detail in every block, as a camera makes them.
static QByteArray mealPhotoJpeg(bool progressive)
{
    // The three channels follow different patterns, so the coded data is spread over the whole
    // picture and cutting the file by bytes loses real content. A plain fill would shrink to
    // almost nothing.
    QImage image(1800, 1200, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * y) % 256, (x ^ y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // A progressive file stores the whole picture in several passes, from coarse to fine. Cut
    // short, it loses detail rather than its lower part, so it needs a test of its own.
    writer.setProgressiveScanWrite(progressive);
    writer.setQuality(90);
    writer.write(image);
    return bytes;
}

class TestCameraModel : public QObject
{
    Q_OBJECT

private:
    ProfileRecorder m_profile; // the analytics profile the preferences mirror to
    // The order of these members matters. They are destroyed in reverse, so the services go before
    // the permission and the preferences they point to, and the preferences go before the profile
    // they write to.
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<FakeCameraPermission> m_permission;
    std::unique_ptr<CaptureServices> m_services;
    Haptics m_haptics;
    AppEnvironment m_environment;
    // Read through a lambda at the time of the call, so a test can still change it after init().
    qint64 m_foodsLogged = 0;
    // Points to the device made last and dangles once its model is destroyed.
    FakeCaptureDevice *m_device = nullptr; // owned by the model that made it

    // Returns a model whose permission has been granted, or null if the answer does not come
    // within the deadline, so callers check the pointer first. As permission() shows, a granted
    // model has made and started its device, which lets callers use m_device straight away.
    std::unique_ptr<CameraModel> grantedModel(CameraOption option)
    {
        auto model = std::make_unique<CameraModel>(m_services.get(), &m_environment);
        model->checkAuthorization();
        // The answer does not come back within checkAuthorization(), so the event loop has to run
        // before the model can be used.
        if (!QTest::qWaitFor([&] { return model->permissionGiven(); }, Deadline::ms(2000)))
            return nullptr;
        model->setOption(option);
        return model;
    }

    static QVideoFrame codeFrame(const std::string &code = "4006381333931")
    {
        return videoFrame(barcodeImage(ZXing::BarcodeFormat::EAN13, code), QVideoFrameFormat::Format_NV12);
    }

    // Pushes a frame and lets its decode finish, whatever it finds.
    static void pushAndSettle(FakeCaptureDevice *device, CameraModel &model, const QVideoFrame &frame)
    {
        // The loop ends early only when something is taken. A frame without an accepted code
        // therefore costs the full 200 x 5 ms, about a second, which gives a wrong late result
        // time to show up. If the model has already taken something, there is no wait at all.
        device->pushFrame(frame);
        // The decoder's result arrives as a queued call from its worker.
        for (int i = 0; i < 200 && !model.isTaken(); ++i)
            QTest::qWait(5);
    }

private slots:
    // QTest calls this before each test function and each data row, so changes a row makes to the
    // services do not leak into the next.
    void init()
    {
        m_profile.clear();
        Preferences::Collaborators collaborators;
        collaborators.analytics = &m_profile;
        m_preferences = std::make_unique<Preferences>(collaborators);
        m_permission = std::make_unique<FakeCameraPermission>(true);
        m_services = std::make_unique<CaptureServices>();
        m_services->permission = m_permission.get();
        m_services->preferences = m_preferences.get();
        m_environment.haptics = &m_haptics;
        m_foodsLogged = 0;
        m_services->foodsLoggedCount = [this] { return m_foodsLogged; };
        // The raw pointer is noted before ownership passes to the model, as it is the one handle
        // the tests have on the device.
        m_services->makeDevice = [this] {
            auto device = std::make_unique<FakeCaptureDevice>();
            m_device = device.get();
            return device;
        };
        // Cleared so that a non-null pointer later proves that the model of the current test asked
        // for a device.
        m_device = nullptr;
        m_haptics.clear();
    }

    void permission_data()
    {
        QTest::addColumn<bool>("camera");
        QTest::addColumn<bool>("askedBefore");
        QTest::addColumn<bool>("granted");
        QTest::newRow("first prompt, granted") << true << false << true;
        QTest::newRow("first prompt, refused: denied at once") << false << false << false;
        QTest::newRow("granted before") << true << true << true;
        QTest::newRow("denied before") << false << true << false;
    }
    void permission()
    {
        QFETCH(bool, camera);
        QFETCH(bool, askedBefore);
        QFETCH(bool, granted);
        FakeCameraPermission permission(camera);
        // Asking once and letting the event loop run puts the fake into its decided state before
        // the model sees it.
        if (askedBefore) {
            permission.requestAccess([](bool) {});
            QTest::qWait(1);
        }
        // The services now point to a local object. It is declared before the model and so
        // outlives it, and init() puts the shared permission back for the next row.
        m_services->permission = &permission;
        CameraModel model(m_services.get(), &m_environment);
        // Constructing the model does not settle the permission; it stays open until
        // checkAuthorization() has been answered.
        QVERIFY(model.waitingForPermission());
        model.checkAuthorization();
        QTRY_VERIFY(!model.waitingForPermission());
        QCOMPARE(model.permissionGiven(), granted);
        // After a refusal the model must not even create a device, let alone start one.
        QCOMPARE(m_device != nullptr, granted);
        QCOMPARE(model.isRunning(), granted);
    }

    void codesCountOnlyInBarcodeMode_data()
    {
        QTest::addColumn<CameraOption>("option");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("scan") << CameraOption::scan << false;
        QTest::newRow("label") << CameraOption::label << false;
        QTest::newRow("gallery") << CameraOption::gallery << false;
        QTest::newRow("barcode") << CameraOption::barcode << true;
    }
    void codesCountOnlyInBarcodeMode()
    {
        QFETCH(CameraOption, option);
        QFETCH(bool, accepted);
        auto model = grantedModel(option);
        QVERIFY(model);
        QVideoSink preview;
        model->setPreview(&preview);
        // In the rejected modes this waits its full second, so a code that is decoded but wrongly
        // accepted would be noticed.
        pushAndSettle(m_device, *model, codeFrame());
        QCOMPARE(model->isTaken(), accepted);
        QCOMPARE(model->isRunning(), !accepted); // an accepted code stops the session
        QCOMPARE(model->barcodeData().has_value(), accepted);
        if (accepted) {
            QCOMPARE(*model->barcodeData(), QStringLiteral("4006381333931"));
            QVERIFY(model->picData().has_value()); // the frame the code was read in
            QCOMPARE(model->picData()->size(), QSize(640, 480));
            QVERIFY(model->hasBarcodeBounds());
            const QRectF bounds = model->barcodeBounds().value();
            // The model gives bounds as fractions of the frame, unlike the reader, which gives
            // pixels: x = 320 in a frame 640 wide becomes 0.5.
            QVERIFY(QRectF(0, 0, 1, 1).contains(bounds));
        }
        QVERIFY(preview.videoFrame().isValid()); // every frame reaches the preview
    }

    void onlyTheFirstCodeOfAnOpeningCounts()
    {
        auto model = grantedModel(CameraOption::barcode);
        QVERIFY(model);
        QSignalSpy taken(model.get(), &CameraModel::isTakenChanged);
        pushAndSettle(m_device, *model, codeFrame("4006381333931"));
        QTRY_VERIFY(model->isTaken());
        pushAndSettle(m_device, *model, codeFrame("5012345678900"));
        // The call above returns without waiting because the model is already taken, so this pause
        // gives a second decode time to do damage.
        QTest::qWait(50);
        // One change signal shows that the second code was not published, not even with a value
        // that was later put back.
        QCOMPARE(taken.size(), 1);
        QCOMPARE(*model->barcodeData(), QStringLiteral("4006381333931"));
        QVERIFY(!model->isRunning());
    }

    void blankAndTurnedFrames_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<bool>("accepted");
        const QImage code = barcodeImage(ZXing::BarcodeFormat::EAN13, "4006381333931");
        QTest::newRow("blank") << blankImage() << false;
        // After a quarter turn the bars run along the rows, so a search along rows alone would not
        // find the code. The reader has to try the other direction as well.
        QTest::newRow("turned a quarter") << rotated(code, 90) << true;
        QTest::newRow("turned 270") << rotated(code, 270) << true;
    }
    void blankAndTurnedFrames()
    {
        QFETCH(QImage, image);
        QFETCH(bool, accepted);
        auto model = grantedModel(CameraOption::barcode);
        QVERIFY(model);
        pushAndSettle(m_device, *model, videoFrame(image, QVideoFrameFormat::Format_YUV420P));
        QTest::qWait(20);
        QCOMPARE(model->isTaken(), accepted);
        QCOMPARE(model->isRunning(), !accepted);
    }

    void aCodeDecodedAfterTheModeChangedIsIgnored()
    {
        auto model = grantedModel(CameraOption::barcode);
        QVERIFY(model);
        m_device->pushFrame(codeFrame());
        // No event loop runs between the push and this call. The decoder's result is queued, so it
        // can reach the model only after the mode has changed, whatever the speed of the worker.
        model->setOption(CameraOption::scan); // while the frame is on the worker
        QTest::qWait(300);
        QVERIFY(!model->isTaken());
        QVERIFY(model->isRunning());
    }

    void photos()
    {
        auto model = grantedModel(CameraOption::scan);
        QVERIFY(model);
        // The shutter asks the device for a photo and gives haptic feedback. The model is not
        // taken until the device delivers a usable image.
        model->shutter();
        QCOMPARE(m_device->photoRequests, 1);
        QCOMPARE(m_haptics.countOf(Haptics::RigidImpact), 1);
        m_device->deliverPhoto(QImage()); // undecodable: dropped, nothing published
        QVERIFY(!model->isTaken());
        QVERIFY(model->isRunning());
        QImage photo(800, 600, QImage::Format_RGB32);
        photo.fill(Qt::darkGreen);
        m_device->deliverPhoto(photo);
        QVERIFY(model->isTaken());
        QCOMPARE(model->picData()->size(), QSize(800, 600));
        QVERIFY(!model->barcodeData());
        QVERIFY(!model->isRunning());
        m_device->deliverPhoto(photo); // a second one changes nothing
        // Once a result is there, asking for another picture does not reach the device, so the
        // count stays at 1.
        model->takePic();
        QCOMPARE(m_device->photoRequests, 1);
    }

    // Each way a result arises, through the page's hand-off into the main view, onto
    // the selected day.
    void resultsReachTheQueue_data()
    {
        QTest::addColumn<CameraOption>("option");
        QTest::addColumn<QString>("how");
        QTest::addColumn<PendingFoodItemType::Kind>("kind");
        QTest::addColumn<bool>("withImage");
        QTest::newRow("food photo") << CameraOption::scan << "photo" << PendingFoodItemType::Kind::picture
                                    << true;
        // The same kind of photo as in the row above; the mode alone decides that it is queued as
        // a label.
        QTest::newRow("label photo") << CameraOption::label << "photo" << PendingFoodItemType::Kind::label
                                     << true;
        QTest::newRow("barcode") << CameraOption::barcode << "code" << PendingFoodItemType::Kind::barcode
                                 << true;
        QTest::newRow("picked picture in label mode stays a picture")
            << CameraOption::label << "gallery" << PendingFoodItemType::Kind::picture << true;
        // The kind in this row is a filler: without an image the test returns before comparing it.
        QTest::newRow("closed without a result")
            << CameraOption::barcode << "close" << PendingFoodItemType::Kind::picture << false;
    }
    void resultsReachTheQueue()
    {
        QFETCH(CameraOption, option);
        QFETCH(QString, how);
        QFETCH(PendingFoodItemType::Kind, kind);
        QFETCH(bool, withImage);

        const QTimeZone zone("Europe/Berlin");
        FixedClock clock(QDateTime(QDate(2026, 5, 20), QTime(9, 30), zone), zone);
        // Set before the main view model is built, so that its idea of today comes from the fixed
        // clock. Declared after the clock, it is destroyed before it.
        ScopedClock scopedClock(&clock);
        RecordingFoodQueue queue;
        CameraOpenStatusViewModel cameraState;
        cameraState.setInitialOption(option);
        MainViewModel::Dependencies deps;
        deps.queue = &queue;
        deps.camera = &cameraState;
        MainViewModel main(deps);
        // Selects the day before the fixed one, so a result that ignored the selection would show
        // up with the wrong date.
        main.selectedDay()->setDayOffset(-1);
        main.cameraAppeared();

        auto model = grantedModel(cameraState.initialOption());
        QVERIFY(model);
        // Must live until the end of the test, as it deletes its directory, and the picked file
        // with it, when destroyed.
        QTemporaryDir dir;
        if (how == QLatin1String("photo")) {
            model->shutter();
            QImage photo(320, 240, QImage::Format_RGB32);
            photo.fill(Qt::yellow);
            m_device->deliverPhoto(photo);
        } else if (how == QLatin1String("code")) {
            pushAndSettle(m_device, *model, codeFrame());
        } else if (how == QLatin1String("gallery")) {
            const QString file = dir.filePath(QStringLiteral("meal.jpg"));
            QVERIFY(blankImage({ 120, 80 }).save(file));
            QVERIFY(model->importPhoto(QUrl::fromLocalFile(file)));
        }
        // The steps follow a closing page: the result is handed over while the model lives, then
        // the model goes, then the main view is told. What the queue receives must not depend on
        // the model still being there.
        const bool handed = model->handOff(&main);
        QCOMPARE(handed, how != QLatin1String("close"));
        model.reset(); // the page goes away
        main.cameraDismissed();

        QCOMPARE(cameraState.initialOption(), CameraOption::scan); // back to scan on every close
        if (!withImage) {
            QVERIFY(queue.requests().isEmpty());
            return;
        }
        QCOMPARE(queue.requests().size(), 1);
        const auto &request = queue.requests().first();
        QCOMPARE(request.type.kind, kind);
        // Only a barcode carries a value, the code itself. Pictures and labels are identified by
        // their image and have an empty string here.
        QCOMPARE(request.type.value,
            kind == PendingFoodItemType::Kind::barcode ? QStringLiteral("4006381333931") : QString());
        QVERIFY(request.image.has_value());
        // An offset of -1 gives the day before the fixed one. The entry is placed at 23:59 of that
        // day and not at the clock's 9:30.
        QCOMPARE(request.date, QDateTime(QDate(2026, 5, 19), QTime(23, 59), zone));
    }

    void foodTipsOpenUntilAFoodIsLogged_data()
    {
        QTest::addColumn<qint64>("logged");
        QTest::addColumn<bool>("withCount");
        QTest::addColumn<bool>("tips");
        QTest::newRow("nothing logged yet") << qint64(0) << true << true;
        QTest::newRow("one food logged") << qint64(1) << true << false;
        QTest::newRow("many foods logged") << qint64(40) << true << false;
        // The 7 is there to show that it is not looked at: without a function to read the count,
        // the tips open as if nothing had been logged.
        QTest::newRow("no count to read") << qint64(7) << false << true;
    }
    void foodTipsOpenUntilAFoodIsLogged()
    {
        QFETCH(qint64, logged);
        QFETCH(bool, withCount);
        QFETCH(bool, tips);
        m_foodsLogged = logged;
        if (!withCount)
            m_services->foodsLoggedCount = nullptr;
        CameraModel model(m_services.get(), &m_environment);
        // Checked straight after construction, so the choice must be made there and not when
        // permission or a mode is set.
        QCOMPARE(model.showingTipsOverlay(), tips);
    }

    void labelTipsShowOnceThenNever()
    {
        ProfileRecorder &profile = m_profile;
        // Label tips depend on this stored flag, so it is set explicitly instead of relying on the
        // default.
        m_preferences->setHasScannedFoodLabel(false);
        {
            CameraModel model(m_services.get(), &m_environment);
            QVERIFY(!model.showingLabelTips()); // not in scan mode
            model.selectOption(CameraOption::label);
            QCOMPARE(m_haptics.countOf(Haptics::SoftImpact), 1);
            QVERIFY(model.showingLabelTips());
            model.setShowingTipsOverlay(true); // the tips button: food tips, label ones stay on top
            QVERIFY(model.showingLabelTips());
            // Emptied so that the property found below can only have been written by dismissing
            // the tips.
            profile.clear();
            model.dismissLabelTips();
            QVERIFY(!model.showingLabelTips());
            // The two overlays are separate: closing the label tips uncovers the food tips, which
            // stay open until they are dismissed themselves.
            QVERIFY(model.showingTipsOverlay());
            QVERIFY(m_preferences->hasScannedFoodLabel());
            const int at = int(profile.propertyKeys().indexOf(QStringLiteral("hasScannedFoodLabel")));
            // indexOf() gives -1 when the property was not mirrored, and at() must not be called
            // with that.
            QVERIFY(at >= 0);
            QCOMPARE(profile.properties.at(at).second, QVariant(true));
        }
        // A second model on the same preferences stands for the next opening of the page.
        CameraModel later(m_services.get(), &m_environment);
        later.setOption(CameraOption::label);
        // This flag can be true while showingLabelTips() is false, so the view has to use the
        // latter to decide what to show. Between the two openings the stored hasScannedFoodLabel
        // has changed to true.
        QVERIFY(later.showingTipsOverlayForFoodLabel());
        QVERIFY(!later.showingLabelTips());
    }

    void torchIndicatorFlipsEvenWhenTheTorchFails_data()
    {
        QTest::addColumn<bool>("works");
        QTest::newRow("torch works") << true;
        QTest::newRow("no torch") << false;
    }
    void torchIndicatorFlipsEvenWhenTheTorchFails()
    {
        QFETCH(bool, works);
        auto model = grantedModel(CameraOption::scan);
        QVERIFY(model);
        // Set after the device exists and before the first press, so both presses meet the same
        // torch.
        m_device->torchWorks = works;
        model->torchButton();
        QVERIFY(model->flashOn());
        model->torchButton();
        QVERIFY(!model->flashOn());
        // The indicator follows the presses, not the hardware. Both presses must still reach the
        // device and give feedback, even when the first one failed.
        QCOMPARE(m_device->torchToggles, 2);
        QCOMPARE(m_haptics.countOf(Haptics::HeavyImpact), 2);
    }

    void stopDetachesTheCamera()
    {
        auto model = grantedModel(CameraOption::barcode);
        QVERIFY(model);
        model->stopSession();
        QVERIFY(!m_device->isRunning());
        // Stopping also removes the input, which goes further than pausing the device.
        QVERIFY(!m_device->hasInput());
        // The device still belongs to the model after stopping, so the pointer is valid and a late
        // frame can be pushed to check that it is ignored.
        pushAndSettle(m_device, *model, codeFrame());
        QTest::qWait(50);
        QVERIFY(!model->isTaken());
    }

    void pickedFilesThatFailKeepThePageOpen_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // A null QByteArray means that no file is written at all; the test body tells it apart
        // from an empty one with isNull().
        QTest::newRow("missing") << "gone.jpg" << QByteArray() << GalleryImport::unreadableMessage();
        // Empty but not null, so a file of zero bytes is created. It gets its own message,
        // different from the one for a missing file.
        QTest::newRow("empty") << "empty.png" << QByteArray("") << GalleryImport::emptyFileMessage();
        QTest::newRow("text named like a picture")
            << "notes.png" << QByteArray("two eggs and toast\n") << GalleryImport::notAPictureMessage();
        // The length is given because the data holds zero bytes, at which a C string would end.
        // The content begins like a PNG, so the error is the unreadable one and not the one for
        // files that are no picture.
        QTest::newRow("truncated picture") << "cut.png" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                                           << GalleryImport::unreadableMessage();
        // This content and those starting with "jpeg:" are instructions to the test body and are
        // not written to the file. The real files are generated there.
        QTest::newRow("huge") << "huge.png" << QByteArray("huge") << GalleryImport::tooLargeMessage();
        // Cut JPEGs decode to a full-size picture that is mostly grey.
        QTest::newRow("JPEG cut just after its scan header")
            << "cut.jpg" << QByteArray("jpeg:scan") << GalleryImport::unreadableMessage();
        QTest::newRow("JPEG cut in half")
            << "half.jpg" << QByteArray("jpeg:half") << GalleryImport::unreadableMessage();
        QTest::newRow("progressive JPEG cut in half")
            << "half.jpg" << QByteArray("jpeg:half:progressive") << GalleryImport::unreadableMessage();
    }
    void pickedFilesThatFailKeepThePageOpen()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        if (content == "huge") {
            // One pixel over the limit on one side and two rows high: the side length alone must
            // trigger the refusal, and the file stays small.
            QImage wide(GalleryImport::maxSide + 1, 2, QImage::Format_Grayscale8);
            wide.fill(0);
            QVERIFY(wide.save(path));
        } else if (content.startsWith("jpeg:")) {
            const QByteArray whole = mealPhotoJpeg(content.endsWith("progressive"));
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            // Half keeps the first size / 2 bytes. The other case looks for the marker that starts
            // the scan data and keeps everything before it plus 100 bytes, so the headers with the
            // full picture size are intact while almost no image data follows.
            out.write(
                whole.left(content.contains("half") ? whole.size() / 2 : whole.indexOf("\xff\xda") + 100));
        } else if (!content.isNull()) {
            // The file object ends with this block, which closes the file and flushes its content
            // before the import opens it by path.
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        // Permission is not requested here: importing a picture has to work, and report its
        // errors, without a camera.
        CameraModel model(m_services.get(), &m_environment);
        QObject sink;
        QVERIFY(!model.importPhoto(QUrl::fromLocalFile(path)));
        QCOMPARE(model.importError(), message);
        // A plain QObject is enough as a receiver, because after a failed import handOff() has
        // nothing to deliver and returns false.
        QVERIFY(!model.handOff(&sink)); // nothing to hand on
        QVERIFY(!model.isTaken());
    }

    // Whole pictures, however they are coded, are taken as they are.
    void wholeJpegsAreTaken_data()
    {
        QTest::addColumn<bool>("progressive");
        QTest::addColumn<bool>("trailingBytes");
        QTest::newRow("baseline") << false << false;
        QTest::newRow("progressive") << true << false;
        // With 64 zero bytes at the end, the file no longer finishes with the JPEG end marker. A
        // completeness check that looks at the last two bytes alone would wrongly refuse it.
        QTest::newRow("bytes after the end") << false << true;
    }
    void wholeJpegsAreTaken()
    {
        QFETCH(bool, progressive);
        QFETCH(bool, trailingBytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("meal.jpg"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(mealPhotoJpeg(progressive) + (trailingBytes ? QByteArray(64, '\0') : QByteArray()));
        // Closed explicitly because the file object is still in scope, and unflushed bytes would
        // make load() see a cut picture.
        out.close();
        const GalleryImport::Result result = GalleryImport::load(path);
        QVERIFY2(result.ok(), qPrintable(result.error));
        // The full size shows that the import does not scale the picture down.
        QCOMPARE(result.image.size(), QSize(1800, 1200));
    }

    void aPickedPictureIsTurnedUpright()
    {
        // A photo whose EXIF data says "turn a quarter" arrives as the user saw it.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("turned.jpg"));
        QImage image(60, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        QImageWriter writer(path, "jpeg");
        // For JPEG the writer records the turn as orientation data and leaves the pixels as they
        // are, so the file holds a 60 x 20 picture marked to be turned.
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
        QVERIFY(writer.write(image));
        const GalleryImport::Result result = GalleryImport::load(path);
        QVERIFY(result.ok());
        // Applying the quarter turn swaps the sides, so 60 x 20 loads as 20 x 60. A loader that
        // ignored the orientation would return 60 x 20.
        QCOMPARE(result.image.size(), QSize(20, 60));
        QVERIFY(result.error.isEmpty());
    }
};

// Sets up the application whose event loop delivers the permission answers and decoder results the
// tests wait for. The moc include has to stay below the class, since its Q_OBJECT code is compiled
// as part of this source.
QTEST_MAIN(TestCameraModel)
#include "tst_cameramodel.moc"
