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
#include "platform/LogOutput.h"
#include "platform/Sandbox.h"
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

// The options of the command line; the same parser reads them before and after the
// application object exists.
struct CommandLine
{
    QCommandLineParser parser;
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
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOptions({ selfTest, render, action, firstFrame });
        parser.addPositionalArgument(
            QStringLiteral("url"), QStringLiteral("Deep links to open."), QStringLiteral("[url...]"));
    }

    // Reads the arguments and checks every value, before the app sets anything going: what
    // is wrong, in one line, or nothing. A render folder that does not exist yet is made.
    // Links are not judged here: one the app cannot use is printed and changes nothing.
    std::optional<QString> read(const QStringList &arguments)
    {
        if (!parser.parse(arguments))
            return parser.errorText();
        if (parser.isSet(render)) {
            const QString folder = parser.value(render);
            const QFileInfo info(folder);
            if (folder.isEmpty())
                return QStringLiteral("--render needs the folder to save the pages in");
            if (info.exists() && !info.isDir())
                return QStringLiteral("--render must name a folder, and %1 is a file").arg(folder);
            if (!info.exists() && !QDir().mkpath(folder))
                return QStringLiteral("--render cannot make the folder %1").arg(folder);
            if (!QFileInfo(folder).isWritable())
                return QStringLiteral("--render cannot write into the folder %1").arg(folder);
        }
        if (parser.isSet(action) && parser.value(action).trimmed().isEmpty())
            return QStringLiteral("--quick-action needs the type of the action, such as %1")
                .arg(QLatin1String(QuickActionsManager::feedbackShortcutType));
        return std::nullopt;
    }
};

// Ends a launch whose command line is wrong: the line that says why, and the status of a
// usage error.
int badCommandLine(const QString &why)
{
    QTextStream(stderr) << "brivo: " << why << Qt::endl;
    return 2;
}

// Whether a window can be shown: a platform was chosen, or a display server is named.
bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Whether one of the options is on the command line (as "--name" or "--name=value"),
// read before Qt has parsed it.
bool argumentGiven(int argc, char *argv[], std::initializer_list<const char *> names)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument = QByteArray(argv[i]).split('=').constFirst();
        for (const char *name : names)
            if (argument == name)
                return true;
    }
    return false;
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
    // Help, the version and the checks that walk the pages work without a display; a
    // window without one fails with a line that says why, never an abort.
    if (argumentGiven(argc, argv, { "-h", "--help", "-?", "--help-all", "-v", "--version" })) {
        QCoreApplication core(argc, argv);
        setIdentity();
        CommandLine line;
        if (!line.parser.parse(QCoreApplication::arguments()))
            return badCommandLine(line.parser.errorText());
        line.parser.process(core); // prints and exits
        return 0;
    }
    if (!hasDisplay()) {
        if (argumentGiven(argc, argv, { "--self-test", "--render" })) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        } else {
            // Links for an app already running need no window of this process.
            QCoreApplication core(argc, argv);
            setIdentity();
            CommandLine line;
            if (const std::optional<QString> error = line.read(QCoreApplication::arguments()))
                return badCommandLine(*error);
            QStringList messages;
            for (const QString &argument : line.parser.positionalArguments())
                messages.append(urlPrefix + argument);
            if (line.parser.isSet(line.action))
                messages.append(actionPrefix + line.parser.value(line.action));
            SingleInstance probe(Sandbox::dataRoot());
            if (!messages.isEmpty() && probe.handOff(messages))
                return 0;
            QTextStream(stderr) << "brivo: no display to open a window on (set DISPLAY or WAYLAND_DISPLAY)"
                                << Qt::endl;
            return 2;
        }
    }

    QGuiApplication app(argc, argv);
    setIdentity();
    // Every option is checked before anything of the app's own starts.
    CommandLine line;
    if (const std::optional<QString> error = line.read(QCoreApplication::arguments()))
        return badCommandLine(*error);
    QCommandLineParser &parser = line.parser;
    const QCommandLineOption &selfTestOption = line.selfTest;
    const QCommandLineOption &renderOption = line.render;
    const QCommandLineOption &actionOption = line.action;
    // A logout, shutdown or `kill` ends the app as its own quit does.
    QuitSignals quitSignals;
    QGuiApplication::setDesktopFileName(QStringLiteral("brivo"));

    const bool selfTest = parser.isSet(selfTestOption);
    const QString renderFolder = parser.value(renderOption);
    const bool tour = selfTest || !renderFolder.isEmpty();

    QStringList messages;
    for (const QString &argument : parser.positionalArguments())
        messages.append(urlPrefix + argument);
    if (parser.isSet(actionOption))
        messages.append(actionPrefix + parser.value(actionOption));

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
    AppContext context(AppContext::Options { .inMemoryStore = tour, .startServices = true });

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Brivo.Media, the camera and dictation, is imported from its folder when first used.
    if (const QString media = MediaModule::importPath(); !media.isEmpty())
        engine.addImportPath(media);
    int warnings = 0;
    QObject::connect(&engine, &QQmlApplicationEngine::warnings, [&](const QList<QQmlError> &list) {
        warnings += int(list.size());
        for (const QQmlError &e : list)
            qCWarning(lcApp).noquote() << e.toString();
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
        const bool ok = PageTour::run(engine, context, renderFolder);
        return verdict.exitCode(ok, warnings);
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
