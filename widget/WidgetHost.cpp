#include "widget/WidgetHost.h"

#include "platform/Clock.h"
#include "platform/DayTurnWatch.h"
#include "platform/HealthFileWatcher.h"
#include "platform/WidgetCenter.h"
#include "widget/WidgetViewModel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

WidgetHost::WidgetHost(
    Kind kind, WidgetSources sources, WidgetViewModel *model, const QString &socketName, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
    , m_sources(sources)
    , m_loader(std::move(sources))
    , m_model(model)
    , m_listener(std::make_unique<WidgetTimelineListener>(
          (socketName.isEmpty() ? WidgetCenter::defaultSocketName() : socketName)
          + (kind == Kind::small ? QStringLiteral("-small") : QStringLiteral("-medium"))))
{
    m_dayTimer.setSingleShot(true);
    connect(&m_dayTimer, &QTimer::timeout, this, &WidgetHost::reload);
    connect(m_listener.get(), &WidgetTimelineListener::reloadRequested, this, &WidgetHost::reload);
}

WidgetHost::~WidgetHost() = default;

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
    // The day timer below is held back by a suspend and misses a set clock or a new zone;
    // the watch sees the date turn in those cases too.
    if (!m_dayWatch) {
        m_dayWatch = std::make_unique<DayTurnWatch>(
            m_sources.clock ? *m_sources.clock : Clock::system(), m_scheduler);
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
    if (m_kind == Kind::small) {
        GeneralInfoWidgetProvider(m_loader, m_sources.clock)
            .getTimeline(
                this, [this](const WidgetTimeline<GeneralInfoData> &timeline) { publish(timeline); });
    } else {
        DetailInfoWidgetProvider(m_loader, m_sources.clock)
            .getTimeline(
                this, [this](const WidgetTimeline<DetailInfoWidgetData> &timeline) { publish(timeline); });
    }
}

template<class T> void WidgetHost::publish(const WidgetTimeline<T> &timeline)
{
    m_loading = false;
    if (!timeline.entries.isEmpty()) {
        const auto &entry = timeline.entries.last();
        m_model->showEntry(entry);
        const Clock &clock = m_sources.clock ? *m_sources.clock : Clock::system();
        const qint64 wait = clock.now().msecsTo(nextTimelineRequest(entry.date, clock));
        m_dayTimer.start(std::chrono::milliseconds(qBound<qint64>(1000, wait, 24LL * 3600 * 1000)));
        emit published();
    }
    if (m_reloadAgain) {
        m_reloadAgain = false;
        reload();
    }
}

QByteArray WidgetHost::entryJson() const
{
    const DetailInfoWidgetData data = m_model->detailData();
    QJsonObject object { { QStringLiteral("state"), m_model->state() } };
    if (m_model->state() == QLatin1String("active")) {
        object.insert(QStringLiteral("caloriesLeft"), data.caloriesLeft);
        object.insert(QStringLiteral("caloriesGoal"), data.totalCaloriesGoal);
        if (m_kind == Kind::medium) {
            object.insert(QStringLiteral("proteinConsumed"), data.proteinConsumed);
            object.insert(QStringLiteral("proteinGoal"), data.proteinGoal);
            object.insert(QStringLiteral("carbConsumed"), data.carbConsumed);
            object.insert(QStringLiteral("carbGoal"), data.carbGoal);
            object.insert(QStringLiteral("fatConsumed"), data.fatConsumed);
            object.insert(QStringLiteral("fatGoal"), data.fatGoal);
        }
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
