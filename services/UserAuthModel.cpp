#include "services/UserAuthModel.h"

#include "platform/AccountScope.h"
#include "services/Preferences.h"
#include "services/ServicesLog.h"

#include <QCryptographicHash>
#include <QPointer>
#include <QRandomGenerator>
#include <QStringDecoder>

namespace {

const QString kInvalidState
    = QStringLiteral("Invalid state: A login callback was received, but no login request was sent.");

void log(const QString &line)
{
    qCInfo(lcServices).noquote() << line;
}

// An end that only empties the store, at once: nothing is recorded beside it.
class WipeOnly final : public AccountEnding
{
public:
    explicit WipeOnly(UserAuthModel::StoreWipe wipe)
        : m_wipe(std::move(wipe))
    {
    }
    std::optional<QString> record(Kind, const QString &, Stage) override { return std::nullopt; }
    std::optional<QString> forget() override { return std::nullopt; }
    void removeLocalData(Kind, Done done) override
    {
        if (m_wipe)
            m_wipe();
        done(std::nullopt);
    }

private:
    UserAuthModel::StoreWipe m_wipe;
};

} // namespace

UserAuthModel::UserAuthModel(StoreWipe wipeStore, AuthClient &authClient, SignInProviderFlow &flow,
    Preferences &preferences, QObject *parent)
    : QObject(parent)
    , m_wipeOnly(std::make_unique<WipeOnly>(std::move(wipeStore)))
    , m_end(m_wipeOnly.get())
    , m_auth(&authClient)
    , m_flow(&flow)
    , m_preferences(&preferences)
    , m_user(m_auth->currentUser())
{
}

UserAuthModel::~UserAuthModel() = default;

void UserAuthModel::setEnding(AccountEnding *ending)
{
    m_end = ending ? ending : m_wipeOnly.get();
}

QString UserAuthModel::userId() const
{
    return m_user ? m_user->uid : QString();
}

QString UserAuthModel::displayName() const
{
    return m_user ? m_user->displayName.value_or(QString()) : QString();
}

QString UserAuthModel::email() const
{
    return m_user ? m_user->email.value_or(QString()) : QString();
}

void UserAuthModel::setUser(const std::optional<AuthUser> &user)
{
    // Another account in place of a signed-in one: what was started for the first ends.
    if (m_accounts && m_user && user && m_user->uid != user->uid)
        m_accounts->end();
    m_user = user;
}

void UserAuthModel::finish(const Completion &completion, const Result &result)
{
    if (completion)
        completion(result);
    if (const auto *error = std::get_if<SignInError>(&result))
        emit signInFinished(false, error->message);
    else
        emit signInFinished(true, QString());
}

// --- Nonce ------------------------------------------------------------------------

QString UserAuthModel::nonceAlphabet()
{
    return QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_");
}

QString UserAuthModel::makeNonce(int length)
{
    Q_ASSERT_X(length > 0, "UserAuthModel::makeNonce", "length must be above 0");
    if (length <= 0)
        return {};
    const QString alphabet = nonceAlphabet();
    QList<quint32> words((length + 3) / 4);
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const auto *bytes = reinterpret_cast<const quint8 *>(words.constData());
    QString nonce;
    nonce.reserve(length);
    // 256 is a multiple of 64, so every character is equally likely.
    for (int i = 0; i < length; ++i)
        nonce += alphabet.at(bytes[i] % 64);
    return nonce;
}

