/*
 * Draws codes as images, feeds them to the reader and the decoder, and compares the text that
 * comes back with what was drawn. The symbology tests call BarcodeReader directly on a luma plane
 * made from an image. The layout tests build video frames, check the plane taken out of them and
 * then run the synchronous decode() on the same frame. The last test uses offer() instead, whose
 * result comes back by signal through the event loop. A slot ending in _data fills a table, and
 * the slot it is named after runs once per row. The class has no members, so tests share no state.
 */
#include "CaptureFakes.h"
#include "capture/media/BarcodeReader.h"
#include "capture/media/FrameDecoder.h"

#include <QSignalSpy>
#include <QTest>

// QTest keeps table cells as QVariant, so the enums used as column types must be known to the
// meta-type system before addColumn and QFETCH can name them.
Q_DECLARE_METATYPE(ZXing::BarcodeFormat)
Q_DECLARE_METATYPE(BarcodeSymbology)

using namespace CaptureFrames;

// Which product codes the camera's decoder reads, from which frame layouts, and that a
// busy decoder drops frames instead of queueing them.
class TestBarcodeReader : public QObject
{
    Q_OBJECT

private slots:
    void readsTheProductSymbologies_data()
    {
        QTest::addColumn<ZXing::BarcodeFormat>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        using F = ZXing::BarcodeFormat;
        QTest::newRow("EAN-13") << F::EAN13 << "4006381333931"
                                << "4006381333931";
        QTest::newRow("EAN-8") << F::EAN8 << "96385074"
                               << "96385074";
        // A UPC-A number has 12 digits and comes back as the 13-digit EAN-13 form: 036000291452
        // gains one zero in front and becomes 0036000291452. Code that compares stored numbers has
        // to expect the longer form.
        QTest::newRow("UPC-A reads as EAN-13 with a leading zero") << F::UPCA << "036000291452"
                                                                   << "0036000291452";
        // UPC-E is reported in its short eight-digit form and is not expanded to the longer UPC-A
        // number.
        QTest::newRow("UPC-E") << F::UPCE << "01234565"
                               << "01234565";
        QTest::newRow("Code 128") << F::Code128 << "BRIVO-128"
                                  << "BRIVO-128";
        QTest::newRow("Code 39") << F::Code39 << "CODE39"
                                 << "CODE39";
        QTest::newRow("Code 93") << F::Code93 << "CODE93"
                                 << "CODE93";
        // The letters at both ends are Codabar's start and stop characters. They are drawn but not
        // part of the result, so A40156B reads as 40156.
        QTest::newRow("Codabar") << F::Codabar << "A40156B"
                                 << "40156";
        QTest::newRow("ITF-14") << F::ITF << "15400141288763"
                                << "15400141288763";
    }
    void readsTheProductSymbologies()
    {
        QFETCH(ZXing::BarcodeFormat, format);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // Made without arguments, the reader looks for its default set, so a symbology missing
        // from the defaults fails its row here.
        const BarcodeReader reader;
        const auto hit = reader.read(LumaFrame::fromImage(barcodeImage(format, text.toStdString())));
        QVERIFY(hit);
        QCOMPARE(hit->text, expected);
        // The bounds lie inside the frame, around the drawn code.
        QVERIFY(QRectF(0, 0, 640, 480).contains(hit->bounds));
        // Half of the 640 pixel width is 320, so a centre strictly between 260 and 380 passes.
        // This catches bounds that lie inside the frame but away from the code.
        QVERIFY(std::abs(hit->bounds.center().x() - 320) < 60);
    }

    void twoDimensionalCodesAreNeverReported_data()
    {
        QTest::addColumn<ZXing::BarcodeFormat>("format");
        QTest::newRow("QR") << ZXing::BarcodeFormat::QRCode;
        QTest::newRow("Data Matrix") << ZXing::BarcodeFormat::DataMatrix;
        QTest::newRow("Aztec") << ZXing::BarcodeFormat::Aztec;
    }
    void twoDimensionalCodesAreNeverReported()
    {
        QFETCH(ZXing::BarcodeFormat, format);
        // The digits are the same ones that read well as EAN-13 in the table above, so the content
        // gives the reader no ground to reject them; the kind of code does.
        const QImage image = barcodeImage(format, "4006381333931", { 640, 480 }, 300, 300);
        QVERIFY(!BarcodeReader().read(LumaFrame::fromImage(image)));
    }

