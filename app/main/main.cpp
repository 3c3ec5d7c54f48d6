#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include "BrivoPlugins.h"

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Brivo"));
    QGuiApplication::setOrganizationName(QStringLiteral("Brivo"));

    const bool selfTest = app.arguments().contains(QStringLiteral("--self-test"));
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    int warnings = 0;
    QObject::connect(&engine, &QQmlApplicationEngine::warnings, [&](const QList<QQmlError> &list) {
        warnings += list.size();
        for (const QQmlError &e : list)
            qWarning().noquote() << e.toString();
    });
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Brivo/App/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    if (selfTest)
        return warnings == 0 ? 0 : 1;
    return app.exec();
}
