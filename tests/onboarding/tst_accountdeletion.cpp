#include <QtTest>

#include "DrainEvents.h"
#include "FakeAuthClient.h"
#include "ReadOnlyFolder.h"
#include "RecordingCloudStores.h"
#include "StoreFixtures.h"
#include "TestSupport.h"
#include "model/Food.h"
#include "onboarding/AccountDeletion.h"
#include "onboarding/AccountEnd.h"
#include "platform/KeyValueSuite.h"
#include "services/Preferences.h"
#include "services/UserAuthModel.h"
#include "store/FoodActionsCoreData.h"
#include "store/FoodActionsFirebase.h"
#include "store/Persistence.h"

#include <sys/stat.h>

// Deleting the account over the embedded document and object stores, a real store and
// real photo files: what goes, what another user keeps, and that a step that fails stops
// the deletion with a message and leaves what the retry needs.
class TestAccountDeletion : public QObject
{
    Q_OBJECT

    // One signed-in user with foods in the cloud and on this device.
    struct World
    {
        ScopedDataRoot root;
        ScopedStore store;
        std::shared_ptr<KeyValueSuite> suite = KeyValueSuite::atPath(root.path() + "/suite.json");
        Preferences preferences { suite };
        FakeAuthClient authClient;
        FakeSignInFlow flow;
        std::unique_ptr<UserAuthModel> auth;
        CloudJournal journal = std::make_shared<QStringList>();
        RecordingDocumentStore documents { journal };
        RecordingObjectStore objects { journal };
        QString photos = root.path() + "/Documents";
        QString record = root.path() + "/AccountEnd.json";
        std::unique_ptr<AccountEnd> ending;
        std::unique_ptr<AccountDeletion> deletion;
        QList<bool> finished;

        // A food both here and in the cloud, one only in the cloud (another device's),
        // one here whose document never made it (its photo did), another user's.
        Food both = sampleFood("Both");
        QUuid cloudOnly = QUuid::createUuid();
        Food localOnly = sampleFood("Local only");
        QUuid othersFood = QUuid::createUuid();

        World()
        {
            authClient.user = FakeAuthClient::makeUser("UID-1");
            auth
                = std::make_unique<UserAuthModel>(UserAuthModel::StoreWipe {}, authClient, flow, preferences);
            ending = std::make_unique<AccountEnd>(AccountEnd::Collaborators {
                .recordPath = record,
                .store = &store.controller(),
                .preferences = &preferences,
                .photosDirectory = photos,
            });
            auth->setEnding(ending.get());
            deletion = std::make_unique<AccountDeletion>(AccountDeletion::Collaborators {
                .documents = &documents,
                .objects = &objects,
                .auth = auth.get(),
                .store = &store.controller(),
                .ending = ending.get(),
            });
            QObject::connect(deletion.get(), &AccountDeletion::finished,
                [this](bool succeeded) { finished.append(succeeded); });

            preferences.setOnboarded(true);
            preferences.setCalorieGoal(1650);
            preferences.setGender(Gender::female);
            preferences.setPromoCode("FRIEND1");
            preferences.setSegment(Segment::testLonger);

            both.image = text(both.id) + ".png";
            localOnly.image = text(localOnly.id) + ".png";
            FoodActionsCoreData::addFood(store, both);
            FoodActionsCoreData::addFood(store, localOnly);

            QDir().mkpath(photos);
            writeFile(photos + "/" + *both.image);
            writeFile(photos + "/" + *localOnly.image);
            writeFile(photos + "/notes.txt");

            for (const QUuid &id : { both.id, cloudOnly })
                put(foodDoc("UID-1", id));
            put(userDoc("UID-1"));
            put(foodDoc("UID-2", othersFood));
            for (const QUuid &id : { both.id, cloudOnly, localOnly.id, othersFood })
                writeFile(ObjectStore::localFilePath(FoodActionsFirebase::photoPath(id)));
            journal->clear();
        }

