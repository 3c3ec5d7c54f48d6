#include "platform/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

QString Sandbox::dataRoot()
{
    const QByteArray env = qgetenv("BRIVO_DATA_ROOT");
    QString root = env.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Brivo")
        : QDir::cleanPath(QString::fromLocal8Bit(env));
    ensureDirectory(root);
    return root;
}

static QString sub(const QString &relative)
{
    const QString path = Sandbox::dataRoot() + QLatin1Char('/') + relative;
    Sandbox::ensureDirectory(path);
    return path;
}

QString Sandbox::appGroupContainer(const QString &groupIdentifier)
{
    return sub(QStringLiteral("AppGroup/") + groupIdentifier);
}

QString Sandbox::documentsDirectory()
{
    return sub(QStringLiteral("Documents"));
}

QString Sandbox::applicationSupportDirectory()
{
    return sub(QStringLiteral("Library/Application Support"));
}

bool Sandbox::ensureDirectory(const QString &path)
{
    // Only a folder made here is restricted: a data root set to an existing, shared
    // folder must keep the access its owner gave it.
    if (QDir(path).exists())
        return true;
    if (!QDir().mkpath(path))
        return false;
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

void Sandbox::restrictFile(const QString &path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool Sandbox::isBareFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QChar(0));
}
