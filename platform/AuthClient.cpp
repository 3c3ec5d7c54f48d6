/*
 * Keeps local sign-in accounts in one JSON file and checks the credentials that open them. A
 * provider flow builds an identity token with makeLocalIdentityToken(); once that token is wrapped
 * in an AuthCredential, signIn() has verify() decode and check it before the accounts are changed.
 * The file is the only record of the session: it holds the accounts keyed by provider and the key
 * of the one signed in, and is read afresh for each query. Results of sign-ins and provider flows
 * are queued, while signOut() answers directly.
 */
#include "platform/AuthClient.h"

#include "platform/AppSettings.h"
#include "platform/FileWriting.h"
#include "platform/Sandbox.h"
#include "platform/Shared.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>

namespace {

const QString kIssuer = QStringLiteral("brivo-local");
// These two are the keys of the accounts file and the providerId given out. The "sub" claim of a
// token uses the short forms "apple" and "google" instead, so the two must not be mixed.
const QString kApple = QStringLiteral("apple.com");
const QString kGoogle = QStringLiteral("google.com");

// Gives 64 lower-case hex digits. verify() compares them case-sensitively, so a nonce hash put
// into a token must have the same form.
QString sha256Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// A local account id: 28 letters and digits, like the ids of hosted services.
QString newUid()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString out;
    // bounded(62) yields 0 to 61, which covers the letters and digits and never picks the array's
    // terminating zero.
    for (int i = 0; i < 28; ++i)
        out += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(62)]);
    return out;
}

// A missing, unreadable or malformed file comes out as an empty object, which callers see as no
// accounts and nobody signed in.
QJsonObject readAccounts(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Writes the accounts whole or not at all; why not, when not.
std::optional<FileWriteError> writeAccounts(const QString &path, const QJsonObject &data)
{
    return FileWriting::replaceFile(path, QJsonDocument(data).toJson(QJsonDocument::Indented));
}

// Turns the empty string that a missing JSON value reads as into nullopt, so AuthUser tells absent
// from present.
std::optional<QString> nonEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

QString AuthFullName::formatted() const
{
    // With one part empty, the joining space is left at an end and trimmed off: "" and "Lee" give
    // " Lee", then "Lee". signIn() relies on two empty parts giving an empty string.
    return (givenName + QLatin1Char(' ') + familyName).trimmed();
}

QString AuthUser::description() const
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the uid would stay as
    // it is.
    return QStringLiteral("AuthUser(uid: %1, provider: %2)").arg(uid, providerId);
}

AuthCredential AuthCredential::apple(
    const QString &identityToken, const QString &rawNonce, const std::optional<AuthFullName> &fullName)
{
    AuthCredential c;
    c.provider = Provider::Apple;
    c.idToken = identityToken;
    c.rawNonce = rawNonce;
    c.fullName = fullName;
    return c;
}

AuthCredential AuthCredential::google(const QString &idToken, const QString &accessToken)
{
    AuthCredential c;
    c.provider = Provider::Google;
    c.idToken = idToken;
    c.accessToken = accessToken;
    return c;
}

QString AuthCredential::providerId() const
{
    return provider == Provider::Apple ? kApple : kGoogle;
}

AuthClient::AuthClient(QObject *parent)
    : QObject(parent)
{
}

AuthClient::~AuthClient() = default;

AuthClient &AuthClient::shared()
{
    return Shared<AuthClient>::get();
}

QString AuthClient::accountsPath() const
{
    // The directory is asked for on every call, reads included, so a write needs no separate setup
    // step before it.
    const QString dir = Sandbox::dataRoot() + QStringLiteral("/auth");
    Sandbox::ensureDirectory(dir);
    return dir + QStringLiteral("/accounts.json");
}

bool AuthClient::signedInBefore() const
{
    // Looks at the kept accounts, not at "signedIn", which signOut() removes.
    return !readAccounts(accountsPath()).value(QStringLiteral("accounts")).toObject().isEmpty();
}

