#pragma once

#include "platform/Clock.h"

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

// The product-analytics client. Events, user-profile properties and super properties
// are appended as JSON lines to analytics.jsonl under the data root; nothing leaves the
// machine. Tests install a recording subclass with Shared<AnalyticsClient>::set().
class AnalyticsClient
{
public:
    virtual ~AnalyticsClient() = default;

    // Starts the client with its project token (kept only in memory, never written).
    virtual void initialize(const QString &token, bool trackAutomaticEvents, int flushIntervalSeconds);
    virtual void track(const QString &event, const QVariantMap &properties = {});
    virtual void registerSuperProperties(const QVariantMap &properties);
    virtual void setProfileProperty(const QString &key, const QVariant &value);
    virtual void setProfileProperties(const QVariantMap &properties);
    virtual void identify(const QString &distinctId);
    virtual void logScreenView(const QString &screenName);

    static AnalyticsClient &shared();

protected:
    void append(const QString &kind, const QJsonObject &payload);

public:
    // The clock for the event times; the system clock unless the composition root or a test
    // hands in another.
    void setClock(const Clock &clock) { m_clock = &clock; }

private:
    QVariantMap m_superProperties;
    bool m_initialized = false;
    const Clock *m_clock = &Clock::system();
};
