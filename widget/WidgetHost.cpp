#include "widget/WidgetHost.h"

#include "platform/Clock.h"
#include "platform/DayTurnWatch.h"
#include "platform/HealthFileWatcher.h"
#include "platform/WidgetCenter.h"
#include "widget/WidgetViewModel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

WidgetHost::WidgetHost(Kind kind, WidgetSources sources, WidgetViewModel *model, const QString &socketName,
    Scheduler *scheduler, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
    , m_sources(sources)
    , m_loader(std::move(sources))
    , m_model(model)
    , m_listener(std::make_unique<WidgetTimelineListener>(
          (socketName.isEmpty() ? WidgetCenter::defaultSocketName() : socketName)
          + (kind == Kind::small ? QStringLiteral("-small") : QStringLiteral("-medium"))))
    , m_ownScheduler(scheduler ? nullptr : std::make_unique<Scheduler>())
    , m_scheduler(scheduler ? scheduler : m_ownScheduler.get())
{
    connect(m_listener.get(), &WidgetTimelineListener::reloadRequested, this, &WidgetHost::reload);
}

WidgetHost::~WidgetHost()
{
    if (m_dayOver)
        m_scheduler->cancel(m_dayOver);
}

std::optional<WidgetHost::Kind> WidgetHost::kindFromName(const QString &name)
{
    if (name == QLatin1String("small"))
        return Kind::small;
    if (name == QLatin1String("medium"))
        return Kind::medium;
    return std::nullopt;
}

QString WidgetHost::kindIdentifier(Kind kind)
{
    return kind == Kind::small ? QStringLiteral("DetailInfoWidgetWidget")
                               : QStringLiteral("GeneralInfoWidget");
}

QString WidgetHost::displayName(Kind kind)
{
    return kind == Kind::small ? QStringLiteral("General Info") : QStringLiteral("Detail Info");
}

bool WidgetHost::start()
{
    if (m_kind == Kind::small)
        m_model->showEntry(GeneralInfoWidgetProvider(m_loader, m_sources.clock).placeholder());
    else
        m_model->showEntry(DetailInfoWidgetProvider(m_loader, m_sources.clock).placeholder());
    const bool listening = m_listener->listen();
    // The app asks for a reload when it stores food, but health samples come from other
    // programs: a change of the health file reaches the widget by itself.
    if (!m_healthWatcher && !m_sources.healthPath.isEmpty()) {
        m_healthWatcher = std::make_unique<HealthFileWatcher>(m_sources.healthPath);
        connect(m_healthWatcher.get(), &HealthFileWatcher::changed, this, &WidgetHost::reload);
    }
    // The end of the shown entry's day is held back by a suspend and misses a set clock or a
    // new zone; the watch sees the date turn in those cases too. Both come at midnight, and
    // the day is loaded once: the end of the day asks the watch, which tells a turn once.
    if (!m_dayWatch) {
        m_dayWatch = std::make_unique<DayTurnWatch>(
            m_sources.clock ? *m_sources.clock : Clock::system(), *m_scheduler);
        connect(m_dayWatch.get(), &DayTurnWatch::dayTurned, this, &WidgetHost::reload);
    }
    reload();
    return listening;
}

void WidgetHost::reload()
{
    // One load at a time; requests that arrive meanwhile make one more load afterwards, so
    // the last write the app announced is always shown.
    if (m_loading) {
        m_reloadAgain = true;
        return;
    }
    m_loading = true;
    // The host is the answer's context: a load still running when the host goes away finds
    // nobody to publish to.
    const auto answer = [this](const WidgetTimeline<DayFigures> &timeline) { publish(timeline); };
    if (m_kind == Kind::small)
        GeneralInfoWidgetProvider(m_loader, m_sources.clock).getTimeline(this, answer);
    else
        DetailInfoWidgetProvider(m_loader, m_sources.clock).getTimeline(this, answer);
}

void WidgetHost::publish(const WidgetTimeline<DayFigures> &timeline)
{
    m_loading = false;
    if (!timeline.entries.isEmpty()) {
        const auto &entry = timeline.entries.last();
        m_model->showEntry(entry);
        const Clock &clock = m_sources.clock ? *m_sources.clock : Clock::system();
        const qint64 wait = clock.now().msecsTo(nextTimelineRequest(entry.date, clock));
        if (m_dayOver)
            m_scheduler->cancel(m_dayOver);
        m_dayOver = m_scheduler->schedule(
            std::chrono::milliseconds(qBound<qint64>(1000, wait, 24LL * 3600 * 1000)), [this] {
                m_dayOver = 0;
                dayOver();
            });
        emit published();
    }
    if (m_reloadAgain) {
        m_reloadAgain = false;
        reload();
    }
}

void WidgetHost::dayOver()
{
    if (m_dayWatch)
        m_dayWatch->check();
}

DayFigureCard::Card WidgetHost::card() const
{
    return m_kind == Kind::small ? DayFigureCard::general : DayFigureCard::detail;
}

QByteArray WidgetHost::entryJson() const
{
    const bool active = m_model->state() == QLatin1String("active");
    QJsonObject object = active ? m_model->figures().report(card()) : QJsonObject();
    object.insert(QStringLiteral("state"), m_model->state());
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
