/*
 * Plays every part around UserAuthModel's sign-in: the fake flow records what the model asks the
 * provider for, and the tests answer by calling the callbacks stored in those requests. A
 * credential that passes the model's checks goes on to the fake auth client, which accepts it or
 * returns a prepared error. Results can arrive through the event loop, so the tests drain it
 * before they count completions, signals and credentials. The data-driven tests check one outcome
 * per row, and the last test runs the real client and flow instead of the fakes.
 */
#include <QtTest>

#include "DrainEvents.h"
#include "FakeAuthClient.h"
#include "platform/KeyValueSuite.h"
#include "services/Preferences.h"
#include "services/UserAuthModel.h"

// Every outcome of the Apple and Google sign-in flows: the message handed to the
// completion, that the completion runs exactly once, and what happens to the user.
class TestSignInFlows : public QObject
{
    Q_OBJECT

    enum AppleOutcome { AppleSuccess, AppleCancelled, NotAppleId, NoToken, BadUtf8, AppleClientRefuses };
    // NoClientId and NoWindow are conditions of the flow set before the sign-in starts, and they
    // end it without a request. The others need a request first and differ in how it is answered,
    // or in what the auth client says to the credential.
    enum GoogleOutcome {
        GoogleSuccess,
        NoClientId,
        NoWindow,
        GoogleError,
        NoResult,
        NoAccessToken,
        NoIdToken,
        GoogleClientRefuses
    };

    // Everything the completions received, in order.
    struct Outcomes
    {
        // A list and not just the latest result, so that a completion that runs twice shows up as
        // a size of 2.
        QList<UserAuthModel::Result> results;
        UserAuthModel::Completion completion()
        {
            // The completion holds a pointer to this object, so an Outcomes must stay where it is
            // and outlive the last call of the completion it gave out.
            return [this](const UserAuthModel::Result &r) { results.append(r); };
        }
        // Success gives an empty string, which is what the success rows expect. The entry has to
        // exist, so check the size of results before asking.
        QString message(int i = 0) const
        {
            const auto *error = std::get_if<SignInError>(&results.at(i));
            return error ? error->message : QString();
        }
    };

private slots:
    void signedInUserIsPublishedAtCreation()
    {
        FakeAuthClient auth;
        FakeSignInFlow flow;
        // The user has to be in the client before the model is constructed, since the test is
        // about what the model reads at that moment.
        auth.user = FakeAuthClient::makeUser("EARLIER");
        UserAuthModel model({}, auth, flow, m_preferences);
        QVERIFY(model.isSignedIn());
        QCOMPARE(model.userId(), QStringLiteral("EARLIER"));
        // The earlier user comes from the client alone; neither provider may be asked for it.
        QVERIFY(flow.appleRequests.isEmpty() && flow.googleRequests.isEmpty());
    }

