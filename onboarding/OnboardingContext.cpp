/*
 * Keeps the flow's parts and answers a rating request by counting it before signalling, so
 * bindings re-read the new count.
 */
#include "onboarding/OnboardingContext.h"

#include "services/UserAuthModel.h"

#include <QDebug>

OnboardingContext::OnboardingContext(Parts parts, QObject *parent)
    : QObject(parent)
    , m_parts(std::move(parts))
{
}

void OnboardingContext::requestReview()
{
    ++m_reviewRequests;
    qInfo().noquote() << "Rating prompt requested";
    emit reviewRequested();
}
