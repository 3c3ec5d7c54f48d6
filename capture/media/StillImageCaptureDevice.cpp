/*
 * Sends one picture as video frames on a timer, from start() until stop(), and as the photo when
 * asked.
 */
#include "capture/media/StillImageCaptureDevice.h"

#include <QVideoFrame>
#include <QVideoFrameFormat>

namespace {
QVideoFrame frameOf(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QVideoFrameFormat::PixelFormat format
        = QVideoFrameFormat::pixelFormatFromImageFormat(image.format());
    QVideoFrame frame(QVideoFrameFormat(image.size(), format));
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    // Rows are copied one by one because the frame may pad its rows differently from the image.
    for (int y = 0; y < image.height(); ++y)
        memcpy(frame.bits(0) + y * frame.bytesPerLine(0), image.constScanLine(y),
            std::min<qsizetype>(image.bytesPerLine(), frame.bytesPerLine(0)));
    frame.unmap();
    return frame;
}
} // namespace

StillImageCaptureDevice::StillImageCaptureDevice(QImage picture, QObject *parent)
    : CaptureDevice(parent)
    , m_picture(std::move(picture))
{
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, [this] { emit frameArrived(frameOf(m_picture)); });
}

bool StillImageCaptureDevice::start()
{
    m_timer.start();
    // The first frame goes out during this call instead of 100 ms later.
    emit frameArrived(frameOf(m_picture));
    return true;
}

void StillImageCaptureDevice::stop()
{
    m_timer.stop();
}

void StillImageCaptureDevice::capturePhoto()
{
    // Queued, so the photo arrives after this call has returned.
    QMetaObject::invokeMethod(
        this, [this] { emit photoCaptured(m_picture); }, Qt::QueuedConnection);
}