    void apple_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        QTest::newRow("success") << int(AppleSuccess) << QString();
        QTest::newRow("cancelled") << int(AppleCancelled) << "Sign in with Apple errored: The user canceled.";
        QTest::newRow("other credential") << int(NotAppleId) << "No authorization info was given";
        QTest::newRow("no identity token") << int(NoToken) << "Unable to fetch identity token";
        // The 3 in the message is the length of the byte array that the BadUtf8 case of apple()
        // passes in, so the two have to change together.
        QTest::newRow("token not utf-8")
            << int(BadUtf8) << "Unable to serialize token string from data: 3 bytes";
        QTest::newRow("auth client refuses")
            << int(AppleClientRefuses) << "Error occurred: The credential was refused.";
    }
    void apple()
    {
        QFETCH(int, outcome);
        QFETCH(QString, message);
        FakeAuthClient auth;
        FakeSignInFlow flow;
        UserAuthModel model({}, auth, flow, m_preferences);
        // Both spies are in place before the sign-in starts, so that a signal sent during the call
        // itself is counted too.
        QSignalSpy finished(&model, &UserAuthModel::signInFinished);
        QSignalSpy changed(&model, &UserAuthModel::userChanged);
        Outcomes out;

        model.signInWithApple(out.completion());
        QCOMPARE(flow.appleRequests.size(), 1);
        const auto request = flow.appleRequests.first();
        QCOMPARE(request.scopes, (QStringList { "fullName", "email" }));
        // A SHA-256 digest is 32 bytes, and two hex digits for each byte make 64 characters.
        QCOMPARE(request.hashedNonce.size(), 64);

        AppleIdAuthorization authorization;
        // Starts out as a complete authorization; each failing case below spoils just one part of
        // it or answers with an error, so the message can be traced to that one cause.
        authorization.identityToken = QByteArray("token");
        authorization.fullName = AuthFullName { "Ada", "Lovelace" };
        switch (outcome) {
        case AppleCancelled:
            request.onFailed("The user canceled.");
            break;
        case NotAppleId:
            authorization.isAppleIdCredential = false;
            request.onAuthorized(authorization);
            break;
        case NoToken:
            authorization.identityToken.reset();
            request.onAuthorized(authorization);
            break;
        case BadUtf8:
            // None of these three bytes can occur in valid UTF-8, so the token is present but
            // cannot be turned into a string.
            authorization.identityToken = QByteArray("\xff\xfe\xfd");
            request.onAuthorized(authorization);
            break;
        case AppleClientRefuses:
            // Set after the request and before the answer: the client is consulted only once the
            // provider has delivered a usable credential.
            auth.signInError = AuthError { "The credential was refused." };
            QTest::ignoreMessage(QtInfoMsg, "The credential was refused.");
            request.onAuthorized(authorization);
            break;
        default:
            // Expected messages have to be announced before the call that logs them. An announced
            // message that never comes fails the test, so these two lines also check that success
            // is logged.
            QTest::ignoreMessage(QtInfoMsg, "got an auth result. boom");
            QTest::ignoreMessage(QtInfoMsg, "Signed in with Apple");
            request.onAuthorized(authorization);
        }
        drainEvents();

        QCOMPARE(out.results.size(), 1);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(out.message(), message);
        if (outcome == AppleSuccess) {
            // std::get throws when the variant holds an error, so an error with an empty message
            // cannot pass for a success here.
            QCOMPARE(std::get<AuthUser>(out.results.first()), auth.signInUser);
            QCOMPARE(model.user(), std::optional<AuthUser>(auth.signInUser));
            QCOMPARE(changed.size(), 1);
            // The client gets the raw nonce whose digest the request carried.
            QCOMPARE(auth.credentials.size(), 1);
            const AuthCredential credential = auth.credentials.first();
            QCOMPARE(credential.provider, AuthCredential::Provider::Apple);
            QCOMPARE(credential.idToken, QStringLiteral("token"));
            // The nonce is random, so the test cannot name its value. Hashing what the client
            // received and comparing it with the request ties the two ends together.
            QCOMPARE(UserAuthModel::hashNonce(credential.rawNonce), request.hashedNonce);
            QCOMPARE(credential.fullName, authorization.fullName);
        } else {
            QVERIFY(!model.isSignedIn());
            QCOMPARE(changed.size(), 0);
        }

        // The nonce and the completion went with the first callback: a replay is refused.
        QTest::ignoreMessage(
            QtInfoMsg, "Invalid state: A login callback was received, but no login request was sent.");
        // A token alone is enough for this answer to be a valid one, so only the spent nonce can
        // be the reason for the refusal.
        AppleIdAuthorization replay;
        replay.identityToken = QByteArray("token");
        request.onAuthorized(replay);
        drainEvents();
        QCOMPARE(out.results.size(), 1);
        // The condition of the ?: is the whole of the || expression. Success and a refusing client
        // both mean that one credential reached the client, and the replay must not add a second;
        // the other four outcomes stop earlier and leave 0.
        QCOMPARE(auth.credentials.size(), outcome == AppleSuccess || outcome == AppleClientRefuses ? 1 : 0);
    }

    void appleCallbackWithoutRequestIsRefused()
    {
        FakeAuthClient auth;
        FakeSignInFlow flow;
        UserAuthModel model({}, auth, flow, m_preferences);
        QSignalSpy finished(&model, &UserAuthModel::signInFinished);
        QTest::ignoreMessage(
            QtInfoMsg, "Invalid state: A login callback was received, but no login request was sent.");
        AppleIdAuthorization authorization;
        authorization.identityToken = QByteArray("token");
        // Calls the model's handler directly, with no signInWithApple before it, so there is
        // neither a nonce nor a completion to answer with.
        model.authorizationDidComplete(authorization);
        drainEvents();
        QVERIFY(auth.credentials.isEmpty());
        QCOMPARE(finished.size(), 0);
        QVERIFY(!model.isSignedIn());
    }

    void secondAppleSignInAnswersTheFirst()
    {
        FakeAuthClient auth;
        FakeSignInFlow flow;
        UserAuthModel model({}, auth, flow, m_preferences);
        Outcomes first, second;
        model.signInWithApple(first.completion());
        model.signInWithApple(second.completion());
        // Checked without draining events: the first completion has to run inside the second
        // signInWithApple call.
        QCOMPARE(first.results.size(), 1);
        QVERIFY(first.message().startsWith("Sign in with Apple errored: "));
        QCOMPARE(flow.appleRequests.size(), 2);
        QVERIFY(flow.appleRequests[0].hashedNonce != flow.appleRequests[1].hashedNonce);

        // The first sheet answering late does not sign in with the second request's nonce.
        QTest::ignoreMessage(
            QtInfoMsg, "Invalid state: A login callback was received, but no login request was sent.");
        AppleIdAuthorization authorization;
        authorization.identityToken = QByteArray("token");
        // The model does have a nonce at this point, the second request's. It therefore has to
        // know which request a callback belongs to; testing only for a pending nonce would accept
        // this answer.
        flow.appleRequests[0].onAuthorized(authorization);
        drainEvents();
        QVERIFY(auth.credentials.isEmpty());
        QVERIFY(second.results.isEmpty());

        // The refused late answer must leave the second request intact, so its own answer still
        // signs in.
        flow.appleRequests[1].onAuthorized(authorization);
        drainEvents();
        QCOMPARE(first.results.size(), 1);
        QCOMPARE(second.results.size(), 1);
        QVERIFY(std::holds_alternative<AuthUser>(second.results.first()));
        QCOMPARE(
            UserAuthModel::hashNonce(auth.credentials.first().rawNonce), flow.appleRequests[1].hashedNonce);
    }

    void google_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        QTest::newRow("success") << int(GoogleSuccess) << QString();
        QTest::newRow("no client id")
            << int(NoClientId) << "Error doing Google Sign-In, no client id is configured";
        QTest::newRow("no window") << int(NoWindow)
                                   << "Error doing Google Sign-In, no window to present from";
        QTest::newRow("flow error") << int(GoogleError)
                                    << "Error doing Google Sign-In, The user canceled the sign-in flow.";
        // This row and the next two share one message, because a missing result, access token and
        // ID token are reported alike.
        QTest::newRow("no result") << int(NoResult) << "Error during Google Sign-In authentication, nil";
        QTest::newRow("no access token")
            << int(NoAccessToken) << "Error during Google Sign-In authentication, nil";
        QTest::newRow("no id token") << int(NoIdToken) << "Error during Google Sign-In authentication, nil";
        QTest::newRow("auth client refuses")
            << int(GoogleClientRefuses) << "Error occurred: The credential was refused.";
    }
    void google()
    {
        QFETCH(int, outcome);
        QFETCH(QString, message);
        FakeAuthClient auth;
        FakeSignInFlow flow;
        if (outcome == NoClientId)
            flow.clientId.clear();
        if (outcome == NoWindow)
            flow.presentable = false;
        UserAuthModel model({}, auth, flow, m_preferences);
        QSignalSpy finished(&model, &UserAuthModel::signInFinished);
        Outcomes out;

        model.signInWithGoogle(out.completion());
        // These two outcomes are settled before the flow is asked, so there is no callback to
        // play. The completion still has to run once, which the common checks below cover.
        if (outcome == NoClientId || outcome == NoWindow) {
            QVERIFY(flow.googleRequests.isEmpty());
        } else {
            QCOMPARE(flow.googleRequests.size(), 1);
            QCOMPARE(flow.googleRequests.first().clientId, flow.clientId);
            GoogleSignInResult result { QStringLiteral("id-token"), QStringLiteral("access-token") };
            // A copy of the callback, so that it can be called a second time further down.
            const auto complete = flow.googleRequests.first().completion;
            switch (outcome) {
            case GoogleError:
                complete(std::nullopt, QStringLiteral("The user canceled the sign-in flow."));
                break;
            case NoResult:
                // Neither a result nor an error, which the model has to treat as a failure too.
                complete(std::nullopt, std::nullopt);
                break;
            case NoAccessToken:
                result.accessToken.reset();
                complete(result, std::nullopt);
                break;
            case NoIdToken:
                result.idToken.reset();
                complete(result, std::nullopt);
                break;
            case GoogleClientRefuses:
                auth.signInError = AuthError { "The credential was refused." };
                QTest::ignoreMessage(QtInfoMsg, "The credential was refused.");
                complete(result, std::nullopt);
                break;
            default:
                QTest::ignoreMessage(QtInfoMsg, "got an auth result. boom");
                QTest::ignoreMessage(QtInfoMsg, "Signed in with Google");
                complete(result, std::nullopt);
            }
            // The first answer has to be dealt with completely before the second one arrives,
            // otherwise the order of the two would be part of the test.
            drainEvents();
            // A second answer of the flow is ignored.
            QTest::ignoreMessage(QtInfoMsg, "Ignoring a repeated Google Sign-In callback");
            complete(result, std::nullopt);
        }
        drainEvents();

        QCOMPARE(out.results.size(), 1);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(out.message(), message);
        if (outcome == GoogleSuccess) {
            QVERIFY(model.isSignedIn());
            QCOMPARE(auth.credentials.size(), 1);
            QCOMPARE(auth.credentials.first().provider, AuthCredential::Provider::Google);
            QCOMPARE(auth.credentials.first().idToken, QStringLiteral("id-token"));
            QCOMPARE(auth.credentials.first().accessToken, QStringLiteral("access-token"));
        } else {
            QVERIFY(!model.isSignedIn());
        }
    }

    void localFlowsSignInOffline()
    {
        // The shipped defaults: the local flows and the local account store.
        AuthClient auth;
        SignInProviderFlow flow;
        UserAuthModel model({}, auth, flow, m_preferences);
        Outcomes apple, google;
        model.signInWithApple(apple.completion());
        // Nobody answers by hand here. The local flow delivers on its own through the event loop,
        // so the test waits for the result and not for a fixed number of events.
        QVERIFY(drainUntil([&] { return !apple.results.isEmpty(); }));
        QCOMPARE(apple.message(), QString());
        QCOMPARE(model.user()->providerId, QStringLiteral("apple.com"));
        // Starts while the Apple user is still signed in, so the check after it also shows that
        // the new user replaces the old one.
        model.signInWithGoogle(google.completion());
        QVERIFY(drainUntil([&] { return !google.results.isEmpty(); }));
        QCOMPARE(google.message(), QString());
        QCOMPARE(model.user()->providerId, QStringLiteral("google.com"));
    }

private:
    // One object for all the tests of this class, so what a test stores in it is still there for
    // the next one.
    Preferences m_preferences { KeyValueSuite::standard() };
};

QTEST_GUILESS_MAIN(TestSignInFlows)
#include "tst_signinflows.moc"
