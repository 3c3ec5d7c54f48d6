/*
 * Finds a product code in a picture by handing its brightness, or its RGB pixels, to ZXing. A
 * reader turns its symbologies into one mask of format flags when it is built, and both read
 * overloads wrap their input in an ImageView and end in readView, which runs the decoder and boxes
 * the result. LumaFrame takes the other route: it copies the brightness out, so its bytes outlive
 * the source frame. The video overload of read works on mapped memory instead, and falls back to a
 * LumaFrame only for JPEG.
 */
#include "capture/media/BarcodeReader.h"

#include <QImage>
#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <ZXing/DecodeHints.h>
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <array>

namespace {

// The decoder's format for each symbology; None where the decoder has no reader for it.
ZXing::BarcodeFormat formatOf(BarcodeSymbology symbology)
{
    using F = ZXing::BarcodeFormat;
    // Some symbologies share a flag: code39 with code39Mod43, and interleaved2of5 with itf14. A
    // hit carries only text and bounds, so it does not tell which of the two was asked for.
    switch (symbology) {
    case BarcodeSymbology::codabar:
        return F::Codabar;
    case BarcodeSymbology::code39:
    case BarcodeSymbology::code39Mod43: // the check character is read as part of the text
        return F::Code39;
    case BarcodeSymbology::code93:
        return F::Code93;
    case BarcodeSymbology::code128:
        return F::Code128;
    case BarcodeSymbology::ean8:
        return F::EAN8;
    case BarcodeSymbology::ean13: // UPC-A reads as EAN-13 with a leading 0
        return F::EAN13;
    case BarcodeSymbology::gs1DataBar:
        return F::DataBar;
    case BarcodeSymbology::gs1DataBarExpanded:
        return F::DataBarExpanded;
    case BarcodeSymbology::gs1DataBarLimited:
        return F::None;
    case BarcodeSymbology::interleaved2of5:
    case BarcodeSymbology::itf14: // an ITF of 14 digits
        return F::ITF;
    case BarcodeSymbology::upce:
        return F::UPCE;
    }
    // Reached only by a value outside the enumerators, which then counts as unsupported.
    return F::None;
}

// Copies row by row because source rows may be padded: with width 1278 and stride 1280, row 1 is
// read from byte 1280 and written at byte 1278. The result has no padding, so its stride equals
// its width.
LumaFrame copyPlane(const uchar *bits, int width, int height, int stride)
{
    LumaFrame luma;
    luma.width = width;
    luma.height = height;
    luma.stride = width;
    // Widened before multiplying, so that a large picture's size is not computed in int.
    luma.data.resize(qsizetype(width) * height);
    char *out = luma.data.data();
    for (int y = 0; y < height; ++y)
        std::copy_n(bits + qsizetype(y) * stride, width, out + qsizetype(y) * width);
    return luma;
}

// Packed YUV: every pixel's Y sits at the same offset within each step of `step` bytes.
LumaFrame packedLuma(const uchar *bits, int width, int height, int stride, int offset, int step)
{
    LumaFrame luma;
    luma.width = width;
    luma.height = height;
    luma.stride = width;
    luma.data.resize(qsizetype(width) * height);
    uchar *out = reinterpret_cast<uchar *>(luma.data.data());
    for (int y = 0; y < height; ++y) {
        // YUYV stores Y U Y V, so offset 0 and step 2 pick bytes 0 and 2; UYVY stores U Y V Y, so
        // offset 1 picks bytes 1 and 3.
        const uchar *row = bits + qsizetype(y) * stride + offset;
        uchar *dest = out + qsizetype(y) * width;
        for (int x = 0; x < width; ++x)
            dest[x] = row[step * x];
    }
    return luma;
}

// Four bytes a pixel, the colour channels at the given offsets: BT.601 weights in
// fixed point (77, 150 and 29 out of 256).
LumaFrame fourByteLuma(const uchar *bits, int width, int height, int stride, int r, int g, int b)
{
    LumaFrame luma;
    luma.width = width;
    luma.height = height;
    luma.stride = width;
    luma.data.resize(qsizetype(width) * height);
    uchar *out = reinterpret_cast<uchar *>(luma.data.data());
    for (int y = 0; y < height; ++y) {
        const uchar *row = bits + qsizetype(y) * stride;
        uchar *dest = out + qsizetype(y) * width;
        for (int x = 0; x < width; ++x) {
            const uchar *p = row + 4 * x;
            // The weights add up to 256 and the 128 rounds to nearest, so white gives (255 * 256 +
            // 128) >> 8 = 255 and the sum never overflows a byte. Pure red gives 77. The fourth
            // byte, alpha or filler, is ignored.
            dest[x] = uchar((77 * p[r] + 150 * p[g] + 29 * p[b] + 128) >> 8);
        }
    }
    return luma;
}

} // namespace

