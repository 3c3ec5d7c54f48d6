#pragma once

#include "services/OnboardingAnswers.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

// Which of the two weekly-rate pages: the plain slider or the one with speed pictures.
enum class WeightSpeedDisplayType { basic, withImages };

// One step of the onboarding questionnaire. The weekly-rate step carries its display
// type; two steps are equal when their kinds are, and for the weekly rate their display
// types too.
struct OnboardingPage
{
    enum Kind {
        intro,
        gender,
        workouts,
        otherCalorieTrackingApps,
        brivoUsageAdvantage,
        heightWeight,
        birthday,
        goalType,
        goalWeight,
        lossPerWeek,
        loseGainMotivaion,
        loseGainTwiceAsMuchWeight,
        reasonNotToReachGoal,
        specificDiet,
        accomplish,
        encourageUserAboutGoal,
        promoCode,
        trusted,
        notifications,
        thankYou,
        loading,
        plan,
        signUp,
    };

    Kind kind = intro;
    WeightSpeedDisplayType display = WeightSpeedDisplayType::basic;

    static OnboardingPage weeklyRate(WeightSpeedDisplayType display) { return { lossPerWeek, display }; }

    // The name the page is reported under ("lossPerWeek" for both weekly-rate pages).
    QString analyticsName() const;
    // Pages that only make sense when the user wants to change weight.
    bool isGoalOnly() const;

    bool operator==(const OnboardingPage &other) const
    {
        return kind == other.kind && (kind != lossPerWeek || display == other.display);
    }
};

size_t qHash(const OnboardingPage &page, size_t seed = 0);

// The page list of each audience segment.
class OnboardingConfigurationRepository
{
public:
    virtual ~OnboardingConfigurationRepository() = default;
    virtual QList<OnboardingPage> pages(Segment segment) const = 0;
};

// The built-in lists, fixed for the life of the process.
class LocalOnboardingConfigurationRepository : public OnboardingConfigurationRepository
{
public:
    QList<OnboardingPage> pages(Segment segment) const override;
};
