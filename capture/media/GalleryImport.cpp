#include "capture/media/GalleryImport.h"

#include <QFile>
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

namespace {

bool isRestartOrStuffing(uchar marker)
{
    return marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7);
}

// Walks a JPEG's segments, and the coded data after each scan header, to its end-of-image
// marker. The decoder fills whatever a cut file lacks with grey and still gives a picture
// of the full size; a file that ends before that marker is cut.
bool reachesEndOfImage(const uchar *data, qint64 size)
{
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    qint64 i = 2;
    while (i < size) {
        if (data[i] != 0xFF) {
            ++i; // stray bytes between segments: the decoder skips them too
            continue;
        }
        while (i < size && data[i] == 0xFF)
            ++i; // fill bytes
        if (i >= size)
            return false;
        const uchar marker = data[i++];
        if (marker == 0xD9)
            return true;
        if (marker == 0x01 || isRestartOrStuffing(marker))
            continue; // markers without a length
        if (i + 2 > size)
            return false;
        const qint64 length = (qint64(data[i]) << 8) | data[i + 1];
        if (length < 2)
            return false;
        i += length;
        if (marker != 0xDA)
            continue;
        // Coded data runs to the next marker that is neither stuffing nor a restart.
        while (i + 1 < size && !(data[i] == 0xFF && data[i + 1] != 0xFF && !isRestartOrStuffing(data[i + 1])))
            ++i;
        if (i + 1 >= size)
            return false;
    }
    return false;
}

bool isCutJpeg(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const qint64 size = file.size();
    if (uchar *mapped = file.map(0, size)) {
        const bool whole = reachesEndOfImage(mapped, size);
        file.unmap(mapped);
        return !whole;
    }
    const QByteArray bytes = file.readAll();
    return !reachesEndOfImage(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size());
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
    if (!reader.canRead())
        return { {}, notAPictureMessage() };
    // A cut JPEG decodes to a mostly grey picture that would be analysed as a meal.
    if (reader.format() == "jpeg" && isCutJpeg(path))
        return { {}, unreadableMessage() };
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > maxSide || size.height() > maxSide))
        return { {}, tooLargeMessage() };
    QImage image = reader.read();
    if (image.isNull()) {
        // A picture whose decoded size would pass the cap is refused before decoding.
        const bool tooLarge = reader.error() == QImageReader::InvalidDataError && size.isValid()
            && qint64(size.width()) * size.height() * 4 > qint64(allocationLimitMb) * 1024 * 1024;
        return { {}, tooLarge ? tooLargeMessage() : unreadableMessage() };
    }
    return { image, {} };
}
