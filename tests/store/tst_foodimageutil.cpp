/*
 * Exercises the way a photo travels from a QImage to PNG bytes, to a file in the documents folder
 * and back through an asynchronous load. The tests that touch the disk first create a
 * ScopedDataRoot, which the documents folder lies under, and then a LogCapture, since the printed
 * lines are part of what is checked. Failures are told apart by how they show: a result without a
 * value, a log line, or silence.
 */
#include <QtTest>

#include "DrainEvents.h"
#include "FullDisk.h"
#include "StoreFixtures.h"
#include "TestSupport.h"
#include "platform/AsyncWork.h"
#include "store/FoodImageUtil.h"

#include <QImage>

// Photo files: where they are written, what is printed, and which stored names are
// read back as a photo.
class TestFoodImageUtil : public QObject
{
    Q_OBJECT

    static std::optional<QImage> load(const std::optional<QString> &name)
    {
        // The work object is local, so the wait below has to finish before it goes out of scope.
        AsyncWork work;
        QFuture<std::optional<QImage>> future = FoodImageUtil::loadImage(work, name);
        future.waitForFinished();
        return future.result();
    }

private slots:
    void saveWritesPngUnderTheDocumentsFolder()
    {
        ScopedDataRoot root;
        LogCapture log;
        QImage image(5, 3, QImage::Format_ARGB32);
        // An alpha of 40 makes the pixels partly transparent, so the lossless check below covers
        // the alpha channel as well as the colours.
        image.fill(QColor(10, 20, 30, 40));
        const QString name = "0F0E1D2C-AAAA-BBBB-CCCC-0123456789AB";
        // The result is the bare file name with its suffix, not a path. That is the form load and
        // imageFilePath take.
        QCOMPARE(FoodImageUtil::saveImage(image, name), std::optional<QString>(name + ".png"));
        const QString path = FoodImageUtil::documentsDirectory() + "/" + name + ".png";
        QVERIFY(path.startsWith(root.path()));
        QCOMPARE(log.lines(), QStringList { "Saved image to " + path });
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A PNG file opens with an eight-byte signature, of which the first four bytes are
        // compared.
        QVERIFY(file.read(8).startsWith("\x89PNG"));
        // Lossless.
        QCOMPARE(QImage(path).convertToFormat(QImage::Format_ARGB32), image);
        QCOMPARE(load(name + ".png")->size(), QSize(5, 3));
    }

    // A null image has no PNG form. Saving it gives no name and, unlike a failed write, prints
    // nothing.
    void nothingToEncodeWritesNothing()
    {
        ScopedDataRoot root;
        LogCapture log;
        QCOMPARE(FoodImageUtil::saveImage(QImage(), "X"), std::nullopt);
        QVERIFY(log.lines().isEmpty());
        QVERIFY(QDir(FoodImageUtil::documentsDirectory()).isEmpty());
    }

    // On a full disk the photo already there keeps its bytes (no empty file replaces
    // it), nothing is left beside it, and the caller hears why.
    void aFullDiskKeepsThePhotoThere()
    {
        ScopedDataRoot root;
        QImage green(6, 4, QImage::Format_RGB32);
        green.fill(Qt::darkGreen);
        const QString name = "0F0E1D2C-AAAA-BBBB-CCCC-0123456789AB";
        QVERIFY(FoodImageUtil::saveImage(green, name));
        const QString path = FoodImageUtil::documentsDirectory() + "/" + name + ".png";
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        // Closed so that the same QFile can be opened again after the failed save; opening a file
        // that is already open fails.
        file.close();

        LogCapture log;
        QImage red(3, 3, QImage::Format_RGB32);
        red.fill(Qt::red);
        QString failure;
        std::optional<QString> saved;
        {
            // The full disk lasts only for this block, so the checks after it run under normal
            // conditions.
            ScopedFullDisk disk;
            BRIVO_REQUIRE_FULL_DISK(disk);
            // Encoding and writing are separate calls here, so the reason for a failed write can
            // be received through the last argument. The log line below carries the same reason.
            saved = FoodImageUtil::savePng(FoodImageUtil::pngData(red), name, &failure);
        }
        QCOMPARE(saved, std::nullopt);
        QCOMPARE(failure, QStringLiteral("the disk is full"));
        QCOMPARE(log.lines(), QStringList { "Could not save the image: the disk is full" });
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        // Hidden files are listed too, so a temporary file with a leading dot would be noticed.
        QCOMPARE(QDir(FoodImageUtil::documentsDirectory()).entryList(QDir::Files | QDir::Hidden),
            QStringList { name + ".png" });
    }

    // The name is refused before it can lead out of the documents folder, and the refusal is
    // logged once, unlike an unusable name given to load, which stays silent.
    void aNameThatIsNotAFileNameIsNotWritten()
    {
        ScopedDataRoot root;
        LogCapture log;
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::white);
        QCOMPARE(FoodImageUtil::saveImage(image, "../escape"), std::nullopt);
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().startsWith("Could not save the image: "));
        QVERIFY(!QFile::exists(root.path() + "/escape.png"));
    }

    void storedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("usable");
        QTest::newRow("photo") << "A.png" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("parent") << "../A.png" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("dotdot") << ".." << false;
    }
    void storedNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, usable);
        // Only a path is worked out here. The file need not exist, and A.png is never written.
        const QString path = FoodImageUtil::imageFilePath(name);
        // An empty path is the sign for an unusable name, so callers have to test for it before
        // opening anything.
        QCOMPARE(!path.isEmpty(), usable);
        if (usable)
            QCOMPARE(path, FoodImageUtil::documentsDirectory() + "/" + name);
        QCOMPARE(FoodImageUtil::imageFilePath(std::nullopt), QString());
    }

    void loading()
    {
        ScopedDataRoot root;
        LogCapture log;
        // Absent and unusable names: no photo, nothing read or printed.
        QCOMPARE(load(std::nullopt), std::nullopt);
        QCOMPARE(load(QStringLiteral("../x.png")), std::nullopt);
        QVERIFY(log.lines().isEmpty());
        // A missing file is printed.
        QCOMPARE(load(QStringLiteral("missing.png")), std::nullopt);
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().startsWith("Failed to load image: "));
        // Bytes that are not an image: no photo, silently.
        QFile junk(FoodImageUtil::documentsDirectory() + "/junk.png");
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not an image");
        junk.close();
        // Drops the line printed for the missing file, so the check below sees only what the junk
        // file causes.
        log.clear();
        QCOMPARE(load(QStringLiteral("junk.png")), std::nullopt);
        QVERIFY(log.lines().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFoodImageUtil)
#include "tst_foodimageutil.moc"
