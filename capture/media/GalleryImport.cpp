#include "capture/media/GalleryImport.h"

#include "capture/media/PictureIntegrity.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <iterator>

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

namespace {

// The formats the picker offers, by the decoders' names; the file's content decides which
// one it is, never its name. Other decoders (icons, text-based formats) are not for photos.
bool isPhotoFormat(const QByteArray &format)
{
    static const QByteArray formats[] = { "jpeg", "png", "bmp", "gif", "webp", "heif" };
    return std::find(std::begin(formats), std::end(formats), format) != std::end(formats);
}

// Whether the file holds all of its picture (see PictureIntegrity).
bool isWholeFile(const QString &path, const QByteArray &format)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (uchar *mapped = file.map(0, size)) {
        const bool whole = PictureIntegrity::isWhole(format, mapped, size);
        file.unmap(mapped);
        return whole;
    }
    const QByteArray bytes = file.readAll();
    return PictureIntegrity::isWhole(
        format, reinterpret_cast<const uchar *>(bytes.constData()), bytes.size());
}

} // namespace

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
    if (!reader.canRead() || !isPhotoFormat(reader.format()))
        return { {}, notAPictureMessage() };
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > maxSide || size.height() > maxSide))
        return { {}, tooLargeMessage() };
    // A cut or damaged picture decodes, in some formats, to a full-size picture partly
    // one flat colour that would be analysed as a meal.
    if (!isWholeFile(path, reader.format()))
        return { {}, unreadableMessage() };
    QImage image = reader.read();
    if (image.isNull()) {
        // A picture whose decoded size would pass the cap is refused before decoding.
        const bool tooLarge = reader.error() == QImageReader::InvalidDataError && size.isValid()
            && qint64(size.width()) * size.height() * 4 > qint64(allocationLimitMb) * 1024 * 1024;
        return { {}, tooLarge ? tooLargeMessage() : unreadableMessage() };
    }
    return { image, {} };
}
