// Preparing a 4032 x 3024 camera photo for upload (decode, fit into 1000 x 1000, PNG,
// base64) with the app's own code, against ImageMagick's convert doing the same work on
// the same photo. Reports the time ratio and the peak memory of each, measured in child
// processes so neither run sees the other's memory.
//
// Usage: bench_image_prep [runs]          (default 5; 1 with BRIVO_BENCH_QUICK=1)
#include "backend/ImageResizing.h"
#include "bench/BenchMode.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

// Handed to posix_spawn, which takes the environment as an argument. The children thus see this
// process's variables, including the ones set in main.
extern char **environ;

namespace {

// A photo-like picture: smooth gradients, shapes and sensor noise, so the JPEG and PNG
// encoders see realistic content.
QImage makePhoto()
{
    // Four bytes a pixel make about 46.5 MiB of raw picture. The 32-bit format is also what allows
    // the noise loop to treat a scan line as an array of QRgb.
    QImage image(4032, 3024, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 3024);
    sky.setColorAt(0, QColor(90, 140, 210));
    sky.setColorAt(1, QColor(230, 200, 160));
    p.fillRect(image.rect(), sky);
    // The fixed seed makes the program draw the same shapes and noise each time, so runs can be
    // compared.
    QRandomGenerator random(42);
    for (int i = 0; i < 300; ++i) {
        p.setBrush(QColor::fromHsv(random.bounded(360), 120 + random.bounded(120), 80 + random.bounded(170)));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(random.bounded(4032), random.bounded(3024)), 40 + random.bounded(400),
            40 + random.bounded(300));
    }
    // Painting has to be finished before the pixels are written directly through scanLine.
    p.end();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // bounded(17) gives 0 to 16, so the noise runs from -8 to 8. The same offset goes to
            // all three channels, which changes brightness more than hue. Clamping matters because
            // qRgb keeps the low eight bits: 250 + 8 = 258 would otherwise wrap round to 2.
            const int n = int(random.bounded(17)) - 8;
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255),
                std::clamp(qBlue(c) + n, 0, 255));
        }
    }
    return image;
}

// The app's work on one photo file: decode upright, fit, PNG, base64.
qsizetype prepare(const QString &photoPath)
{
    QFile file(photoPath);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Reading the file is part of the measured work. The result is the length of the base64 text,
    // or -1 when the file cannot be opened or no text comes back.
    const QImage photo = ImageResizing::decodeUpright(file.readAll());
    const auto text = ImageResizing::uploadText(photo);
    return text ? text->size() : -1;
}

// The default values describe a failed run, so runChild can return an empty ChildRun when the
// spawn or the wait fails.
struct ChildRun
{
    double seconds = 0;
    long maxRssKiB = 0;
    bool ok = false;
};

ChildRun runChild(const QList<QByteArray> &argv)
{
    // The pointers lead into the caller's byte arrays, which outlive this call. The null at the
    // end marks the end of the list for posix_spawn.
    std::vector<char *> args;
    for (const QByteArray &a : argv)
        args.push_back(const_cast<char *>(a.constData()));
    args.push_back(nullptr);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    // posix_spawn does not search PATH, so the first argument must be a path to the program; main
    // passes its own file path and /bin/sh.
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return {};
    int status = 0;
    rusage usage {};
    // wait4 reports the usage of this one child, whereas getrusage for children would mix the
    // peaks of both programs. For the shell, the peak is that of the largest process it waited
    // for, not the sum over the pipeline.
    if (wait4(pid, &status, 0, &usage) != pid)
        return {};
    // A child killed by a signal counts as failed, as does one with a nonzero exit status.
    return { timer.nsecsElapsed() / 1e9, usage.ru_maxrss, WIFEXITED(status) && WEXITSTATUS(status) == 0 };
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Returns an empty string when neither the fixed places nor the search path has the program, and
// main then stops.
QString findConvert()
{
    // The real ImageMagick binary, not a wrapper earlier on the path.
    for (const char *candidate : { "/usr/bin/convert-im6.q16", "/usr/bin/convert", "/usr/bin/magick" }) {
        if (QFile::exists(QString::fromLatin1(candidate)))
            return QString::fromLatin1(candidate);
    }
    return QStandardPaths::findExecutable(QStringLiteral("convert"));
}

} // namespace

