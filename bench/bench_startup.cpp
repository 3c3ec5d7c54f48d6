// The app's start-up, whole process against whole process: from starting the program to
// the first frame of the main view (offscreen, a signed-in user with a day of foods),
// against a bare Qt Quick window in a program that links Qt Quick only, built with the same
// Qt and measured the same way in the same run (alternating runs, medians; goal: ratio at
// most 1.3, with the main view's content fully visible in that first frame), and against
// the same window showing one line of text (goal: at most 1.2); resident memory 3 s after start and its peak
// until then against the same bare window (goal: ratio at most 1.3); and the shared
// libraries each has mapped by then. With BRIVO_BENCH_QUICK=1, one round of each.
#include "bench/BenchMode.h"
#include "model/Food.h"
#include "platform/Sandbox.h"
#include "services/AppConfig.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"

#include "bench/BareWindow.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <QTextStream>
#include <QThread>

#include <algorithm>

namespace {

QTextStream out(stdout);

struct Start
{
    double firstFrameMs = -1;
    qint64 residentKb = -1;
    qint64 peakResidentKb = -1;
    int sharedLibraries = -1;
    QString line;
};

// Starts program, times its "first-frame" line and, with sampleAfterMs, reads its
// resident memory that long after the start; then ends it.
Start run(const QString &program, const QStringList &arguments, int sampleAfterMs = 0)
{
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    Start result;
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    QByteArray output;
    while (process.waitForReadyRead(20000)) {
        output += process.readAllStandardOutput();
        const qsizetype at = output.indexOf("first-frame");
        if (at >= 0 && output.indexOf('\n', at) > at) {
            result.firstFrameMs = timer.nsecsElapsed() / 1e6;
            result.line = QString::fromUtf8(output.mid(at, output.indexOf('\n', at) - at));
            break;
        }
    }
    if (sampleAfterMs > 0 && result.firstFrameMs >= 0) {
        const qint64 left = sampleAfterMs - timer.elapsed();
        if (left > 0)
            QThread::msleep(left);
        result.residentKb = BenchSupport::residentKilobytes(process.processId());
        result.peakResidentKb = BenchSupport::statusKilobytes(process.processId(), "VmHWM:");
        result.sharedLibraries = BenchSupport::sharedLibraries(process.processId());
    }
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir root;
    QTemporaryDir runtime;
    QTemporaryDir config;
    QFile::setPermissions(
        runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("BRIVO_DATA_ROOT", root.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    const QString brivo = QStringLiteral(BRIVO_APP_PATH);
    const QString bare = BenchSupport::bareWindowProgram();
    const QStringList bareWindow { QStringLiteral("390"), QStringLiteral("844") };
    const QStringList textWindow { QStringLiteral("390"), QStringLiteral("844"), QStringLiteral("--text") };

    // A returning user: onboarded, signed in on this device, with today's foods.
    const QString group = Sandbox::appGroupContainer(AppConfig::appGroupIdentifier());
    QDir().mkpath(group + "/Library/Preferences");
    {
        QFile suite(group + "/Library/Preferences/" + AppConfig::appGroupIdentifier() + ".json");
        suite.open(QIODevice::WriteOnly);
        suite.write(R"({"onboarded":true,"migratedToAppGroup":true})");
    }
    {
        QDir().mkpath(root.path() + "/auth");
        QFile accounts(root.path() + "/auth/accounts.json");
        accounts.open(QIODevice::WriteOnly);
        accounts.write(R"({"signedIn":"apple.com","accounts":{"apple.com":{"uid":"bench-user"}}})");
    }
    {
        PersistenceController store(AppConfig::appGroupIdentifier());
        for (int i = 0; i < 4; ++i) {
            Food food;
            food.id = QUuid::createUuid();
            food.date = QDateTime::currentDateTime().addSecs(-600 * i);
            food.name = QStringLiteral("Meal %1").arg(i + 1);
            food.servingCalories = 250 + 50 * i;
            food.protein = 20;
            food.carbs = 30;
            food.fats = 10;
            food.quantity = 1;
            FoodActionsCoreData::addFood(store, food);
        }
    }

    // Warm the file cache for both, then alternate.
    const Start check = run(brivo, { "--first-frame" });
    run(bare, bareWindow);
    run(bare, textWindow);
    if (check.firstFrameMs < 0 || !check.line.startsWith(QLatin1String("first-frame screen 2"))) {
        out << "the app did not show the main view: "
            << (check.line.isEmpty() ? "no first frame" : check.line) << Qt::endl;
        return 1;
    }
    const bool contentShown = check.line.endsWith(QLatin1String(" content"));

    const int rounds = BenchSupport::scaled(11);
    QList<double> appStarts, bareStarts, textStarts;
    for (int i = 0; i < rounds; ++i) {
        appStarts.append(run(brivo, { "--first-frame" }).firstFrameMs);
        bareStarts.append(run(bare, bareWindow).firstFrameMs);
        textStarts.append(run(bare, textWindow).firstFrameMs);
    }
    const double appStart = BenchSupport::median(appStarts);
    const double bareStart = BenchSupport::median(bareStarts);
    const double textStart = BenchSupport::median(textStarts);
    out << QStringLiteral("start to first frame, main view: app %1 ms, bare Qt Quick window %2 ms, "
                          "ratio %3 (goal <= 1.3); content fully visible in that frame: %4")
               .arg(appStart, 0, 'f', 1)
               .arg(bareStart, 0, 'f', 1)
               .arg(appStart / bareStart, 0, 'f', 2)
               .arg(contentShown ? "yes" : "no")
        << Qt::endl;
    out << QStringLiteral("the same against a bare window showing one line of text: window %1 ms, "
                          "ratio %2 (goal <= 1.2)")
               .arg(textStart, 0, 'f', 1)
               .arg(appStart / textStart, 0, 'f', 2)
        << Qt::endl;

    const int memoryRounds = BenchSupport::scaled(3);
    QList<double> appMemory, bareMemory, appPeak, barePeak;
    int appLibraries = -1, bareLibraries = -1;
    for (int i = 0; i < memoryRounds; ++i) {
        const Start app = run(brivo, { "--first-frame" }, 3000);
        const Start window = run(bare, bareWindow, 3000);
        appMemory.append(app.residentKb / 1024.0);
        bareMemory.append(window.residentKb / 1024.0);
        appPeak.append(app.peakResidentKb / 1024.0);
        barePeak.append(window.peakResidentKb / 1024.0);
        appLibraries = app.sharedLibraries;
        bareLibraries = window.sharedLibraries;
    }
    const auto printMemory
        = [&out](const QString &what, const QList<double> &app, const QList<double> &bare) {
              const double appMb = BenchSupport::median(app);
              const double bareMb = BenchSupport::median(bare);
              out << QStringLiteral("%1: app %2 MiB, bare Qt Quick window %3 MiB, ratio %4 (goal <= 1.3)")
                         .arg(what)
                         .arg(appMb, 0, 'f', 1)
                         .arg(bareMb, 0, 'f', 1)
                         .arg(appMb / bareMb, 0, 'f', 2)
                  << Qt::endl;
          };
    printMemory(QStringLiteral("resident memory 3 s after start, main view"), appMemory, bareMemory);
    printMemory(QStringLiteral("peak resident memory of that start"), appPeak, barePeak);
    out << QStringLiteral("shared libraries mapped 3 s after start (plugins included): app %1, bare Qt "
                          "Quick window %2")
               .arg(appLibraries)
               .arg(bareLibraries)
        << Qt::endl;
    return 0;
}