QString UserAuthModel::hashNonce(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// --- Google -----------------------------------------------------------------------

void UserAuthModel::signInWithGoogle(Completion completion)
{
    const QString clientId = m_flow->googleClientId();
    if (clientId.isEmpty()) {
        finish(completion,
            SignInError { QStringLiteral("Error doing Google Sign-In, no client id is configured") });
        return;
    }
    if (!m_flow->canPresent()) {
        finish(completion,
            SignInError { QStringLiteral("Error doing Google Sign-In, no window to present from") });
        return;
    }
    // The flow's completion may in principle come twice; only the first one counts.
    auto answered = std::make_shared<bool>(false);
    m_flow->presentGoogleSignIn(clientId,
        [this, self = QPointer(this), completion = std::move(completion), answered](
            const std::optional<GoogleSignInResult> &result, const std::optional<QString> &error) {
            if (!self)
                return;
            if (*answered) {
                log(QStringLiteral("Ignoring a repeated Google Sign-In callback"));
                return;
            }
            *answered = true;
            if (error) {
                finish(completion, SignInError { QStringLiteral("Error doing Google Sign-In, ") + *error });
                return;
            }
            if (!result || !result->idToken || !result->accessToken) {
                finish(completion,
                    SignInError { QStringLiteral("Error during Google Sign-In authentication, nil") });
                return;
            }
            signInToAuthClient(AuthCredential::google(*result->idToken, *result->accessToken), completion,
                QStringLiteral("Signed in with Google"));
        });
}

// Both providers report a refused credential to their completion ("Error occurred: ").
void UserAuthModel::signInToAuthClient(
    const AuthCredential &credential, Completion completion, const QString &providerLine)
{
    // The last account's end comes first, tried again if it could not finish: no account
    // signs in beside the data of one that ended, and the sign-in says why it cannot.
    if (m_ending || m_unfinished) {
        auto afterEnd = [this, self = QPointer(this), credential, completion, providerLine](
                            const std::optional<QString> &failure) {
            if (!self)
                return;
            if (failure) {
                log(QStringLiteral("Sign-in refused: the last account's end could not be finished"));
                finish(completion, SignInError { *failure });
                return;
            }
            signInToAuthClient(credential, completion, providerLine);
        };
        if (m_ending)
            m_endDone.append(std::move(afterEnd));
        else
            startRemoval(*m_unfinished, std::move(afterEnd));
        return;
    }
    m_auth->signIn(credential,
        [this, self = QPointer(this), completion = std::move(completion), providerLine](
            const AuthResult &result) {
            if (!self)
                return;
            if (!result.user) {
                const QString description = result.error ? result.error->localizedDescription : QString();
                log(description);
                finish(completion, SignInError { QStringLiteral("Error occurred: ") + description });
                return;
            }
            log(QStringLiteral("got an auth result. boom"));
            const AuthUser user = *result.user;
            const auto signedIn = [this, completion, providerLine, user] {
                setUser(user);
                log(QStringLiteral("userrrrR: ") + user.description());
                finish(completion, user);
                emit userChanged();
                log(providerLine);
            };
            QMetaObject::invokeMethod(
                this,
                [this, signedIn] {
                    // An account's end still under way finishes first: the new account comes
                    // after it, never before its data is gone.
                    if (m_ending)
                        m_endDone.append([signedIn](const std::optional<QString> &) { signedIn(); });
                    else
                        signedIn();
                },
                Qt::QueuedConnection);
        });
}

// --- Apple ------------------------------------------------------------------------

void UserAuthModel::signInWithApple(Completion completion)
{
    // A request still in flight is answered now, so that its caller is not left
    // waiting for a sheet that was replaced.
    if (m_appleInFlight) {
        const Completion replaced = std::exchange(m_onDone, {});
        m_appleInFlight = false;
        m_currentNonce.reset();
        finish(replaced,
            SignInError {
                QStringLiteral("Sign in with Apple errored: a newer sign-in request replaced this one") });
    }
    const QString nonce = makeNonce(32);
    m_onDone = std::move(completion);
    m_currentNonce = nonce;
    m_appleInFlight = true;
    const quint64 request = ++m_appleRequest;
    m_flow->performAppleRequest(
        { QStringLiteral("fullName"), QStringLiteral("email") }, hashNonce(nonce),
        [this, self = QPointer(this), request](const AppleIdAuthorization &authorization) {
            if (!self)
                return;
            if (request != m_appleRequest) {
                log(kInvalidState);
                return;
            }
            authorizationDidComplete(authorization);
        },
        [this, self = QPointer(this), request](const QString &errorDescription) {
            if (!self)
                return;
            if (request != m_appleRequest) {
                log(kInvalidState);
                return;
            }
            authorizationDidFail(errorDescription);
        });
}

void UserAuthModel::authorizationDidComplete(const AppleIdAuthorization &authorization)
{
    const bool inFlight = std::exchange(m_appleInFlight, false);
    const Completion done = std::exchange(m_onDone, {});
    const std::optional<QString> nonce = std::exchange(m_currentNonce, std::nullopt);
    const auto fail = [&](const QString &message) {
        if (inFlight)
            finish(done, SignInError { message });
        else
            log(message);
    };
    if (!authorization.isAppleIdCredential) {
        fail(QStringLiteral("No authorization info was given"));
        return;
    }
    if (!inFlight || !nonce) {
        fail(kInvalidState);
        return;
    }
    if (!authorization.identityToken) {
        fail(QStringLiteral("Unable to fetch identity token"));
        return;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString token = decoder(*authorization.identityToken);
    if (decoder.hasError()) {
        fail(QStringLiteral("Unable to serialize token string from data: %1 bytes")
                 .arg(authorization.identityToken->size()));
        return;
    }
    signInToAuthClient(AuthCredential::apple(token, *nonce, authorization.fullName), done,
        QStringLiteral("Signed in with Apple"));
}

void UserAuthModel::authorizationDidFail(const QString &errorDescription)
{
    const bool inFlight = std::exchange(m_appleInFlight, false);
    const Completion done = std::exchange(m_onDone, {});
    m_currentNonce.reset();
    const QString message = QStringLiteral("Sign in with Apple errored: ") + errorDescription;
    if (inFlight)
        finish(done, SignInError { message });
    else
        log(message);
}

// --- Sign-out ---------------------------------------------------------------------

void UserAuthModel::signOut()
{
    QMetaObject::invokeMethod(
        this, [this] { performSignOut(); }, Qt::QueuedConnection);
}

std::optional<AuthError> UserAuthModel::performSignOut()
{
    return endAccount(AccountEnding::Kind::signOut);
}

std::optional<AuthError> UserAuthModel::endAccount(AccountEnding::Kind kind, AccountEnding::Done done)
{
    // A second press while the end runs ends nothing twice; it hears how the first ends.
    if (m_ending) {
        if (done)
            m_endDone.append(std::move(done));
        return std::nullopt;
    }
    if (m_unfinished) {
        // Signed out already, the record on the disk: only the removal is left to do.
        startRemoval(*m_unfinished, std::move(done));
        return std::nullopt;
    }
    const QString account = userId();
    // On the disk before the sign-out: a process killed from here on leaves the end for
    // the next start to finish, never nobody signed in beside the account's data.
    if (const std::optional<QString> why = m_end->record(kind, account, AccountEnding::Stage::local)) {
        log(*why);
        return AuthError { *why };
    }
    if (const std::optional<AuthError> error = m_auth->signOut()) {
        log(error->localizedDescription);
        // The account goes on: a deletion is back where it stood before its sign-out.
        if (kind == AccountEnding::Kind::deletion)
            m_end->record(kind, account, AccountEnding::Stage::online);
        else
            m_end->forget();
        return error;
    }
    // Before anything follows the sign-out: nothing started for the account (an answer on
    // its way, a photo being saved) writes for it, or for whoever comes next, from now on.
    if (m_accounts)
        m_accounts->end();
    startRemoval(kind, std::move(done));
    return std::nullopt;
}

void UserAuthModel::startRemoval(AccountEnding::Kind kind, AccountEnding::Done done)
{
    m_ending = true;
    m_endingKind = kind;
    m_endFailureShown = false;
    if (done)
        m_endDone.append(std::move(done));
    emit endingChanged();
    m_end->removeLocalData(kind, [self = QPointer(this)](const std::optional<QString> &failure) {
        if (self)
            self->localDataRemoved(failure);
    });
}

void UserAuthModel::localDataRemoved(const std::optional<QString> &failure)
{
    // The screens follow these: the next one shown belongs to no account, whatever could
    // not be removed, as the client has nobody signed in. A deletion has removed the flag
    // with the profile: it stays as on a first start.
    if (m_preferences->onboarded())
        m_preferences->setOnboarded(false);
    if (m_user) {
        setUser(std::nullopt);
        emit userChanged();
    }
    const std::optional<QString> left = failure ? failure : m_end->forget();
    if (left) {
        m_unfinished = m_endingKind;
        m_endFailure = *left;
        m_endFailureShown = true;
    } else {
        m_unfinished.reset();
        m_endFailure.clear();
        m_endFailureShown = false;
    }
    m_ending = false;
    const QList<AccountEnding::Done> waiting = std::exchange(m_endDone, {});
    emit endingChanged();
    for (const AccountEnding::Done &done : waiting)
        done(left);
}

void UserAuthModel::setUnfinishedEnd(AccountEnding::Kind kind, const QString &failure)
{
    m_unfinished = kind;
    m_endFailure = failure;
    m_endFailureShown = true;
    if (m_user) {
        setUser(std::nullopt);
        emit userChanged();
    }
    emit endingChanged();
}

QString UserAuthModel::signOutFailure() const
{
    return m_unfinished == AccountEnding::Kind::signOut && m_endFailureShown && !m_ending ? m_endFailure
                                                                                          : QString();
}

void UserAuthModel::retryEnd()
{
    if (m_unfinished && !m_ending)
        endAccount(*m_unfinished);
}

void UserAuthModel::dismissEndFailure()
{
    if (!std::exchange(m_endFailureShown, false))
        return;
    emit endingChanged();
}