    void availableSymbologiesKeepTheirOrder()
    {
        const QList<BarcodeSymbology> all = BarcodeReader::barcodeTypes();
        // The fixed count makes this test fail when a symbology is added or removed, so the
        // expectations below get looked at again.
        QCOMPARE(all.size(), 13);
        QList<BarcodeSymbology> expected = all;
        // The expected list is the full list with one entry taken out, 13 - 1 = 12, and list
        // comparison checks order as well as membership.
        expected.removeOne(BarcodeSymbology::gs1DataBarLimited); // the decoder has no reader for it
        QCOMPARE(BarcodeReader::availableTypes(), expected);
        QCOMPARE(BarcodeReader().symbologies(), expected);
    }

    void readsExactlyTheSymbologiesAskedFor_data()
    {
        QTest::addColumn<QList<BarcodeSymbology>>("symbologies");
        QTest::addColumn<bool>("readsEan13");
        QTest::addColumn<bool>("readsCode128");
        QTest::newRow("EAN-13 only") << QList { BarcodeSymbology::ean13 } << true << false;
        QTest::newRow("Code 128 only") << QList { BarcodeSymbology::code128 } << false << true;
        // With its one entry unsupported, the reader has nothing left to look for. That must mean
        // reading no codes, not falling back to reading every kind.
        QTest::newRow("only an unsupported one")
            << QList { BarcodeSymbology::gs1DataBarLimited } << false << false;
    }
    void readsExactlyTheSymbologiesAskedFor()
    {
        QFETCH(QList<BarcodeSymbology>, symbologies);
        QFETCH(bool, readsEan13);
        QFETCH(bool, readsCode128);
        const BarcodeReader reader(symbologies);
        // The hit is turned into a bool explicitly because QCOMPARE needs the same type on both
        // sides.
        QCOMPARE(bool(reader.read(
                     LumaFrame::fromImage(barcodeImage(ZXing::BarcodeFormat::EAN13, "4006381333931")))),
            readsEan13);
        QCOMPARE(
            bool(reader.read(LumaFrame::fromImage(barcodeImage(ZXing::BarcodeFormat::Code128, "ABC-1234")))),
            readsCode128);
    }

    void framesOfEveryLayout_data()
    {
        QTest::addColumn<QVideoFrameFormat::PixelFormat>("pixelFormat");
        QTest::addColumn<qreal>("rotation");
        using P = QVideoFrameFormat;
        QTest::newRow("YUV 4:2:0 planar") << P::Format_YUV420P << 0.0;
        QTest::newRow("NV12") << P::Format_NV12 << 0.0;
        QTest::newRow("YUYV") << P::Format_YUYV << 0.0;
        QTest::newRow("UYVY") << P::Format_UYVY << 0.0;
        QTest::newRow("Y8") << P::Format_Y8 << 0.0;
        QTest::newRow("ARGB") << P::Format_ARGB8888 << 0.0;
        QTest::newRow("BGRA") << P::Format_BGRA8888 << 0.0;
        QTest::newRow("RGBX") << P::Format_RGBX8888 << 0.0;
        QTest::newRow("XBGR") << P::Format_XBGR8888 << 0.0;
        QTest::newRow("XRGB") << P::Format_XRGB8888 << 0.0;
        QTest::newRow("ABGR") << P::Format_ABGR8888 << 0.0;
        QTest::newRow("BGRX") << P::Format_BGRX8888 << 0.0;
        // The turned rows compare width and height after the rotation, so a plane that mixes up
        // the two sides is caught.
        QTest::newRow("turned a quarter") << P::Format_NV12 << 90.0;
        QTest::newRow("upside down") << P::Format_YUV420P << 180.0;
    }
    void framesOfEveryLayout()
    {
        QFETCH(QVideoFrameFormat::PixelFormat, pixelFormat);
        QFETCH(qreal, rotation);
        // A coloured page: the luma must weigh the channels in the right order to keep
        // the bars dark and the page light.
        QImage image = barcodeImage(ZXing::BarcodeFormat::EAN13, "5012345678900");
        // The temporary painter ends with this statement, so the image can be read in the next
        // one. In the unturned rows the sample point (5, 5) lies in this red strip. With the usual
        // weights of 0.299 for red and 0.114 for blue its luma is about 76, and about 29 if the
        // two were swapped.
        QPainter(&image).fillRect(QRect(0, 0, 640, 60), QColor(255, 0, 0));
        image = rotated(image, rotation);
        const QVideoFrame frame = videoFrame(image, pixelFormat);
        QVERIFY(frame.isValid());

        const LumaFrame luma = LumaFrame::fromVideoFrame(frame);
        QCOMPARE(luma.width, image.width());
        QCOMPARE(luma.height, image.height());
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        for (const QPoint p : { QPoint(5, 5), QPoint(image.width() / 2, image.height() / 2),
                 QPoint(image.width() - 3, image.height() - 3) }) {
            // Rows are stepped by stride, not width, as they may be padded. The cast keeps values
            // above 127 positive where char is signed; 200 would otherwise read as -56.
            const int got = uchar(luma.data.at(p.y() * luma.stride + p.x()));
            // Three steps leave room for rounding between RGB and YUV, but not for swapped
            // channels.
            QVERIFY2(std::abs(got - lumaOf(rgb.pixel(p))) <= 3,
                qPrintable(QStringLiteral("luma %1 at %2,%3").arg(got).arg(p.x()).arg(p.y())));
        }
        const auto hit = FrameDecoder().decode(frame);
        QVERIFY(hit);
        QCOMPARE(hit->text, QStringLiteral("5012345678900"));
    }

