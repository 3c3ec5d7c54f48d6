#pragma once

#include "model/WeightLog.h"
#include "services/NutritionGoals.h"

#include <QFuture>
#include <QObject>
#include <QSet>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class AnalyticsClient;
class AsyncWork;
class AttributionClient;
class Clock;
class Preferences;

// Everything the questionnaire hands over when the user has signed up.
struct OnboardingProfile
{
    qint64 weight = 120;
    MeasurementType measurementType = MeasurementType::imperial;
    qint64 height = 66; // centimetres, or total inches
    Gender gender = Gender::male;
    QDateTime birthday;
    WorkoutAmount workoutAmount = WorkoutAmount::low;
    qint64 goalWeight = 120;
    NutritionGoals plan;
    QString promoCode;
    std::optional<OtherAppOption> otherAppOption;
    std::optional<TargetWantToAchieved> targetWantToAchieve;
    std::optional<SpecificDiet> specificDiet;
    std::optional<ReasonNotToReachGoal> reasonNotToReachGoal;
};

// Stores the finished questionnaire: the profile and the plan in the preferences, the
// onboarded flag, the first weight log, the completion events and the referral. The app
// owns it, so the finish outlives the onboarding screen that the onboarded flag removes.
class OnboardingFinisher : public QObject
{
    Q_OBJECT

public:
    struct Collaborators
    {
        Preferences *preferences = nullptr;
        AnalyticsClient *analytics = nullptr;
        AttributionClient *attribution = nullptr;
        const Clock *clock = nullptr;
        // Inserts a weight row into the local store; answers why the store refused it, or
        // nothing when it was kept.
        std::function<std::optional<QString>(const WeightLog &)> insertWeightLog;
        // Records a referral code; answers whether it is settled (see ReferralCodes).
        std::function<QFuture<bool>(const QString &)> recordReferral;
        // The attribution service's event for a finished onboarding.
        QString attributionEventToken;
        // The owner of the step that follows a referral's record, which the app settles
        // before it ends; one of the finisher's own when none is given.
        AsyncWork *work = nullptr;
    };

    explicit OnboardingFinisher(Collaborators collaborators, QObject *parent = nullptr);
    ~OnboardingFinisher() override;

    // Runs the finish of one flow. A flow is finished once: a second call with the same
    // flow id writes nothing and answers false. The first weight entry is written first:
    // when the store refuses it, nothing else is written. The profile comes next, whole or
    // not at all: when the preferences file cannot take it, the user is not onboarded.
    // Either way the flow can be finished again, the answer is false and error (when
    // given) says what could not be saved and why.
    bool finish(const OnboardingProfile &profile, const QUuid &flow, QString *error = nullptr);

    // Records the stored referral code when an earlier try did not reach the document
    // store; the app calls it at start-up.
    void retryReferral();

signals:
    void finished();
    void referralSettled(bool settled);

private:
    void recordReferral(const QString &code);

    std::unique_ptr<AsyncWork> m_ownWork;
    Collaborators m_with;
    QSet<QUuid> m_finishedFlows;
    QSet<QUuid> m_weightLoggedFlows;
    bool m_referralInFlight = false;
};
