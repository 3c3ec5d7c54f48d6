/*
 * Drives a sign-in client whose answers arrive by callback: the signIn helper runs events until
 * the answer is there, and the tests then compare the result with currentUser(). Accounts and the
 * session are stored below the data root, so each test sets up a ScopedDataRoot before it makes
 * its client, and a second client on the same root picks up the first one's session. Apple
 * identity tokens are made locally with the SHA-256 of a nonce, while the credential carries the
 * raw nonce that must match it.
 */
#include <QtTest>

#include "DrainEvents.h"
#include "TestSupport.h"
#include "platform/AuthClient.h"

#include <QCryptographicHash>

// The refusal test passes credentials through a data column, which stores its values as QVariant
// and so needs the type known to the meta-type system.
Q_DECLARE_METATYPE(AuthCredential)

// The embedded authentication client: local accounts per provider, the nonce check of
// Apple tokens, and the provider flows that answer at once.
class TestAuthClient : public QObject
{
    Q_OBJECT

    static QString sha(const QString &text)
    {
        // Lower-case hex of the UTF-8 bytes, 64 characters long. The tokens carry the nonce in
        // this form.
        return QString::fromLatin1(
            QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
    }

    // Turns the callback into a return value. The callback writes to locals by reference, so the
    // helper has to stay here until it has been called.
    static AuthResult signIn(AuthClient &client, const AuthCredential &credential)
    {
        AuthResult result;
        bool done = false;
        client.signIn(credential, [&](const AuthResult &r) {
            result = r;
            done = true;
        });
        // QVERIFY returns without a value on failure, which a function returning AuthResult can't
        // do, so a void lambda takes that return. After a failure the helper still goes on and
        // returns the default result.
        [&] { QVERIFY(drainUntil([&] { return done; })); }();
        return result;
    }

    // Hashes the nonce into the token and passes the same nonce raw, so the two match whatever
    // nonce is given.
    static AuthCredential apple(const QString &rawNonce = QStringLiteral("raw-nonce"))
    {
        return AuthCredential::apple(
            AuthClient::makeLocalIdentityToken("apple", sha(rawNonce)), rawNonce, std::nullopt);
    }

private slots:
    void accountsAreStablePerProvider()
    {
        ScopedDataRoot root;
        AuthClient client;
        QVERIFY(!client.currentUser());

        const AuthResult first = signIn(client, apple());
        QVERIFY(first.user);
        QCOMPARE(first.user->providerId, QStringLiteral("apple.com"));
        QCOMPARE(first.user->uid.size(), 28);
        QCOMPARE(client.currentUser(), first.user);

        // signOut() hands back something only when it fails, so an empty return means success.
        QVERIFY(!client.signOut());
        QVERIFY(!client.currentUser());
        // Another nonce makes another token, yet the uid is the same: it depends on the account
        // and not on the token presented.
        QCOMPARE(signIn(client, apple("another")).user->uid, first.user->uid);

        const AuthResult google
            = signIn(client, AuthCredential::google(AuthClient::makeLocalIdentityToken("google"), "access"));
        QVERIFY(google.user);
        QVERIFY(google.user->uid != first.user->uid);
        QCOMPARE(google.user->providerId, QStringLiteral("google.com"));

        // A later run finds the session.
        AuthClient later;
        // The last sign-in was Google's, so that user is expected and not the earlier Apple one.
        QCOMPARE(later.currentUser(), google.user);
    }

    void noTokenIsKept()
    {
        ScopedDataRoot root;
        AuthClient client;
        const AuthCredential credential = apple("secret-nonce");
        QVERIFY(signIn(client, credential).user);
        QFile file(root.path() + "/auth/accounts.json");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        QVERIFY(!content.contains(credential.idToken.toLatin1()));
        QVERIFY(!content.contains("secret-nonce"));
        // Masks out all but the group and other read bits and expects none of them set, so neither
        // may read the accounts file.
        QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }

    void nameAndEmailAreTakenFromTheSignIn()
    {
        ScopedDataRoot root;
        AuthClient client;
        const AuthCredential withName
            = AuthCredential::apple(AuthClient::makeLocalIdentityToken("apple", sha("n"), "a@example.org"),
                "n", AuthFullName { "Ada", "Lovelace" });
        const AuthResult result = signIn(client, withName);
        QCOMPARE(result.user->displayName, std::optional<QString>("Ada Lovelace"));
        QCOMPARE(result.user->email, std::optional<QString>("a@example.org"));
        // The provider gives the name only once; later sign-ins keep it.
        QVERIFY(!client.signOut());
        // This credential has neither a name nor the earlier nonce, so the name can only come from
        // the stored account.
        QCOMPARE(signIn(client, apple()).user->displayName, std::optional<QString>("Ada Lovelace"));
        // The description never carries personal values.
        QVERIFY(!result.user->description().contains("Ada"));
        QVERIFY(!result.user->description().contains("example.org"));
    }

    void badCredentialsAreRefused_data()
    {
        QTest::addColumn<AuthCredential>("credential");
        // Carries the hash of "n". The rows reuse it or vary one part, so that each has a single
        // reason to be refused.
        const QString good = AuthClient::makeLocalIdentityToken("apple", sha("n"));
        QTest::newRow("nonce mismatch") << AuthCredential::apple(good, "other", std::nullopt);
        QTest::newRow("no raw nonce") << AuthCredential::apple(good, "", std::nullopt);
        QTest::newRow("token without nonce")
            << AuthCredential::apple(AuthClient::makeLocalIdentityToken("apple"), "n", std::nullopt);
        QTest::newRow("empty token") << AuthCredential::apple("", "n", std::nullopt);
        QTest::newRow("garbage token") << AuthCredential::apple("%%%", "n", std::nullopt);
        // The nonce matches here, which leaves the token's provider as the only ground for
        // refusal.
        QTest::newRow("google token for apple") << AuthCredential::apple(
            AuthClient::makeLocalIdentityToken("google", sha("n")), "n", std::nullopt);
        QTest::newRow("google without access token")
            << AuthCredential::google(AuthClient::makeLocalIdentityToken("google"), "");
        QTest::newRow("apple token for google") << AuthCredential::google(good, "access");
    }
    void badCredentialsAreRefused()
    {
        QFETCH(AuthCredential, credential);
        ScopedDataRoot root;
        AuthClient client;
        const AuthResult result = signIn(client, credential);
        // A refusal has to leave three things behind: no user in the answer, an error with a
        // readable text, and no session in the client.
        QVERIFY(!result.user);
        QVERIFY(result.error);
        QVERIFY(!result.error->localizedDescription.isEmpty());
        QVERIFY(!client.currentUser());
    }

    void signOutWithoutUserSucceeds()
    {
        ScopedDataRoot root;
        AuthClient client;
        QVERIFY(!client.signOut());
    }

    void localFlowsProduceUsableCredentials()
    {
        ScopedDataRoot root;
        SignInProviderFlow flow;
        AuthClient client;

        std::optional<AppleIdAuthorization> apple;
        // The flow is given only the hash of "raw". The raw nonce goes into the credential further
        // down, so that sign-in succeeds only if the flow put the hash into its token.
        flow.performAppleRequest(
            { "fullName", "email" }, sha("raw"), [&](const AppleIdAuthorization &a) { apple = a; },
            [](const QString &) { QFAIL("the local Apple flow does not fail"); });
        QVERIFY(!apple); // answered later, on the main thread
        QVERIFY(drainUntil([&] { return apple.has_value(); }));
        QVERIFY(apple->identityToken);
        QVERIFY(signIn(
            client, AuthCredential::apple(QString::fromLatin1(*apple->identityToken), "raw", std::nullopt))
                    .user);

        std::optional<GoogleSignInResult> google;
        QVERIFY(!flow.googleClientId().isEmpty());
        flow.presentGoogleSignIn(flow.googleClientId(), [&](const auto &r, const auto &e) {
            QVERIFY(!e);
            google = r;
        });
        QVERIFY(drainUntil([&] { return google.has_value(); }));
        // Both tokens are needed, since a Google credential with an empty access token is refused.
        QVERIFY(google->idToken && google->accessToken);
        QVERIFY(signIn(client, AuthCredential::google(*google->idToken, *google->accessToken)).user);
    }
};

QTEST_GUILESS_MAIN(TestAuthClient)
#include "tst_authclient.moc"
