#pragma once

#include "platform/Clock.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

// Receives the results of the attribution client. A callback gets no result object
// (nullopt) when the client has none to pass.
class AttributionDelegate
{
public:
    virtual ~AttributionDelegate() = default;
    virtual void attributionChanged(const std::optional<QVariantMap> &attribution) = 0;
    virtual void eventTrackingSucceeded(const std::optional<QVariantMap> &data) = 0;
    virtual void eventTrackingFailed(const std::optional<QVariantMap> &data) = 0;
    virtual void sessionTrackingSucceeded(const std::optional<QVariantMap> &data) = 0;
    virtual void sessionTrackingFailed(const std::optional<QVariantMap> &data) = 0;
};

// How the attribution client is started. create() refuses an app token that is not
// 12 lower-case letters and digits, and an environment other than "production" or
// "sandbox". The app token is kept in memory only and never written or printed.
class AttributionConfig
{
public:
    static std::optional<AttributionConfig> create(const QString &appToken, const QString &environment);

    QString appToken() const { return m_appToken; }
    QString environment() const { return m_environment; }
    int logLevel = 0;
    int consentWaitSeconds = 0;
    bool linkMeEnabled = false;
    AttributionDelegate *delegate = nullptr; // not owned; lives for the process

private:
    QString m_appToken;
    QString m_environment;
};

// Tracking-consent answers, numbered as the consent request reports them.
enum class TrackingAuthorizationStatus : quint32 {
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    Authorized = 3
};

// The install-attribution client. The embedded default sends nothing anywhere: it
// appends what happens (start, events, deep links) as JSON lines to attribution.jsonl
// under the data root, with event tokens redacted, and answers its delegate locally.
// Results reach the delegate and completions on the main thread.
class AttributionClient : public QObject
{
    Q_OBJECT
public:
    explicit AttributionClient(QObject *parent = nullptr);

    // Starts the client; without a configuration nothing is tracked.
    virtual void start(const std::optional<AttributionConfig> &config);
    virtual void trackEvent(const QString &eventToken, const QVariantMap &callbackParameters = {});
    // A deep link handed to the client (incoming URLs and universal links).
    virtual void processDeepLink(const QUrl &url);
    // Asks for tracking consent; the embedded default answers Denied, since this
    // machine has no consent dialog and nothing leaves it.
    virtual void requestTrackingAuthorization(std::function<void(quint32 status)> completion);

    bool isStarted() const { return m_started; }

    // A token as it may appear in logs: its first two characters, then asterisks.
    static QString redactedToken(const QString &token);

    static AttributionClient &shared();

protected:
    void append(const QString &kind, const QVariantMap &payload);
    void deliver(std::function<void()> work);

public:
    // The clock for the event times; the system clock unless the composition root or a test
    // hands in another.
    void setClock(const Clock &clock) { m_clock = &clock; }

private:
    std::optional<AttributionConfig> m_config;
    bool m_started = false;
    const Clock *m_clock = &Clock::system();
};
