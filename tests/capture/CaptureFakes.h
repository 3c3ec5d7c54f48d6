/*
 * Stands in for the camera and its permission, and makes the pictures to feed in. The fake device
 * never emits by itself: it keeps running flags, counts the calls made on it, and passes on frames
 * and photos when a test pushes them. The functions below work as a chain: a barcode or blank page
 * is drawn as a QImage, may be rotated, and is then laid out as a video frame in a chosen pixel
 * format, ready for pushFrame.
 */
#pragma once

#include "capture/media/CaptureDevice.h"
#include "platform/CameraPermission.h"

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>
#include <cmath>

// A camera the test drives: frames and photos are pushed by hand and reach the session
// through the same signals as the real camera's.
class FakeCaptureDevice : public CaptureDevice
{
public:
    // Set before start(): false makes the start fail and leaves the device neither running nor
    // with input.
    bool startResult = true;
    bool torchWorks = true;
    int startCalls = 0;
    int photoRequests = 0;
    int torchToggles = 0;

    // Both flags follow startResult, so a failing call on a running device also clears them. The
    // call is counted either way.
    bool start() override
    {
        ++startCalls;
        m_running = startResult;
        m_input = startResult;
        return startResult;
    }
    void stop() override
    {
        m_running = false;
        m_input = false;
    }
    bool isRunning() const override { return m_running; }
    bool hasInput() const override { return m_input; }
    // Only counts the request; no photo comes until the test calls deliverPhoto, so the time
    // between request and photo is in the test's hands.
    void capturePhoto() override { ++photoRequests; }
    bool toggleTorch() override
    {
        // Counted even when torchWorks is false. No on or off state is kept, so the result says
        // only whether the toggle worked.
        ++torchToggles;
        return torchWorks;
    }

    // Emits whatever the running state, so frames can also be sent before start() or after stop().
    void pushFrame(const QVideoFrame &frame) { emit frameArrived(frame); }
    void deliverPhoto(const QImage &image) { emit photoCaptured(image); }

private:
    bool m_running = false;
    bool m_input = false;
};

// Camera access as a machine with or without a camera answers it.
class FakeCameraPermission : public CameraPermission
{
public:
    explicit FakeCameraPermission(bool device)
        : m_device(device)
    {
    }

protected:
    bool deviceAvailable() const override { return m_device; }

private:
    bool m_device;
};