        static QString text(const QUuid &id) { return id.toString(QUuid::WithoutBraces).toUpper(); }
        static DocumentPath userDoc(const QString &uid)
        {
            return DocumentPath::root().collection("users").document(uid);
        }
        static DocumentPath foodDoc(const QString &uid, const QUuid &id)
        {
            return userDoc(uid).collection("foods").document(text(id));
        }
        static void writeFile(const QString &path)
        {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("bytes");
        }
        void put(const DocumentPath &path)
        {
            bool done = false;
            documents.setData(path, { { "name", "x" } }, false, [&](const auto &) { done = true; });
            QVERIFY(drainUntil([&] { return done; }));
        }
        bool hasDoc(const DocumentPath &path) { return documents.stored(path).has_value(); }
        bool hasObject(const QUuid &id)
        {
            return QFile::exists(ObjectStore::localFilePath(FoodActionsFirebase::photoPath(id)));
        }
        bool hasPhoto(const Food &food) { return QFile::exists(photos + "/" + *food.image); }
        bool runToEnd()
        {
            return drainUntil([this] { return !deletion->running(); });
        }

        // Everything of the user is still where it was, on this device.
        void checkDeviceUntouched()
        {
            QVERIFY(auth->isSignedIn());
            QVERIFY(preferences.onboarded());
            QCOMPARE(store.rows("FoodEntity"), 2);
            QVERIFY(hasPhoto(both));
            QVERIFY(hasPhoto(localOnly));
            QCOMPARE(preferences.calorieGoal(), 1650);
        }
    };

private slots:
    void deletesWhatTheUserHas()
    {
        World w;
        w.deletion->start();
        // The confirmation closes before anything is deleted; the deletion is on the disk
        // already, for a start after a kill to carry on.
        QVERIFY(w.deletion->running());
        QVERIFY(w.journal->isEmpty());
        QVERIFY(QFile::exists(w.record));
        QVERIFY(w.runToEnd());

        QCOMPARE(w.finished, QList<bool> { true });
        QVERIFY(!QFile::exists(w.record));
        QVERIFY(!w.deletion->failed());
        QVERIFY(w.deletion->errorMessage().isEmpty());
        for (const QUuid &id : { w.both.id, w.cloudOnly })
            QVERIFY(!w.hasDoc(World::foodDoc("UID-1", id)));
        QVERIFY(!w.hasDoc(World::userDoc("UID-1")));
        for (const QUuid &id : { w.both.id, w.cloudOnly, w.localOnly.id })
            QVERIFY(!w.hasObject(id));
        QVERIFY(!w.auth->isSignedIn());
        QCOMPARE(w.authClient.signOutCalls, 1);
        QCOMPARE(w.store.rows("FoodEntity"), 0);
        QVERIFY(!w.hasPhoto(w.both));
        QVERIFY(!w.hasPhoto(w.localOnly));
        QVERIFY(!w.preferences.onboarded());
        QCOMPARE(w.preferences.calorieGoal(), 2000);
        QCOMPARE(w.preferences.gender(), Gender::male);
        QVERIFY(w.preferences.promoCode().isEmpty());
        QVERIFY(!w.suite->contains("calorieGoal"));
        // Another user's data, the install's segment and files that are no photos stay.
        QVERIFY(w.hasDoc(World::foodDoc("UID-2", w.othersFood)));
        QVERIFY(w.hasObject(w.othersFood));
        QCOMPARE(w.preferences.segment(), Segment::testLonger);
        QVERIFY(QFile::exists(w.photos + "/notes.txt"));
        // Each photo goes before the document that names it, and the cloud before the sign-out.
        const QString both = World::text(w.both.id);
        QVERIFY(w.journal->indexOf("object.delete food_images/" + both)
            < w.journal->indexOf("doc.delete users/UID-1/foods/" + both));

        // A second deletion has nothing left to do and still succeeds.
        w.deletion->start();
        QVERIFY(w.runToEnd());
        QCOMPARE(w.finished, (QList<bool> { true, true }));
    }

