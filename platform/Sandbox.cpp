#include "platform/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>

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
    // Every folder made here, the intermediate ones included, is owner-only. A folder
    // that already exists (a data root set to a shared folder) keeps the access its
    // owner gave it.
    const QString target = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(target).isDir())
        return true;
    QStringList missing;
    for (QString at = target; !QFileInfo::exists(at);) {
        missing.prepend(at);
        const QString parent = QFileInfo(at).path();
        if (parent == at)
            break;
        at = parent;
    }
    for (const QString &folder : std::as_const(missing)) {
        const QByteArray name = QFile::encodeName(folder);
        if (::mkdir(name.constData(), 0700) != 0) {
            if (errno != EEXIST)
                return false;
            continue; // made meanwhile by someone else: leave its access alone
        }
        // The creation mask can only take bits away; make the mode exactly owner-only.
        ::chmod(name.constData(), 0700);
    }
    return QFileInfo(target).isDir();
}

void Sandbox::restrictFile(const QString &path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool Sandbox::isBareFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}
