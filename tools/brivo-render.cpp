// Renders one QML page or component of the app offscreen into a PNG, with the
// properties given as JSON, so a page can be looked at without running the app.
#include "capture/MediaModule.h"
#include "ui/Fonts.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtMath>

#include <memory>

namespace {

// One stream on stderr shared by the whole tool, built on first use. Messages end in Qt::endl,
// which flushes, so they are out before an early return.
QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Splits at the "x" in either case, so "390X844" gives 390 by 844, while "390" or "390x844x2"
// fails on the number of parts. *size is written only on success.
bool parseSize(const QString &text, QSize *size)
{
    const QStringList parts = text.toLower().split(QLatin1Char('x'));
    if (parts.size() != 2)
        return false;
    bool okW = false;
    bool okH = false;
    const int w = parts[0].toInt(&okW);
    const int h = parts[1].toInt(&okH);
    // Both sides must be whole numbers from 1 to 8192; the upper bound also caps the memory the
    // window and its picture can take.
    if (!okW || !okH || w <= 0 || h <= 0 || w > 8192 || h > 8192)
        return false;
    *size = QSize(w, h);
    return true;
}

// The JSON object of --props: inline text, or @path to read it from a file.
bool readProps(const QString &arg, QVariantMap *props)
{
    // No --props is not an error: the map stays empty and the component keeps its own defaults.
    if (arg.isEmpty())
        return true;
    QByteArray json = arg.toUtf8();
    if (arg.startsWith(QLatin1Char('@'))) {
        QFile file(arg.mid(1));
        if (!file.open(QIODevice::ReadOnly)) {
            err() << "brivo-render: cannot read " << arg.mid(1) << Qt::endl;
            return false;
        }
        json = file.readAll();
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // False both for text that does not parse, which leaves a null document, and for valid JSON of
    // another shape, such as an array.
    if (!doc.isObject()) {
        err() << "brivo-render: --props is not a JSON object: " << error.errorString() << Qt::endl;
        return false;
    }
    *props = doc.object().toVariantMap();
    return true;
}

// Accepts a full qrc: or file: URL, a resource path, or a plain file path. ":/qt/qml/A.qml"
// becomes "qrc:/qt/qml/A.qml"; a relative path is resolved against the working directory first, so
// that the URL is absolute.
QUrl qmlUrl(const QString &arg)
{
    if (arg.startsWith(QLatin1String("qrc:")) || arg.startsWith(QLatin1String("file:")))
        return QUrl(arg);
    if (arg.startsWith(QLatin1Char(':')))
        return QUrl(QStringLiteral("qrc") + arg);
    return QUrl::fromLocalFile(QFileInfo(arg).absoluteFilePath());
}

// Runs the event loop for a while: images load, timers fire, animations settle.
void settle(int milliseconds)
{
    // Each pass handles events for at most 10 ms, so a busy queue cannot overrun the wait by much.
    // With 0 the loop body does not run.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

// Returns 2 for a bad command line, 1 when loading, grabbing or saving fails, and 0 once the PNG
// is written, unless --strict turns warnings into 1.
int main(int argc, char *argv[])
{
    // Options that must be in place before the application object exists.
    QByteArray dpr = "1";
    QString dataRoot;
    // QCommandLineParser needs the application object, so these two are picked out of argv by
    // hand. Stopping one short of the end keeps argv[i + 1] a real argument; if an option is
    // repeated, the last one wins.
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--dpr") == 0)
            dpr = argv[i + 1];
        else if (qstrcmp(argv[i], "--data-root") == 0)
            dataRoot = QString::fromLocal8Bit(argv[i + 1]);
    }
    // A platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt reads the scale factor while the application object is being built, so setting it later
    // would have no effect.
    qputenv("QT_SCALE_FACTOR", dpr);
    // Software rendering needs no GPU and gives the same picture everywhere.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    // Never the user's own data: a fixture root if given, else an empty temporary one.
    std::unique_ptr<QTemporaryDir> scratch;
    // The temporary directory lives as long as main and is deleted when scratch goes out of scope,
    // after the engine and the application.
    if (dataRoot.isEmpty()) {
        scratch = std::make_unique<QTemporaryDir>();
        dataRoot = scratch->path();
    }
    qputenv("BRIVO_DATA_ROOT", QFile::encodeName(QDir(dataRoot).absolutePath()));

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Brivo"));
    QGuiApplication::setOrganizationName(QStringLiteral("Brivo"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders a QML page or component of Brivo to a PNG."));
    parser.addHelpOption();
    const QCommandLineOption qmlOpt(QStringLiteral("qml"),
        QStringLiteral("QML file: qrc:/qt/qml/... URL or a path."), QStringLiteral("url"));
    const QCommandLineOption sizeOpt(QStringLiteral("size"),
        QStringLiteral("Window size WxH; the root item fills it. Without it the "
                       "item keeps its implicit size, with a margin around."),
        QStringLiteral("WxH"));
    const QCommandLineOption propsOpt(QStringLiteral("props"),
        QStringLiteral("Initial properties as a JSON object, or @file.json."), QStringLiteral("json"));
    const QCommandLineOption outOpt(QStringList { QStringLiteral("o"), QStringLiteral("output") },
        QStringLiteral("PNG file to write."), QStringLiteral("file"));
    // Already applied from argv above, as is --data-root. Both are declared here so that the
    // parser accepts them and lists them in --help.
    const QCommandLineOption dprOpt(
        QStringLiteral("dpr"), QStringLiteral("Device pixel ratio (default 1)."), QStringLiteral("ratio"));
    const QCommandLineOption waitOpt(QStringLiteral("wait"),
        QStringLiteral("Milliseconds to let images and animations settle (default 400)."),
        QStringLiteral("ms"), QStringLiteral("400"));
    const QCommandLineOption marginOpt(QStringLiteral("margin"),
        QStringLiteral("Margin around an item kept at its implicit size (default 16)."), QStringLiteral("px"),
        QStringLiteral("16"));
    const QCommandLineOption bgOpt(QStringLiteral("background"),
        QStringLiteral("Window colour (default white)."), QStringLiteral("color"), QStringLiteral("white"));
    const QCommandLineOption rootOpt(QStringLiteral("data-root"),
        QStringLiteral("Data root with fixture data (default: an empty temporary one)."),
        QStringLiteral("dir"));
    const QCommandLineOption importOpt(
        QStringLiteral("import"), QStringLiteral("Extra QML import path."), QStringLiteral("path"));
    const QCommandLineOption strictOpt(
        QStringLiteral("strict"), QStringLiteral("Exit non-zero on any QML warning."));
    parser.addOptions({ qmlOpt, sizeOpt, propsOpt, outOpt, dprOpt, waitOpt, marginOpt, bgOpt, rootOpt,
        importOpt, strictOpt });
    // Ends the program itself for --help and for unknown options.
    parser.process(app);

    if (!parser.isSet(qmlOpt) || !parser.isSet(outOpt)) {
        err() << "brivo-render: --qml and -o are required (see --help)" << Qt::endl;
        return 2;
    }
    QSize size;
    const bool fill = parser.isSet(sizeOpt);
    if (fill && !parseSize(parser.value(sizeOpt), &size)) {
        err() << "brivo-render: bad --size, expected WxH" << Qt::endl;
        return 2;
    }
    QVariantMap props;
    if (!readProps(parser.value(propsOpt), &props))
        return 2;

    Fonts::install();

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Added only when there is a path to add.
    if (const QString media = MediaModule::importPath(); !media.isEmpty())
        engine.addImportPath(media);
    for (const QString &path : parser.values(importOpt))
        engine.addImportPath(path);
    int warnings = 0;
    // Connected before the component is loaded, so warnings from loading count too. One signal can
    // carry several warnings, hence the list's size.
    QObject::connect(
        &engine, &QQmlEngine::warnings, [&](const QList<QQmlError> &list) { warnings += int(list.size()); });

    QQmlComponent component(&engine, qmlUrl(parser.value(qmlOpt)));
    // Local files and resources are normally ready at once; a URL that loads asynchronously needs
    // the event loop to run before the component can be created.
    while (component.isLoading())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (component.isError()) {
        err() << component.errorString() << Qt::endl;
        return 1;
    }
    // The properties are set before creation completes, so required ones are satisfied and
    // bindings first see the given values. The caller owns the created object.
    std::unique_ptr<QObject> root(component.createWithInitialProperties(props));
    if (!root) {
        err() << "brivo-render: could not create the component:\n" << component.errorString() << Qt::endl;
        return 1;
    }

    // A root that is a Window is shown as it is; an Item needs a window around it, which host then
    // owns.
    QQuickWindow *window = qobject_cast<QQuickWindow *>(root.get());
    std::unique_ptr<QQuickWindow> host;
    if (!window) {
        auto *item = qobject_cast<QQuickItem *>(root.get());
        if (!item) {
            err() << "brivo-render: the root object is neither an Item nor a Window" << Qt::endl;
            return 1;
        }
        host = std::make_unique<QQuickWindow>();
        window = host.get();
        // This sets only the visual parent. Ownership stays with root, and host, declared later,
        // is destroyed first and merely lets go of the item.
        item->setParentItem(window->contentItem());
        if (fill) {
            item->setSize(size);
        } else {
            const int margin = qMax(0, parser.value(marginOpt).toInt());
            QSizeF natural(item->implicitWidth(), item->implicitHeight());
            // A size the item has set for itself wins over its implicit one, but only if both
            // sides are positive.
            if (item->width() > 0 && item->height() > 0)
                natural = item->size();
            // One missing side is enough to replace both: an item of 100 by 0 is shown at 390 by
            // 844.
            if (natural.isEmpty())
                natural = QSizeF(390, 844);
            item->setSize(natural);
            item->setPosition(QPointF(margin, margin));
            // Rounded up so that a fractional edge is not cut off. An item of 200.5 by 40 with
            // margin 16 gives a window of 233 by 72.
            size = QSize(qCeil(natural.width()) + 2 * margin, qCeil(natural.height()) + 2 * margin);
        }
    } else if (fill) {
        window->resize(size);
    } else {
        size = window->size();
    }
    // Applies to a Window root as well, replacing the colour it set itself.
    window->setColor(QColor(parser.value(bgOpt)));
    window->resize(size);
    window->show();

    // A window that is not exposed has nothing drawn yet. After 5 seconds the wait is given up and
    // the grab is tried anyway.
    QElapsedTimer exposing;
    exposing.start();
    while (!window->isExposed() && exposing.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    settle(qMax(0, parser.value(waitOpt).toInt()));

    const QImage image = window->grabWindow();
    if (image.isNull()) {
        err() << "brivo-render: the window could not be grabbed" << Qt::endl;
        return 1;
    }
    const QString out = parser.value(outOpt);
    if (!image.save(out, "PNG")) {
        err() << "brivo-render: cannot write " << out << Qt::endl;
        return 1;
    }
    // Only this result line goes to stdout, so a script can read it apart from the messages. The
    // size is in device pixels: a 233 by 72 window at --dpr 2 is reported as 466x144.
    QTextStream(stdout) << out << " " << image.width() << "x" << image.height() << Qt::endl;
    if (warnings > 0)
        err() << "brivo-render: " << warnings << " QML warning(s)" << Qt::endl;
    // Warnings do not stop the picture: under --strict the PNG has been written, and only the exit
    // code changes.
    return parser.isSet(strictOpt) && warnings > 0 ? 1 : 0;
}
