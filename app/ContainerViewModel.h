#pragma once

#include <QObject>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

class Preferences;
class UserAuthModel;

// The root decision: onboarding until the user is onboarded, then the sign-up page
// until someone is signed in, then the main view. Decided again whenever the onboarded
// flag is written or the sign-in state changes.
class ContainerViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app's root decision is built by its context.")
    Q_PROPERTY(Screen screen READ screen NOTIFY screenChanged)

public:
    enum Screen { Onboarding, SignUp, Main };
    Q_ENUM(Screen)

    // Decides on the given preferences and sign-in model (kept, not owned).
    ContainerViewModel(Preferences *preferences, UserAuthModel *auth, QObject *parent = nullptr);

    Screen screen() const { return m_screen; }
    static Screen decide(bool onboarded, bool signedIn);

    // The root view came on screen: moves the preferences into the app group (once) and
    // prints the two inputs.
    Q_INVOKABLE void appeared();

    // A deletion the start carries on: while held, the account's pages do not show (the
    // onboarding that follows a deletion does, under its progress); released once the
    // deletion has stopped, the screen is decided again (the account's own, when it goes on).
    void setHeld(bool held);

signals:
    void screenChanged();

private:
    void update();

    QPointer<Preferences> m_preferences;
    QPointer<UserAuthModel> m_auth;
    Screen m_screen = Onboarding;
    bool m_held = false;
};
