#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqml.h>

#include <functional>

#include "model/MeasurementType.h"

Q_MOC_INCLUDE("services/Preferences.h")

class DefaultWeightLogsViewModel;
class Preferences;

// What the settings pages work with of their own: the preferences they edit, the
// weight-log model's weight update and the reminders switch. The app-wide objects (the
// clock, haptics, the scheduler, the link opener, analytics) come with each page's
// environment. The composition root fills one and hands it to the settings tab and to
// every settings page; tests fill one with fakes. A missing collaborator means that effect
// is skipped. The preferences are set before the services reach a page: a page's model
// reads them when it is given the services.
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

signals:
    void preferencesChanged();
};
