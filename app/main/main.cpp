#include "app/AppContext.h"
#include "app/AppDelegate.h"
#include "app/AppLog.h"
#include "app/BrivoApp.h"
#include "app/PageTour.h"
#include "app/QuitSignals.h"
#include "app/SelfTestVerdict.h"
#include "app/StoreFailureWindow.h"
#include "app/WindowGeometry.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "capture/MediaModule.h"
#include "platform/FileWriting.h"
#include "platform/GuiStart.h"
#include "platform/LogOutput.h"
#include "platform/Sandbox.h"
#include "platform/Scheduler.h"
#include "platform/Shared.h"
#include "platform/SingleInstance.h"
#include "store/Persistence.h"
#include "ui/Fonts.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include "BrivoPlugins.h"

#include <optional>

namespace {
// What a second launch hands to the running app: deep links and quick actions.
const QString urlPrefix = QStringLiteral("url:");
const QString actionPrefix = QStringLiteral("action:");

// The options of the command line, read and checked before anything else starts.
struct CommandLine
{
    QCommandLineParser parser;
    QCommandLineOption help = parser.addHelpOption();
    QCommandLineOption version = parser.addVersionOption();
    QCommandLineOption selfTest { QStringLiteral("self-test"),
        QStringLiteral("Load every page offscreen; fail on any QML error or warning.") };
    QCommandLineOption render { QStringLiteral("render"),
        QStringLiteral("Save every page as PNG to <folder>."), QStringLiteral("folder") };
    QCommandLineOption action { QStringLiteral("quick-action"), QStringLiteral("Run a quick action."),
        QStringLiteral("type") };
    QCommandLineOption firstFrame { QStringLiteral("first-frame"),
        QStringLiteral("Print \"first-frame\", the screen shown and whether its content is fully "
                       "visible once the window has drawn its first frame.") };

    CommandLine()
    {
        parser.setApplicationDescription(QStringLiteral("Brivo, a calorie and nutrition tracker."));
        parser.addOptions({ selfTest, render, action, firstFrame });
        parser.addPositionalArgument(
            QStringLiteral("url"), QStringLiteral("Deep links to open."), QStringLiteral("[url...]"));
    }

    // Reads the program's own arguments: what is wrong with them, in one line, or nothing.
    std::optional<QString> parse(const QStringList &arguments)
    {
        if (!parser.parse(arguments))
            return parser.errorText();
        return std::nullopt;
    }
    bool wantsHelp() const { return parser.isSet(help) || parser.isSet(QStringLiteral("help-all")); }
    bool wantsVersion() const { return parser.isSet(version); }

    // Checks every value, before the app sets anything going: what is wrong, in one line,
    // or nothing. A render folder that does not exist yet is made, and one that takes no
    // new file is refused. Links are not judged here: one the app cannot use is printed
    // and changes nothing.
    std::optional<QString> check() const
    {
        if (parser.isSet(render)) {
            const QString folder = parser.value(render);
            const QFileInfo info(folder);
            if (folder.isEmpty())
                return QStringLiteral("--render needs the folder to save the pages in");
            if (info.exists() && !info.isDir())
                return QStringLiteral("--render must name a folder, and %1 is a file").arg(folder);
            if (!info.exists() && !QDir().mkpath(folder))
                return QStringLiteral("--render cannot make the folder %1").arg(folder);
            if (const std::optional<FileWriteError> error = FileWriting::checkCanCreateIn(folder))
                return QStringLiteral(
                    "--render cannot write into the folder %1: no file can be made there (%2)")
                    .arg(folder, error->reason);
        }
        if (parser.isSet(action) && parser.value(action).trimmed().isEmpty())
            return QStringLiteral("--quick-action needs the type of the action, such as %1")
                .arg(QLatin1String(QuickActionsManager::feedbackShortcutType));
        return std::nullopt;
    }

    // The walk through every page (--self-test, --render), which draws but shows nothing.
    bool tour() const { return parser.isSet(selfTest) || parser.isSet(render); }

