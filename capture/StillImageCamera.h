#pragma once

#include "capture/CaptureDevice.h"
#include "platform/CameraPermission.h"

#include <QImage>
#include <QTimer>

#include <functional>
#include <memory>

class CaptureServices;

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

// Puts a still camera, with access granted, into the capture services for its lifetime,
// and the previous camera back afterwards.
class ScopedStillCamera
{
public:
    ScopedStillCamera(CaptureServices &services, QImage picture);
    ~ScopedStillCamera();
    ScopedStillCamera(const ScopedStillCamera &) = delete;
    ScopedStillCamera &operator=(const ScopedStillCamera &) = delete;

    // A plate of food drawn on a table, for a still camera.
    static QImage samplePicture(QSize size = { 1280, 720 });

private:
    class Permission : public CameraPermission
    {
    protected:
        bool deviceAvailable() const override { return true; }
    };

    CaptureServices &m_services;
    Permission m_permission;
    CameraPermission *m_previousPermission;
    std::function<std::unique_ptr<CaptureDevice>()> m_previousDevice;
};
