#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// A person's name as a sign-in provider hands it over (Apple gives it only once).
struct AuthFullName
{
    QString givenName;
    QString familyName;
    // "given family", trimmed; empty when both parts are empty.
    QString formatted() const;
    bool operator==(const AuthFullName &) const = default;
};

// The account signed in to the authentication client.
struct AuthUser
{
    QString uid;
    QString providerId; // "apple.com" or "google.com"
    std::optional<QString> email;
    std::optional<QString> displayName;

    // A short description for diagnostics: the uid and provider only, never the
    // e-mail address or the name.
    QString description() const;
    bool operator==(const AuthUser &) const = default;
};

// What a provider's sign-in produced, handed to the authentication client.
struct AuthCredential
{
    enum class Provider { Apple, Google };
    Provider provider = Provider::Apple;
    QString idToken; // Apple identity token or Google ID token
    QString accessToken; // Google only
    QString rawNonce; // Apple only
    std::optional<AuthFullName> fullName; // Apple only

    static AuthCredential apple(
        const QString &identityToken, const QString &rawNonce, const std::optional<AuthFullName> &fullName);
    static AuthCredential google(const QString &idToken, const QString &accessToken);
    QString providerId() const;
};

// A failure of the authentication client; localizedDescription is safe to show and log.
struct AuthError
{
    QString localizedDescription;
};

// The result of a sign-in: exactly one of user and error is set.
struct AuthResult
{
    std::optional<AuthUser> user;
    std::optional<AuthError> error;
};

// The authentication client: the current user, sign-in with a provider credential and
// sign-out. The embedded default keeps local accounts on this device: each provider
// gets one stable user id, kept under the data root (auth/accounts.json, owner-only),
// and the signed-in provider is remembered across runs. No token is ever stored.
// Tests install a fake with Shared<AuthClient>::set().
class AuthClient : public QObject
{
    Q_OBJECT
public:
    using SignInCallback = std::function<void(const AuthResult &)>;

    explicit AuthClient(QObject *parent = nullptr);
    ~AuthClient() override;

    virtual std::optional<AuthUser> currentUser() const;
    // Signs in with credential; callback runs later, on this object's (the main) thread.
    virtual void signIn(const AuthCredential &credential, SignInCallback callback);
    // Ends the session; the error, if any, leaves the user signed in.
    virtual std::optional<AuthError> signOut();
    // Whether an account was ever signed in on this device (its local account is kept
    // after it signs out).
    virtual bool signedInBefore() const;

    static AuthClient &shared();

    // Identity tokens of the local accounts: a base64url JSON object with the claims
    // "iss" ("brivo-local"), "sub" (provider), "nonce" (Apple: SHA-256 hex of the raw
    // nonce) and optionally "email" and "name".
    static QString makeLocalIdentityToken(const QString &provider, const QString &hashedNonce = {},
        const QString &email = {}, const QString &name = {});

signals:
    void currentUserChanged();

private:
    std::optional<AuthError> verify(const AuthCredential &credential, QJsonObject *claims) const;
    QString accountsPath() const;
};

// The result of the Apple authorisation sheet.
struct AppleIdAuthorization
{
    // False when the sheet returned another kind of credential than an Apple ID one.
    bool isAppleIdCredential = true;
    std::optional<QByteArray> identityToken;
    std::optional<AuthFullName> fullName;
};

// The result of the Google account sign-in flow; each token may be missing.
struct GoogleSignInResult
{
    std::optional<QString> idToken;
    std::optional<QString> accessToken;
};

// The provider sign-in user interfaces (the Apple sheet, the Google account flow).
// None exists on this machine: the default local implementation answers each request
// at once with a credential for the local account of that provider, so sign-up works
// offline. Tests install their own to drive every outcome.
class SignInProviderFlow : public QObject
{
    Q_OBJECT
public:
    using AppleAuthorized = std::function<void(const AppleIdAuthorization &)>;
    using AppleFailed = std::function<void(const QString &errorDescription)>;
    // Exactly one of result and errorDescription is set, or neither (no result).
    using GoogleCompletion = std::function<void(
        const std::optional<GoogleSignInResult> &result, const std::optional<QString> &errorDescription)>;

    explicit SignInProviderFlow(QObject *parent = nullptr);

    // Presents the Apple request (scopes and the hashed nonce); exactly one of the two
    // callbacks follows on the main thread.
    virtual void performAppleRequest(const QStringList &scopes, const QString &hashedNonce,
        AppleAuthorized onAuthorized, AppleFailed onFailed);

    // The OAuth client id of the Google sign-in (setting "googleClientId"; the local
    // flow accepts any non-empty id and falls back to a local one).
    virtual QString googleClientId() const;
    // Whether there is a window to present a flow from.
    virtual bool canPresent() const;
    // Presents the Google account flow configured with clientId; completion runs on the
    // main thread.
    virtual void presentGoogleSignIn(const QString &clientId, GoogleCompletion completion);
    // A callback URL of the Google flow; true when the flow handled it.
    virtual bool handleUrl(const QUrl &url);

    static SignInProviderFlow &shared();
};