    void blankAndInvalidFramesGiveNothing()
    {
        QVERIFY(!FrameDecoder().decode(videoFrame(blankImage(), QVideoFrameFormat::Format_NV12)));
        QVERIFY(!FrameDecoder().decode(QVideoFrame()));
        QVERIFY(LumaFrame::fromVideoFrame(QVideoFrame()).isNull());
        // A layout the reader does not know gives no plane rather than a wrong one.
        const QVideoFrame deep(QVideoFrameFormat(QSize(64, 48), QVideoFrameFormat::Format_P010));
        QVERIFY(LumaFrame::fromVideoFrame(deep).isNull());
    }

    void aBusyDecoderDropsFrames()
    {
        FrameDecoder decoder;
        // Both spies are attached before the first offer, so no signal of that decode can be
        // missed.
        QSignalSpy decoded(&decoder, &FrameDecoder::decoded);
        QSignalSpy idle(&decoder, &FrameDecoder::idle);
        const QVideoFrame first = videoFrame(
            barcodeImage(ZXing::BarcodeFormat::EAN13, "4006381333931"), QVideoFrameFormat::Format_NV12);
        const QVideoFrame second = videoFrame(
            barcodeImage(ZXing::BarcodeFormat::EAN13, "5012345678900"), QVideoFrameFormat::Format_NV12);
        QVERIFY(decoder.offer(first));
        QVERIFY(decoder.isBusy());
        QVERIFY(!decoder.offer(second)); // dropped: one decode at a time
        // Waiting runs the event loop, which delivers the result. Exactly one hit and one idle
        // afterwards show that the refused frame was not kept for later.
        QVERIFY(idle.wait(Deadline::ms(5000)));
        QCOMPARE(idle.size(), 1);
        QCOMPARE(decoded.size(), 1);
        QCOMPARE(decoded.first().first().value<BarcodeHit>().text, QStringLiteral("4006381333931"));
        QCOMPARE(decoded.first().at(1).toSize(), QSize(640, 480));
        QVERIFY(!decoder.isBusy());
        QVERIFY(decoder.offer(second)); // free again
        QVERIFY(idle.wait(Deadline::ms(5000)));
        // The spy keeps the hits of both decodes, so the second one is the last entry.
        QCOMPARE(decoded.last().first().value<BarcodeHit>().text, QStringLiteral("5012345678900"));
    }
};

// Painting into a QImage needs no window system, so a core application is enough. Its event loop
// is still needed for the idle signal. The moc include below is required because the Q_OBJECT
// class is defined in a source file.
QTEST_GUILESS_MAIN(TestBarcodeReader)
#include "tst_barcodereader.moc"
