/*
 * The onboarded flag and the signed-in state go through decide(), and the result is cached in
 * m_screen. A change signal from either object, or setHeld(), leads to update(), which decides
 * again and signals only when the screen differs. A null or destroyed object counts as not
 * onboarded or not signed in.
 */
#include "app/ContainerViewModel.h"

#include "services/Preferences.h"
#include "services/UserAuthModel.h"

#include <QTextStream>

ContainerViewModel::ContainerViewModel(Preferences *preferences, UserAuthModel *auth, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_auth(auth)
{
    if (m_preferences)
        connect(m_preferences, &Preferences::onboardedChanged, this, &ContainerViewModel::update);
    if (m_auth)
        connect(m_auth, &UserAuthModel::userChanged, this, &ContainerViewModel::update);
    // Set directly, without a signal: nothing can be connected to this object yet.
    m_screen = decide(m_preferences && m_preferences->onboarded(), m_auth && m_auth->isSignedIn());
}

ContainerViewModel::Screen ContainerViewModel::decide(bool onboarded, bool signedIn)
{
    if (!onboarded)
        return Onboarding;
    return signedIn ? Main : SignUp;
}

void ContainerViewModel::setHeld(bool held)
{
    m_held = held;
    update();
}

void ContainerViewModel::update()
{
    const Screen screen = m_held
        ? Onboarding
        : decide(m_preferences && m_preferences->onboarded(), m_auth && m_auth->isSignedIn());
    if (screen == m_screen)
        return;
    m_screen = screen;
    emit screenChanged();
}

void ContainerViewModel::appeared()
{
    if (!m_preferences)
        return;
    // The move comes before the reads, so the flag printed is the one after it.
    m_preferences->migrateToAppGroup();
    QTextStream out(stdout);
    out << "Onboarded: " << (m_preferences->onboarded() ? "true" : "false") << Qt::endl;
    out << "Logged in: " << (m_auth && m_auth->isSignedIn() ? "true" : "false") << Qt::endl;
}
