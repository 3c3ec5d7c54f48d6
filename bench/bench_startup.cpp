// The app's start-up, whole process against whole process: from starting the program to
// the first frame of the main view (offscreen, a signed-in user with a day of foods),
// against a bare Qt Quick window in a program that links Qt Quick only, built with the same
// Qt and measured the same way in the same run (alternating runs, medians; goal: ratio at
// most 1.3, with the main view's content fully visible in that first frame), and against
// the same window showing one line of text (goal: at most 1.2); resident memory 3 s after start and its peak
// until then against the same bare window (goal: ratio at most 1.3); and the shared
// libraries each has mapped by then. With BRIVO_BENCH_QUICK=1, one round of each.
//
// Other builds of the app can run in the same rounds, so that a change is measured against
// the build before it under the same load:
//   bench_startup [--also LABEL=PROGRAM]...
// Each program starts on a data root of its own, filled the same way, one after the other in
// every round with the app and the two windows.
#include "bench/BenchMode.h"
#include "model/Food.h"
#include "platform/Sandbox.h"
#include "services/AppConfig.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"

#include "bench/BareWindow.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <memory>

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

// A program the rounds start, with what it is started with and what each start gave.
struct Program
{
    QString label;
    QString path;
    QStringList arguments;
    QProcessEnvironment environment;
    QList<double> starts;
    QList<double> resident;
    QList<double> peak;
    int libraries = -1;
};

