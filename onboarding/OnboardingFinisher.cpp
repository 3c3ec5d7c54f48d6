#include "onboarding/OnboardingFinisher.h"

#include "platform/AnalyticsClient.h"
#include "platform/AsyncWork.h"
#include "platform/AttributionClient.h"
#include "platform/Clock.h"
#include "services/Preferences.h"

#include <QPointer>

OnboardingFinisher::OnboardingFinisher(Collaborators collaborators, QObject *parent)
    : QObject(parent)
    , m_with(std::move(collaborators))
{
    if (!m_with.work) {
        m_ownWork = std::make_unique<AsyncWork>();
        m_with.work = m_ownWork.get();
    }
}

OnboardingFinisher::~OnboardingFinisher() = default;

bool OnboardingFinisher::finish(const OnboardingProfile &profile, const QUuid &flow, QString *error)
{
    if (m_finishedFlows.contains(flow))
        return false;

    // The first weight entry before anything else, so that a store that refuses it leaves
    // the user in onboarding with nothing half stored, free to try again. It is made once
    // per flow: a finish tried again after the preferences refused keeps that entry.
    if (!m_weightLoggedFlows.contains(flow)) {
        WeightLog log;
        log.id = QUuid::createUuid();
        log.date = m_with.clock ? m_with.clock->now() : QDateTime::currentDateTime();
        log.weight = profile.weight;
        log.measurementType = profile.measurementType;
        if (m_with.insertWeightLog) {
            if (const std::optional<QString> refused = m_with.insertWeightLog(log)) {
                if (error)
                    *error = tr("your weight could not be saved (%1)").arg(*refused);
                return false;
            }
        }
        m_weightLoggedFlows.insert(flow);
    }

    // The profile and the plan land together before the onboarded flag: a preferences
    // file that cannot take them (a full disk) leaves the user in onboarding, told why,
    // rather than onboarded for this run only, to find everything gone at the next start.
    Preferences &prefs = *m_with.preferences;
    if (const std::optional<QString> unsaved = prefs.saveTogether([&] {
            prefs.setWeight(profile.weight);
            prefs.setHeight(profile.height);
            prefs.setMeasurementType(profile.measurementType);
            prefs.setGender(profile.gender);
            prefs.setBirthday(profile.birthday);
            prefs.setWorkoutAmount(profile.workoutAmount);
            prefs.setGoal(profile.goalWeight);
            prefs.setCalorieGoal(profile.plan.calories);
            prefs.setCarbsGoal(profile.plan.carbs);
            prefs.setProteinGoal(profile.plan.protein);
            prefs.setFatsGoal(profile.plan.fats);
            prefs.setPromoCode(profile.promoCode);
            prefs.setOtherAppOption(profile.otherAppOption);
            prefs.setTargetWantToAchieve(profile.targetWantToAchieve);
            prefs.setSpecificDiet(profile.specificDiet);
            prefs.setReasonNotToReachGoal(profile.reasonNotToReachGoal);
        })) {
        if (error)
            *error = tr("your profile could not be saved (%1)").arg(*unsaved);
        return false;
    }
    m_finishedFlows.insert(flow);
    prefs.migrateToAnalytics();
    prefs.setOnboarded(true);
    prefs.migrateToAppGroup();
    // The new profile was given in its own units: nothing it holds was converted.
    prefs.setUnitsGiven({});

    if (m_with.attribution && !m_with.attributionEventToken.isEmpty())
        m_with.attribution->trackEvent(m_with.attributionEventToken);
    if (m_with.analytics)
        m_with.analytics->track(QStringLiteral("onboarding_finished"));

    if (!prefs.hasLoggedPromoCode())
        recordReferral(prefs.promoCode());
    emit finished();
    return true;
}

void OnboardingFinisher::retryReferral()
{
    Preferences &prefs = *m_with.preferences;
    if (prefs.onboarded() && !prefs.hasLoggedPromoCode())
        recordReferral(prefs.promoCode());
}

void OnboardingFinisher::recordReferral(const QString &code)
{
    if (m_referralInFlight || !m_with.recordReferral)
        return;
    m_referralInFlight = true;
    // A record the app's end overtakes is not marked either: the next start tries again.
    // Nor is one whose account ended meanwhile: what it would mark went with the account.
    QPointer<OnboardingFinisher> self(this);
    m_with.work->then(
        m_with.recordReferral(code), this,
        [this](bool settled) {
            m_referralInFlight = false;
            // Only a code that reached the document store (or has nothing to record) is
            // marked; a failed one is tried again on the next start.
            if (settled)
                m_with.preferences->setHasLoggedPromoCode(true);
            emit referralSettled(settled);
        },
        [self](const QFuture<bool> &) {
            if (self)
                self->m_referralInFlight = false;
        });
}
