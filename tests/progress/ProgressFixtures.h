#pragma once

#include "platform/AnalyticsClient.h"
#include "platform/KeyValueSuite.h"
#include "platform/Shared.h"
#include "services/Preferences.h"

#include <QList>
#include <QPair>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

// Keeps the analytics events and screen views instead of logging them, as the shared
// client while it lives.
class EventRecorder : public AnalyticsClient
{
public:
    EventRecorder()
        : m_scope(this)
    {
    }
    void track(const QString &event, const QVariantMap &properties) override
    {
        events.append({ event, properties });
    }
    void setProfileProperty(const QString &, const QVariant &) override { }
    void setProfileProperties(const QVariantMap &) override { }
    void logScreenView(const QString &screenName) override { screens.append(screenName); }

    QList<QPair<QString, QVariantMap>> named(const QString &event) const
    {
        QList<QPair<QString, QVariantMap>> found;
        for (const auto &e : events)
            if (e.first == event)
                found.append(e);
        return found;
    }

    QList<QPair<QString, QVariantMap>> events;
    QStringList screens;

private:
    ScopedShared<AnalyticsClient> m_scope;
};

// Preferences over a suite of their own in a temporary folder.
class ScratchPreferences
{
public:
    ScratchPreferences()
        : preferences(std::make_shared<KeyValueSuite>(m_dir.filePath(QStringLiteral("suite.json"))))
    {
    }

private:
    QTemporaryDir m_dir;

public:
    Preferences preferences;
};
