#include "ui/ImageAssets.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

ImageAssets::ImageAssets(QObject *parent)
    : QObject(parent)
{
}

QUrl ImageAssets::find(const QString &name)
{
    // Only plain names: a path or "." segment could reach files outside the assets.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.startsWith(QLatin1Char('.')))
        return {};

    static QMutex mutex;
    static QHash<QString, QUrl> cache;
    const QMutexLocker lock(&mutex);
    const auto cached = cache.constFind(name);
    if (cached != cache.cend())
        return *cached;

    QUrl found;
    const QDir modules(QStringLiteral(":/qt/qml/Brivo"));
    const QStringList folders = modules.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &folder : folders) {
        for (const char *suffix : { ".svg", ".png" }) {
            const QString path
                = QStringLiteral(":/qt/qml/Brivo/%1/assets/%2%3").arg(folder, name, QLatin1String(suffix));
            if (QFileInfo::exists(path)) {
                found = QUrl(QStringLiteral("qrc") + path);
                break;
            }
        }
        if (found.isValid())
            break;
    }
    cache.insert(name, found);
    return found;
}