std::optional<AuthUser> AuthClient::currentUser() const
{
    const QJsonObject data = readAccounts(accountsPath());
    const QString provider = data.value(QStringLiteral("signedIn")).toString();
    if (provider.isEmpty())
        return std::nullopt;
    // "signedIn" holds a key into "accounts"; if that account is missing or has no uid, the user
    // counts as signed out.
    const QJsonObject account = data.value(QStringLiteral("accounts")).toObject().value(provider).toObject();
    const QString uid = account.value(QStringLiteral("uid")).toString();
    if (uid.isEmpty())
        return std::nullopt;
    AuthUser user;
    user.uid = uid;
    user.providerId = provider;
    user.email = nonEmpty(account.value(QStringLiteral("email")).toString());
    user.displayName = nonEmpty(account.value(QStringLiteral("displayName")).toString());
    return user;
}

QString AuthClient::makeLocalIdentityToken(
    const QString &provider, const QString &hashedNonce, const QString &email, const QString &name)
{
    QJsonObject claims { { QStringLiteral("iss"), kIssuer }, { QStringLiteral("sub"), provider } };
    // Empty values leave their claim out altogether. An Apple token made without a nonce hash is
    // later refused by verify(), as no SHA-256 hex string is empty.
    if (!hashedNonce.isEmpty())
        claims.insert(QStringLiteral("nonce"), hashedNonce);
    if (!email.isEmpty())
        claims.insert(QStringLiteral("email"), email);
    if (!name.isEmpty())
        claims.insert(QStringLiteral("name"), name);
    return QString::fromLatin1(QJsonDocument(claims)
                                   .toJson(QJsonDocument::Compact)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Returns nullopt when the credential is accepted. claims must not be null, and it may already be
// filled when a later check fails, so its content counts only after nullopt.
std::optional<AuthError> AuthClient::verify(const AuthCredential &credential, QJsonObject *claims) const
{
    const auto invalid = [] {
        return AuthError { QStringLiteral("The supplied auth credential is malformed or has expired.") };
    };
    if (credential.idToken.isEmpty())
        return invalid();
    if (credential.provider == AuthCredential::Provider::Google && credential.accessToken.isEmpty())
        return invalid();
    // Missing padding is accepted, which tokens from makeLocalIdentityToken() need; a character
    // outside the URL-safe alphabet is an error instead of being skipped.
    const auto decoded = QByteArray::fromBase64Encoding(credential.idToken.toLatin1(),
        QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return invalid();
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(*decoded, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return invalid();
    *claims = doc.object();
    const QString expectedSubject = credential.provider == AuthCredential::Provider::Apple
        ? QStringLiteral("apple")
        : QStringLiteral("google");
    // A missing or non-string claim reads as an empty string and so fails here too.
    if (claims->value(QStringLiteral("iss")).toString() != kIssuer
        || claims->value(QStringLiteral("sub")).toString() != expectedSubject)
        return invalid();
    // Apple tokens carry the hash of the nonce the request was made with; a token
    // replayed with another raw nonce must not sign anyone in.
    if (credential.provider == AuthCredential::Provider::Apple
        && (credential.rawNonce.isEmpty()
            || claims->value(QStringLiteral("nonce")).toString() != sha256Hex(credential.rawNonce)))
        return AuthError { QStringLiteral("The nonce of the identity token does not match the raw nonce.") };
    return std::nullopt;
}

void AuthClient::signIn(const AuthCredential &credential, SignInCallback callback)
{
    AuthResult result;
    QJsonObject claims;
    if (auto error = verify(credential, &claims)) {
        result.error = error;
    } else {
        const QString provider = credential.providerId();
        QJsonObject data = readAccounts(accountsPath());
        QJsonObject accounts = data.value(QStringLiteral("accounts")).toObject();
        QJsonObject account = accounts.value(provider).toObject();
        // The uid is made once per provider and then reused, which keeps it the same across
        // sign-outs.
        if (account.value(QStringLiteral("uid")).toString().isEmpty())
            account.insert(QStringLiteral("uid"), newUid());
        const QString email = claims.value(QStringLiteral("email")).toString();
        // An empty e-mail, like an empty name below, does not overwrite the stored one, so details
        // handed over only once survive later sign-ins.
        if (!email.isEmpty())
            account.insert(QStringLiteral("email"), email);
        // The name in the credential wins over the one claimed in the token.
        QString name = credential.fullName ? credential.fullName->formatted() : QString();
        if (name.isEmpty())
            name = claims.value(QStringLiteral("name")).toString();
        if (!name.isEmpty())
            account.insert(QStringLiteral("displayName"), name);
        // The nested objects were read out as copies, so changes must be put back from the inside
        // out: account into accounts, then accounts into data.
        accounts.insert(provider, account);
        data.insert(QStringLiteral("accounts"), accounts);
        data.insert(QStringLiteral("signedIn"), provider);
        if (const std::optional<FileWriteError> error = writeAccounts(accountsPath(), data))
            result.error = AuthError { QStringLiteral("The account could not be kept on this device: ")
                + error->reason + QLatin1Char('.') };
        else
            result.user = currentUser();
    }
    const bool signedIn = result.user.has_value();
    // The file is already written here; only the news of it is queued. The signal goes out before
    // the callback, and a failed sign-in gives the callback alone.
    QMetaObject::invokeMethod(
        this,
        [this, callback = std::move(callback), result, signedIn] {
            if (signedIn)
                emit currentUserChanged();
            if (callback)
                callback(result);
        },
        Qt::QueuedConnection);
}

std::optional<AuthError> AuthClient::signOut()
{
    QJsonObject data = readAccounts(accountsPath());
    // Being signed out already counts as success, with no write and no signal.
    if (data.value(QStringLiteral("signedIn")).toString().isEmpty())
        return std::nullopt;
    // Only the marker goes. The account stays, so the next sign-in with that provider finds the
    // same uid.
    data.remove(QStringLiteral("signedIn"));
    if (const std::optional<FileWriteError> error = writeAccounts(accountsPath(), data))
        return AuthError { QStringLiteral("The session on this device could not be ended: ") + error->reason
            + QLatin1Char('.') };
    // Emitted directly, before signOut() returns, and only once the file no longer names a
    // provider.
    emit currentUserChanged();
    return std::nullopt;
}

// ---------------------------------------------------------------------------

SignInProviderFlow::SignInProviderFlow(QObject *parent)
    : QObject(parent)
{
}

SignInProviderFlow &SignInProviderFlow::shared()
{
    return Shared<SignInProviderFlow>::get();
}

void SignInProviderFlow::performAppleRequest(
    const QStringList &scopes, const QString &hashedNonce, AppleAuthorized onAuthorized, AppleFailed onFailed)
{
    Q_UNUSED(scopes);
    Q_UNUSED(onFailed);
    AppleIdAuthorization authorization;
    authorization.identityToken
        = AuthClient::makeLocalIdentityToken(QStringLiteral("apple"), hashedNonce).toLatin1();
    // onAuthorized is called without a check, so it must not be empty.
    QMetaObject::invokeMethod(
        this, [onAuthorized = std::move(onAuthorized), authorization] { onAuthorized(authorization); },
        Qt::QueuedConnection);
}

QString SignInProviderFlow::googleClientId() const
{
    return AppSettings::value(QStringLiteral("googleClientId"), QStringLiteral("brivo-local"));
}

bool SignInProviderFlow::canPresent() const
{
    return true;
}

void SignInProviderFlow::presentGoogleSignIn(const QString &clientId, GoogleCompletion completion)
{
    Q_UNUSED(clientId);
    GoogleSignInResult result;
    result.idToken = AuthClient::makeLocalIdentityToken(QStringLiteral("google"));
    // The 32 bytes are filled as 8 words of 4 bytes, leaving none uninitialised, and become 64 hex
    // digits. verify() asks only that the access token is not empty.
    QByteArray access(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(access.data()), access.size() / 4);
    result.accessToken = QString::fromLatin1(access.toHex());
    QMetaObject::invokeMethod(
        this, [completion = std::move(completion), result] { completion(result, std::nullopt); },
        Qt::QueuedConnection);
}

bool SignInProviderFlow::handleUrl(const QUrl &url)
{
    Q_UNUSED(url);
    return false;
}