namespace CaptureFrames {

// A code drawn by ZXing's writer on a white page of the given size, centred, with a
// quiet zone around it.
inline QImage barcodeImage(ZXing::BarcodeFormat format, const std::string &text, QSize page = { 640, 480 },
    int codeWidth = 400, int codeHeight = 160)
{
    ZXing::MultiFormatWriter writer(format);
    writer.setMargin(10);
    const ZXing::BitMatrix bits = writer.encode(text, codeWidth, codeHeight);
    QImage code(bits.width(), bits.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < bits.height(); ++y) {
        // Each row is fetched anew because QImage pads rows to four bytes, so rows need not follow
        // each other directly at the code's width.
        uchar *row = code.scanLine(y);
        for (int x = 0; x < bits.width(); ++x)
            row[x] = bits.get(x, y) ? 0 : 255;
    }
    QImage image(page, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Centred by the bitmap's own size rather than the size asked for: 400 by 160 on the default
    // page lands at 120, 160.
    painter.drawImage((page.width() - code.width()) / 2, (page.height() - code.height()) / 2, code);
    return image;
}

inline QImage blankImage(QSize size = { 640, 480 }, QColor color = QColor(200, 200, 200))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The result grows to hold the turned picture: 640 by 480 at 90 degrees becomes 480 by 640.
inline QImage rotated(const QImage &image, qreal degrees)
{
    return image.transformed(QTransform().rotate(degrees));
}

inline uchar lumaOf(QRgb rgb)
{
    // The weights add up to 1, so the result stays within 0 to 255: white gives 255, pure red 76.
    return uchar(std::lround(0.299 * qRed(rgb) + 0.587 * qGreen(rgb) + 0.114 * qBlue(rgb)));
}

// The image as a video frame of the given pixel format, written the way a camera
// driver lays such a frame out (luma only where chroma does not matter: grey 128).
inline QVideoFrame videoFrame(const QImage &source, QVideoFrameFormat::PixelFormat pixelFormat)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    QVideoFrame frame(QVideoFrameFormat(image.size(), pixelFormat));
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    const int w = image.width();
    const int h = image.height();
    auto lumaAt = [&](int x, int y) { return lumaOf(image.pixel(x, y)); };
    switch (pixelFormat) {
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_Y8: {
        for (int y = 0; y < h; ++y) {
            // Rows are found through bytesPerLine, since a frame's rows may be longer than its
            // visible width.
            uchar *row = frame.bits(0) + y * frame.bytesPerLine(0);
            for (int x = 0; x < w; ++x)
                row[x] = lumaAt(x, y);
        }
        // Y8 has one plane and skips this loop. For the others 128 is neutral chroma, and
        // mappedBytes covers row padding too.
        for (int plane = 1; plane < frame.planeCount(); ++plane)
            std::fill_n(frame.bits(plane), frame.mappedBytes(plane), uchar(128));
        break;
    }
    case QVideoFrameFormat::Format_YUYV:
    case QVideoFrameFormat::Format_UYVY: {
        // Luma and chroma bytes alternate. For x = 3, YUYV puts luma at byte 6 and 128 at byte 7;
        // UYVY swaps the two.
        const int lumaOffset = pixelFormat == QVideoFrameFormat::Format_YUYV ? 0 : 1;
        for (int y = 0; y < h; ++y) {
            uchar *row = frame.bits(0) + y * frame.bytesPerLine(0);
            for (int x = 0; x < w; ++x) {
                row[2 * x + lumaOffset] = lumaAt(x, y);
                row[2 * x + 1 - lumaOffset] = 128;
            }
        }
        break;
    }
    default: {
        // Four bytes a pixel, written byte by byte in the order the format's name gives.
        struct Layout
        {
            QVideoFrameFormat::PixelFormat format;
            const char *order;
        };
        static const Layout layouts[] = {
            { QVideoFrameFormat::Format_ARGB8888, "ARGB" },
            { QVideoFrameFormat::Format_XRGB8888, "XRGB" },
            { QVideoFrameFormat::Format_BGRA8888, "BGRA" },
            { QVideoFrameFormat::Format_BGRX8888, "BGRX" },
            { QVideoFrameFormat::Format_ABGR8888, "ABGR" },
            { QVideoFrameFormat::Format_XBGR8888, "XBGR" },
            { QVideoFrameFormat::Format_RGBA8888, "RGBA" },
            { QVideoFrameFormat::Format_RGBX8888, "RGBX" },
        };
        const char *order = nullptr;
        for (const Layout &layout : layouts)
            if (layout.format == pixelFormat)
                order = layout.order;
        // A format outside the table gives an invalid frame, the same result as a failed map.
        if (!order) {
            frame.unmap();
            return {};
        }
        for (int y = 0; y < h; ++y) {
            uchar *row = frame.bits(0) + y * frame.bytesPerLine(0);
            for (int x = 0; x < w; ++x) {
                const QRgb rgb = image.pixel(x, y);
                for (int i = 0; i < 4; ++i) {
                    const char c = order[i];
                    // A and X both fall through to 255, so the pixel is opaque. Pure red in BGRA
                    // order is written as 0, 0, 255, 255.
                    row[4 * x + i] = c == 'R' ? qRed(rgb)
                        : c == 'G'            ? qGreen(rgb)
                        : c == 'B'            ? qBlue(rgb)
                                              : 255;
                }
            }
        }
        break;
    }
    }
    // Ends the write access, so that whoever receives the frame can map it for reading.
    frame.unmap();
    return frame;
}

} // namespace CaptureFrames
