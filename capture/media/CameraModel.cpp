/*
 * Runs a camera session from the permission check to a single result. checkAuthorization leads to
 * setUp, which builds and starts the device; its frames reach onFrame, which feeds the preview
 * and, in barcode mode, the decoder, while photos reach onPhoto and decoded codes onCode. The last
 * two stop the session, store the result and set m_isTaken, which then turns away later frames,
 * photos and codes. importPhoto fills the same picture field from a file, and handOff passes on
 * whichever result exists. Services must be set before the authorization check, or it settles as
 * refused.
 */
#include "capture/media/CameraModel.h"

#include "capture/CaptureServices.h"
#include "capture/media/CaptureDevice.h"
#include "capture/media/FrameDecoder.h"
#include "capture/media/GalleryImport.h"
#include "platform/CameraPermission.h"
#include "platform/ConsoleLine.h"
#include "platform/Haptics.h"
#include "platform/UrlOpener.h"
#include "services/Preferences.h"

#include <QTextStream>
#include <QVideoSink>

CameraModel::CameraModel(QObject *parent)
    : CameraModel(nullptr, nullptr, parent)
{
}

CameraModel::CameraModel(CaptureServices *services, AppEnvironment *environment, QObject *parent)
    : QObject(parent)
    , m_environment(environment)
    , m_decoder(std::make_unique<FrameDecoder>(BarcodeReader(BarcodeReader::availableTypes())))
{
    connect(m_decoder.get(), &FrameDecoder::decoded, this, &CameraModel::onCode);
    // showingLabelTips is computed from the mode, the flag and the stored preference, so a change
    // of any of them has to announce it. The preference is connected in setServices.
    connect(this, &CameraModel::optionChanged, this, &CameraModel::showingLabelTipsChanged);
    connect(this, &CameraModel::showingTipsOverlayForFoodLabelChanged, this,
        &CameraModel::showingLabelTipsChanged);
    if (services)
        setServices(services);
}

CameraModel::~CameraModel()
{
    // The decoder's worker may still hold a frame; it finishes before the model goes.
    m_decoder.reset();
}

void CameraModel::setServices(CaptureServices *services)
{
    // A second services object is ignored while the first is alive, so its preference signal is
    // connected once and the tips are not reopened.
    if (m_services || !services)
        return;
    m_services = services;
    // A count that cannot be read counts as no food logged: the tips open.
    const qint64 logged = services->foodsLoggedCount ? services->foodsLoggedCount() : 0;
    setShowingTipsOverlay(logged <= 0);
    if (services->preferences)
        connect(services->preferences, &Preferences::hasScannedFoodLabelChanged, this,
            &CameraModel::showingLabelTipsChanged);
    emit servicesChanged();
    emit showingLabelTipsChanged();
}

void CameraModel::setOption(CameraOption option)
{
    if (m_option == option)
        return;
    m_option = option;
    emit optionChanged();
}

void CameraModel::setShowingTipsOverlay(bool showing)
{
    if (m_showingTipsOverlay == showing)
        return;
    m_showingTipsOverlay = showing;
    emit showingTipsOverlayChanged();
}

void CameraModel::setShowingTipsOverlayForFoodLabel(bool showing)
{
    if (m_showingTipsOverlayForFoodLabel == showing)
        return;
    m_showingTipsOverlayForFoodLabel = showing;
    emit showingTipsOverlayForFoodLabelChanged();
}

bool CameraModel::showingLabelTips() const
{
    const bool scanned
        = m_services && m_services->preferences && m_services->preferences->hasScannedFoodLabel();
    return !scanned && m_option == CameraOption::label && m_showingTipsOverlayForFoodLabel;
}

bool CameraModel::isRunning() const
{
    return m_device && m_device->isRunning();
}

void CameraModel::setPreview(QVideoSink *sink)
{
    if (m_preview == sink)
        return;
    m_preview = sink;
    emit previewChanged();
}

// Stores both flags before the one signal, so a listener never sees a new value beside an old one.
void CameraModel::setPermission(bool waiting, bool given)
{
    m_waitingForPermission = waiting;
    m_permissionGiven = given;
    emit permissionChanged();
}

void CameraModel::checkAuthorization()
{
    printLine(QStringLiteral("check authorization"));
    CameraPermission *permission = m_services ? m_services->permission : nullptr;
    if (!permission) {
        setPermission(false, false);
        return;
    }
    switch (permission->status()) {
    case CameraPermission::Status::notDetermined: {
        // The answer may come after the page has closed and the model is gone; the guarded pointer
        // turns it into nothing. Until then waitingForPermission keeps its value, true at first.
        QPointer<CameraModel> self(this);
        permission->requestAccess([self](bool granted) {
            if (!self)
                return;
            // A refusal is shown at once, as a stored denial would be.
            self->setPermission(false, granted);
            if (granted)
                self->setUp();
        });
        return;
    }
    case CameraPermission::Status::denied:
        setPermission(false, false);
        return;
    case CameraPermission::Status::authorized:
        setPermission(false, true);
        setUp();
        return;
    }
}

void CameraModel::setUp()
{
    // With a device already made, a repeated authorization check neither builds a second one nor
    // restarts the first.
    if (m_device || !m_services || !m_services->makeDevice)
        return;
    m_device = m_services->makeDevice();
    if (!m_device)
        return;
    // Connected before start so that the first frame is not missed.
    connect(m_device.get(), &CaptureDevice::frameArrived, this, &CameraModel::onFrame);
    connect(m_device.get(), &CaptureDevice::photoCaptured, this, &CameraModel::onPhoto);
    m_device->start();
    emit runningChanged();
}

