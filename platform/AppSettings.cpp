#include "platform/AppSettings.h"

#include <QSettings>
#include <QStandardPaths>

QString AppSettings::environmentName(const QString &key)
{
    QString out = QStringLiteral("BRIVO_");
    for (const QChar c : key) {
        if (c.isUpper())
            out += QLatin1Char('_');
        out += c.toUpper();
    }
    return out;
}

QString AppSettings::configFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Brivo/brivo.conf");
}

QString AppSettings::value(const QString &key, const QString &fallback)
{
    const QByteArray env = qgetenv(environmentName(key).toLatin1().constData());
    if (!env.isEmpty())
        return QString::fromUtf8(env);
    QSettings file(configFilePath(), QSettings::IniFormat);
    return file.value(key, fallback).toString();
}
