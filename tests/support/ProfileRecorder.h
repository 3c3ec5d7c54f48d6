#pragma once

#include "platform/AnalyticsClient.h"
#include "platform/Shared.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>

// Records what reaches the analytics user profile instead of logging it. Handed to what
// sends there; for code that still asks for the shared client, it is also installed as
// that one for its lifetime, and the previous one comes back after it.
class ProfileRecorder : public AnalyticsClient
{
public:
    void setProfileProperty(const QString &key, const QVariant &value) override
    {
        properties.append({ key, value });
    }
    void setProfileProperties(const QVariantMap &map) override { propertyMaps.append(map); }
    void identify(const QString &distinctId) override { identified.append(distinctId); }
    void registerSuperProperties(const QVariantMap &map) override { superProperties.append(map); }
    void track(const QString &event, const QVariantMap &) override { events.append(event); }

    QStringList propertyKeys() const
    {
        QStringList keys;
        for (const auto &[key, value] : properties)
            keys.append(key);
        return keys;
    }
    void clear()
    {
        properties.clear();
        propertyMaps.clear();
        identified.clear();
        superProperties.clear();
        events.clear();
    }

    QList<QPair<QString, QVariant>> properties;
    QList<QVariantMap> propertyMaps;
    QStringList identified;
    QList<QVariantMap> superProperties;
    QStringList events;

private:
    ScopedShared<AnalyticsClient> m_installed { this };
};
