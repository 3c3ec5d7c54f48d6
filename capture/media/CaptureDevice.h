#pragma once

#include <QImage>
#include <QObject>

// Only the generated code needs the frame's definition: the app's own code, which holds
// devices without loading Qt Multimedia, can include this header.
class QVideoFrame;
Q_MOC_INCLUDE(<QVideoFrame>)

// One camera as the capture session sees it: it starts and stops, delivers its video
// frames and takes still photos. The app's device wraps Qt Multimedia; tests push frames
// and photos through a device of their own, along the same path.
class CaptureDevice : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~CaptureDevice() override;

    // Configures the camera and starts it; false (after a console message) when there is
    // no camera or it cannot be opened.
    virtual bool start() = 0;
    // Detaches the camera and stops it; frames and photos stop arriving.
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    virtual bool hasInput() const = 0;
    // Asks for one photo; it arrives through photoCaptured, or nothing arrives on failure.
    virtual void capturePhoto() = 0;
    // Switches the torch on when it is off, off when it is on; false when it cannot.
    virtual bool toggleTorch() = 0;

signals:
    void frameArrived(const QVideoFrame &frame);
    void photoCaptured(const QImage &image);
};
