#pragma once

#include "ManualScheduler.h"
#include "onboarding/OnboardingContext.h"
#include "onboarding/OnboardingFinisher.h"
#include "onboarding/OnboardingViewModel.h"
#include "platform/AnalyticsClient.h"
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
    Preferences preferences { KeyValueSuite::suite(QUuid::createUuid().toString(QUuid::WithoutBraces)),
        Preferences::Collaborators { .clock = &clock, .analytics = &analyticsClient } };
    QList<WeightLog> weightLogs;
    QStringList referrals;
    // What the next referral answers: settled or not.
    bool referralSettles = true;
    std::unique_ptr<OnboardingFinisher> finisher;
    std::unique_ptr<OnboardingContext> context;
    OnboardingViewModel vm;

    explicit OnboardingFixture(Segment segment = Segment::testLonger)
    {
        OnboardingFinisher::Collaborators finish;
        finish.preferences = &preferences;
        finish.analytics = &analyticsClient;
        finish.clock = &clock;
        finish.insertWeightLog = [this](const WeightLog &log) { weightLogs.append(log); };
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