LumaFrame LumaFrame::fromImage(const QImage &image)
{
    if (image.isNull())
        return {};
    // A picture that is already 8-bit gray shares its pixels here instead of being converted;
    // copyPlane then makes the only copy.
    const QImage gray = image.format() == QImage::Format_Grayscale8
        ? image
        : image.convertToFormat(QImage::Format_Grayscale8);
    // QImage pads its rows to multiples of 4 bytes, so the stride must come from bytesPerLine and
    // not from the width.
    return copyPlane(gray.constBits(), gray.width(), gray.height(), int(gray.bytesPerLine()));
}

LumaFrame LumaFrame::fromVideoFrame(const QVideoFrame &source)
{
    // Mapping changes the frame object, so it is done on a local handle to the same const source.
    // The bytes are valid only until unmap, which is why the plane is copied out before it.
    QVideoFrame frame(source);
    if (!frame.isValid() || !frame.map(QVideoFrame::ReadOnly))
        return {};
    const int width = frame.width();
    const int height = frame.height();
    const uchar *bits = frame.bits(0);
    const int stride = frame.bytesPerLine(0);
    LumaFrame luma;
    switch (frame.pixelFormat()) {
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_YUV422P:
    case QVideoFrameFormat::Format_YV12:
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21:
    case QVideoFrameFormat::Format_IMC1:
    case QVideoFrameFormat::Format_IMC2:
    case QVideoFrameFormat::Format_IMC3:
    case QVideoFrameFormat::Format_IMC4:
    case QVideoFrameFormat::Format_Y8:
        // In these layouts plane 0 holds one Y byte per pixel, so the colour planes are never
        // touched and one case serves them all.
        luma = copyPlane(bits, width, height, stride);
        break;
    case QVideoFrameFormat::Format_YUYV:
        luma = packedLuma(bits, width, height, stride, 0, 2);
        break;
    case QVideoFrameFormat::Format_UYVY:
        luma = packedLuma(bits, width, height, stride, 1, 2);
        break;
    case QVideoFrameFormat::Format_ARGB8888:
    case QVideoFrameFormat::Format_ARGB8888_Premultiplied:
    case QVideoFrameFormat::Format_XRGB8888:
        // The three numbers are the byte positions of red, green and blue in memory: ARGB has
        // alpha at 0, so red is at 1. Premultiplied colours are weighed as stored.
        luma = fourByteLuma(bits, width, height, stride, 1, 2, 3);
        break;
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRA8888_Premultiplied:
    case QVideoFrameFormat::Format_BGRX8888:
        luma = fourByteLuma(bits, width, height, stride, 2, 1, 0);
        break;
    case QVideoFrameFormat::Format_ABGR8888:
    case QVideoFrameFormat::Format_XBGR8888:
        luma = fourByteLuma(bits, width, height, stride, 3, 2, 1);
        break;
    case QVideoFrameFormat::Format_RGBA8888:
    case QVideoFrameFormat::Format_RGBX8888:
        luma = fourByteLuma(bits, width, height, stride, 0, 1, 2);
        break;
    case QVideoFrameFormat::Format_AYUV:
    case QVideoFrameFormat::Format_AYUV_Premultiplied:
        luma = packedLuma(bits, width, height, stride, 1, 4);
        break;
    default:
        break;
    }
    frame.unmap();
    // Compressed frames are decoded by Qt; other layouts are not read.
    if (luma.isNull() && source.pixelFormat() == QVideoFrameFormat::Format_Jpeg)
        luma = fromImage(source.toImage());
    return luma;
}

BarcodeReader::BarcodeReader()
    : BarcodeReader(barcodeTypes())
{
}

BarcodeReader::BarcodeReader(const QList<BarcodeSymbology> &symbologies)
{
    // Unsupported entries are dropped from both the list and the mask. A repeated entry stays in
    // the list twice but sets the same bits. If nothing remains the mask is 0, and read then finds
    // nothing.
    for (BarcodeSymbology symbology : symbologies) {
        if (!isSupported(symbology))
            continue;
        m_symbologies.append(symbology);
        m_formats |= int(formatOf(symbology));
    }
}

QList<BarcodeSymbology> BarcodeReader::barcodeTypes()
{
    static const QList<BarcodeSymbology> types {
        BarcodeSymbology::codabar,
        BarcodeSymbology::code39,
        BarcodeSymbology::code39Mod43,
        BarcodeSymbology::code93,
        BarcodeSymbology::code128,
        BarcodeSymbology::ean8,
        BarcodeSymbology::ean13,
        BarcodeSymbology::gs1DataBar,
        BarcodeSymbology::gs1DataBarExpanded,
        BarcodeSymbology::gs1DataBarLimited,
        BarcodeSymbology::interleaved2of5,
        BarcodeSymbology::itf14,
        BarcodeSymbology::upce,
    };
    return types;
}

bool BarcodeReader::isSupported(BarcodeSymbology symbology)
{
    // Goes by formatOf alone, so giving a symbology a flag there also makes availableTypes and the
    // constructors accept it.
    return formatOf(symbology) != ZXing::BarcodeFormat::None;
}

QList<BarcodeSymbology> BarcodeReader::availableTypes()
{
    QList<BarcodeSymbology> available;
    for (BarcodeSymbology symbology : barcodeTypes())
        if (isSupported(symbology))
            available.append(symbology);
    return available;
}

