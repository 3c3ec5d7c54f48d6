/*
 * Records attribution activity on the device: calls become JSON lines appended to one file, and
 * outcomes go back through the event loop. A validated configuration is handed to start(), which
 * stores it and sets the started flag; trackEvent() reads both, so start() has to come first for
 * an event to be recorded. The file is written inside the call itself, while delegate and
 * completion callbacks are queued to run later.
 */
#include "platform/AttributionClient.h"

#include "platform/Clock.h"
#include "platform/Sandbox.h"
#include "platform/Shared.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

// A refused value gives nullopt, not a half-filled object. Both comparisons are case-sensitive, so
// "Production" is refused.
std::optional<AttributionConfig> AttributionConfig::create(
    const QString &appToken, const QString &environment)
{
    static const QRegularExpression tokenPattern(QStringLiteral("^[a-z0-9]{12}$"));
    if (!tokenPattern.match(appToken).hasMatch())
        return std::nullopt;
    if (environment != QLatin1String("production") && environment != QLatin1String("sandbox"))
        return std::nullopt;
    AttributionConfig config;
    config.m_appToken = appToken;
    config.m_environment = environment;
    return config;
}

AttributionClient::AttributionClient(QObject *parent)
    : QObject(parent)
{
}

AttributionClient &AttributionClient::shared()
{
    return Shared<AttributionClient>::get();
}

QString AttributionClient::redactedToken(const QString &token)
{
    // Up to two characters are masked whole, since the two-character prefix would otherwise show
    // the entire token: "ab" gives "**", "abcdef" gives "ab****".
    if (token.size() <= 2)
        return QString(token.size(), QLatin1Char('*'));
    return token.left(2) + QString(token.size() - 2, QLatin1Char('*'));
}

void AttributionClient::deliver(std::function<void()> work)
{
    // Queued even on the client's own thread, so work does not run inside the call that posted it.
    // Pieces run in the order they were posted; those still pending are dropped if the client is
    // destroyed.
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

void AttributionClient::append(const QString &kind, const QVariantMap &payload)
{
    QFile file(Sandbox::dataRoot() + QStringLiteral("/attribution.jsonl"));
    // An entry whose file cannot be opened is dropped without telling the caller.
    if (!file.open(QIODevice::Append | QIODevice::WriteOnly))
        return;
    Sandbox::restrictFile(file.fileName());
    const QJsonObject line { { QStringLiteral("kind"), kind },
        { QStringLiteral("time"), m_clock->now().toUTC().toString(Qt::ISODateWithMs) },
        { QStringLiteral("payload"), QJsonObject::fromVariantMap(payload) } };
    // Compact JSON holds no raw line break, as those inside strings are escaped, so one entry
    // stays one line.
    file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

void AttributionClient::start(const std::optional<AttributionConfig> &config)
{
    // A later start replaces the configuration, delegate included; nullopt also clears the started
    // flag.
    m_config = config;
    m_started = config.has_value();
    if (!config) {
        append(QStringLiteral("start"), { { QStringLiteral("configured"), false } });
        return;
    }
    append(QStringLiteral("start"),
        { { QStringLiteral("configured"), true }, { QStringLiteral("environment"), config->environment() },
            { QStringLiteral("logLevel"), config->logLevel },
            { QStringLiteral("consentWaitSeconds"), config->consentWaitSeconds },
            { QStringLiteral("linkMe"), config->linkMeEnabled } });
    if (AttributionDelegate *delegate = config->delegate) {
        // Captures the bare delegate pointer, which must still be valid when the queue runs. Both
        // calls share one queued piece, which keeps the session result ahead of the attribution.
        deliver([delegate] {
            delegate->sessionTrackingSucceeded(QVariantMap {
                { QStringLiteral("message"), QStringLiteral("Session recorded on this device") } });
            delegate->attributionChanged(
                QVariantMap { { QStringLiteral("network"), QStringLiteral("Organic") } });
        });
    }
}

void AttributionClient::trackEvent(const QString &eventToken, const QVariantMap &callbackParameters)
{
    const QVariantMap payload { { QStringLiteral("event"), redactedToken(eventToken) },
        { QStringLiteral("parameters"), callbackParameters } };
    AttributionDelegate *delegate = m_config ? m_config->delegate : nullptr;
    if (!m_started) {
        if (delegate)
            deliver([delegate] {
                delegate->eventTrackingFailed(
                    QVariantMap { { QStringLiteral("message"), QStringLiteral("Client not started") } });
            });
        return;
    }
    append(QStringLiteral("event"), payload);
    if (delegate)
        deliver([delegate] {
            delegate->eventTrackingSucceeded(QVariantMap {
                { QStringLiteral("message"), QStringLiteral("Event recorded on this device") } });
        });
}

void AttributionClient::processDeepLink(const QUrl &url)
{
    if (!url.isValid())
        return;
    // Queries can carry tokens or personal values; only where the link points is kept.
    append(QStringLiteral("deepLink"),
        { { QStringLiteral("url"),
            url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo) } });
}

void AttributionClient::requestTrackingAuthorization(std::function<void(quint32 status)> completion)
{
    // An empty completion is skipped; otherwise it receives 2, the number of Denied.
    if (completion)
        deliver([completion = std::move(completion)] {
            completion(quint32(TrackingAuthorizationStatus::Denied));
        });
}
