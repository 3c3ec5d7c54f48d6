/*
 * Takes a photo from file bytes or pixels to base64 text: decode upright, fit into a box, paint on
 * white, encode. Orientation can be applied in decodeUpright or in resizeImage; an image that went
 * through the first must be passed to the second with the default, or it is turned twice.
 */
#include "backend/ImageResizing.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// The flags are bits: a half turn is mirror plus flip, and a 270 degree turn adds the 90 degree
// bit, so three tests cover all eight orientations.
QImage applyOrientation(const QImage &image, QImageIOHandler::Transformations orientation)
{
    if (orientation == QImageIOHandler::TransformationNone)
        return image;
    QTransform t;
    // The same order the image reader applies: mirror, flip, then rotate.
    if (orientation & QImageIOHandler::TransformationRotate90)
        t.rotate(90);
    QImage out = image;
    if (orientation & QImageIOHandler::TransformationMirror)
        out = out.mirrored(true, false);
    if (orientation & QImageIOHandler::TransformationFlip)
        out = out.mirrored(false, true);
    if (!t.isIdentity())
        out = out.transformed(t);
    return out;
}

std::optional<QByteArray> encode(const QImage &image, const char *format, int quality)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A negative quality keeps the writer's default, as the PNG path does.
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image) || bytes.isEmpty())
        return std::nullopt;
    return bytes.toBase64();
}

} // namespace

QSize ImageResizing::fittedSize(const QSizeF &imageSize, const QSizeF &target)
{
    if (imageSize.isEmpty() || target.isEmpty())
        return {};
    // The smaller ratio keeps both sides inside the box: 4000 x 3000 into 1000 x 1000 scales by
    // 0.25 to 1000 x 750. The scale is not capped at 1, so 500 x 250 grows to 1000 x 500.
    const double scale = std::min(target.width() / imageSize.width(), target.height() / imageSize.height());
    // A very thin image would round to nothing: 5000 x 1 scaled by 0.2 has a height of 0.2, which
    // is raised to 1.
    const int width = std::max(1, static_cast<int>(std::lround(imageSize.width() * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(imageSize.height() * scale)));
    return { width, height };
}

std::optional<QImage> ImageResizing::resizeImage(
    const QImage &image, const QSizeF &target, QImageIOHandler::Transformations orientation)
{
    if (image.isNull())
        return std::nullopt;
    const QImage upright = applyOrientation(image, orientation);
    // Measured after turning, because a quarter turn swaps width and height.
    const QSize size = fittedSize(QSizeF(upright.size()), target);
    if (size.isEmpty())
        return std::nullopt;
    QImage canvas(size, QImage::Format_RGB32);
    if (canvas.isNull())
        return std::nullopt;
    // A new QImage holds uninitialised pixels, and white is also what shows through transparent
    // parts of the photo.
    canvas.fill(Qt::white);
    // The size already follows the aspect ratio up to rounding; keeping the ratio here could leave
    // a white strip at an edge.
    const QImage scaled = upright.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&canvas);
    painter.drawImage(QPoint(0, 0), scaled);
    // The painter must let go of the canvas before it is moved into the result.
    painter.end();
    return canvas;
}

QImage ImageResizing::decodeUpright(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Off by default in the reader; without it the EXIF orientation would be ignored.
    reader.setAutoTransform(true);
    return reader.read();
}

std::optional<QByteArray> ImageResizing::pngBase64(const QImage &image)
{
    return encode(image, "png", -1);
}

std::optional<QByteArray> ImageResizing::jpegBase64(const QImage &image, int quality)
{
    return encode(image, "jpeg", quality);
}

std::optional<QByteArray> ImageResizing::uploadText(const QImage &photo)
{
    const auto resized = resizeImage(photo, QSizeF(1000, 1000));
    if (!resized)
        return std::nullopt;
    return pngBase64(*resized);
}
