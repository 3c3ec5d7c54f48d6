#pragma once

#include "capture/media/CaptureDevice.h"

#include <QImage>
#include <QTimer>

// A camera that films one still picture: its frames and its photos are that picture.
// It lets the camera page be walked on a machine without a camera (the self-test).
class StillImageCaptureDevice : public CaptureDevice
{
    Q_OBJECT

public:
    explicit StillImageCaptureDevice(QImage picture, QObject *parent = nullptr);

    bool start() override;
    void stop() override;
    bool isRunning() const override { return m_timer.isActive(); }
    bool hasInput() const override { return m_timer.isActive(); }
    void capturePhoto() override;
    bool toggleTorch() override { return false; }

private:
    QImage m_picture;
    QTimer m_timer;
};
