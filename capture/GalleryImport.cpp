/*
 * Turns a picked file into an image or a message for the user, stopping at the first test it
 * fails. A URL is reduced to a local path, then the file on disk, its content, its dimensions and
 * finally the decode are tried in turn, so the cheap tests spare the costly one. The result
 * carries either an image or a message, not both.
 */
#include "capture/GalleryImport.h"

#include <QFileInfo>
#include <QImageReader>

QString GalleryImport::emptyFileMessage()
{
    return QStringLiteral("That file is empty. Choose a photo of your meal.");
}

QString GalleryImport::notAPictureMessage()
{
    return QStringLiteral("That file is not a picture. Choose a photo of your meal.");
}

QString GalleryImport::tooLargeMessage()
{
    return QStringLiteral("That picture is too large to import. Choose a smaller photo.");
}

QString GalleryImport::unreadableMessage()
{
    return QStringLiteral("That picture could not be read. Choose another photo.");
}

GalleryImport::Result GalleryImport::load(const QUrl &url)
{
    if (!url.isLocalFile())
        return { {}, unreadableMessage() };
    return load(url.toLocalFile());
}

GalleryImport::Result GalleryImport::load(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || !info.isReadable())
        return { {}, unreadableMessage() };
    if (info.size() == 0)
        return { {}, emptyFileMessage() };

    QImageReader reader(path);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(allocationLimitMb);
    // The format comes from the content, never from the file name alone.
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return { {}, notAPictureMessage() };
    // Asked before the pixels are decoded. A format that cannot tell gives an invalid size, which
    // skips this test and leaves the decision to read().
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > maxSide || size.height() > maxSide))
        return { {}, tooLargeMessage() };
    // On failure the byte count is worked out in qint64, because 30000 x 30000 x 4 is
    // 3,600,000,000, more than a 32-bit int holds.
    QImage image = reader.read();
    if (image.isNull()) {
        // A picture whose decoded size would pass the cap is refused before decoding.
        const bool tooLarge = reader.error() == QImageReader::InvalidDataError && size.isValid()
            && qint64(size.width()) * size.height() * 4 > qint64(allocationLimitMb) * 1024 * 1024;
        return { {}, tooLarge ? tooLargeMessage() : unreadableMessage() };
    }
    return { image, {} };
}
