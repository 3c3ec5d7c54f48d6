#pragma once

#include "capture/media/CaptureDevice.h"

#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QVideoSink>

#include <memory>

class QCamera;

// The machine's camera through Qt Multimedia: a capture session with the back (else the
// default) camera, a still-image capture and a video sink whose frames are passed on.
class QtCaptureDevice : public CaptureDevice
{
    Q_OBJECT

public:
    explicit QtCaptureDevice(QObject *parent = nullptr);
    ~QtCaptureDevice() override;

    bool start() override;
    void stop() override;
    bool isRunning() const override;
    bool hasInput() const override;
    void capturePhoto() override;
    bool toggleTorch() override;

private:
    QMediaCaptureSession m_session;
    QImageCapture m_imageCapture;
    QVideoSink m_sink;
    std::unique_ptr<QCamera> m_camera;
};