std::optional<BarcodeHit> BarcodeReader::read(const LumaFrame &frame) const
{
    // ZXing takes an empty format set to mean all formats, so without the zero check a reader with
    // no symbologies would report anything, two-dimensional codes included.
    if (frame.isNull() || m_formats == 0)
        return std::nullopt;
    // The view only points at the frame's bytes; they need to last until readView returns, which
    // the caller's reference ensures.
    return readView(ZXing::ImageView(reinterpret_cast<const uint8_t *>(frame.data.constData()), frame.width,
        frame.height, ZXing::ImageFormat::Lum, frame.stride));
}

std::optional<BarcodeHit> BarcodeReader::read(const QVideoFrame &source) const
{
    if (m_formats == 0 || !source.isValid())
        return std::nullopt;
    QVideoFrame frame(source);
    if (!frame.map(QVideoFrame::ReadOnly))
        return std::nullopt;
    // The decoder reads the mapped bytes in place: no copy of the frame is made.
    const uint8_t *bits = frame.bits(0);
    const int w = frame.width();
    const int h = frame.height();
    const int stride = frame.bytesPerLine(0);
    // Stays empty for a layout that cannot be read in place. That is kept apart from a view in
    // which no code was found, so only the former can lead to the JPEG fallback.
    std::optional<ZXing::ImageView> view;
    using F = ZXing::ImageFormat;
    switch (frame.pixelFormat()) {
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_YUV422P:
    case QVideoFrameFormat::Format_YV12:
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21:
    case QVideoFrameFormat::Format_IMC1:
    case QVideoFrameFormat::Format_IMC2:
    case QVideoFrameFormat::Format_IMC3:
    case QVideoFrameFormat::Format_IMC4:
    case QVideoFrameFormat::Format_Y8:
        view.emplace(bits, w, h, F::Lum, stride);
        break;
    case QVideoFrameFormat::Format_YUYV:
        // The last argument is the distance between pixels: every second byte is a Y here.
        view.emplace(bits, w, h, F::Lum, stride, 2);
        break;
    case QVideoFrameFormat::Format_UYVY:
        // Starting one byte in skips the leading U; AYUV below likewise skips its alpha byte.
        view.emplace(bits + 1, w, h, F::Lum, stride, 2);
        break;
    case QVideoFrameFormat::Format_AYUV:
    case QVideoFrameFormat::Format_AYUV_Premultiplied:
        view.emplace(bits + 1, w, h, F::Lum, stride, 4);
        break;
    case QVideoFrameFormat::Format_ARGB8888:
    case QVideoFrameFormat::Format_ARGB8888_Premultiplied:
    case QVideoFrameFormat::Format_XRGB8888:
        // ZXing computes the brightness from the colour channels itself; its format name gives
        // their order in memory, with X for the byte it ignores.
        view.emplace(bits, w, h, F::XRGB, stride);
        break;
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRA8888_Premultiplied:
    case QVideoFrameFormat::Format_BGRX8888:
        view.emplace(bits, w, h, F::BGRX, stride);
        break;
    case QVideoFrameFormat::Format_ABGR8888:
    case QVideoFrameFormat::Format_XBGR8888:
        view.emplace(bits, w, h, F::XBGR, stride);
        break;
    case QVideoFrameFormat::Format_RGBA8888:
    case QVideoFrameFormat::Format_RGBX8888:
        view.emplace(bits, w, h, F::RGBX, stride);
        break;
    default:
        break;
    }
    // Decoding has to finish before unmap, since the view points into mapped memory. The hit owns
    // its text and numbers, so it remains valid afterwards.
    std::optional<BarcodeHit> hit = view ? readView(*view) : std::nullopt;
    frame.unmap();
    if (!view && source.pixelFormat() == QVideoFrameFormat::Format_Jpeg)
        hit = read(LumaFrame::fromImage(source.toImage()));
    return hit;
}

std::optional<BarcodeHit> BarcodeReader::readView(const ZXing::ImageView &view) const
{
    ZXing::DecodeHints hints;
    // Turns the int mask back into ZXing's flag set, the reverse of the constructor's cast.
    hints.setFormats(ZXing::BarcodeFormats(ZXing::BarcodeFormat(m_formats)));
    hints.setTryHarder(true);
    // Also looks for codes turned sideways, as when the product is held upright to the camera.
    hints.setTryRotate(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return std::nullopt;
    const QString text = QString::fromStdWString(result.text());
    // An empty text counts as no code, so a returned hit has text in it.
    if (text.isEmpty())
        return std::nullopt;
    const ZXing::Position &position = result.position();
    const std::array<ZXing::PointI, 4> corners { position.topLeft(), position.topRight(),
        position.bottomRight(), position.bottomLeft() };
    // The corners follow the code's own orientation, so a turned code's top left need not be
    // leftmost or highest. Corners (10,50), (12,20), (30,21) and (28,51) give left 10, right 30,
    // top 20 and bottom 51.
    int left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    for (const ZXing::PointI &p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return BarcodeHit { text, QRectF(QPointF(left, top), QPointF(right, bottom)) };
}
