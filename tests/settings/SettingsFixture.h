#pragma once

#include "ManualScheduler.h"
#include "ProfileRecorder.h"
#include "platform/Clock.h"
#include "platform/Haptics.h"
#include "platform/KeyValueSuite.h"
#include "platform/UrlOpener.h"
#include "services/AppEnvironment.h"
#include "services/BodyMeasures.h"
#include "services/Preferences.h"
#include "settings/SettingsServices.h"

#include <QList>
#include <QTemporaryDir>

#include <memory>

// The profile recorder that also keeps the screen views.
struct SettingsAnalytics : ProfileRecorder
{
    QStringList screens;
    void logScreenView(const QString &screenName) override { screens.append(screenName); }
};

// Fresh preferences on their own file and the weight updates the weight-log model would
// receive, handed to the settings pages' services; a fixed clock (15 June 2026, noon UTC)
// with a manual scheduler, recording analytics, haptics and URL opener, in their
// environment.
struct SettingsFixture
{
    QTemporaryDir dir;
    FixedClock clock { QDateTime(QDate(2026, 6, 15), QTime(12, 0), QTimeZone::utc()), QTimeZone::utc() };
    ScopedClock installedClock { &clock };
    ManualScheduler scheduler { &clock };
    SettingsAnalytics analytics;
    std::unique_ptr<Preferences> prefs = std::make_unique<Preferences>(
        std::make_shared<KeyValueSuite>(dir.filePath(QStringLiteral("suite.json"))),
        Preferences::Collaborators { .clock = &clock, .analytics = &analytics });
    Haptics haptics;
    RecordingUrlOpener opener;
    QList<qint64> recordedWeights;
    // The reason the weight history refuses a weight; empty: it keeps them.
    QString weightStoreRefuses;
    SettingsServices services;
    AppEnvironment environment;

    SettingsFixture()
    {
        services.m_preferences = prefs.get();
        environment.analytics = &analytics;
        environment.haptics = &haptics;
        environment.urlOpener = &opener;
        environment.scheduler = &scheduler;
        environment.clock = &clock;
        services.updateWeight = [this](qint64 weight, MeasurementType unit) {
            if (!weightStoreRefuses.isEmpty())
                return weightStoreRefuses;
            recordedWeights.append(weight);
            BodyMeasures::set(*prefs, BodyMeasures::Quantity::weight, { weight, unit });
            return QString();
        };
    }

    void setProfile(MeasurementType type, qint64 height, qint64 weight, qint64 goal)
    {
        prefs->setMeasurementType(type);
        prefs->setHeight(height);
        prefs->setWeight(weight);
        prefs->setGoal(goal);
        analytics.clear();
    }
};