void CameraModel::takePic()
{
    // Presses are ignored before the camera runs and after a result. Two quick presses can still
    // both ask for a photo; onPhoto keeps the first.
    if (m_device && m_device->isRunning() && !m_isTaken)
        m_device->capturePhoto();
}

void CameraModel::stopSession()
{
    if (!m_device)
        return;
    // The stopped device is kept, so isRunning turns false while setUp still sees a device.
    m_device->stop();
    emit runningChanged();
}

void CameraModel::toggleTorch()
{
    if (!m_device) {
        printLine(QStringLiteral("Missing video device."));
        return;
    }
    m_device->toggleTorch();
}

void CameraModel::impact(int style) const
{
    // The number is cast straight to ImpactStyle, so callers must pass one of its values. Without
    // an environment or haptics the tap is skipped.
    if (m_environment && m_environment->haptics)
        m_environment->haptics->impact(Haptics::ImpactStyle(style));
}

void CameraModel::selectOption(CameraOption option)
{
    impact(Haptics::Soft);
    setOption(option);
}

void CameraModel::shutter()
{
    impact(Haptics::Rigid);
    takePic();
}

void CameraModel::torchButton()
{
    impact(Haptics::Heavy);
    toggleTorch();
    m_flashOn = !m_flashOn;
    emit flashOnChanged();
}

void CameraModel::dismissLabelTips()
{
    // The preference mirrors itself onto the analytics profile when it is written.
    if (m_services && m_services->preferences)
        m_services->preferences->setHasScannedFoodLabel(true);
    // Hides the tips in this model even when there are no preferences to record the dismissal.
    setShowingTipsOverlayForFoodLabel(false);
}

void CameraModel::openSettings()
{
    if (m_services && m_environment && m_environment->urlOpener && m_services->settingsUrl.isValid())
        m_environment->urlOpener->openUrl(m_services->settingsUrl);
}

void CameraModel::onFrame(const QVideoFrame &frame)
{
    // Once a result is taken, the preview and m_lastFrame stay at the last frame before it.
    if (m_isTaken)
        return;
    m_lastFrame = frame;
    if (m_preview)
        m_preview->setVideoFrame(frame);
    if (m_option == CameraOption::barcode && m_device && m_device->isRunning())
        m_decoder->offer(frame);
}

void CameraModel::onPhoto(const QImage &image)
{
    if (m_isTaken)
        return;
    printLine(QStringLiteral("photo taken"));
    // A photo that fails leaves the session running and m_isTaken false, so the shutter can be
    // pressed again.
    if (image.isNull()) {
        printLine(QStringLiteral("couldn't process image as UI image"));
        return;
    }
    stopSession();
    m_picData = image;
    m_isTaken = true;
    emit isTakenChanged();
}

void CameraModel::onCode(const BarcodeHit &hit, QSize frameSize)
{
    // The mode may have changed, or a code accepted, while the frame was decoded.
    if (m_isTaken || m_option != CameraOption::barcode || !m_device || !m_device->isRunning())
        return;
    // That a code was read, not which product: it tells what the user eats.
    printLine(QStringLiteral("Barcode read"));
    stopSession();
    // Scales the bounds to fractions of the decoded frame: in 1280 x 720, a box at (320, 180) of
    // 640 x 90 becomes (0.25, 0.25) and 0.5 x 0.125. Without a preview the code is still accepted,
    // but has no bounds.
    if (m_preview && frameSize.width() > 0 && frameSize.height() > 0) {
        const QRectF &b = hit.bounds;
        m_barcodeBounds = QRectF(b.x() / frameSize.width(), b.y() / frameSize.height(),
            b.width() / frameSize.width(), b.height() / frameSize.height());
        emit barcodeBoundsChanged();
    }
    // The still is the latest frame received, which may be newer than the one decoded. If it
    // cannot be converted, the result has a code but no picture and handOff leaves out setImage.
    const QImage still = m_lastFrame.isValid() ? m_lastFrame.toImage() : QImage();
    m_picData = still.isNull() ? std::nullopt : std::optional<QImage>(still);
    m_barcodeData = hit.text;
    // Set and announced last, so a listener of isTakenChanged finds the picture, code and bounds
    // in place.
    m_isTaken = true;
    emit isTakenChanged();
}

bool CameraModel::importPhoto(const QUrl &file)
{
    // With a result already there the file is not even loaded, and importError stays as it was.
    if (m_isTaken || m_fromGallery)
        return false;
    const GalleryImport::Result result = GalleryImport::load(file);
    if (!result.ok()) {
        m_importError = result.error;
        emit importErrorChanged();
        return false;
    }
    // An earlier error is cleared only by a picture that loads, and signalled only if there was
    // one.
    if (!m_importError.isEmpty()) {
        m_importError.clear();
        emit importErrorChanged();
    }
    m_picData = result.image;
    m_fromGallery = true;
    return true;
}

bool CameraModel::handOff(QObject *handoff) const
{
    if (!handoff || (!m_isTaken && !m_fromGallery))
        return false;
    // The hand-off is reached by name, so its setImage must be invokable and take a QImage;
    // renaming it there breaks this call without a compile error.
    if (m_picData)
        QMetaObject::invokeMethod(handoff, "setImage", Q_ARG(QImage, *m_picData));
    if (m_fromGallery)
        return true;
    // A photo has no code and writes an empty string, which replaces any code the hand-off held
    // before.
    handoff->setProperty("barcodeData", m_barcodeData.value_or(QString()));
    if (m_option == CameraOption::label)
        handoff->setProperty("scanLabel", true);
    return true;
}
