#pragma once

#include "platform/AuthClient.h"
#include "services/SignInError.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class AccountScope;
class Preferences;

// The app-wide sign-in state: the signed-in user, sign-in with Apple (with a hashed
// nonce) or Google, and sign-out, which also wipes the local data. One instance lives
// for the process; the root view and the sign-up and settings pages read it.
class UserAuthModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app owns the sign-in model.")
    Q_PROPERTY(bool signedIn READ isSignedIn NOTIFY userChanged)
    Q_PROPERTY(QString userId READ userId NOTIFY userChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY userChanged)
    Q_PROPERTY(QString email READ email NOTIFY userChanged)

public:
    using Result = std::variant<AuthUser, SignInError>;
    using Completion = std::function<void(const Result &)>;
    // Empties the local store; the composition root passes the store's delete-all.
    using StoreWipe = std::function<void()>;

    // Reads the authentication client's current user at once, so a user signed in
    // during an earlier run is signed in without any flow. The clients and the
    // preferences (whose onboarded flag sign-out clears) outlive the model.
    UserAuthModel(StoreWipe wipeStore, AuthClient &authClient, SignInProviderFlow &flow,
        Preferences &preferences, QObject *parent = nullptr);
    ~UserAuthModel() override;

    // The accounts whose signed-in one ends with a sign-out (or when another account signs
    // in over it): every piece of work started for it ends first of all (not owned).
    void setAccounts(AccountScope *accounts) { m_accounts = accounts; }

    const std::optional<AuthUser> &user() const { return m_user; }
    bool isSignedIn() const { return m_user.has_value(); }
    QString userId() const;
    QString displayName() const;
    QString email() const;

    // Each completion is called exactly once, on the main thread, with the user or a
    // SignInError. signInFinished follows every completion.
    void signInWithGoogle(Completion completion);
    void signInWithApple(Completion completion);
    Q_INVOKABLE void signInWithGoogle() { signInWithGoogle(Completion {}); }
    Q_INVOKABLE void signInWithApple() { signInWithApple(Completion {}); }

    // Schedules performSignOut on the main thread and returns at once.
    Q_INVOKABLE void signOut();
    // Signs out of the authentication client; only when that succeeds: the account's work
    // ended, onboarded set to false, user cleared, local store wiped. The client's refusal,
    // if it refused.
    std::optional<AuthError> performSignOut();

    // length characters from a 64-character token-safe alphabet, from the system's
    // secure random generator.
    static QString makeNonce(int length = 32);
    // SHA-256 of text's UTF-8 bytes as 64 lower-case hexadecimal digits.
    static QString hashNonce(const QString &text);
    static QString nonceAlphabet();

    // The Apple authorisation callbacks. Only the request in flight is answered: after
    // its first callback the nonce and the completion are cleared, so a late or replayed
    // callback is refused.
    void authorizationDidComplete(const AppleIdAuthorization &authorization);
    void authorizationDidFail(const QString &errorDescription);

signals:
    void userChanged();
    void signInFinished(bool success, const QString &message);

private:
    void finish(const Completion &completion, const Result &result);
    void signInToAuthClient(
        const AuthCredential &credential, Completion completion, const QString &providerLine);
    void setUser(const std::optional<AuthUser> &user);

    StoreWipe m_wipeStore;
    AccountScope *m_accounts = nullptr;
    AuthClient *m_auth;
    SignInProviderFlow *m_flow;
    Preferences *m_preferences;
    std::optional<AuthUser> m_user;
    // The Apple sign-in in flight.
    Completion m_onDone;
    bool m_appleInFlight = false;
    std::optional<QString> m_currentNonce;
    quint64 m_appleRequest = 0;
};
