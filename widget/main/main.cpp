#include "platform/Clock.h"
#include "ui/Fonts.h"
#include "widget/WidgetHost.h"
#include "widget/WidgetViewModel.h"

#include <QCommandLineParser>
#include <QFont>
#include <QFontDatabase>
#include <QFuture>
#include <QGuiApplication>
#include <QImageReader>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTextStream>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>

#include <QtQml/qqmlextensionplugin.h>
Q_IMPORT_QML_PLUGIN(Brivo_PlatformPlugin)
Q_IMPORT_QML_PLUGIN(Brivo_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Brivo_ServicesPlugin)
Q_IMPORT_QML_PLUGIN(Brivo_StorePlugin)
Q_IMPORT_QML_PLUGIN(Brivo_UiPlugin)
Q_IMPORT_QML_PLUGIN(Brivo_RingPlugin)
Q_IMPORT_QML_PLUGIN(Brivo_WidgetPlugin)

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("brivo-widget"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Brivo"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Brivo's home-screen widgets: today's calories and macronutrients."));
    parser.addHelpOption();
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
    parser.process(app);

    const std::optional<WidgetHost::Kind> kind = WidgetHost::kindFromName(parser.value(kindOption));
    if (!kind) {
        QTextStream(stderr) << "brivo-widget: --kind must be small or medium\n";
        return 2;
    }

    Fonts::install();
    QGuiApplication::setFont(QFont(Fonts::family()));
    // The first frame needs the desktop's font configuration and the image decoders (for
    // the tiles' icons), which do not depend on the views: reading them on a thread of
    // their own while the views load takes them off the way to the first frame.
    QFuture<void> warmedUp = QtConcurrent::run([] {
        QFontDatabase::families();
        // Qt Quick asks every image decoder what it reads before the first image.
        QImageReader::supportedImageFormats();
    });

    WidgetSources sources = WidgetSources::defaults();
    std::optional<FixedClock> fixedClock;
    if (parser.isSet(atOption)) {
        const QDateTime at = QDateTime::fromString(parser.value(atOption), Qt::ISODate);
        if (!at.isValid()) {
            QTextStream(stderr) << "brivo-widget: --at must be a date and time such as 2026-05-12T12:00:00\n";
            return 2;
        }
        fixedClock.emplace(at);
        sources.clock = &*fixedClock;
    }

    WidgetViewModel model;
    model.setLauncher(WidgetLinks::launchApp);
    WidgetHost host(*kind, sources, &model);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({ { QStringLiteral("widget"), QVariant::fromValue(&model) },
        { QStringLiteral("kind"), parser.value(kindOption) },
        { QStringLiteral("title"), WidgetHost::displayName(*kind) } });
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Brivo/Widget/WidgetWindow.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;

    const bool report = parser.isSet(reportOption);
    const QString renderFile = parser.value(renderOption);
    QObject::connect(&host, &WidgetHost::published, &app, [&] {
        if (report) {
            QTextStream out(stdout);
            out << host.entryJson() << Qt::endl;
        }
        if (!renderFile.isEmpty()) {
            // Let the view settle (the ring animates to its share) before grabbing it.
            QTimer::singleShot(600, &app, [&] {
                const bool saved = window->grabWindow().save(renderFile);
                QCoreApplication::exit(saved ? 0 : 1);
            });
        }
    });
    if (parser.isSet(firstFrameOption)) {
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
