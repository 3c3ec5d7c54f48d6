// The widget process: from a food stored through the app's own store code and the app's
// reload request to the widget having re-read and published the new figures (50 rounds;
// goal: median under 100 ms, worst under 1 s); the widget's cold start to its first frame
// against a bare Qt Quick window started the same way in the same run (goal: ratio at most
// 1.5); and its resident memory once it shows its figures (goal: under 60 MB). With
// BRIVO_BENCH_QUICK=1, two reloads and one start of each.
#include "bench/BenchMode.h"
#include "model/Food.h"
#include "platform/Sandbox.h"
#include "platform/WidgetCenter.h"
#include "services/AppConfig.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"

#include "bench/BareWindow.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <QTextStream>
#include <QTimer>

#include <algorithm>

namespace {

QTextStream out(stdout);

// Milliseconds from starting program to its "first-frame" line.
double timeToFirstFrame(const QString &program, const QStringList &arguments)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    while (process.waitForReadyRead(10000)) {
        if (process.readAll().contains("first-frame"))
            break;
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    process.waitForFinished(5000);
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir root;
    QTemporaryDir runtime;
    QFile::setPermissions(
        runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("BRIVO_DATA_ROOT", root.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    const QString widget = QStringLiteral(BRIVO_WIDGET_PATH);

    // The app's data: onboarded, one food.
    const QString group = Sandbox::appGroupContainer(AppConfig::appGroupIdentifier());
    QDir().mkpath(group + "/Library/Preferences");
    QFile suite(group + "/Library/Preferences/" + AppConfig::appGroupIdentifier() + ".json");
    suite.open(QIODevice::WriteOnly);
    suite.write(R"({"onboarded":true,"calorieGoal":100000})");
    suite.close();
    PersistenceController store(AppConfig::appGroupIdentifier());
    auto addFood = [&](qint64 calories) {
        Food food;
        food.id = QUuid::createUuid();
        food.date = QDateTime::currentDateTime();
        food.name = QStringLiteral("Snack");
        food.servingCalories = calories;
        food.quantity = 1;
        FoodActionsCoreData::addFood(store, food);
    };
    addFood(100);

    // Store-to-published latency.
    QProcess process;
    QByteArray pending;
    qint64 lastLeft = -1;
    // Waits in the event loop (the reload request is sent from it) until the widget
    // reports the expected calories left; false after 5 seconds without them.
    auto waitForLeft = [&](qint64 expected) {
        QEventLoop loop;
        auto read = [&] {
            pending += process.readAllStandardOutput();
            qsizetype end;
            while ((end = pending.indexOf('\n')) >= 0) {
                lastLeft
                    = QJsonDocument::fromJson(pending.left(end)).object().value("caloriesLeft").toInteger(-1);
                pending.remove(0, end + 1);
            }
            if (lastLeft == expected)
                loop.quit();
        };
        const auto connection = QObject::connect(&process, &QProcess::readyReadStandardOutput, read);
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        read();
        if (lastLeft != expected)
            loop.exec();
        QObject::disconnect(connection);
        return lastLeft == expected;
    };
    process.start(widget, { "--kind", "medium", "--report" });
    qint64 left = 100000 - 100;
    if (!waitForLeft(left)) {
        out << "the widget did not show its figures" << Qt::endl;
        return 1;
    }
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const qint64 rss = BenchSupport::residentKilobytes(process.processId());

    WidgetCenter center;
    QList<double> latencies;
    const int reloads = BenchSupport::scaled(50, 2);
    for (int round = 0; round < reloads; ++round) {
        QElapsedTimer timer;
        timer.start();
        addFood(10);
        center.reloadAllTimelines();
        left -= 10;
        if (!waitForLeft(left)) {
            out << "the widget missed a reload" << Qt::endl;
            return 1;
        }
        latencies.append(timer.nsecsElapsed() / 1e6);
    }
    process.terminate();
    process.waitForFinished(3000);
    const double worst = *std::max_element(latencies.cbegin(), latencies.cend());
    out << QStringLiteral(
        "food stored to figures published (%1 rounds): median %2 ms (goal < 100 ms), worst %3 ms "
        "(goal < 1000 ms)")
               .arg(reloads)
               .arg(BenchSupport::median(latencies), 0, 'f', 1)
               .arg(worst, 0, 'f', 1)
        << Qt::endl;

    // Cold start to the first frame, alternating with the bare window; enough rounds for
    // the medians to hold on a machine that other work keeps busy.
    QList<double> widgetStarts, bareStarts;
    for (int round = 0; round < BenchSupport::scaled(21); ++round) {
        widgetStarts.append(timeToFirstFrame(widget, { "--kind", "medium", "--first-frame" }));
        bareStarts.append(timeToFirstFrame(BenchSupport::bareWindowProgram(), { "338", "158", "--quit" }));
    }
    out << QStringLiteral(
        "cold start to first frame: widget %1 ms, bare Qt Quick window %2 ms, ratio %3 (goal <= 1.5)")
               .arg(BenchSupport::median(widgetStarts), 0, 'f', 1)
               .arg(BenchSupport::median(bareStarts), 0, 'f', 1)
               .arg(BenchSupport::median(widgetStarts) / BenchSupport::median(bareStarts), 0, 'f', 2)
        << Qt::endl;
    out << QStringLiteral("resident memory after start: %1 MB (goal < 60 MB)").arg(rss / 1024.0, 0, 'f', 1)
        << Qt::endl;
    return 0;
}
