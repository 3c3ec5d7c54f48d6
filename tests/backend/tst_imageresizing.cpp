/*
 * Runs generated images through the fitting, decoding and encoding functions and checks sizes,
 * pixel colours and leading bytes. Red and blue halves show which way a picture was turned, since
 * size alone cannot tell a clockwise quarter turn from a counter-clockwise one. For the EXIF cases
 * a JPEG is built in memory with a hand-made orientation tag, decoded upright and then fitted into
 * a 1000 x 1000 box.
 */
#include <QtTest>

#include "backend/ImageResizing.h"

#include <QBuffer>
#include <QPainter>

namespace {

// A photo whose left half is red and right half blue.
QImage halves(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
    image.fill(Qt::blue);
    QPainter p(&image);
    p.fillRect(0, 0, width / 2, height, Qt::red);
    return image;
}

// JPEG bytes carrying an EXIF orientation tag (1..8) right after the start marker.
QByteArray jpegWithOrientation(const QImage &image, quint16 orientation)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    // The explicit lengths matter because these literals contain zero bytes, where a plain C
    // string would end. "MM" announces big-endian numbers, and the closing 8 is the offset of the
    // first directory, directly after this header.
    QByteArray tiff("MM\0*\0\0\0\x08", 8);
    tiff += QByteArray("\0\x01", 2); // one entry
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8); // Orientation, SHORT, count 1
    // High byte first, as the big-endian header requires. A SHORT fills only the first two bytes
    // of the four-byte value field, hence the padding after it.
    tiff += char(orientation >> 8);
    tiff += char(orientation & 0xff);
    tiff += QByteArray("\0\0", 2); // padding of the value
    tiff += QByteArray("\0\0\0\0", 4); // no next IFD
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    // The segment length counts its own two bytes but not the marker: 6 bytes of prefix and 26 of
    // TIFF data make 32, so 34 is written.
    const int length = int(payload.size()) + 2;
    QByteArray app1("\xff\xe1", 2);
    app1 += char(length >> 8);
    app1 += char(length & 0xff);
    app1 += payload;
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

bool near(QColor a, QColor b)
{
    // JPEG compression and scaling shift colours a little, so a channel may be off by up to 39.
    // Pure red and pure blue differ by 255 in two channels and cannot be mistaken for each other.
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

} // namespace

