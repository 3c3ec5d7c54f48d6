#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QtEndian>

// Pictures for the import tests: a detailed meal-sized picture written by Qt's own
// encoders, and GIF, which Qt reads but cannot write, by the small encoder here.
namespace CutPictures {

// Busy enough that PNG spreads its data over several chunks and JPEG over many bytes.
inline QImage meal(QSize size = QSize(640, 480))
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * y) % 256, (x ^ y) % 256));
    return image;
}

inline QByteArray encoded(const QImage &image, const char *format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// A GIF with a 3-3-2 colour table whose codes are all single pixels (a clear code every
// 100 keeps them 9 bits wide). With pixelLimit, the codes stop after that many pixels and
// the image's data ends properly all the same.
inline QByteArray gif(const QImage &image, qint64 pixelLimit = -1)
{
    QByteArray out("GIF89a");
    auto u16 = [&out](int value) {
        out.append(char(value & 0xFF));
        out.append(char(value >> 8));
    };
    u16(image.width());
    u16(image.height());
    out.append(char(0xF7)); // global table of 256 colours
    out.append('\0');
    out.append('\0');
    for (int i = 0; i < 256; ++i) {
        out.append(char(((i >> 5) & 7) * 255 / 7));
        out.append(char(((i >> 2) & 7) * 255 / 7));
        out.append(char((i & 3) * 255 / 3));
    }
    out.append(',');
    u16(0);
    u16(0);
    u16(image.width());
    u16(image.height());
    out.append('\0');
    out.append(char(8)); // LZW minimum code size
    QByteArray codes;
    quint32 bits = 0;
    int held = 0;
    auto put = [&](int code) {
        bits |= quint32(code) << held;
        held += 9;
        while (held >= 8) {
            codes.append(char(bits & 0xFF));
            bits >>= 8;
            held -= 8;
        }
    };
    put(256);
    qint64 written = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (pixelLimit >= 0 && written == pixelLimit)
                break;
            const QRgb p = image.pixel(x, y);
            put((qRed(p) >> 5) << 5 | (qGreen(p) >> 5) << 2 | qBlue(p) >> 6);
            if (++written % 100 == 0)
                put(256);
        }
    }
    put(257);
    if (held > 0)
        codes.append(char(bits & 0xFF));
    for (qsizetype i = 0; i < codes.size(); i += 255) {
        const qsizetype length = qMin<qsizetype>(255, codes.size() - i);
        out.append(char(length));
        out.append(codes.mid(i, length));
    }
    out.append('\0');
    out.append(';');
    return out;
}

// The offsets just after each chunk of a PNG (after its checksum).
inline QList<qsizetype> pngChunkEnds(const QByteArray &png)
{
    QList<qsizetype> ends;
    qsizetype at = 8;
    while (at + 12 <= png.size()) {
        at += 12 + qFromBigEndian<quint32>(png.constData() + at);
        ends.append(at);
    }
    return ends;
}

} // namespace CutPictures