int main(int argc, char **argv)
{
    // The program starts itself with --prepare to be measured as a child. This branch comes before
    // the photo is drawn and before the GUI application exists, so neither adds to the child's
    // time or memory.
    if (argc == 3 && qstrcmp(argv[1], "--prepare") == 0) {
        QCoreApplication app(argc, argv);
        return prepare(QString::fromLocal8Bit(argv[2])) > 0 ? 0 : 1;
    }
    // Must be set before QGuiApplication is constructed, which picks its platform then. Offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A number on the command line overrides the quick mode. Text that is not a number converts to
    // 0 and is raised to 1.
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : BenchSupport::scaled(5);
    const QString convert = findConvert();
    if (convert.isEmpty()) {
        std::fprintf(stderr, "ImageMagick's convert is not installed\n");
        return 1;
    }

    QTemporaryDir dir;
    const QString photoPath = dir.filePath(QStringLiteral("photo.jpg"));
    if (!makePhoto().save(photoPath, "JPEG", 92)) {
        std::fprintf(stderr, "cannot write the photo\n");
        return 1;
    }
    std::printf("photo: 4032x3024 JPEG, %lld bytes; %d runs; %d cores\n",
        static_cast<long long>(QFile(photoPath).size()), runs, QThread::idealThreadCount());

    // In-process time of the app's work alone (no process start-up).
    std::vector<double> inProcess;
    qsizetype textSize = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        textSize = prepare(photoPath);
        inProcess.push_back(t.nsecsElapsed() / 1e9);
    }

    const QByteArray self = QCoreApplication::applicationFilePath().toLocal8Bit();
    const QByteArray shell = "/bin/sh";
    const QByteArray out = dir.filePath(QStringLiteral("convert.b64")).toLocal8Bit();
    // The quotes keep paths with spaces in one piece. The resize fits the photo inside the box and
    // keeps its shape, so 4032 x 3024 becomes 1000 x 750. -w0 stops base64 from adding line
    // breaks, so the output size counts the text alone.
    const QByteArray pipeline = "'" + convert.toLocal8Bit() + "' '" + photoPath.toLocal8Bit()
        + "' -auto-orient -resize 1000x1000 -background white -alpha remove png:- | base64 -w0 > '" + out
        + "'";
    std::vector<double> oursTimes, theirsTimes;
    long oursRss = 0, theirsRss = 0;
    // The two programs take turns, so a slow spell of the machine affects both.
    for (int i = 0; i < runs; ++i) {
        const ChildRun ours = runChild({ self, "--prepare", photoPath.toLocal8Bit() });
        const ChildRun theirs = runChild({ shell, "-c", pipeline });
        if (!ours.ok || !theirs.ok) {
            std::fprintf(stderr, "a run failed (ours %d, convert %d)\n", ours.ok, theirs.ok);
            return 1;
        }
        oursTimes.push_back(ours.seconds);
        theirsTimes.push_back(theirs.seconds);
        // Memory keeps the highest peak of the runs, while time uses the median.
        oursRss = std::max(oursRss, ours.maxRssKiB);
        theirsRss = std::max(theirsRss, theirs.maxRssKiB);
    }

    const double oursMedian = median(oursTimes);
    const double theirsMedian = median(theirsTimes);
    std::printf("app, in process:        median %.3f s (base64 text %lld bytes)\n", median(inProcess),
        static_cast<long long>(textSize));
    std::printf("app, child process:     median %.3f s, peak RSS %ld MiB\n", oursMedian, oursRss / 1024);
    std::printf("convert, child process: median %.3f s, peak RSS %ld MiB (%lld bytes of base64)\n",
        theirsMedian, theirsRss / 1024, static_cast<long long>(QFile(QString::fromLocal8Bit(out)).size()));
    std::printf("time ratio app / convert: %.2f\n", oursMedian / theirsMedian);
    // The lower limit of 1 prevents a division by zero.
    std::printf("memory ratio app / convert: %.2f\n", double(oursRss) / double(std::max(1L, theirsRss)));
    return 0;
}
