#pragma once

#include "platform/AuthClient.h"

#include <QList>

// An authentication client with a user set by the test: records every credential and
// sign-out, and fails when told to. Results arrive queued, like the real client's.
class FakeAuthClient : public AuthClient
{
    Q_OBJECT
public:
    using AuthClient::AuthClient;

    std::optional<AuthUser> currentUser() const override { return user; }
    void signIn(const AuthCredential &credential, SignInCallback callback) override;
    std::optional<AuthError> signOut() override;
    bool signedInBefore() const override { return hadAccount; }

    static AuthUser makeUser(const QString &uid = QStringLiteral("UID-1"),
        const QString &email = QStringLiteral("person@example.org"));

    std::optional<AuthUser> user;
    // Whom a successful sign-in signs in.
    AuthUser signInUser = makeUser();
    std::optional<AuthError> signInError;
    std::optional<AuthError> signOutError;
    QList<AuthCredential> credentials;
    int signOutCalls = 0;
    // An account was signed in here once.
    bool hadAccount = false;
};

// The provider sign-in flows, driven by the test: every request is kept with its
// callbacks, which the test calls (once, twice or never) to produce each outcome.
class FakeSignInFlow : public SignInProviderFlow
{
    Q_OBJECT
public:
    struct AppleRequest
    {
        QStringList scopes;
        QString hashedNonce;
        AppleAuthorized onAuthorized;
        AppleFailed onFailed;
    };
    struct GoogleRequest
    {
        QString clientId;
        GoogleCompletion completion;
    };

    using SignInProviderFlow::SignInProviderFlow;

    void performAppleRequest(const QStringList &scopes, const QString &hashedNonce,
        AppleAuthorized onAuthorized, AppleFailed onFailed) override
    {
        appleRequests.append({ scopes, hashedNonce, std::move(onAuthorized), std::move(onFailed) });
    }
    QString googleClientId() const override { return clientId; }
    bool canPresent() const override { return presentable; }
    void presentGoogleSignIn(const QString &id, GoogleCompletion completion) override
    {
        googleRequests.append({ id, std::move(completion) });
    }

    QString clientId = QStringLiteral("test-client-id");
    bool presentable = true;
    QList<AppleRequest> appleRequests;
    QList<GoogleRequest> googleRequests;
};
