#pragma once

#include "onboarding/OnboardingTexts.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The onboarding's text rules for pages that are shown without the onboarding state
// (the ruler and the direction line are reused by the settings).
class OnboardingFormat : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE int rulerValue(double offsetX) const { return OnboardingTexts::rulerValue(offsetX); }
    Q_INVOKABLE QString directionLine(int offset) const { return OnboardingTexts::directionLine(offset); }
    Q_INVOKABLE QString lossOrGain(int offset) const { return OnboardingTexts::lossOrGain(offset); }
};
