#pragma once

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QString>

#include <optional>

class AsyncWork;

// The food photo files: one PNG per food in the app's documents folder (not the app
// group, so the widget never sees photos), named by the food's id text plus ".png".
// A stored name is used as a path only when it is a bare file name.
class FoodImageUtil
{
public:
    FoodImageUtil() = delete;

    static QString documentsDirectory();

    // The file of a stored photo name, or "" when the name is absent or is not a bare
    // file name (such a name reads as no photo).
    static QString imageFilePath(const std::optional<QString> &name);

    // The PNG encoding of image (lossless, not resized); empty when there is none.
    static QByteArray pngData(const QImage &image);

    // Encodes and writes image as name + ".png"; the file name, or nullopt when it
    // could not be encoded or written (a file of that name then keeps its bytes). Prints
    // "Saved image to <path>" or "Could not save the image: <error>". Replaces a file of
    // that name.
    static std::optional<QString> saveImage(const QImage &image, const QString &name);
    // As saveImage, with the PNG bytes already made; failure (when given) receives why
    // nothing was written ("the disk is full").
    static std::optional<QString> savePng(
        const QByteArray &png, const QString &name, QString *failure = nullptr);

    // Reads and decodes a stored photo: the photo, or nullopt for an absent or unusable
    // name, a missing file (printed as "Failed to load image: <error>") or bytes that are
    // not an image.
    static std::optional<QImage> readImage(const std::optional<QString> &name);
    // The same on a thread of work's.
    static QFuture<std::optional<QImage>> loadImage(AsyncWork &work, const std::optional<QString> &name);
};