    void failedStepStopsAndRetryFinishes_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("signedOut");
        QTest::newRow("food list unreadable") << "list"
                                              << "online food log" << false;
        QTest::newRow("photo object stays") << "object"
                                            << "food photo could not be deleted online" << false;
        QTest::newRow("food document stays") << "food"
                                             << "food entry" << false;
        QTest::newRow("profile document stays") << "user"
                                                << "online profile" << false;
        QTest::newRow("sign-out refused") << "signOut"
                                          << "could not be signed out: Network error." << false;
        QTest::newRow("local photo stays") << "photo"
                                           << "food photos on this device could not be deleted: " << true;
    }
    void failedStepStopsAndRetryFinishes()
    {
        QFETCH(QString, failing);
        QFETCH(QString, message);
        QFETCH(bool, signedOut);
        World w;
        bool fail = true;
        const DocumentError refused { DocumentError::Code::Unavailable, "offline" };
        w.documents.failWith
            = [&](const QString &op, const DocumentPath &path) -> std::optional<DocumentError> {
            const bool food = path.segments().size() == 4;
            if (fail
                && ((failing == "list" && op == "list") || (failing == "food" && op == "delete" && food)
                    || (failing == "user" && op == "delete" && !food)))
                return refused;
            return std::nullopt;
        };
        w.objects.failWith = [&](const QString &op, const QString &) -> std::optional<ObjectStoreError> {
            if (fail && failing == "object" && op == "delete")
                return ObjectStoreError { ObjectStoreError::Code::Unavailable, "offline" };
            return std::nullopt;
        };
        if (failing == "signOut")
            w.authClient.signOutError = AuthError { "Network error." };
        // A folder whose entries cannot be removed, as an administrator's rights or a backup
        // tool leave it: the photos stay.
        std::unique_ptr<ReadOnlyFolder> stuck;
        if (failing == "photo") {
            stuck = std::make_unique<ReadOnlyFolder>(w.photos, ReadOnlyFolder::Reach::entries);
            QVERIFY2(stuck->valid(), qPrintable(stuck->why()));
        }

        w.deletion->start();
        QVERIFY(w.runToEnd());
        QCOMPARE(w.finished, QList<bool> { false });
        QVERIFY(w.deletion->failed());
        QVERIFY2(w.deletion->errorMessage().contains(message), qPrintable(w.deletion->errorMessage()));
        // Signed out of the client, and so shown: nobody's pages show while what is left of
        // the account on this device waits for the retry, its alert above them.
        QCOMPARE(!w.authClient.user.has_value(), signedOut);
        QCOMPARE(w.auth->isSignedIn(), !signedOut);
        // Whatever failed, the deletion stays recorded: a start after a kill now carries it
        // on, or finishes it.
        QVERIFY(QFile::exists(w.record));
        if (!signedOut) {
            // Nothing on this device is gone while the user is signed in.
            w.checkDeviceUntouched();
        } else {
            // Signed out and the store emptied, but the profile waits for the retry.
            QCOMPARE(w.store.rows("FoodEntity"), 0);
            QCOMPARE(w.preferences.calorieGoal(), 1650);
        }
        if (failing == "signOut") {
            // The cloud part was done; the refusal was not passed off as a deletion.
            QVERIFY(!w.hasDoc(World::foodDoc("UID-1", w.both.id)));
            QCOMPARE(w.authClient.signOutCalls, 1);
        }

        // While still signed in the user's app went on, and wrote a food online meanwhile;
        // the retry finds it too.
        const QUuid late = QUuid::createUuid();
        if (!signedOut)
            w.put(World::foodDoc("UID-1", late));

        fail = false;
        w.authClient.signOutError.reset();
        stuck.reset();
        w.deletion->retry();
        QVERIFY(w.deletion->running());
        QVERIFY(!w.deletion->failed());
        QVERIFY(w.runToEnd());
        QCOMPARE(w.finished, (QList<bool> { false, true }));
        QVERIFY(!w.hasDoc(World::foodDoc("UID-1", w.both.id)));
        QVERIFY(!w.hasDoc(World::foodDoc("UID-1", w.cloudOnly)));
        QVERIFY(!w.hasDoc(World::foodDoc("UID-1", late)));
        QVERIFY(!w.hasDoc(World::userDoc("UID-1")));
        QVERIFY(!w.hasObject(w.localOnly.id));
        QVERIFY(!w.auth->isSignedIn());
        QCOMPARE(w.store.rows("FoodEntity"), 0);
        QVERIFY(!w.hasPhoto(w.both));
        QCOMPARE(w.preferences.calorieGoal(), 2000);
        QVERIFY(!w.preferences.onboarded());
        QVERIFY(!QFile::exists(w.record));
    }

    void dismissedFailureStartsOverAndOneRunAtATime()
    {
        World w;
        w.authClient.signOutError = AuthError { "Network error." };
        w.deletion->start();
        w.deletion->start();
        QVERIFY(w.runToEnd());
        QCOMPARE(w.finished, QList<bool> { false });
        QCOMPARE(w.authClient.signOutCalls, 1);
        w.deletion->dismissError();
        QVERIFY(!w.deletion->failed());
        // The user keeps the account: no start carries the deletion on.
        QVERIFY(!QFile::exists(w.record));
        // Nothing to carry on from once dismissed.
        w.deletion->retry();
        QVERIFY(!w.deletion->running());

        w.authClient.signOutError.reset();
        w.deletion->start();
        QVERIFY(w.runToEnd());
        QCOMPARE(w.finished, (QList<bool> { false, true }));
        QVERIFY(!w.auth->isSignedIn());
        QVERIFY(!w.hasPhoto(w.localOnly));
    }

    // What a start finds where the record is kept, or beside the store with no record: it
    // finishes only what the app wrote, sets aside what it did not, and blocks no later end.
    void aStartTakesOnlyWhatTheAppWrote_data()
    {
        QTest::addColumn<QString>("found");
        QTest::addColumn<int>("atStart");
        QTest::addColumn<int>("foodsLeft");
        QTest::newRow("a folder at the record") << "folder" << int(AccountEnd::AtStart::setAside) << 2;
        QTest::newRow("a pipe at the record") << "fifo" << int(AccountEnd::AtStart::setAside) << 2;
        QTest::newRow("a dangling link at the record") << "link" << int(AccountEnd::AtStart::setAside) << 2;
        QTest::newRow("a record's write cut short") << "temporary" << int(AccountEnd::AtStart::nothing) << 2;
        QTest::newRow("an earlier version's sign-out cut short")
            << "left behind" << int(AccountEnd::AtStart::finished) << 0;
        QTest::newRow("the same, still onboarded, a sign-in under way")
            << "onboarded" << int(AccountEnd::AtStart::nothing) << 2;
        QTest::newRow("logs of a device nobody ever signed in on")
            << "never signed in" << int(AccountEnd::AtStart::nothing) << 2;
        QTest::newRow("a folder of a photo's name")
            << "photo folder" << int(AccountEnd::AtStart::finished) << 0;
    }
    void aStartTakesOnlyWhatTheAppWrote()
    {
        QFETCH(QString, found);
        QFETCH(int, atStart);
        QFETCH(int, foodsLeft);
        World w;
        const QString temporary = QFileInfo(w.record).absolutePath() + "/.AccountEnd.json.k3x9q2.tmp";
        const QString photoFolder = w.photos + "/" + World::text(QUuid::createUuid()) + ".png";
        if (found == "folder")
            QVERIFY(QDir().mkpath(w.record));
        else if (found == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(w.record).constData(), 0600), 0);
        else if (found == "link")
            QVERIFY(QFile::link(w.record + ".gone", w.record));
        if (found == "temporary")
            World::writeFile(temporary);
        if (found == "left behind" || found == "onboarded" || found == "never signed in") {
            w.authClient.user.reset();
            w.authClient.hadAccount = found != "never signed in";
            w.preferences.setOnboarded(found == "onboarded");
        }
        if (found == "photo folder") {
            World::writeFile(photoFolder + "/inside");
            QVERIFY(!w.ending->record(AccountEnding::Kind::signOut, "UID-1", AccountEnding::Stage::local));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Left .*\\.png in the photo folder"));
        }
        if (found == "folder" || found == "fifo" || found == "link")
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression("^The record of an account's end could not be read"));

        QCOMPARE(int(w.ending->finishAtStart(w.authClient)), atStart);
        QCOMPARE(w.store.rows("FoodEntity"), foodsLeft);
        // Nothing stands where the record goes, nor a write of it cut short; what was not the
        // app's is kept, beside or in place.
        QVERIFY(!QFileInfo::exists(w.record) && !QFileInfo(w.record).isSymLink());
        QVERIFY(!QFile::exists(temporary));
        QVERIFY(QFile::exists(w.photos + "/notes.txt"));
        if (found == "photo folder")
            QVERIFY(QFileInfo(photoFolder).isDir());
        if (atStart == int(AccountEnd::AtStart::setAside))
            QCOMPARE(QDir(QFileInfo(w.record).absolutePath())
                         .entryList({ "AccountEnd.json.unreadable-*" },
                             QDir::AllEntries | QDir::System | QDir::Hidden)
                         .size(),
                1);
        if (atStart == int(AccountEnd::AtStart::finished)) {
            QVERIFY(!w.hasPhoto(w.both) && !w.hasPhoto(w.localOnly));
            QVERIFY(!w.preferences.onboarded());
        }

        // The next end is recorded, and finished, as ever.
        if (w.authClient.user) {
            w.deletion->start();
            QVERIFY(w.runToEnd());
            QCOMPARE(w.finished.constLast(), true);
            QVERIFY(!QFileInfo::exists(w.record));
        }
    }
};

QTEST_GUILESS_MAIN(TestAccountDeletion)
#include "tst_accountdeletion.moc"
