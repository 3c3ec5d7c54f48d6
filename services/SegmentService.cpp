#include "services/SegmentService.h"

#include "platform/AnalyticsClient.h"
#include "platform/RemoteConfigClient.h"
#include "platform/Scheduler.h"
#include "services/AppConfig.h"
#include "services/Preferences.h"
#include "services/ServicesLog.h"

#include <QPromise>

#include <memory>

namespace {
// The state of one race between the fetch and the timer.
struct Race
{
    QPromise<Segment> promise;
    bool decided = false;
    std::optional<QString> error; // the deciding outcome, when it was a failure
    Scheduler::TaskId timer = 0;
};

Segment settle(const Race &race, const RemoteConfigClient &remoteConfig)
{
    if (race.error) {
        qCInfo(lcServices).noquote() << QStringLiteral("Remote config fetch timed out or failed: ")
                + *race.error;
        return Segment::testLonger;
    }
    const QString text = remoteConfig.stringValue(QStringLiteral("segment"));
    qCInfo(lcServices).noquote() << QStringLiteral("segment: ") + text;
    if (const std::optional<Segment> segment = fromRaw<Segment>(text))
        return *segment;
    qCInfo(lcServices).noquote() << QStringLiteral(
                                        "using default segment data because we got an unknown segment: ")
            + text;
    return Segment::testLonger;
}

QFuture<Segment> finished(Segment segment)
{
    QPromise<Segment> promise;
    promise.start();
    promise.addResult(segment);
    promise.finish();
    return promise.future();
}
} // namespace

SegmentService::SegmentService(RemoteConfigClient &remoteConfig, Scheduler &scheduler,
    AnalyticsClient &analytics, Preferences &preferences)
    : m_remoteConfig(&remoteConfig)
    , m_scheduler(&scheduler)
    , m_analytics(&analytics)
    , m_preferences(&preferences)
{
}

QFuture<Segment> SegmentService::fetchSegment()
{
    if (AppConfig::environment() == EnvironmentType::development)
        return finished(Segment::testLonger);

    auto race = std::make_shared<Race>();
    race->promise.start();
    QFuture<Segment> future = race->promise.future();

    Scheduler *scheduler = m_scheduler;
    RemoteConfigClient *remoteConfig = m_remoteConfig;
    race->timer = scheduler->schedule(timeout, [race, remoteConfig]() {
        race->timer = 0;
        if (race->decided)
            return;
        race->decided = true;
        race->error = SegmentService::TimeoutError::text();
        // The answer does not wait for a fetch that stalls (a source that accepts and never
        // answers would hold the start-up banner until the network gives up): the default
        // is taken now, and the fetch goes on by itself, activating what it gets.
        race->promise.addResult(settle(*race, *remoteConfig));
        race->promise.finish();
    });

    remoteConfig->fetchAndActivate([race, scheduler, remoteConfig](RemoteConfigClient::FetchStatus status,
                                       const std::optional<QString> &error) {
        if (race->timer) {
            scheduler->cancel(race->timer);
            race->timer = 0;
        }
        if (race->decided)
            return;
        race->decided = true;
        if (status == RemoteConfigClient::FetchStatus::Failure)
            race->error = error.value_or(QStringLiteral("unknown error"));
        race->promise.addResult(settle(*race, *remoteConfig));
        race->promise.finish();
    });
    return future;
}

void SegmentService::applySegment(Segment segment)
{
    // The preference write mirrors the stored value to the analytics profile itself.
    m_preferences->setSegment(segment);
    const QString raw = rawValue(segment);
    m_analytics->registerSuperProperties(QVariantMap { { QStringLiteral("segment"), raw } });
    m_analytics->setProfileProperty(QStringLiteral("segment"), raw);
}
