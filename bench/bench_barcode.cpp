// The camera's barcode path on 1280 x 720 frames holding an EAN-13 code: the time per
// frame of the session's decoder (luma taken from the video frame, then ZXing) against
// ZXing called directly on the same luma buffer with the same hints, in the same run;
// and the GUI thread's longest stall while frames stream in at 30 per second and are
// decoded on the worker.
//
// Usage: bench_barcode [frames]          (default 60; 5 with BRIVO_BENCH_QUICK=1)
#include "bench/BenchMode.h"
#include "capture/media/BarcodeReader.h"
#include "capture/media/FrameDecoder.h"
#include "tests/capture/CaptureFakes.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTimer>

#include <ZXing/DecodeHints.h>
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int frames = argc > 1 ? std::max(5, atoi(argv[1])) : BenchSupport::scaled(60, 5);

    const QImage picture
        = CaptureFrames::barcodeImage(ZXing::BarcodeFormat::EAN13, "4006381333931", { 1280, 720 }, 520, 220);
    // Sensor noise, so the decoder works as on a camera's frames rather than a clean print.
    QImage noisy = picture.convertToFormat(QImage::Format_RGB32);
    QRandomGenerator noise(7);
    for (int y = 0; y < noisy.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(noisy.scanLine(y));
        for (int x = 0; x < noisy.width(); ++x) {
            const int v = std::clamp(qGray(row[x]) * 3 / 4 + 30 + int(noise.bounded(60)) - 30, 0, 255);
            row[x] = qRgb(v, v, v);
        }
    }
    const QVideoFrame frame = CaptureFrames::videoFrame(noisy, QVideoFrameFormat::Format_NV12);
    const LumaFrame luma = LumaFrame::fromVideoFrame(frame);

    FrameDecoder decoder(BarcodeReader(BarcodeReader::availableTypes()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormats(ZXing::BarcodeFormat(decoder.reader().formatFlags())));
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    const ZXing::ImageView view(reinterpret_cast<const uint8_t *>(luma.data.constData()), luma.width,
        luma.height, ZXing::ImageFormat::Lum, luma.stride);

    std::vector<double> ours, direct;
    for (int i = 0; i < frames; ++i) {
        QElapsedTimer t;
        t.start();
        const auto hit = decoder.decode(frame);
        ours.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        const ZXing::Result result = ZXing::ReadBarcode(view, hints);
        direct.push_back(t.nsecsElapsed() / 1e6);
        if (!hit || !result.isValid()) {
            std::fprintf(stderr, "frame %d: the code was not read\n", i);
            return 1;
        }
    }
    const double oursMs = median(ours);
    const double directMs = median(direct);
    std::printf("barcode path per frame: %.2f ms, ZXing directly: %.2f ms, ratio %.2f (goal <= 1.30)\n",
        oursMs, directMs, oursMs / directMs);

    // Streaming: a 1 ms ticker on the GUI thread measures how late it runs while frames
    // arrive every 33 ms and the decoder takes what it can.
    int offered = 0, decoded = 0, dropped = 0;
    double longestStall = 0, longestWork = 0;
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = clock.nsecsElapsed();
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longestStall = std::max(longestStall, (now - lastTick) / 1e6 - 1.0);
        lastTick = now;
    });
    QTimer camera;
    camera.setTimerType(Qt::PreciseTimer);
    camera.setInterval(33);
    QObject::connect(&camera, &QTimer::timeout, [&] {
        ++offered;
        QElapsedTimer work;
        work.start();
        if (!decoder.offer(frame))
            ++dropped;
        longestWork = std::max(longestWork, work.nsecsElapsed() / 1e6);
        if (offered >= frames) {
            camera.stop();
            decoder.waitForIdle();
            QTimer::singleShot(50, &app, &QCoreApplication::quit);
        }
    });
    QObject::connect(&decoder, &FrameDecoder::decoded, [&] { ++decoded; });
    // Warm the worker up, so the first frame does not pay for starting its thread.
    decoder.offer(frame);
    decoder.waitForIdle();
    QCoreApplication::processEvents();
    decoded = 0;
    ticker.start();
    camera.start();
    app.exec();
    std::printf(
        "streaming %d frames: %d decoded, %d dropped while busy; longest GUI stall %.2f ms (goal < 8); "
        "longest GUI-thread work for one frame %.3f ms\n",
        offered, decoded, dropped, longestStall, longestWork);
    return 0;
}
