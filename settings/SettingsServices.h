#pragma once

#include <QObject>
#include <QPointer>
#include <QTimeZone>
#include <QtQml/qqml.h>

#include <functional>

#include "model/MeasurementType.h"

Q_MOC_INCLUDE("services/Preferences.h")

class AnalyticsClient;
class DefaultWeightLogsViewModel;
class Clock;
class Haptics;
class Preferences;
class Scheduler;
class UrlOpener;

// What the settings pages work with: the preferences, the widget reload channel,
// analytics, the URL opener, haptics, a scheduler and a clock, and the weight-log
// model's weight update. The composition root fills one from the app's instances and
// hands it to the settings tab and to every settings page; tests fill one with fakes. A
// missing collaborator means that effect is skipped. The preferences are set before the
// services reach a page: a page's model reads them when it is given the services.
class SettingsServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Preferences *preferences READ preferences WRITE setPreferences NOTIFY preferencesChanged)

public:
    explicit SettingsServices(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    Preferences *preferences() const { return m_preferences; }
    void setPreferences(Preferences *preferences);

    Preferences *m_preferences = nullptr;
    AnalyticsClient *analytics = nullptr;
    UrlOpener *urlOpener = nullptr;
    Haptics *haptics = nullptr;
    Scheduler *scheduler = nullptr;
    const Clock *clock = nullptr;
    // Records a new body weight (whole number in the given unit system) as the weight
    // logs do: updates today's log or adds one, then stores the weight. Answers the
    // reason the store refused it, or empty text when it was kept; a refused weight
    // leaves the log and the preference as they were.
    std::function<QString(qint64, MeasurementType)> updateWeight;
    // Makes updateWeight hand the weight to the weight history, which stores it and
    // rewrites today's log or adds one; nothing once that model is gone.
    void setWeightLogs(DefaultWeightLogsViewModel *weightLogs);
    // The reminders switch: whether the user allows notices (and so the four reminders),
    // and the user's answer, which schedules them or takes them out of the schedule.
    std::function<bool()> remindersEnabled;
    std::function<void(bool)> setRemindersEnabled;

    // Helpers that skip a missing collaborator.
    void tap() const;
    // Now and the time zone of days by the clock handed in; without one, an invalid time
    // (no age is counted, no date passes as past) and UTC.
    QDateTime now() const;
    QTimeZone timeZone() const;

signals:
    void preferencesChanged();
};
