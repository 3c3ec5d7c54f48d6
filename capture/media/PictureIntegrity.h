#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// Whether a picture file holds all of its picture. The JPEG, BMP and GIF decoders fill
// what a cut or damaged file lacks (grey, black, the background colour) and still give a
// picture of the full size without reporting an error, so those formats are checked
// here: JPEG by a reduced-size decode that watches libjpeg's warnings, BMP by the bytes
// its header asks for, GIF by walking its blocks to the trailer and counting the pixels
// the first image's codes make. The PNG decoder refuses a cut or damaged file itself
// (missing data, a bad checksum), as do the other decoders the picker takes.
namespace PictureIntegrity {

// format is QImageReader's name for the content ("jpeg", "png", "bmp", "gif", ...).
bool isWhole(QByteArrayView format, const uchar *data, qint64 size);

bool isWholeJpeg(const uchar *data, qint64 size);
bool isWholeBmp(const uchar *data, qint64 size);
bool isWholeGif(const uchar *data, qint64 size);

} // namespace PictureIntegrity
