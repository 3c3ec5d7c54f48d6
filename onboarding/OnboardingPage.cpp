/*
 * Holds the questionnaire's fixed data: the name each step is reported under, which steps need a
 * weight change, and the ordered page list of each segment. Hashing follows the header's equality,
 * so pages can serve as keys in hashed containers.
 */
#include "onboarding/OnboardingPage.h"

QString OnboardingPage::analyticsName() const
{
    // Indexed by the enum's value, so the order must match Kind exactly: a kind added or moved
    // there needs the same change here, or pages report under the wrong name.
    static const char *const names[] = { "intro", "gender", "workouts", "otherCalorieTrackingApps",
        "brivoUsageAdvantage", "heightWeight", "birthday", "goalType", "goalWeight", "lossPerWeek",
        "loseGainMotivaion", "loseGainTwiceAsMuchWeight", "reasonNotToReachGoal", "specificDiet",
        "accomplish", "encourageUserAboutGoal", "promoCode", "trusted", "notifications", "thankYou",
        "loading", "plan", "signUp" };
    return QString::fromLatin1(names[kind]);
}

bool OnboardingPage::isGoalOnly() const
{
    switch (kind) {
    case lossPerWeek:
    case goalWeight:
    case loseGainMotivaion:
    case loseGainTwiceAsMuchWeight:
    case encourageUserAboutGoal:
        return true;
    default:
        return false;
    }
}

size_t qHash(const OnboardingPage &page, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, static_cast<int>(page.kind));
    // Equal pages must hash alike, and equality ignores display for every other kind, so it is
    // mixed in only here.
    if (page.kind == OnboardingPage::lossPerWeek)
        seed = combine(seed, static_cast<int>(page.display));
    return seed;
}

QList<OnboardingPage> LocalOnboardingConfigurationRepository::pages(Segment segment) const
{
    using P = OnboardingPage;
    // Built on the first call and shared by all later ones.
    static const QList<QList<OnboardingPage>> table = [] {
        QList<QList<OnboardingPage>> lists;
        lists.append({ { P::intro }, { P::gender }, { P::workouts }, { P::heightWeight }, { P::birthday },
            { P::goalType }, { P::goalWeight }, P::weeklyRate(WeightSpeedDisplayType::basic),
            { P::promoCode }, { P::trusted }, { P::notifications }, { P::loading }, { P::plan },
            { P::signUp } });
        lists.append({ { P::intro }, { P::gender }, { P::workouts }, { P::otherCalorieTrackingApps },
            { P::brivoUsageAdvantage }, { P::heightWeight }, { P::birthday }, { P::goalType },
            { P::goalWeight }, { P::loseGainMotivaion }, P::weeklyRate(WeightSpeedDisplayType::withImages),
            { P::loseGainTwiceAsMuchWeight }, { P::reasonNotToReachGoal }, { P::specificDiet },
            { P::accomplish }, { P::encourageUserAboutGoal }, { P::trusted }, { P::notifications },
            { P::promoCode }, { P::thankYou }, { P::loading }, { P::plan }, { P::signUp } });
        return lists;
    }();
    // Any segment but original gets the second, longer list.
    return table.at(segment == Segment::original ? 0 : 1);
}
