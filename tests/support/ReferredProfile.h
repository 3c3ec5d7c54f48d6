#pragma once

// The questionnaire of a metric adult with a plan, finished with a referral code.
// Header-only; included by the tests that finish an onboarding.

#include "onboarding/OnboardingFinisher.h"

#include <QTimeZone>

inline OnboardingProfile referredProfile(const QString &code)
{
    OnboardingProfile profile;
    profile.weight = 80;
    profile.measurementType = MeasurementType::metric;
    profile.height = 180;
    profile.birthday = QDateTime(QDate(1990, 4, 2), QTime(12, 0), QTimeZone::utc());
    profile.plan = NutritionGoals { 2000, 150, 200, 60, 2400 };
    profile.promoCode = code;
    return profile;
}
