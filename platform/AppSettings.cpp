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
    const QVariant stored = file.value(key, fallback);
    // The INI reader splits an unquoted value at its commas (a URL with "a,b" in its query)
    // and such a list reads as empty text; a setting is one value, so join it again.
    if (stored.typeId() == QMetaType::QStringList)
        return stored.toStringList().join(QLatin1Char(','));
    return stored.toString();
}
