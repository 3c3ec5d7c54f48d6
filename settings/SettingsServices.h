#pragma once

#include <QObject>
#include <QtQml/qqml.h>

#include <functional>

Q_MOC_INCLUDE("services/Preferences.h")

class AnalyticsClient;
class Clock;
class Haptics;
class Preferences;
class Scheduler;
class UrlOpener;
class WidgetCenter;

// What the settings pages work with: the preferences, the widget reload channel,
// analytics, the URL opener, haptics, a scheduler and a clock, and the weight-log
// model's weight update. The route table (or the main view, for the settings tab) makes
// one from the app's instances; tests make one from fakes. A missing collaborator means
// that effect is skipped.
class SettingsServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table from the app's instances.")
    Q_PROPERTY(Preferences *preferences READ preferences CONSTANT)

public:
    explicit SettingsServices(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    Preferences *preferences() const { return m_preferences; }

    Preferences *m_preferences = nullptr;
    WidgetCenter *widgetCenter = nullptr;
    AnalyticsClient *analytics = nullptr;
    UrlOpener *urlOpener = nullptr;
    Haptics *haptics = nullptr;
    Scheduler *scheduler = nullptr;
    const Clock *clock = nullptr;
    // Records a new body weight (whole number in the stored unit system) as the weight
    // logs do: stores it and updates today's log or adds one, when any log exists.
    std::function<void(qint64)> updateWeight;

    // The app's instances with the given preferences; owned by the JavaScript engine when
    // one is given (a page keeps it alive), else by nobody.
    static SettingsServices *fromApp(Preferences *preferences, QJSEngine *engine = nullptr);

    // Helpers that skip a missing collaborator.
    void tap() const;
    QDateTime now() const;
};
