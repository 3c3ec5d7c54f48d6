// The reference the start-up benchmarks compare with: a Qt Quick program that links Qt Quick
// and nothing else, loads one window through the QML engine and reports its first frame.
//   bare-window WIDTH HEIGHT [--text] [--quit]
// --text puts one line of text in the window (so the font set-up is paid as well);
// --quit ends the program after the first frame, otherwise it keeps running for a memory
// reading.
#include <QByteArray>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTextStream>

#include <memory>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int width = arguments.value(1).toInt();
    const int height = arguments.value(2).toInt();
    const bool text = arguments.contains(QStringLiteral("--text"));
    const bool quitAfterFirstFrame = arguments.contains(QStringLiteral("--quit"));
    if (width <= 0 || height <= 0) {
        QTextStream(stderr) << "usage: bare-window WIDTH HEIGHT [--text] [--quit]" << Qt::endl;
        return 2;
    }

    QQmlApplicationEngine engine;
    engine.loadData(
        QStringLiteral("import QtQuick\nWindow { width: %1; height: %2; visible: true\n"
                       "Rectangle { anchors.fill: parent; color: \"white\" }\n%3}")
            .arg(width)
            .arg(height)
            .arg(text ? QStringLiteral("Text { x: 20; y: 20; text: \"Good morning\" }\n") : QString())
            .toUtf8());
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, &app,
        [connection, quitAfterFirstFrame] {
            QObject::disconnect(*connection);
            QTextStream(stdout) << "first-frame" << Qt::endl;
            if (quitAfterFirstFrame)
                QCoreApplication::exit(0);
        },
        // Quitting must wait for the GUI thread; otherwise as the app reports its frame.
        quitAfterFirstFrame ? Qt::QueuedConnection : Qt::AutoConnection);
    return app.exec();
}
