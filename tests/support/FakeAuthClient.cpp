/*
 * Plays out sign-in and sign-out from values the test sets: a sign-in's outcome is fixed during
 * the call, but its callback runs later from the event loop.
 */
#include "FakeAuthClient.h"

AuthUser FakeAuthClient::makeUser(const QString &uid, const QString &email)
{
    AuthUser u;
    u.uid = uid;
    u.providerId = QStringLiteral("apple.com");
    u.email = email;
    u.displayName = QStringLiteral("Test Person");
    return u;
}

void FakeAuthClient::signIn(const AuthCredential &credential, SignInCallback callback)
{
    credentials.append(credential);
    AuthResult result;
    if (signInError) {
        result.error = signInError;
    } else {
        user = signInUser;
        result.user = signInUser;
    }
    QMetaObject::invokeMethod(
        this, [callback = std::move(callback), result] { callback(result); }, Qt::QueuedConnection);
}

std::optional<AuthError> FakeAuthClient::signOut()
{
    ++signOutCalls;
    if (signOutError)
        return signOutError;
    // Reached only without a set error, so a failed sign-out leaves the user signed in.
    user.reset();
    return std::nullopt;
}