// Fitting photos into the upload box: sizes, opacity, orientation and the encodings.
class TestImageResizing : public QObject
{
    Q_OBJECT
private slots:
    void fittedSizes_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("fitted");
        // The tighter side sets the scale: 1000 / 4000 = 0.25, so 3000 becomes 750.
        QTest::newRow("landscape photo") << QSize(4000, 3000) << QSize(1000, 1000) << QSize(1000, 750);
        QTest::newRow("portrait photo") << QSize(3024, 4032) << QSize(1000, 1000) << QSize(750, 1000);
        QTest::newRow("small image grows") << QSize(500, 250) << QSize(1000, 1000) << QSize(1000, 500);
        QTest::newRow("square") << QSize(2000, 2000) << QSize(1000, 1000) << QSize(1000, 1000);
        QTest::newRow("square correction") << QSize(640, 640) << QSize(1080, 1080) << QSize(1080, 1080);
        QTest::newRow("fraction rounds") << QSize(1500, 1000) << QSize(1000, 1000) << QSize(1000, 667);
        // The scale of 0.1 would leave a height of 0.1, which rounds to 0 and would make an empty
        // image, so each side has a minimum of 1.
        QTest::newRow("sliver keeps a pixel") << QSize(10000, 1) << QSize(1000, 1000) << QSize(1000, 1);
    }
    void fittedSizes()
    {
        QFETCH(QSize, image);
        QFETCH(QSize, box);
        QFETCH(QSize, fitted);
        QCOMPARE(ImageResizing::fittedSize(QSizeF(image), QSizeF(box)), fitted);
        // The pixels are left uninitialised, which does no harm because only the size of the
        // result is read.
        const auto resized = ImageResizing::resizeImage(QImage(image, QImage::Format_RGB32), QSizeF(box));
        QVERIFY(resized);
        QCOMPARE(resized->size(), fitted);
    }

    void transparencyComesOutOpaque()
    {
        QImage clear(400, 200, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        const auto resized = ImageResizing::resizeImage(clear, QSizeF(1000, 1000));
        QVERIFY(resized);
        QVERIFY(!resized->hasAlphaChannel());
        QCOMPARE(resized->pixelColor(500, 250).alpha(), 255);
        // The middle of the 1000 x 500 result was fully transparent in the source, so white here
        // is the background showing through.
        QCOMPARE(resized->pixelColor(500, 250), QColor(Qt::white));
    }

    void orientationFlagIsApplied()
    {
        // Stored sideways (400 x 300); the flag turns it a quarter clockwise.
        const auto resized = ImageResizing::resizeImage(
            halves(400, 300), QSizeF(1000, 1000), QImageIOHandler::TransformationRotate90);
        QVERIFY(resized);
        // Turned first, 400 x 300 becomes 300 x 400; scaling by 2.5 then gives 750 x 1000.
        QCOMPARE(resized->size(), QSize(750, 1000));
        QVERIFY(near(resized->pixelColor(375, 100), Qt::red)); // left half is now on top
        QVERIFY(near(resized->pixelColor(375, 900), Qt::blue));
    }

    void exifOrientationIsApplied_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSize>("fitted");
        QTest::addColumn<QPoint>("redAt");
        // Each point lies 200 pixels in from the edge where the red half should end up, well away
        // from the colour boundary at 500.
        QTest::newRow("upright") << 1 << QSize(1000, 750) << QPoint(200, 375);
        QTest::newRow("rotated 180") << 3 << QSize(1000, 750) << QPoint(800, 375);
        QTest::newRow("rotated 90 clockwise") << 6 << QSize(750, 1000) << QPoint(375, 200);
        QTest::newRow("rotated 90 counter-clockwise") << 8 << QSize(750, 1000) << QPoint(375, 800);
    }
    void exifOrientationIsApplied()
    {
        QFETCH(int, orientation);
        QFETCH(QSize, fitted);
        QFETCH(QPoint, redAt);
        const QImage upright
            = ImageResizing::decodeUpright(jpegWithOrientation(halves(400, 300), quint16(orientation)));
        QVERIFY(!upright.isNull());
        const auto resized = ImageResizing::resizeImage(upright, QSizeF(1000, 1000));
        QVERIFY(resized);
        QCOMPARE(resized->size(), fitted);
        QVERIFY(near(resized->pixelColor(redAt), Qt::red));
    }

    void uploadTextIsPngBase64()
    {
        // The source format has an alpha channel, so the final check shows that it is dropped on
        // the way to the PNG.
        const auto text = ImageResizing::uploadText(halves(4000, 3000, QImage::Format_ARGB32));
        QVERIFY(text);
        QVERIFY(!text->contains('\n'));
        // With this option an invalid character yields an empty array, so malformed text fails the
        // signature check below instead of being skipped over.
        const QByteArray png = QByteArray::fromBase64(*text, QByteArray::AbortOnBase64DecodingErrors);
        QVERIFY(png.startsWith("\x89PNG"));
        QImage decoded;
        QVERIFY(decoded.loadFromData(png, "PNG"));
        QCOMPARE(decoded.size(), QSize(1000, 750));
        QVERIFY(!decoded.hasAlphaChannel());
    }

    void jpegBase64()
    {
        const auto text = ImageResizing::jpegBase64(halves(100, 100), 90);
        QVERIFY(text);
        QVERIFY(QByteArray::fromBase64(*text).startsWith("\xff\xd8"));
    }

    void nothingToDraw()
    {
        QVERIFY(!ImageResizing::resizeImage(QImage(), QSizeF(1000, 1000)));
        QVERIFY(!ImageResizing::uploadText(QImage()));
        QVERIFY(!ImageResizing::pngBase64(QImage()));
        // Bytes that cannot be decoded give a null image, where the calls above give an empty
        // result.
        QVERIFY(ImageResizing::decodeUpright("not an image").isNull());
    }
};

QTEST_GUILESS_MAIN(TestImageResizing)
#include "tst_imageresizing.moc"
