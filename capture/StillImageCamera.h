#pragma once

#include "platform/CameraPermission.h"

#include <QImage>

#include <functional>
#include <memory>

class CaptureDevice;
class CaptureServices;

// Puts a still camera (one picture, filmed by the media module's device), with access
// granted, into the capture services for its lifetime, and the previous camera back
// afterwards. Without the media module the camera finds no device.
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
