#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

class QImage;
class QVideoFrame;
namespace ZXing {
class ImageView;
}

// The one-dimensional product codes the camera reads, in the order it asks for them.
// Two-dimensional codes (QR, Aztec, PDF417, Data Matrix) are never reported.
enum class BarcodeSymbology {
    codabar,
    code39,
    code39Mod43,
    code93,
    code128,
    ean8,
    ean13,
    gs1DataBar,
    gs1DataBarExpanded,
    gs1DataBarLimited,
    interleaved2of5,
    itf14,
    upce,
};

// The brightness plane of one frame: one byte per pixel, rows `stride` bytes apart.
struct LumaFrame
{
    QByteArray data;
    int width = 0;
    int height = 0;
    int stride = 0;

    bool isNull() const { return width <= 0 || height <= 0 || data.size() < qsizetype(stride) * height; }

    // The plane of a video frame: the Y plane of planar and semi-planar YUV frames as it
    // is, the Y bytes of packed YUV, a weighted sum of the channels of RGB ones, and the
    // decoded picture of a JPEG frame; null for any other layout.
    static LumaFrame fromVideoFrame(const QVideoFrame &frame);
    static LumaFrame fromImage(const QImage &image);
};

// A code found in a frame: its text and where it lies, in the frame's pixels.
struct BarcodeHit
{
    QString text;
    QRectF bounds;
};

// Reads the first product code in a frame with ZXing. Safe to use from any thread: it
// holds no state besides the symbologies it looks for.
class BarcodeReader
{
public:
    // All symbologies the decoder supports.
    BarcodeReader();
    // Only the given ones (those it supports; see isSupported).
    explicit BarcodeReader(const QList<BarcodeSymbology> &symbologies);

    // The 13 symbologies in the camera's order.
    static QList<BarcodeSymbology> barcodeTypes();
    // Whether the decoder can read a symbology at all.
    static bool isSupported(BarcodeSymbology symbology);
    // The readable ones among barcodeTypes(), in that order.
    static QList<BarcodeSymbology> availableTypes();

    QList<BarcodeSymbology> symbologies() const { return m_symbologies; }
    // ZXing's format flags for the symbologies (an int to keep ZXing out of this header).
    int formatFlags() const { return m_formats; }

    std::optional<BarcodeHit> read(const LumaFrame &frame) const;
    // Reads a video frame in place, without copying it: YUV, packed YUV and 32-bit RGB
    // layouts, and JPEG frames decoded first. Any other layout gives nothing.
    std::optional<BarcodeHit> read(const QVideoFrame &frame) const;

private:
    std::optional<BarcodeHit> readView(const ZXing::ImageView &view) const;

    QList<BarcodeSymbology> m_symbologies;
    int m_formats = 0;
};
