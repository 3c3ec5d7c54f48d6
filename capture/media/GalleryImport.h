#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

// Reads a picture the user picked from disk: the decoder's memory is capped, the
// picture is turned as its EXIF data says, and a file that is missing, empty, not a
// picture in a photo format, cut short or damaged, unreadable or too large gives a
// message for the user instead of an image.
class GalleryImport
{
public:
    struct Result
    {
        QImage image; // null on failure
        QString error; // empty on success
        bool ok() const { return !image.isNull(); }
    };

    // The most the decoder may allocate, and the largest side accepted.
    static constexpr int allocationLimitMb = 256;
    static constexpr int maxSide = 12000;

    static Result load(const QString &path);
    static Result load(const QUrl &url);

    static QString emptyFileMessage();
    static QString notAPictureMessage();
    static QString tooLargeMessage();
    static QString unreadableMessage();
};
