/*
 * Encodes photos to PNG files in the documents folder and decodes them again. Saving goes from an
 * image through pngData to savePng, which returns the file name that readImage and loadImage later
 * take. Paths for reading and writing both come from imageFilePath, so a name it refuses reaches
 * no file. Nothing is kept between calls.
 */
#include "store/FoodImageUtil.h"

#include "platform/AsyncWork.h"
#include "platform/FileWriting.h"
#include "platform/Sandbox.h"
#include "store/StoreLog.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>

QString FoodImageUtil::documentsDirectory()
{
    return Sandbox::documentsDirectory();
}

QString FoodImageUtil::imageFilePath(const std::optional<QString> &name)
{
    if (!name || !Sandbox::isBareFileName(*name))
        return {};
    return documentsDirectory() + QLatin1Char('/') + *name;
}

QByteArray FoodImageUtil::pngData(const QImage &image)
{
    if (image.isNull())
        return {};
    // QBuffer writes into bytes in memory; when encoding fails, whatever was already written is
    // dropped and an empty array returned.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

std::optional<QString> FoodImageUtil::saveImage(const QImage &image, const QString &name)
{
    return savePng(pngData(image), name);
}

std::optional<QString> FoodImageUtil::savePng(const QByteArray &png, const QString &name, QString *failure)
{
    const auto fail = [failure](const QString &reason) -> std::optional<QString> {
        qCInfo(lcStore).noquote() << QStringLiteral("Could not save the image: ") + reason;
        if (failure)
            *failure = reason;
        return std::nullopt;
    };
    // No bytes, as from a null image, ends here without a log line, and failure is left untouched.
    if (png.isEmpty())
        return std::nullopt;
    const QString fileName = name + QStringLiteral(".png");
    const QString path = imageFilePath(fileName);
    if (path.isEmpty())
        return fail(QStringLiteral("the name is not a file name"));
    // Written whole or not at all: a photo replaced by a failed write keeps the old one.
    if (const std::optional<FileWriteError> error = FileWriting::replaceFile(path, png))
        return fail(error->reason);
    qCInfo(lcStore).noquote() << QStringLiteral("Saved image to ") + path;
    return fileName;
}

std::optional<QImage> FoodImageUtil::readImage(const std::optional<QString> &name)
{
    const QString path = imageFilePath(name);
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCInfo(lcStore).noquote() << QStringLiteral("Failed to load image: ") + file.errorString();
        return std::nullopt;
    }
    QImage image;
    if (!image.loadFromData(file.readAll()))
        return std::nullopt;
    return image;
}

QFuture<std::optional<QImage>> FoodImageUtil::loadImage(AsyncWork &work, const std::optional<QString> &name)
{
    // An unusable name is answered with a finished future, so no work is queued for it.
    if (imageFilePath(name).isEmpty())
        return QtFuture::makeReadyFuture(std::optional<QImage>());
    // The name is captured by copy because the lambda may run after the caller's string is gone.
    return work.run([name] { return readImage(name); });
}
