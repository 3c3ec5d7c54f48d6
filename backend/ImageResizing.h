#pragma once

#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QSize>
#include <QSizeF>

#include <optional>

// Redraws photos at a bounded size, opaque and upright, before they are encoded for the
// backend. Stateless and safe to call from any thread.
class ImageResizing
{
public:
    // The largest size with the image's aspect ratio that fits in target, in whole pixels
    // (fractions round to the nearest pixel, never below 1). Empty for an empty input.
    static QSize fittedSize(const QSizeF &imageSize, const QSizeF &target);

    // Fits the image (as displayed after applying orientation) into target on an opaque
    // white canvas; none when there is nothing to draw.
    static std::optional<QImage> resizeImage(const QImage &image, const QSizeF &target,
        QImageIOHandler::Transformations orientation = QImageIOHandler::TransformationNone);

    // Decodes image bytes with their orientation applied (EXIF for JPEG); a null image
    // when the bytes are not an image.
    static QImage decodeUpright(const QByteArray &bytes);

    // Encodings for upload: PNG or JPEG bytes as standard base64 with padding and no line
    // breaks; none when the image is null or the encoder fails.
    static std::optional<QByteArray> pngBase64(const QImage &image);
    static std::optional<QByteArray> jpegBase64(const QImage &image, int quality);

    // The meal and label photo for upload: fitted into 1000 x 1000, PNG, base64.
    static std::optional<QByteArray> uploadText(const QImage &photo);
};
