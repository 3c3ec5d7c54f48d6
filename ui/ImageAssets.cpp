/*
 * Turns a picture's name into a qrc URL by probing resource folders module by module, and
 * remembers each answer for the life of the process. A call from QML comes in through the attached
 * object, which passes its parent on; the chain of QML contexts around that parent yields the
 * preferred modules. The cache and the module list are function statics behind one mutex, so
 * lookups from several threads take turns.
 */
#include "ui/ImageAssets.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QQmlContext>
#include <QQmlEngine>

namespace {
const QString modulesRoot = QStringLiteral(":/qt/qml/Brivo");
}

ImageAssets::ImageAssets(QObject *parent)
    : QObject(parent)
{
}

QUrl ImageAssets::find(const QString &name, const QStringList &preferred)
{
    // Only plain names: a path or "." segment could reach files outside the assets.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.startsWith(QLatin1Char('.')))
        return {};

    static QMutex mutex;
    static QHash<QString, QUrl> cache;
    static QStringList modules;
    const QMutexLocker lock(&mutex);
    // The preferred modules belong to the key because they can change the answer:
    // "Food:BookmarkIcon" and ":BookmarkIcon" are separate entries.
    const QString key = preferred.join(QLatin1Char('/')) + QLatin1Char(':') + name;
    const auto cached = cache.constFind(key);
    if (cached != cache.cend())
        return *cached;
    if (modules.isEmpty())
        modules = QDir(modulesRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);

    QStringList order;
    for (const QString &module : preferred)
        if (modules.contains(module) && !order.contains(module))
            order.append(module);
    for (const QString &module : std::as_const(modules))
        if (!order.contains(module))
            order.append(module);

    QUrl found;
    for (const QString &folder : std::as_const(order)) {
        // Within a module .svg wins over .png, but a .png in an earlier module still beats an .svg
        // in a later one.
        for (const char *suffix : { ".svg", ".png" }) {
            const QString path
                = QStringLiteral("%1/%2/assets/%3%4").arg(modulesRoot, folder, name, QLatin1String(suffix));
            if (QFileInfo::exists(path)) {
                found = QUrl(QStringLiteral("qrc") + path);
                break;
            }
        }
        if (found.isValid())
            break;
    }
    // A miss is stored too, as an empty URL, so that key is not probed again.
    cache.insert(key, found);
    return found;
}

QUrl ImageAssets::find(const QString &name, const QObject *object)
{
    return find(name, modulesOf(object));
}

QString ImageAssets::moduleOf(const QUrl &file)
{
    if (file.scheme() != QLatin1String("qrc"))
        return {};
    static const QString prefix = QStringLiteral("/qt/qml/Brivo/");
    const QString path = file.path();
    if (!path.startsWith(prefix))
        return {};
    // A file directly under the prefix has no further slash and so no module.
    const qsizetype end = path.indexOf(QLatin1Char('/'), prefix.size());
    return end < 0 ? QString() : path.mid(prefix.size(), end - prefix.size());
}

QStringList ImageAssets::modulesOf(const QObject *object)
{
    QStringList modules;
    for (const QQmlContext *context = object ? qmlContext(object) : nullptr; context;
         context = context->parentContext()) {
        const QString module = moduleOf(context->baseUrl());
        if (!module.isEmpty() && !modules.contains(module))
            modules.append(module);
    }
    return modules;
}

ImageAssetsAttached *ImageAssets::qmlAttachedProperties(QObject *object)
{
    // The owner becomes the parent, which ties the lifetime to it and lets url() find who asks.
    return new ImageAssetsAttached(object);
}

ImageAssetsAttached::ImageAssetsAttached(QObject *owner)
    : QObject(owner)
{
}

QUrl ImageAssetsAttached::url(const QString &name) const
{
    return ImageAssets::find(name, parent());
}
