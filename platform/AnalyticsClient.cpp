/*
 * Turns analytics calls into records of kind, UTC time and payload, each appended as one line to a
 * local file. The public calls build a payload and end in append(), which opens and closes the
 * file anew. Only super properties are carried from call to call, in memory, so they reach just
 * the events tracked after they are registered.
 */
#include "platform/AnalyticsClient.h"

#include "platform/Clock.h"
#include "platform/Sandbox.h"
#include "platform/Shared.h"

#include <QFile>
#include <QJsonDocument>

AnalyticsClient &AnalyticsClient::shared()
{
    return Shared<AnalyticsClient>::get();
}

void AnalyticsClient::initialize(const QString &token, bool trackAutomaticEvents, int flushIntervalSeconds)
{
    Q_UNUSED(token);
    m_initialized = true;
    append(QStringLiteral("initialize"),
        QJsonObject { { QStringLiteral("automaticEvents"), trackAutomaticEvents },
            { QStringLiteral("flushInterval"), flushIntervalSeconds } });
}

void AnalyticsClient::track(const QString &event, const QVariantMap &properties)
{
    // The event's own values win over super properties of the same key: with plan=free registered,
    // tracking plan=pro writes pro, and free stays for the next event.
    QVariantMap all = m_superProperties;
    for (auto it = properties.begin(); it != properties.end(); ++it)
        all.insert(it.key(), it.value());
    append(QStringLiteral("event"),
        QJsonObject { { QStringLiteral("name"), event },
            { QStringLiteral("properties"), QJsonObject::fromVariantMap(all) } });
}

void AnalyticsClient::registerSuperProperties(const QVariantMap &properties)
{
    for (auto it = properties.begin(); it != properties.end(); ++it)
        m_superProperties.insert(it.key(), it.value());
    // Writes only the values passed now, not the merged set.
    append(QStringLiteral("super"), QJsonObject::fromVariantMap(properties));
}

void AnalyticsClient::setProfileProperty(const QString &key, const QVariant &value)
{
    setProfileProperties(QVariantMap { { key, value } });
}

void AnalyticsClient::setProfileProperties(const QVariantMap &properties)
{
    append(QStringLiteral("profile"), QJsonObject::fromVariantMap(properties));
}

void AnalyticsClient::identify(const QString &distinctId)
{
    append(QStringLiteral("identify"), QJsonObject { { QStringLiteral("id"), distinctId } });
}

void AnalyticsClient::logScreenView(const QString &screenName)
{
    append(QStringLiteral("screen"), QJsonObject { { QStringLiteral("name"), screenName } });
}

void AnalyticsClient::append(const QString &kind, const QJsonObject &payload)
{
    QFile file(Sandbox::dataRoot() + QStringLiteral("/analytics.jsonl"));
    // A record that cannot be written is dropped silently; the caller goes on.
    if (!file.open(QIODevice::Append | QIODevice::WriteOnly))
        return;
    Sandbox::restrictFile(file.fileName());
    QJsonObject line { { QStringLiteral("kind"), kind },
        { QStringLiteral("time"), m_clock->now().toUTC().toString(Qt::ISODateWithMs) },
        { QStringLiteral("payload"), payload } };
    // Compact JSON escapes line breaks inside strings, so a record never spans two lines.
    file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}
