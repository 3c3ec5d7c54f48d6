#include "app/AppContext.h"
#include "app/AppDelegate.h"
#include "app/BrivoApp.h"
#include "app/PageTour.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "platform/LogOutput.h"
#include "platform/SingleInstance.h"
#include "ui/Fonts.h"

#include <QCommandLineParser>
#include <QFont>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>

#include "BrivoPlugins.h"

namespace {
// What a second launch hands to the running app: deep links and quick actions.
const QString urlPrefix = QStringLiteral("url:");
const QString actionPrefix = QStringLiteral("action:");
} // namespace

int main(int argc, char *argv[])
{
    LogOutput::install();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Brivo"));
    QGuiApplication::setOrganizationName(QStringLiteral("Brivo"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption selfTestOption(QStringLiteral("self-test"),
        QStringLiteral("Load every page offscreen; fail on any QML error or warning."));
    const QCommandLineOption renderOption(QStringLiteral("render"),
        QStringLiteral("Save every page as PNG to <folder>."), QStringLiteral("folder"));
    const QCommandLineOption actionOption(
        QStringLiteral("quick-action"), QStringLiteral("Run a quick action."), QStringLiteral("type"));
    parser.addOptions({ selfTestOption, renderOption, actionOption });
    parser.addPositionalArgument(
        QStringLiteral("url"), QStringLiteral("Deep links to open."), QStringLiteral("[url...]"));
    parser.process(app);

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
    SingleInstance instance;
    if (tour) {
        tourRoot.emplace();
        qputenv("BRIVO_DATA_ROOT", QFile::encodeName(tourRoot->path()));
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    } else if (!instance.claim(messages)) {
        return 0; // the running app took the links
    }

    QQuickStyle::setStyle(QStringLiteral("Basic"));
    Fonts::install();
    // Every text, placeholders included, is drawn in the app's own family.
    QGuiApplication::setFont(QFont(Fonts::family()));
    AppContext context(AppContext::Options { .inMemoryStore = tour, .startServices = true });

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    int warnings = 0;
    QObject::connect(&engine, &QQmlApplicationEngine::warnings, [&](const QList<QQmlError> &list) {
        warnings += int(list.size());
        for (const QQmlError &e : list)
            qWarning().noquote() << e.toString();
    });

    const auto handle = [&context](const QString &message) {
        if (message.startsWith(actionPrefix)) {
            QuickActionsManager::shared().handle(message.mid(actionPrefix.size()));
        } else if (message.startsWith(urlPrefix)) {
            const QString text = message.mid(urlPrefix.size());
            AppDelegate::open(QUrl(text));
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

    if (tour) {
        const bool ok = PageTour::run(engine, context, renderFolder);
        return ok && warnings == 0 ? 0 : 1;
    }
    return app.exec();
}
