#pragma once

#include "platform/Scheduler.h"
#include "widget/WidgetLinks.h"
#include "widget/WidgetProviders.h"

#include <QObject>

#include <memory>

class Clock;
class DayTurnWatch;
class HealthFileWatcher;
class WidgetTimelineListener;
class WidgetViewModel;

// Stands in for the phone's widget system for one widget kind: asks the provider for a
// timeline at start, on every reload request of the app, when the health data changes,
// and once when the local date turns (when the shown entry's day is over, after a wake
// from sleep or a set clock), and publishes each entry to the view model.
class WidgetHost : public QObject
{
    Q_OBJECT

public:
    enum class Kind { small, medium };

    // socketName: the app's reload channel (its default when empty); this widget listens
    // on it followed by "-small" or "-medium". scheduler: the timers of the day's end (not
    // owned; real timers of the host's own when null).
    WidgetHost(Kind kind, WidgetSources sources, WidgetViewModel *model, const QString &socketName = {},
        Scheduler *scheduler = nullptr, QObject *parent = nullptr);
    ~WidgetHost() override;

    static std::optional<Kind> kindFromName(const QString &name);
    // The name each widget is registered under ("DetailInfoWidgetWidget" for the small one,
    // "GeneralInfoWidget" for the medium one: crossed against their views' names, and kept so
    // for the app's widget preview and old installations) and the name the user sees.
    static QString kindIdentifier(Kind kind);
    static QString displayName(Kind kind);
    // Every widget, in the order a gallery offers them.
    static QList<Kind> bundle() { return { Kind::small, Kind::medium }; }
    Kind kind() const { return m_kind; }

    // Listens for reloads (false when another widget of this kind's channel listens),
    // watches the health data and asks for the first timeline.
    bool start();
    // Asks for a new timeline now.
    void reload();

    // The published entry as one line of JSON: its state and, with figures, those its
    // card draws under their report keys.
    QByteArray entryJson() const;
    // The card this kind draws.
    DayFigureCard::Card card() const;

signals:
    // After every entry handed to the view model.
    void published();

private:
    void publish(const WidgetTimeline<DayFigures> &timeline);
    // The shown entry's day is over: the watch says whether the date turned since it last
    // looked, so a turn it already reported does not load the day twice.
    void dayOver();

    Kind m_kind;
    WidgetSources m_sources;
    WidgetDataLoader m_loader;
    WidgetViewModel *m_model;
    std::unique_ptr<WidgetTimelineListener> m_listener;
    std::unique_ptr<HealthFileWatcher> m_healthWatcher;
    std::unique_ptr<Scheduler> m_ownScheduler;
    Scheduler *m_scheduler;
    std::unique_ptr<DayTurnWatch> m_dayWatch;
    Scheduler::TaskId m_dayOver = 0;
    bool m_loading = false;
    bool m_reloadAgain = false;
};
