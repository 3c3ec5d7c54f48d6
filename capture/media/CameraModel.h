#pragma once

#include "capture/CameraOpenStatusViewModel.h"
#include "capture/CaptureServices.h"
#include "capture/media/BarcodeReader.h"
#include "services/AppEnvironment.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtQml/qqml.h>

#include <memory>
#include <optional>

class CaptureDevice;
class FrameDecoder;

// The live camera of one opening of the camera page: permission state, the capture
// session with its photo and barcode paths, the last video frame, the tips overlays'
// flags and the torch. It publishes at most one result (a photo or a code) and sends
// nothing anywhere; the page hands the result to its presenter.
class CameraModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CaptureServices *services READ services WRITE setServices NOTIFY servicesChanged)
    // The haptics of its buttons and the opener of the camera's settings.
    Q_PROPERTY(AppEnvironment *environment MEMBER m_environment NOTIFY environmentChanged)
    Q_PROPERTY(bool isTaken READ isTaken NOTIFY isTakenChanged)
    Q_PROPERTY(CameraOptions::CameraOption option READ option WRITE setOption NOTIFY optionChanged)
    // Where the accepted code lies, as fractions of the frame (0..1); see hasBarcodeBounds.
    Q_PROPERTY(QRectF barcodeBounds READ barcodeBoundsRect NOTIFY barcodeBoundsChanged)
    Q_PROPERTY(bool hasBarcodeBounds READ hasBarcodeBounds NOTIFY barcodeBoundsChanged)
    Q_PROPERTY(bool waitingForPermission READ waitingForPermission NOTIFY permissionChanged)
    Q_PROPERTY(bool permissionGiven READ permissionGiven NOTIFY permissionChanged)
    Q_PROPERTY(bool showingTipsOverlay READ showingTipsOverlay WRITE setShowingTipsOverlay NOTIFY
            showingTipsOverlayChanged)
    Q_PROPERTY(bool showingTipsOverlayForFoodLabel READ showingTipsOverlayForFoodLabel WRITE
            setShowingTipsOverlayForFoodLabel NOTIFY showingTipsOverlayForFoodLabelChanged)
    // The label tips are up: label mode, the flag above, and never dismissed before.
    Q_PROPERTY(bool showingLabelTips READ showingLabelTips NOTIFY showingLabelTipsChanged)
    Q_PROPERTY(bool flashOn READ flashOn NOTIFY flashOnChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
    // The sink the preview shows; every frame is passed on to it.
    Q_PROPERTY(QVideoSink *preview READ preview WRITE setPreview NOTIFY previewChanged)
    // Why the last picked picture was not taken; empty when nothing failed.
    Q_PROPERTY(QString importError READ importError NOTIFY importErrorChanged)

public:
    explicit CameraModel(QObject *parent = nullptr);
    CameraModel(CaptureServices *services, AppEnvironment *environment, QObject *parent = nullptr);
    ~CameraModel() override;

    CaptureServices *services() const { return m_services; }
    // Once: the tips start from the count of foods logged when the services arrive.
    void setServices(CaptureServices *services);

    bool isTaken() const { return m_isTaken; }
    CameraOption option() const { return m_option; }
    void setOption(CameraOption option);
    std::optional<QRectF> barcodeBounds() const { return m_barcodeBounds; }
    QRectF barcodeBoundsRect() const { return m_barcodeBounds.value_or(QRectF()); }
    bool hasBarcodeBounds() const { return m_barcodeBounds.has_value(); }
    bool waitingForPermission() const { return m_waitingForPermission; }
    bool permissionGiven() const { return m_permissionGiven; }
    bool showingTipsOverlay() const { return m_showingTipsOverlay; }
    void setShowingTipsOverlay(bool showing);
    bool showingTipsOverlayForFoodLabel() const { return m_showingTipsOverlayForFoodLabel; }
    void setShowingTipsOverlayForFoodLabel(bool showing);
    bool showingLabelTips() const;
    bool flashOn() const { return m_flashOn; }
    bool isRunning() const;
    QVideoSink *preview() const { return m_preview; }
    void setPreview(QVideoSink *sink);
    QString importError() const { return m_importError; }

    std::optional<QImage> picData() const { return m_picData; }
    std::optional<QString> barcodeData() const { return m_barcodeData; }
    CaptureDevice *device() const { return m_device.get(); }

    // Settles the permission flags and starts the camera when access is granted.
    Q_INVOKABLE void checkAuthorization();
    // Asks the camera for one photo; it arrives later as the result.
    Q_INVOKABLE void takePic();
    // Detaches the camera and stops it.
    Q_INVOKABLE void stopSession();
    Q_INVOKABLE void toggleTorch();

    // The page's controls: a mode button (soft tap, then the mode), the shutter (rigid
    // tap, then a photo) and the torch (heavy tap, switch, and the indicator flips even
    // when the torch could not be switched).
    Q_INVOKABLE void selectOption(CameraOptions::CameraOption option);
    Q_INVOKABLE void shutter();
    Q_INVOKABLE void torchButton();
    // The label tips' dismissal: never again, also recorded on the analytics profile.
    Q_INVOKABLE void dismissLabelTips();
    // The permission screen's "Open settings".
    Q_INVOKABLE void openSettings();

    // A picture picked from disk: true when it decoded (it becomes the result); false
    // with importError set when it did not, and nothing else changes.
    Q_INVOKABLE bool importPhoto(const QUrl &file);

    // Writes the result into the presenter's hand-off (setImage(QImage), barcodeData,
    // scanLabel): a camera result gives its photo or frame and its code, and a label
    // photo sets scanLabel; a picked picture gives only the image. False without result.
    Q_INVOKABLE bool handOff(QObject *handoff) const;

signals:
    void servicesChanged();
    void environmentChanged();
    void isTakenChanged();
    void optionChanged();
    void barcodeBoundsChanged();
    void permissionChanged();
    void showingTipsOverlayChanged();
    void showingTipsOverlayForFoodLabelChanged();
    void showingLabelTipsChanged();
    void flashOnChanged();
    void runningChanged();
    void previewChanged();
    void importErrorChanged();

private:
    void setUp();
    void onFrame(const QVideoFrame &frame);
    void onPhoto(const QImage &image);
    void onCode(const BarcodeHit &hit, QSize frameSize);
    void setPermission(bool waiting, bool given);
    void publishResult();
    void impact(int style) const;

    QPointer<CaptureServices> m_services;
    QPointer<AppEnvironment> m_environment;
    std::unique_ptr<CaptureDevice> m_device;
    std::unique_ptr<FrameDecoder> m_decoder;
    QPointer<QVideoSink> m_preview;
    QVideoFrame m_lastFrame;

    bool m_isTaken = false;
    bool m_fromGallery = false;
    CameraOption m_option = CameraOption::scan;
    std::optional<QRectF> m_barcodeBounds;
    bool m_waitingForPermission = true;
    bool m_permissionGiven = false;
    bool m_showingTipsOverlay = true;
    bool m_showingTipsOverlayForFoodLabel = true;
    bool m_flashOn = false;
    std::optional<QImage> m_picData;
    std::optional<QString> m_barcodeData;
    QString m_importError;
};
