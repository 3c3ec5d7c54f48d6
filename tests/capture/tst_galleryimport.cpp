/*
 * Writes whole, cut and altered pictures to a file and checks whether GalleryImport takes or
 * refuses them. The data function makes every variant from one test picture and pairs it with the
 * expected message, where an empty one means taken. The test function then saves the bytes under a
 * fixed name, loads them and compares the error, the ok state and, for a taken picture, its size.
 */
#include "CutPictures.h"
#include "capture/media/GalleryImport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Picked pictures that are cut short or damaged: the decoders of some formats give a
// full-size picture with the missing part one flat colour, which must never be analysed
// as a meal. Whole pictures in every format the picker offers are taken.
class TestGalleryImport : public QObject
{
    Q_OBJECT

private slots:
    void picturesAreTakenOnlyWhole_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message"); // empty: taken

        const QImage meal = CutPictures::meal();
        const QByteArray jpeg = CutPictures::encoded(meal, "jpeg");
        // A progressive JPEG stores the whole picture in ever finer passes, so half of the file
        // can still decode to a full picture that is merely coarse.
        const QByteArray progressive = CutPictures::encoded(meal, "jpeg", true);
        const QByteArray png = CutPictures::encoded(meal, "png");
        const QByteArray bmp = CutPictures::encoded(meal, "bmp");
        const QByteArray gif = CutPictures::gif(meal);
        // With the proper ending put back, a cut file looks complete to a check of its last bytes
        // alone. The rows that append an ending rule out such a check.
        const QByteArray jpegEnd("\xff\xd9");
        // The chunk has no data, so it is 4 bytes of length, 4 of type and 4 of checksum: 12 in
        // all.
        const QByteArray pngEnd = png.right(12); // the IEND chunk
        const QString refused = GalleryImport::unreadableMessage();
        // Keeps the first part of the bytes and rounds down: half of 1001 bytes is 500.
        auto cut = [](const QByteArray &bytes, double share) {
            return bytes.left(qsizetype(bytes.size() * share));
        };

        QTest::newRow("whole JPEG") << jpeg << QString();
        QTest::newRow("whole progressive JPEG") << progressive << QString();
        QTest::newRow("whole PNG") << png << QString();
        QTest::newRow("whole BMP") << bmp << QString();
        QTest::newRow("whole GIF") << gif << QString();

        QTest::newRow("JPEG cut in half") << cut(jpeg, 0.5) << refused;
        QTest::newRow("JPEG cut in half, end marker appended") << cut(jpeg, 0.5) + jpegEnd << refused;
        QTest::newRow("JPEG cut at 90%, end marker appended") << cut(jpeg, 0.9) + jpegEnd << refused;
        QTest::newRow("progressive JPEG cut in half, end marker appended")
            << cut(progressive, 0.5) + jpegEnd << refused;
        QTest::newRow("PNG cut in half") << cut(png, 0.5) << refused;
        QTest::newRow("PNG cut in half, end chunk appended") << cut(png, 0.5) + pngEnd << refused;
        // A cut at a chunk's end leaves the remaining chunks whole, with matching checksums, so
        // only the missing picture data can give it away. With five ends, 5 / 2 picks index 2, the
        // third.
        const QList<qsizetype> chunkEnds = CutPictures::pngChunkEnds(png);
        QVERIFY(chunkEnds.size() > 4); // several data chunks
        QTest::newRow("PNG cut after a data chunk, end chunk appended")
            << png.left(chunkEnds.at(chunkEnds.size() / 2)) + pngEnd << refused;
        QTest::newRow("BMP cut in half") << cut(bmp, 0.5) << refused;
        QTest::newRow("BMP cut at 90%") << cut(bmp, 0.9) << refused;
        // The smallest possible cut: even one missing byte must be noticed.
        QTest::newRow("BMP one byte short") << bmp.chopped(1) << refused;
        QTest::newRow("GIF cut in half") << cut(gif, 0.5) << refused;
        QTest::newRow("GIF cut at 90%") << cut(gif, 0.9) << refused;
        QTest::newRow("GIF cut in half, trailer appended") << cut(gif, 0.5) + ';' << refused;
        QTest::newRow("GIF cut at 90%, trailer appended") << cut(gif, 0.9) + ';' << refused;
        // Here the picture data itself is short. The width is widened to 64 bits before the
        // multiplication, so the product cannot overflow an int.
        QTest::newRow("GIF whose image data stops at half the picture")
            << CutPictures::gif(meal, qint64(meal.width()) * meal.height() / 2) << refused;

        // The picker offers photos; a picture in another format is not taken, whatever
        // its name says.
        QTest::newRow("PPM picture") << CutPictures::encoded(meal, "ppm")
                                     << GalleryImport::notAPictureMessage();
    }
    void picturesAreTakenOnlyWhole()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // Named as a photo: the content decides.
        const QString path = dir.filePath(QStringLiteral("meal.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A short write would make a whole picture look cut, so the count is checked, and the file
        // is closed before loading so that all bytes are in it.
        QCOMPARE(file.write(content), content.size());
        file.close();

        const GalleryImport::Result result = GalleryImport::load(path);
        QCOMPARE(result.error, message);
        QCOMPARE(result.ok(), message.isEmpty());
        if (result.ok())
            QCOMPARE(result.image.size(), CutPictures::meal().size());
    }
};

QTEST_MAIN(TestGalleryImport)
#include "tst_galleryimport.moc"
