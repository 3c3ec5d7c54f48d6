#pragma once

#include "platform/Scheduler.h"
#include "widget/WidgetLinks.h"
#include "widget/WidgetProviders.h"

#include <QObject>
#include <QTimer>

#include <memory>

class Clock;
class DayTurnWatch;
class HealthFileWatcher;
class WidgetTimelineListener;
class WidgetViewModel;

// Stands in for the phone's widget system for one widget kind: asks the provider for a
// timeline at start, on every reload request of the app, when the health data changes,
// when the shown entry's day is over and when the local date turns (a wake from sleep or a
// set clock included), and publishes each entry to the view model.
class WidgetHost : public QObject
{
    Q_OBJECT

public:
    enum class Kind { small, medium };

    // socketName: the app's reload channel (its default when empty); this widget listens
    // on it followed by "-small" or "-medium".
    WidgetHost(Kind kind, WidgetSources sources, WidgetViewModel *model, const QString &socketName = {},
        QObject *parent = nullptr);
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

    // The published entry as one line of JSON (state and figures).
    QByteArray entryJson() const;

signals:
    // After every entry handed to the view model.
    void published();

private:
    template<class T> void publish(const WidgetTimeline<T> &timeline);

    Kind m_kind;
    WidgetSources m_sources;
    WidgetDataLoader m_loader;
    WidgetViewModel *m_model;
    std::unique_ptr<WidgetTimelineListener> m_listener;
    std::unique_ptr<HealthFileWatcher> m_healthWatcher;
    Scheduler m_scheduler;
    std::unique_ptr<DayTurnWatch> m_dayWatch;
    QTimer m_dayTimer;
    bool m_loading = false;
    bool m_reloadAgain = false;
};
