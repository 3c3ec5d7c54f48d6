/*
 * Drives a camera through one Qt Multimedia capture session that outlives the cameras put into it.
 * The constructor wires the photo and video outputs to the class's signals once; start() then
 * picks a device, creates the camera and attaches it, and stop() undoes this. The camera pointer
 * is the shared state: it is set from a successful start() until stop().
 */
#include "capture/media/QtCaptureDevice.h"

#include "platform/ConsoleLine.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QTextStream>

namespace {

// The back camera when the machine tells one apart, else the default one.
QCameraDevice chooseDevice()
{
    const QList<QCameraDevice> devices = QMediaDevices::videoInputs();
    for (const QCameraDevice &device : devices)
        if (device.position() == QCameraDevice::BackFace)
            return device;
    // With no camera attached this is a null device, which start() reports as a missing one.
    return QMediaDevices::defaultVideoInput();
}
} // namespace

QtCaptureDevice::QtCaptureDevice(QObject *parent)
    : CaptureDevice(parent)
{
    m_session.setImageCapture(&m_imageCapture);
    m_session.setVideoSink(&m_sink);
    connect(&m_sink, &QVideoSink::videoFrameChanged, this, &CaptureDevice::frameArrived);
    connect(&m_imageCapture, &QImageCapture::imageCaptured, this,
        [this](int, const QImage &image) { emit photoCaptured(image); });
}

QtCaptureDevice::~QtCaptureDevice()
{
    stop();
}

bool QtCaptureDevice::start()
{
    const QCameraDevice device = chooseDevice();
    if (device.isNull()) {
        printLine(QStringLiteral("Missing video device."));
        return false;
    }
    // Starting is asynchronous in Qt Multimedia: the GUI thread does not wait for it.
    m_camera = std::make_unique<QCamera>(device);
    if (m_camera->error() != QCamera::NoError) {
        printLine(m_camera->errorString());
        m_camera.reset();
        return false;
    }
    m_session.setCamera(m_camera.get());
    m_camera->start();
    return true;
}

void QtCaptureDevice::stop()
{
    if (!m_camera)
        return;
    // The session lets go of the camera before it is destroyed, so it is not left holding a
    // pointer to it.
    m_session.setCamera(nullptr);
    m_camera->stop();
    m_camera.reset();
}

bool QtCaptureDevice::isRunning() const
{
    return m_camera && m_camera->isActive();
}

bool QtCaptureDevice::hasInput() const
{
    // True as soon as start() succeeds, while isRunning() waits until the camera has become
    // active.
    return m_camera != nullptr;
}

void QtCaptureDevice::capturePhoto()
{
    // A request made before the camera is ready is dropped, and no photo follows.
    if (m_imageCapture.isReadyForCapture())
        m_imageCapture.capture();
}

bool QtCaptureDevice::toggleTorch()
{
    if (!m_camera) {
        printLine(QStringLiteral("Missing video device."));
        return false;
    }
    // Any mode but on, automatic included, turns to on.
    const QCamera::TorchMode next
        = m_camera->torchMode() == QCamera::TorchOn ? QCamera::TorchOff : QCamera::TorchOn;
    if (!m_camera->isTorchModeSupported(next)) {
        printLine(QStringLiteral("Torch could not be used"));
        return false;
    }
    m_camera->setTorchMode(next);
    return true;
}