// Starts program, times its "first-frame" line and, with sampleAfterMs, reads its
// resident memory that long after the start; then ends it.
Start run(const Program &program, int sampleAfterMs = 0)
{
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setProcessEnvironment(program.environment);
    Start result;
    QElapsedTimer timer;
    timer.start();
    process.start(program.path, program.arguments);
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

// The folders one app starts with: its data root, runtime and configuration folders.
struct Home
{
    QTemporaryDir root;
    QTemporaryDir runtime;
    QTemporaryDir config;
};

// A returning user: onboarded, signed in on this device, with today's foods. The store is
// written by this program's store code, under the data root of home.
QProcessEnvironment prepare(const Home &home)
{
    QFile::setPermissions(
        home.runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BRIVO_DATA_ROOT"), home.root.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.runtime.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.config.path());
    if (environment.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    // The store code below finds its folders as the app does, from the environment.
    for (const char *name : { "BRIVO_DATA_ROOT", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME" })
        qputenv(name, environment.value(QString::fromLatin1(name)).toLocal8Bit());
    const QString group = Sandbox::appGroupContainer(AppConfig::appGroupIdentifier());
    QDir().mkpath(group + "/Library/Preferences");
    {
        QFile suite(group + "/Library/Preferences/" + AppConfig::appGroupIdentifier() + ".json");
        suite.open(QIODevice::WriteOnly);
        suite.write(R"({"onboarded":true,"migratedToAppGroup":true})");
    }
    {
        QDir().mkpath(home.root.path() + "/auth");
        QFile accounts(home.root.path() + "/auth/accounts.json");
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
    return environment;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption also(QStringLiteral("also"),
        QStringLiteral("Another build of the app, started in the same rounds."),
        QStringLiteral("label=program"));
    parser.addHelpOption();
    parser.addOption(also);
    parser.process(app);

    // This build's app first, then the others in the order given.
    QList<std::pair<QString, QString>> builds { { QStringLiteral("app"), QStringLiteral(BRIVO_APP_PATH) } };
    for (const QString &value : parser.values(also)) {
        const qsizetype at = value.indexOf(QLatin1Char('='));
        const QString path = at > 0 ? value.mid(at + 1) : QString();
        if (path.isEmpty() || !QFileInfo(path).isExecutable()) {
            out << "--also takes label=program, an executable: " << value << Qt::endl;
            return 2;
        }
        builds.append({ value.left(at), path });
    }

    std::vector<std::unique_ptr<Home>> homes;
    std::vector<Program> apps;
    for (const auto &[label, path] : builds) {
        homes.push_back(std::make_unique<Home>());
        Program program { label, path, { QStringLiteral("--first-frame") }, prepare(*homes.back()), {}, {},
            {}, -1 };
        apps.push_back(std::move(program));
    }
    const QProcessEnvironment windowEnvironment = apps.front().environment;
    Program bare { QStringLiteral("bare window"), BenchSupport::bareWindowProgram(),
        { QStringLiteral("390"), QStringLiteral("844") }, windowEnvironment, {}, {}, {}, -1 };
    Program text { QStringLiteral("window with text"), BenchSupport::bareWindowProgram(),
        { QStringLiteral("390"), QStringLiteral("844"), QStringLiteral("--text") }, windowEnvironment, {}, {},
        {}, -1 };

    // Warm the file cache for all, then alternate.
    bool contentShown = true;
    for (const Program &program : apps) {
        const Start check = run(program);
        if (check.firstFrameMs < 0 || !check.line.startsWith(QLatin1String("first-frame screen 2"))) {
            out << program.label
                << " did not show the main view: " << (check.line.isEmpty() ? "no first frame" : check.line)
                << Qt::endl;
            return 1;
        }
        if (&program == &apps.front())
            contentShown = check.line.endsWith(QLatin1String(" content"));
    }
    run(bare);
    run(text);

    const int rounds = BenchSupport::scaled(11);
    for (int i = 0; i < rounds; ++i) {
        for (Program &program : apps)
            program.starts.append(run(program).firstFrameMs);
        bare.starts.append(run(bare).firstFrameMs);
        text.starts.append(run(text).firstFrameMs);
    }
    const double bareStart = BenchSupport::median(bare.starts);
    const double textStart = BenchSupport::median(text.starts);
    const double appStart = BenchSupport::median(apps.front().starts);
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
    for (std::size_t i = 1; i < apps.size(); ++i) {
        const double start = BenchSupport::median(apps[i].starts);
        out << QStringLiteral("  %1 (%2): %3 ms, ratio %4 to the bare window, %5 to the window with text")
                   .arg(apps[i].label, apps[i].path)
                   .arg(start, 0, 'f', 1)
                   .arg(start / bareStart, 0, 'f', 2)
                   .arg(start / textStart, 0, 'f', 2)
            << Qt::endl;
    }

    QList<Program *> measured;
    for (Program &program : apps)
        measured.append(&program);
    measured.append(&bare);
    const int memoryRounds = BenchSupport::scaled(3);
    for (int i = 0; i < memoryRounds; ++i) {
        for (Program *program : measured) {
            const Start start = run(*program, 3000);
            program->resident.append(start.residentKb / 1024.0);
            program->peak.append(start.peakResidentKb / 1024.0);
            program->libraries = start.sharedLibraries;
        }
    }
    const Program &first = apps.front();
    const auto printMemory = [](const QString &what, const QList<double> &app, const QList<double> &window) {
        const double appMb = BenchSupport::median(app);
        const double bareMb = BenchSupport::median(window);
        out << QStringLiteral("%1: app %2 MiB, bare Qt Quick window %3 MiB, ratio %4 (goal <= 1.3)")
                   .arg(what)
                   .arg(appMb, 0, 'f', 1)
                   .arg(bareMb, 0, 'f', 1)
                   .arg(appMb / bareMb, 0, 'f', 2)
            << Qt::endl;
    };
    printMemory(QStringLiteral("resident memory 3 s after start, main view"), first.resident, bare.resident);
    printMemory(QStringLiteral("peak resident memory of that start"), first.peak, bare.peak);
    out << QStringLiteral("shared libraries mapped 3 s after start (plugins included): app %1, bare Qt "
                          "Quick window %2")
               .arg(first.libraries)
               .arg(bare.libraries)
        << Qt::endl;
    for (std::size_t i = 1; i < apps.size(); ++i) {
        out << QStringLiteral("  %1: resident %2 MiB (ratio %3), peak %4 MiB (ratio %5), %6 libraries")
                   .arg(apps[i].label)
                   .arg(BenchSupport::median(apps[i].resident), 0, 'f', 1)
                   .arg(BenchSupport::median(apps[i].resident) / BenchSupport::median(bare.resident), 0, 'f',
                       2)
                   .arg(BenchSupport::median(apps[i].peak), 0, 'f', 1)
                   .arg(BenchSupport::median(apps[i].peak) / BenchSupport::median(bare.peak), 0, 'f', 2)
                   .arg(apps[i].libraries)
            << Qt::endl;
    }
    return 0;
}
