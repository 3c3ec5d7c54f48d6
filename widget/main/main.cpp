#include "platform/AsyncWork.h"
#include "platform/Clock.h"
#include "platform/FileWriting.h"
#include "platform/GuiStart.h"
#include "ui/Fonts.h"
#include "widget/WidgetHost.h"
#include "widget/WidgetViewModel.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTextStream>
#include <QTimer>

#include <optional>
#include <variant>

#include <QtQml/qqmlextensionplugin.h>
Q_IMPORT_QML_PLUGIN(Brivo_PlatformPlugin)
Q_IMPORT_QML_PLUGIN(Brivo_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Brivo_ServicesPlugin)
Q_IMPORT_QML_PLUGIN(Brivo_StorePlugin)
Q_IMPORT_QML_PLUGIN(Brivo_UiPlugin)
Q_IMPORT_QML_PLUGIN(Brivo_RingPlugin)
Q_IMPORT_QML_PLUGIN(Brivo_WidgetPlugin)

namespace {
// What the command line asks for, every value checked.
struct Options
{
    WidgetHost::Kind kind = WidgetHost::Kind::small;
    QString kindName;
    bool report = false;
    QString renderFile;
    bool firstFrame = false;
    std::optional<QDateTime> at;
};

// Reads and checks every option before the program starts any work of its own (threads
// included): a bad value ends it with one line saying what is wrong, and nothing is left
// running that could outlive the application object, nor made in the data root. The
// error, or the options.
std::variant<QString, Options> readOptions(QCommandLineParser &parser, const QStringList &arguments)
{
    parser.setApplicationDescription(
        QStringLiteral("Brivo's home-screen widgets: today's calories and macronutrients."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption kindOption(QStringLiteral("kind"), QStringLiteral("small or medium."),
        QStringLiteral("kind"), QStringLiteral("small"));
    const QCommandLineOption reportOption(QStringLiteral("report"),
        QStringLiteral("Print every entry shown as one line of JSON on standard output."));
    const QCommandLineOption renderOption(QStringLiteral("render"),
        QStringLiteral("Save the first loaded entry as a PNG to <file> and quit."), QStringLiteral("file"));
    const QCommandLineOption firstFrameOption(QStringLiteral("first-frame"),
        QStringLiteral("Print \"first-frame\" once the window has drawn its first frame, then quit."));
    const QCommandLineOption atOption(QStringLiteral("at"),
        QStringLiteral("Show the day as it stands at <time> (ISO 8601, local time unless it names its "
                       "offset) instead of now; for previews and reports of a given day."),
        QStringLiteral("time"));
    parser.addOptions({ kindOption, reportOption, renderOption, firstFrameOption, atOption });

    if (!parser.parse(arguments))
        return parser.errorText();
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")) || parser.isSet(version))
        return Options {}; // the caller prints the help or the version
    if (!parser.positionalArguments().isEmpty())
        return QStringLiteral("unexpected argument %1 (brivo-widget takes options only; see --help)")
            .arg(parser.positionalArguments().constFirst());

    Options options;
    options.kindName = parser.value(kindOption);
    const std::optional<WidgetHost::Kind> kind = WidgetHost::kindFromName(options.kindName);
    if (!kind)
        return QStringLiteral("--kind must be small or medium");
    options.kind = *kind;
    options.report = parser.isSet(reportOption);
    options.firstFrame = parser.isSet(firstFrameOption);

    if (parser.isSet(renderOption)) {
        options.renderFile = parser.value(renderOption);
        const QFileInfo file(options.renderFile);
        const QByteArray format = file.suffix().toLower().toLatin1();
        if (options.renderFile.isEmpty())
            return QStringLiteral("--render needs the name of the PNG file to write");
        if (file.isDir())
            return QStringLiteral("--render must name a file, and %1 is a folder").arg(options.renderFile);
        if (!file.absoluteDir().exists())
            return QStringLiteral("--render cannot write %1: its folder does not exist")
                .arg(options.renderFile);
        if (!QImageWriter::supportedImageFormats().contains(format))
            return QStringLiteral("--render must name an image file such as widget.png, not %1")
                .arg(options.renderFile);
        // The picture is written beside its name and renamed over it: the folder must take
        // a new file, whatever its modes say.
        if (const std::optional<FileWriteError> error = FileWriting::checkCanCreateIn(file.absolutePath()))
            return QStringLiteral("--render cannot write %1: no file can be made in %2 (%3)")
                .arg(options.renderFile, QDir::toNativeSeparators(file.absolutePath()), error->reason);
    }

    if (parser.isSet(atOption)) {
        const QDateTime at = QDateTime::fromString(parser.value(atOption), Qt::ISODate);
        if (!at.isValid())
            return QStringLiteral("--at must be a date and time such as 2026-05-12T12:00:00");
        options.at = at;
    }
    return options;
}

// Writes the picture whole or not at all, in the format its name asks for; why not, or
// nothing.
std::optional<QString> savePicture(const QImage &image, const QString &path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QFileInfo(path).suffix().toLower().toLatin1());
    if (image.isNull() || !writer.write(image))
        return QStringLiteral("the widget could not be drawn into %1").arg(path);
    if (const std::optional<FileWriteError> error
        = FileWriting::replaceFile(path, bytes, FileWriting::Access::userFile))
        return QStringLiteral("cannot write %1: %2").arg(path, error->reason);
    return std::nullopt;
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication::setApplicationName(QStringLiteral("brivo-widget"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Brivo"));
    QGuiApplication::setApplicationVersion(QStringLiteral(BRIVO_VERSION));

    // The options are read and checked before the application object exists: help, the
    // version and a wrong option need no display, and a display Qt cannot use ends the
    // widget with a line that says why, never an abort. Qt's own options (-platform, ...)
    // are left to Qt.
    const GuiStart::Arguments arguments = GuiStart::split(GuiStart::fromArgv(argc, argv));
    QCommandLineParser parser;
    const std::variant<QString, Options> read = readOptions(parser, arguments.own);
    if (const QString *error = std::get_if<QString>(&read)) {
        QTextStream(stderr) << "brivo-widget: " << *error << Qt::endl;
        return 2;
    }
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        QTextStream(stdout) << parser.helpText().replace(
            QStringLiteral("<executable_name>"), QStringLiteral("brivo-widget"));
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        QTextStream(stdout) << "brivo-widget " << QCoreApplication::applicationVersion() << Qt::endl;
        return 0;
    }
    const Options &options = std::get<Options>(read);

    // A picture of the widget needs no display: it is drawn offscreen where none answers.
    // A widget on the desk needs one that answers.
    if (const QString why = GuiStart::whyNoWindow(arguments.qt); !why.isEmpty()) {
        if (options.renderFile.isEmpty()) {
            QTextStream(stderr) << "brivo-widget: " << why << Qt::endl;
            return 2;
        }
        GuiStart::useOffscreen(argc, argv);
    }
    std::optional<GuiStart::StartGuard> guard(std::in_place, QStringLiteral("brivo-widget"),
        GuiStart::platforms(GuiStart::split(GuiStart::fromArgv(argc, argv)).qt));
    QGuiApplication app(argc, argv);
    guard.reset();

    Fonts::install();
    QGuiApplication::setFont(QFont(Fonts::family()));
    // The first frame needs the desktop's font configuration and the image decoders (for
    // the tiles' icons), which do not depend on the views: reading them on a thread of
    // their own while the views load takes them off the way to the first frame.
    // The process's work off the main thread, the loads included: whichever way main ends,
    // its threads are done before the application object goes (a font look-up still
    // running then is a fatal error of Qt's), and no load answers a host that is gone.
    AsyncWork work;
    work.run([] {
        QFontDatabase::families();
        // Qt Quick asks every image decoder what it reads before the first image.
        QImageReader::supportedImageFormats();
    });

    WidgetSources sources = WidgetSources::defaults();
    sources.work = &work;
    std::optional<FixedClock> fixedClock;
    if (options.at) {
        fixedClock.emplace(*options.at);
        sources.clock = &*fixedClock;
    }

    WidgetViewModel model;
    model.setLauncher(WidgetLinks::launchApp);
    WidgetHost host(options.kind, sources, &model);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({ { QStringLiteral("widget"), QVariant::fromValue(&model) },
        { QStringLiteral("kind"), options.kindName },
        { QStringLiteral("title"), WidgetHost::displayName(options.kind) } });
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Brivo/Widget/WidgetWindow.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;

    const bool report = options.report;
    const QString renderFile = options.renderFile;
    QObject::connect(&host, &WidgetHost::published, &app, [&] {
        if (report) {
            QTextStream out(stdout);
            out << host.entryJson() << Qt::endl;
        }
        if (!renderFile.isEmpty()) {
            // Let the view settle (the ring animates to its share) before grabbing it.
            QTimer::singleShot(600, &app, [&] {
                const std::optional<QString> failed = savePicture(window->grabWindow(), renderFile);
                if (failed)
                    QTextStream(stderr) << "brivo-widget: " << *failed << Qt::endl;
                QCoreApplication::exit(failed ? 1 : 0);
            });
        }
    });
    if (options.firstFrame) {
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &app,
            [] {
                QTextStream(stdout) << "first-frame" << Qt::endl;
                QCoreApplication::exit(0);
            },
            Qt::QueuedConnection);
    }
    // The placeholder is drawn first, as the widget system does; the first load starts once
    // it is on screen, so reading the app group never holds up the window.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &host,
        [&host] {
            static bool started = false;
            if (started)
                return;
            started = true;
            if (!host.start())
                qWarning().noquote() << "Another widget of this kind already listens for reloads";
        },
        Qt::QueuedConnection);
    window->show();
    return app.exec();
}
