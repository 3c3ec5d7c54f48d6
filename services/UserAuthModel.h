#pragma once

#include "platform/AuthClient.h"
#include "services/AccountEnding.h"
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
    // An account's end is under way: signed out, its data on this device still going.
    Q_PROPERTY(bool ending READ ending NOTIFY endingChanged)
    // Why a sign-out could not remove the account's data from this device, while its alert
    // is up ("... could not be deleted: <why>"); empty otherwise. A deletion's own alert
    // says it for a deletion.
    Q_PROPERTY(QString signOutFailure READ signOutFailure NOTIFY endingChanged)

public:
    using Result = std::variant<AuthUser, SignInError>;
    using Completion = std::function<void(const Result &)>;
    // Empties the local store at once (a program without a record of the account's end);
    // the app hands in an AccountEnding instead.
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
    // What an account's end does beyond the sign-in (not owned): recorded on the disk
    // before the sign-out, the account's data removed after it. Replaces the wipe.
    void setEnding(AccountEnding *ending);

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
    // Ends the signed-in account with a sign-out (endAccount). The client's refusal, if it
    // refused, or why the end could not be recorded.
    std::optional<AuthError> performSignOut();
    // Ends the signed-in account: its end recorded on the disk first, then signed out of
    // the authentication client; only when that succeeds: the account's work ended, its
    // data on this device removed (without holding the window: ending() meanwhile), then
    // onboarded set to false, the user cleared and the record gone. Returns at once with
    // the client's refusal or the record's failure (done is then not called); otherwise
    // done follows once the end is complete, or with what could not be removed (the user
    // stays until a retry or the next start finishes it). Asked again while an end runs,
    // it starts nothing more, and done follows with that end's outcome.
    //
    // When the data could not all go, the account is signed out all the same (the window
    // shows nobody signed in, as the client has it) and its end stays unfinished: done
    // hears why, and until it is finished the next endAccount (whatever its kind), retryEnd()
    // or a sign-in tries the removal again first; no account signs in before it is done.
    std::optional<AuthError> endAccount(AccountEnding::Kind kind, AccountEnding::Done done = {});
    bool ending() const { return m_ending; }
    // An end that could not finish, as a start found it or as it failed here.
    void setUnfinishedEnd(AccountEnding::Kind kind, const QString &failure);
    std::optional<AccountEnding::Kind> unfinishedEnd() const { return m_unfinished; }
    QString signOutFailure() const;
    // The unfinished end tried again; its failure, if it fails again, shows again.
    Q_INVOKABLE void retryEnd();
    // The sign-out's alert goes; the end stays unfinished (the next start names it again).
    Q_INVOKABLE void dismissEndFailure();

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
    void endingChanged();
    void signInFinished(bool success, const QString &message);

private:
    void finish(const Completion &completion, const Result &result);
    void signInToAuthClient(
        const AuthCredential &credential, Completion completion, const QString &providerLine);
    void setUser(const std::optional<AuthUser> &user);
    void startRemoval(AccountEnding::Kind kind, AccountEnding::Done done);
    void localDataRemoved(const std::optional<QString> &failure);

    std::unique_ptr<AccountEnding> m_wipeOnly;
    AccountEnding *m_end = nullptr;
    AccountScope *m_accounts = nullptr;
    bool m_ending = false;
    AccountEnding::Kind m_endingKind = AccountEnding::Kind::signOut;
    // The end whose data could not all go, and why (shown until dismissed).
    std::optional<AccountEnding::Kind> m_unfinished;
    QString m_endFailure;
    bool m_endFailureShown = false;
    QList<AccountEnding::Done> m_endDone;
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