    // What this launch hands to the app that runs (this one, or one already running).
    QStringList messages() const
    {
        QStringList messages;
        for (const QString &argument : parser.positionalArguments())
            messages.append(urlPrefix + argument);
        if (parser.isSet(action))
            messages.append(actionPrefix + parser.value(action));
        return messages;
    }
};

// Ends a launch whose command line is wrong, or that has no display: the line that says
// why, and the status of a usage error.
int badCommandLine(const QString &why)
{
    QTextStream(stderr) << "brivo: " << why << Qt::endl;
    return 2;
}

// The window's icon is decoded once the first frame is up: that frame does not show it, and
// the desktop takes an icon that comes later.
void setIconAfterFirstFrame(QQuickWindow *window)
{
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] { QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/qt/qml/Brivo/App/assets/brivo.png"))); },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void setIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("Brivo"));
    QCoreApplication::setOrganizationName(QStringLiteral("Brivo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRIVO_VERSION));
}
} // namespace

int main(int argc, char *argv[])
{
    // Diagnostics go through logging categories; the lines print as bare messages, as
    // they did before they had a category.
    qSetMessagePattern(QStringLiteral("%{message}"));
    LogOutput::install();
    setIdentity();
    // Every option is read and checked before the application object exists: help, the
    // version and a wrong option need no display, and a display Qt cannot use ends the
    // launch with a line that says why, never an abort. Qt's own options (-platform, ...)
    // are left to Qt.
    const GuiStart::Arguments arguments = GuiStart::split(GuiStart::fromArgv(argc, argv));
    CommandLine line;
    if (const std::optional<QString> error = line.parse(arguments.own))
        return badCommandLine(*error);
    if (line.wantsHelp()) {
        QTextStream(stdout) << line.parser.helpText().replace(
            QStringLiteral("<executable_name>"), QStringLiteral("brivo"));
        return 0;
    }
    if (line.wantsVersion()) {
        QTextStream(stdout) << "Brivo " << QCoreApplication::applicationVersion() << Qt::endl;
        return 0;
    }
    if (const std::optional<QString> error = line.check())
        return badCommandLine(*error);
    const QStringList messages = line.messages();
    const bool tour = line.tour();

    // The walk through the pages draws without showing anything: where no display can be
    // used it draws offscreen. A window needs a display that answers; without one, links
    // still reach an app that already runs.
    if (const QString why = GuiStart::whyNoWindow(arguments.qt); !why.isEmpty()) {
        if (tour) {
            GuiStart::useOffscreen(argc, argv);
        } else {
            if (!messages.isEmpty()) {
                QCoreApplication core(argc, argv);
                SingleInstance probe(Sandbox::dataRoot());
                if (probe.handOff(messages))
                    return 0;
            }
            return badCommandLine(why);
        }
    }

    std::optional<GuiStart::StartGuard> guard(std::in_place, QStringLiteral("brivo"),
        GuiStart::platforms(GuiStart::split(GuiStart::fromArgv(argc, argv)).qt));
    QGuiApplication app(argc, argv);
    guard.reset();
    QCommandLineParser &parser = line.parser;
    const QCommandLineOption &renderOption = line.render;
    // A logout, shutdown or `kill` ends the app as its own quit does.
    QuitSignals quitSignals;
    QGuiApplication::setDesktopFileName(QStringLiteral("brivo"));

    const QString renderFolder = parser.isSet(renderOption) ? parser.value(renderOption) : QString();

    // The tour signs in and writes preferences: it works on a data root of its own.
    std::optional<QTemporaryDir> tourRoot;
    const QString dataRoot = Sandbox::dataRoot();
    SingleInstance instance(dataRoot);
    if (tour) {
        tourRoot.emplace();
        qputenv("BRIVO_DATA_ROOT", QFile::encodeName(tourRoot->path()));
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    } else {
        switch (instance.claim(messages)) {
        case SingleInstance::Claim::first:
            break;
        case SingleInstance::Claim::handedOver:
            return 0; // the running app took the links
        case SingleInstance::Claim::inUse:
        case SingleInstance::Claim::cannotCheck: {
            // Two apps on one store would each take the other's writes for another
            // program's: this one ends before it opens anything.
            const bool inUse = instance.lockProblem().isEmpty();
            const QString root = QDir::toNativeSeparators(dataRoot);
            const QString lock = QDir::toNativeSeparators(instance.lockPath());
            const QString said = inUse
                ? QStringLiteral("The data in %1 is in use by another Brivo, which this launch cannot "
                                 "reach. Quit that one first, then start Brivo again.")
                      .arg(root)
                : QStringLiteral("Brivo cannot tell whether another Brivo uses the data in %1: its lock "
                                 "file %2 %3. Make sure no other Brivo is running, remove it, then start "
                                 "Brivo again.")
                      .arg(root, lock, instance.lockProblem());
            QTextStream(stderr) << "brivo: " << said << Qt::endl;
            const QString explanation = inUse
                ? QStringLiteral("Another Brivo is using the data in this folder, and this launch cannot "
                                 "reach it to hand it over. Quit the other Brivo, then start Brivo "
                                 "again.\n\nData folder:\n%1")
                      .arg(root)
                : QStringLiteral("Brivo keeps a second Brivo off its data with a lock file, but that file "
                                 "%1, so Brivo cannot tell whether another Brivo is using the data, and "
                                 "has not touched it. Make sure no other Brivo is running, remove the lock "
                                 "file, then start Brivo again.\n\nLock file:\n%2")
                      .arg(instance.lockProblem(), lock);
            Fonts::install();
            QGuiApplication::setFont(QFont(Fonts::family()));
            StoreFailureWindow::showAndWait(inUse
                    ? QStringLiteral("Brivo's data is in use")
                    : QStringLiteral("Brivo cannot tell whether its data is in use"),
                explanation);
            return 1;
        }
        }
    }

    QQuickStyle::setStyle(QStringLiteral("Basic"));
    Fonts::install();
    // Every text, placeholders included, is drawn in the app's own family.
    QGuiApplication::setFont(QFont(Fonts::family()));
    // A store that cannot be opened, or turns out corrupt, is explained in a window
    // before the app quits: started from the desktop, nobody reads standard error.
    PersistenceController::setLoadFailureHandler(&StoreFailureWindow::showStoreFailure);
    // The walk does not wait the seconds a user is given (the loading page's stages, the
    // pause before the rating request's answer): the app's deferred work comes ten times
    // sooner, in the same order. Installed before the context, which takes the scheduler.
    std::optional<HurriedScheduler> tourScheduler;
    std::optional<ScopedShared<Scheduler>> tourSchedulerShared;
    if (tour) {
        tourScheduler.emplace(10);
        tourSchedulerShared.emplace(&*tourScheduler);
    }
    AppContext context(AppContext::Options { .inMemoryStore = tour, .startServices = true });

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Brivo.Media, the camera and dictation, is imported from its folder when first used.
    if (const QString media = MediaModule::importPath(); !media.isEmpty())
        engine.addImportPath(media);
    // Each said as it comes; the tour keeps them for its verdict, which says them again.
    QStringList warnings;
    QObject::connect(&engine, &QQmlApplicationEngine::warnings, [&](const QList<QQmlError> &list) {
        for (const QQmlError &e : list) {
            if (tour)
                warnings << e.toString();
            qCWarning(lcApp).noquote() << e.toString();
        }
    });

    const auto handle
        = [&context](const QString &message) {
              if (message.startsWith(actionPrefix)) {
                  const QString action = message.mid(actionPrefix.size());
                  if (!context.quickActions().handle(action)
                      && action == QLatin1String(QuickActionsManager::feedbackShortcutType))
                      QTextStream(stderr)
                          << "brivo: no feedback draft was opened: no support address is configured, "
                             "or no mail client took it"
                          << Qt::endl;
              } else if (message.startsWith(urlPrefix)) {
                  const QString text = message.mid(urlPrefix.size());
                  context.appDelegate().open(QUrl(text));
                  BrivoApp::openUrlAction(text, context.preferences(), context.camera());
              }
          };
    // A quick action that starts the app runs while the window is being set up.
    for (const QString &message : messages)
        if (message.startsWith(actionPrefix))
            handle(message);

    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Brivo/App/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());

    for (const QString &message : messages)
        if (message.startsWith(urlPrefix))
            handle(message);
    QObject::connect(&instance, &SingleInstance::messagesReceived, &app, [&](const QStringList &received) {
        for (const QString &message : received)
            handle(message);
        if (window) {
            window->show();
            window->raise();
            window->requestActivate();
        }
    });

    if (window && parser.isSet(line.firstFrame)) {
        // What a start-up measurement waits for: the frame, and that it shows the screen.
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &app,
            [window] {
                auto *container = window->property("container").value<QQuickItem *>();
                auto *content = container ? container->property("content").value<QQuickItem *>() : nullptr;
                QTextStream(stdout) << "first-frame screen "
                                    << (container ? container->property("screen").toInt() : -1)
                                    << (content && content->isVisible() && content->opacity() >= 1.0
                                               ? " content"
                                               : " no-content")
                                    << Qt::endl;
            },
            Qt::SingleShotConnection);
    }

    if (tour) {
        // A page that was given no analytics loses its page views without breaking: the
        // tour counts that as a failure too.
        const SelfTestVerdict verdict;
        const QStringList findings = PageTour::run(engine, context, renderFolder);
        return verdict.exitCode(findings, warnings);
    }
    QSettings settings;
    if (window) {
        setIconAfterFirstFrame(window);
        WindowGeometry::restore(*window, settings);
        QObject::connect(&app, &QGuiApplication::aboutToQuit, window,
            [window, &settings] { WindowGeometry::save(*window, settings); });
    }
    return app.exec();
}
