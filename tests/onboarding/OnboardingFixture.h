#pragma once

#include "ManualScheduler.h"
#include "onboarding/OnboardingContext.h"
#include "onboarding/OnboardingFinisher.h"
#include "onboarding/OnboardingViewModel.h"
#include "platform/AnalyticsClient.h"
#include "platform/AsyncWork.h"
#include "platform/Clock.h"
#include "platform/KeyValueSuite.h"
#include "services/Analytics.h"
#include "services/Preferences.h"

#include <QPromise>
#include <QUuid>

// Every event with its properties, and every profile property, in order.
class EventRecorder : public AnalyticsClient
{
public:
    void track(const QString &event, const QVariantMap &properties) override
    {
        events.append({ event, properties });
    }
    void setProfileProperty(const QString &key, const QVariant &value) override
    {
        profile.append({ key, value });
    }
    QStringList eventNames() const
    {
        QStringList names;
        for (const auto &[name, properties] : events)
            names.append(name);
        return names;
    }
    QList<QPair<QString, QVariantMap>> events;
    QList<QPair<QString, QVariant>> profile;
};

// A view model over its own preferences, clock, scheduler and finish, with the page list
// of a segment already arrived.
struct OnboardingFixture
{
    FixedClock clock { QDateTime(QDate(2026, 3, 10), QTime(9, 30), Qt::UTC), QTimeZone::utc() };
    ManualScheduler scheduler { &clock };
    EventRecorder analyticsClient;
    Analytics analytics { analyticsClient };
    Preferences preferences;
    QList<WeightLog> weightLogs;
    QStringList referrals;
    // The reason the store gives for refusing a weight entry; empty: it keeps them.
    QString weightStoreRefuses;
    // What the next referral answers: settled or not.
    bool referralSettles = true;
    // The owner of the flow's work, as the app's context gives it.
    AsyncWork work;
    std::unique_ptr<OnboardingFinisher> finisher;
    std::unique_ptr<OnboardingContext> context;
    OnboardingViewModel vm;

    // suite none: a suite of the fixture's own. The app's choice of store (the app-group
    // suite on a fresh installation) comes from Preferences::chooseStore().
    explicit OnboardingFixture(
        Segment segment = Segment::testLonger, std::shared_ptr<KeyValueSuite> suite = {})
        : preferences(suite ? std::move(suite)
                            : KeyValueSuite::suite(QUuid::createUuid().toString(QUuid::WithoutBraces)),
            Preferences::Collaborators { .clock = &clock, .analytics = &analyticsClient })
    {
        OnboardingFinisher::Collaborators finish;
        finish.preferences = &preferences;
        finish.analytics = &analyticsClient;
        finish.clock = &clock;
        finish.work = &work;
        finish.insertWeightLog = [this](const WeightLog &log) -> std::optional<QString> {
            if (!weightStoreRefuses.isEmpty())
                return weightStoreRefuses;
            weightLogs.append(log);
            return std::nullopt;
        };
        finish.recordReferral = [this](const QString &code) {
            referrals.append(code);
            return QtFuture::makeReadyFuture(referralSettles);
        };
        finisher = std::make_unique<OnboardingFinisher>(std::move(finish));
        OnboardingContext::Parts parts;
        parts.preferences = &preferences;
        parts.analytics = &analytics;
        parts.scheduler = &scheduler;
        parts.clock = &clock;
        parts.finisher = finisher.get();
        parts.work = &work;
        context = std::make_unique<OnboardingContext>(std::move(parts));
        vm.setContext(context.get());
        vm.pagesArrived(LocalOnboardingConfigurationRepository().pages(segment), segment);
    }

    // Moves forward to the page with that name, answering nothing.
    void goTo(const QString &page)
    {
        for (int i = 0; i < 30 && vm.pageName() != page; ++i)
            vm.nextPage();
    }
};
