#include "EndInOrderChild.h"
#include "StoreFailures.h"
#include "StoreFixtures.h"
#include "StoreRuns.h"
#include "model/JsonCoding.h"
#include "platform/AuthClient.h"
#include "platform/Sandbox.h"
#include "services/AppConfig.h"
#include "store/EntityConversions.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>

namespace {

using namespace endinorder;

// What a data root holds once the app is gone: the store's rows, the preferences, the
// photo files and the embedded cloud's documents and objects.
struct Left
{
    QList<Food> foods;
    QList<SavedFood> savedFoods;
    QList<qint64> weights;
    int streakDays = 0;
    bool onboarded = false;
    bool streaksToRebuild = false;
    QStringList photos;
    QStringList cloudDocuments;
    QStringList cloudObjects;

    QStringList foodNames() const
    {
        QStringList names;
        for (const Food &food : foods)
            names.append(food.name);
        return names;
    }
    const Food *food(const QString &name) const
    {
        for (const Food &food : foods)
            if (food.name == name)
                return &food;
        return nullptr;
    }
    bool empty() const { return foods.isEmpty() && savedFoods.isEmpty() && weights.isEmpty() && !streakDays; }
};

QStringList filesUnder(const QString &folder, const QStringList &patterns)
{
    QStringList files;
    QDirIterator it(folder, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

Left leftIn(const QString &root)
{
    Left left;
    UseDataRoot use(root);
    RecordingFailureHandler handler;
    try {
        PersistenceController store(AppConfig::appGroupIdentifier(), false);
        ManagedObjectContext &context = store.viewContext();
        left.foods = EntityConversions::foods(context.fetch<FoodEntity>(FoodEntity::fetchRequest()));
        left.savedFoods
            = EntityConversions::savedFoods(context.fetch<SavedFoodEntity>(SavedFoodEntity::fetchRequest()));
        for (const auto &row : context.fetch<WeightLogEntity>(WeightLogEntity::fetchRequest()))
            left.weights.append(row->weight);
        left.streakDays = int(context.count(StreaksDayEnity::fetchRequest()));
    } catch (const StoreFailed &failed) {
        QTest::qFail(qPrintable(QStringLiteral("the store left cannot be opened: ") + failed.message),
            __FILE__, __LINE__);
    }
    const Preferences preferences;
    left.onboarded = preferences.onboarded();
    left.streaksToRebuild = preferences.isStreaksFeatureFirst();
    left.photos = QDir(Sandbox::documentsDirectory()).entryList({ QStringLiteral("*.png") }, QDir::Files);
    left.cloudDocuments = filesUnder(root + QStringLiteral("/clouddb/users"), { QStringLiteral("*.json") });
    left.cloudObjects = filesUnder(root + QStringLiteral("/objects/food_images"), { QStringLiteral("*") });
    return left;
}

int signalOf(const QString &way)
{
    if (way == QLatin1String("SIGTERM"))
        return SIGTERM;
    if (way == QLatin1String("SIGINT"))
        return SIGINT;
    if (way == QLatin1String("SIGHUP"))
        return SIGHUP;
    return 0;
}

// What the app said and how it ended.
struct Ended
{
    QByteArray said;
    QByteArray story; // what it said, then the end of its errors
    QByteArray errors;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
};

// Starts the app on root for one row, waits for its work to be in flight, ends it the
// row's way, and waits for it to be gone.
void endIn(const QString &root, const QString &way, const QString &work, Ended &ended)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BRIVO_DATA_ROOT"), root);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QString::fromLatin1(kRowVariable), way + QLatin1Char('|') + work);
    // The app's own waits stretch as the test's do: by the factor the test took at its start.
    environment.insert(QStringLiteral("BRIVO_TEST_DEADLINE_FACTOR"), QString::number(Deadline::factor()));
    child.setProcessEnvironment(environment);
    QByteArray &said = ended.said;
    QObject::connect(
        &child, &QProcess::readyReadStandardOutput, [&] { said += child.readAllStandardOutput(); });
    child.start(QCoreApplication::applicationFilePath(), {});
    const auto saidOrEnded = [&](const QByteArray &line) {
        return said.contains(line + '\n') || child.state() == QProcess::NotRunning;
    };
    QTRY_VERIFY_WITH_TIMEOUT(saidOrEnded("in flight"), Deadline::ms(120000));
    QVERIFY2(said.contains("in flight\n"), said + child.readAllStandardError().right(3000));
    const bool failureWindow = way == QLatin1String("the store-failure window");
    // A signal goes to the app, never to a process id that is no longer its.
    const auto signal = [&](int signalNumber) {
        QVERIFY2(child.state() == QProcess::Running && child.processId() > 0, said);
        QCOMPARE(::kill(pid_t(child.processId()), signalNumber), 0);
    };
    if (failureWindow) {
        // While the window is up, the session ends: once the save in flight has met
        // the store that failed, where there is one.
        QTRY_VERIFY_WITH_TIMEOUT(saidOrEnded("failure window"), Deadline::ms(120000));
        QVERIFY2(said.contains("failure window\n"), said);
        if (work == QLatin1String("a photo save")) {
            QTRY_VERIFY_WITH_TIMEOUT(saidOrEnded("analysis failed"), Deadline::ms(120000));
            QVERIFY2(said.contains("analysis failed\n"), said);
        }
        signal(SIGTERM);
    } else if (way == QLatin1String("a second SIGTERM")) {
        // The first begins the end; the second comes while the end waits for the save.
        signal(SIGTERM);
        QTRY_VERIFY_WITH_TIMEOUT(saidOrEnded("held in the end"), Deadline::ms(120000));
        QVERIFY2(said.contains("held in the end\n"), said);
        signal(SIGTERM);
    } else if (way == QLatin1String("SIGKILL") || kAccountEndsThenKilled.contains(way)) {
        signal(SIGKILL);
    } else if (const int signalNumber = signalOf(way)) {
        signal(signalNumber);
    }
    // (An app that ended already, the loop having seen it go, is not waited for.)
    if (child.state() != QProcess::NotRunning && !child.waitForFinished(Deadline::ms(120000))) {
        child.kill();
        child.waitForFinished();
        QFAIL(qPrintable(QStringLiteral("the app did not end within two minutes\n") + said));
    }
    said += child.readAllStandardOutput();
    ended.errors = child.readAllStandardError();
    ended.story = said + "\n---\n" + ended.errors.right(3000);
    ended.status = child.exitStatus();
    ended.code = child.exitCode();
}

} // namespace

// However the app ends, the work it has started is finished, or given up cleanly, before
// anything it needs is gone: a save that started lands whole (a meal with its photo: the
// row and the picture), the foods whose saves returned are all kept, nothing is left half
// done (no photo without its row, no row without its photo), and the app ends in order
// (no assert, exit 0; 1 after the store-failure window). Each row is the app, started
// again as a process of its own, that ends one way with one kind of work in flight.
class TestEndInOrder : public QObject
{
    Q_OBJECT

private slots:
    void endsInOrder_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("work");
        for (const QString &way : kWays)
            for (const QString &work : kWorks)
                QTest::addRow("%s, %s", qPrintable(way), qPrintable(work)) << way << work;
    }
    void endsInOrder()
    {
        QFETCH(QString, way);
        QFETCH(QString, work);
        QTemporaryDir root;
        constexpr int earlierDays = 30;
        if (work == QLatin1String("the streak rebuild")) {
            // A store large enough for the rebuild to run on a worker of its own.
            runAndQuit(root.path(), QStringLiteral("Earlier"), earlierDays, 80000);
            QVERIFY(QFileInfo(storeIn(root.path())).size() > 2 << 20);
        }

        Ended ended;
        endIn(root.path(), way, work, ended);
        if (QTest::currentTestFailed())
            return;
        const QByteArray &said = ended.said;
        const QByteArray &story = ended.story;
        const bool failureWindow = way == QLatin1String("the store-failure window");

        // In order: no assert, no crash, the exit status of the way it ended.
        QVERIFY2(!ended.errors.contains("ASSERT"), story.constData());
        QVERIFY2(ended.status == QProcess::NormalExit, story.constData());
        QVERIFY2(ended.code == (failureWindow ? 1 : 0),
            qPrintable(QStringLiteral("exit code %1\n").arg(ended.code) + story));

        // An orderly end leaves the store alone, whole in its file: nothing opens it after
        // its close (the store-failure window stops the app without closing it, its log
        // kept for the next start).
        if (!failureWindow) {
            const QString store = storeIn(root.path());
            for (const char *side : { "-wal", "-shm" })
                QVERIFY2(!QFileInfo::exists(store + QLatin1String(side)),
                    qPrintable(QLatin1String(side) + QStringLiteral(" left\n") + story));
        }

        const Left left = leftIn(root.path());
        const QStringList names = left.foodNames();
        // The photos of foods whose saves returned: the one before the work, and the one
        // the work stored, if it did.
        QStringList acknowledgedPhotos;
        for (const QByteArray &line : said.split('\n'))
            if (line.startsWith("photo "))
                acknowledgedPhotos.append(QString::fromUtf8(line.mid(6)));
        QVERIFY(!acknowledgedPhotos.isEmpty());

        // Nothing half done: every row's photo is there, and a photo no row names is one
        // of a food whose save returned (a sign-out leaves those to the next start, as it
        // leaves every food's photo).
        QStringList named;
        for (const Food &food : left.foods)
            if (food.image) {
                named.append(*food.image);
                QVERIFY2(left.photos.contains(*food.image), qPrintable(food.name + " has no photo"));
            }
        for (const SavedFood &saved : left.savedFoods)
            if (saved.image)
                named.append(*saved.image);
        for (const QString &photo : left.photos)
            QVERIFY2(named.contains(photo) || acknowledgedPhotos.contains(photo),
                qPrintable(photo + " is a photo without its food; foods: " + names.join(", ")));

        if (way == QLatin1String("signing out")) {
            // The save in flight landed before the wipe, not after it.
            QVERIFY2(left.empty(), qPrintable(names.join(", ")));
            QVERIFY(!left.onboarded);
            return;
        }
        if (way == QLatin1String("deleting the account")) {
            QVERIFY2(said.contains("account deleted\n"), story.constData());
            QVERIFY2(left.empty(), qPrintable(names.join(", ")));
            QVERIFY2(left.photos.isEmpty(), qPrintable(left.photos.join(", ")));
            QVERIFY2(left.cloudDocuments.isEmpty(), qPrintable(left.cloudDocuments.join(", ")));
            QVERIFY2(left.cloudObjects.isEmpty(), qPrintable(left.cloudObjects.join(", ")));
            return;
        }
        if (failureWindow) {
            // Nothing was saved after the store was found changed.
            QVERIFY2(!said.contains("the save went through"), story.constData());
            QVERIFY(!left.weights.contains(72));
            return;
        }

        // Every food whose save returned is kept, the photo with it.
        for (const QString &kept : { "Kept toast", "Kept soup", "Kept salad" })
            QVERIFY2(names.contains(kept), qPrintable(names.join(", ")));
        QCOMPARE(left.food(QStringLiteral("Kept salad"))->image, std::optional(acknowledgedPhotos.first()));
        // The save in flight is finished, whole.
        if (work == QLatin1String("a photo save")) {
            const Food *plate = left.food(QStringLiteral("Big plate"));
            QVERIFY2(plate, qPrintable(names.join(", ")));
            QVERIFY(plate->image && left.photos.contains(*plate->image));
        } else if (work == QLatin1String("an analysis answer arriving")) {
            QVERIFY2(names.contains(QStringLiteral("Two eggs")), qPrintable(names.join(", ")));
        } else if (work == QLatin1String("a bookmark save")) {
            QCOMPARE(left.savedFoods.size(), 1);
            QCOMPARE(left.savedFoods.constFirst().name, QStringLiteral("Kept soup"));
            QVERIFY(left.food(QStringLiteral("Kept soup"))->isBookmarked);
        } else if (work == QLatin1String("a weigh-in")) {
            QVERIFY(left.weights.contains(71));
        } else if (work == QLatin1String("the streak rebuild")) {
            // Every day with a food (the earlier ones and today) has its row, and the
            // preference that asks for the rebuild is gone with it.
            QCOMPARE(left.streakDays, earlierDays + 1);
            QVERIFY(!left.streaksToRebuild);
        } else if (work == QLatin1String("a Fix Results save")) {
            // Cancelled with the analysis it was to start: the food stays as it was.
            QCOMPARE(left.foods.size(), 3);
        } else if (work == QLatin1String("onboarding's finish")) {
            QVERIFY(left.onboarded);
            QVERIFY(left.weights.contains(80));
        }

        // What the cloud had not answered as the app ended is sent at the next start: the
        // meal an analysis stored as the app ended has its cloud document then.
        const Food *endsMeal = left.food(QStringLiteral("Big plate"));
        if (!endsMeal)
            endsMeal = left.food(QStringLiteral("Two eggs"));
        if (!endsMeal)
            return;
        UseDataRoot use(root.path());
        AppContext restarted(AppContext::Options { .inMemoryStore = false, .startServices = false });
        const QString document = QLatin1Char('/') + Coding::uuidText(endsMeal->id) + QStringLiteral(".json");
        const auto documented = [&] {
            const QStringList documents
                = filesUnder(root.path() + QStringLiteral("/clouddb/users"), { QStringLiteral("*.json") });
            return std::any_of(documents.cbegin(), documents.cend(),
                [&](const QString &path) { return path.endsWith(document); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(documented(), 20000);
    }

    // What a user started is kept, or named at the next start, however the app ends: a
    // photo meal whose analysis has answered, ended at each moment from the answer to its
    // row (its answer in hand before the card's bar settled, its picture being encoded,
    // its picture written and its row not yet) by each way of ending, the orderly ones and
    // those that cut the end short. After an orderly end the meal is whole (its row and
    // its picture) and nothing is told; after a kill it is named, with its day, once. No
    // log of the store is left beside it by an orderly end.
    void aMealStartedIsKeptOrNamed_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("moment");
        for (const QString &moment : kMoments)
            for (const QString &way : kWays.mid(0, 5) + kCutShort)
                if (way != QLatin1String("SIGINT"))
                    QTest::addRow("%s, %s", qPrintable(moment), qPrintable(way)) << way << moment;
        // The meal's account signs out, and then the app quits in order: the sign-out's
        // settle gives the meal up (its photo goes again), and the quit's settles after it
        // find nothing of it left to wait for.
        for (const QString &moment : kMoments)
            QTest::addRow("%s, signing out", qPrintable(moment)) << QStringLiteral("signing out") << moment;
        // The meal's account ends before the kill: it is never named, to the next account
        // or to nobody, nor to its own account signing in again; its end gave it up.
        for (const QString &moment : kAccountEndMoments)
            for (const QString &way : kAccountEndsThenKilled)
                QTest::addRow("%s, %s", qPrintable(moment), qPrintable(way)) << way << moment;
    }
    void aMealStartedIsKeptOrNamed()
    {
        QFETCH(QString, way);
        QFETCH(QString, moment);
        QTemporaryDir root;
        Ended ended;
        endIn(root.path(), way, kMealAt + moment, ended);
        if (QTest::currentTestFailed())
            return;
        const bool signedOut = way == QLatin1String("signing out");
        const bool accountEnded = kAccountEndsThenKilled.contains(way) || signedOut;
        const bool killed = kCutShort.contains(way) || kAccountEndsThenKilled.contains(way);
        QVERIFY2(!ended.errors.contains("ASSERT"), ended.story.constData());
        if (way.startsWith(QLatin1String("deleting")))
            QVERIFY2(ended.said.contains("account deleted\n"), ended.story.constData());
        if (way.startsWith(QLatin1String("another account")))
            QVERIFY2(ended.said.contains("another account\n"), ended.story.constData());
        // Killed while its encode was held, the meal is still recorded as being saved; unless
        // its account's end got as far as removing what the account left beside the store
        // (a deletion that finished did).
        const QString record = storeIn(root.path()) + QStringLiteral("-saving");
        const bool recorded = QFileInfo::exists(record);
        if (killed && !accountEnded && moment == QLatin1String("during the encode"))
            QVERIFY2(recorded, ended.story.constData());
        if (way.startsWith(QLatin1String("deleting")))
            QVERIFY2(!recorded, ended.story.constData());
        if (killed) {
            QVERIFY2(ended.status == QProcess::CrashExit, ended.story.constData());
        } else {
            QVERIFY2(ended.status == QProcess::NormalExit && ended.code == 0, ended.story.constData());
            const QString store = storeIn(root.path());
            QVERIFY2(!QFileInfo::exists(store + QStringLiteral("-wal")), ended.story.constData());
            QVERIFY2(!QFileInfo::exists(store + QStringLiteral("-shm")), ended.story.constData());
            // Nothing is left recorded as being saved.
            QVERIFY2(!QFileInfo::exists(store + QStringLiteral("-saving")), ended.story.constData());
        }

        // The next start, of whoever is signed in then.
        UseDataRoot use(root.path());
        RecordingFailureHandler handler;
        const QString day = QLocale().toString(kNow.toLocalTime(), QLocale::ShortFormat);
        const auto signedIn = [] {
            const std::optional<AuthUser> user = AuthClient().currentUser();
            return user ? std::optional(user->uid) : std::nullopt;
        };
        {
            LogCapture log;
            PersistenceController store(AppConfig::appGroupIdentifier(), false);
            store.tellUnkeptMealsOf(signedIn());
            const QList<Food> foods
                = EntityConversions::foods(store.viewContext().fetch<FoodEntity>(FoodEntity::fetchRequest()));
            const auto plate = std::find_if(
                foods.cbegin(), foods.cend(), [](const Food &food) { return food.name == "Big plate"; });
            const QString notice = store.logNotice();
            const bool named = notice.contains(QStringLiteral("“Big plate”, logged for ") + day);
            if (accountEnded) {
                QVERIFY2(plate == foods.cend(), ended.story.constData());
                QVERIFY2(!notice.contains(QStringLiteral("Big plate")), qPrintable(notice));
                // Given up as its account's end gives up its saves: said in the log only.
                if (recorded)
                    QVERIFY2(!log.lines().filter(QStringLiteral("its account had ended")).isEmpty(),
                        qPrintable(log.lines().join('\n')));
            } else if (killed) {
                QVERIFY2(plate == foods.cend(), ended.story.constData());
                QVERIFY2(named, qPrintable(notice + "\n" + ended.story));
            } else {
                QVERIFY2(plate != foods.cend(), qPrintable(notice + "\n" + ended.story));
                QVERIFY(plate->image);
                const QImage photo(QDir(Sandbox::documentsDirectory()).filePath(*plate->image));
                QCOMPARE(photo.size(), QSize(3000, 3000));
                QVERIFY2(!notice.contains(QStringLiteral("Big plate")), qPrintable(notice));
            }
        }
        // Told once; and a meal given up with its account is not named to that account
        // either when it signs in again.
        if (accountEnded) {
            AuthClient auth;
            bool answered = false;
            auth.signIn(AuthCredential::google(AuthClient::makeLocalIdentityToken(QStringLiteral("google")),
                            QStringLiteral("access")),
                [&](const AuthResult &result) {
                    answered = true;
                    QVERIFY(result.user);
                });
            QTRY_VERIFY_WITH_TIMEOUT(answered, Deadline::ms(20000));
        }
        PersistenceController again(AppConfig::appGroupIdentifier(), false);
        again.tellUnkeptMealsOf(signedIn());
        QVERIFY2(!again.logNotice().contains(QStringLiteral("Big plate")), qPrintable(again.logNotice()));
        QVERIFY(!QFileInfo::exists(record));
    }

    // A Fix Results correction whose answer is in hand is kept or named, as a meal is: the
    // app killed before it is stored names it at the next start, in a correction's words,
    // to its own account only (another account signed in then has it given up, said in the
    // log, and never named, nor to its own account later); killed once it was stored, once
    // its card was removed or the store refused it, or once its food was deleted, nothing
    // is told. The food holds what the run left: corrected only once stored.
    void aCorrectionStartedIsKeptOrNamed_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<bool>("otherAccountNext");
        for (const QString &moment : kCorrectionMoments)
            QTest::addRow("%s, SIGKILL", qPrintable(moment)) << moment << false;
        QTest::newRow("in hand, SIGKILL, another account signed in next") << "in hand" << true;
    }
    void aCorrectionStartedIsKeptOrNamed()
    {
        QFETCH(QString, moment);
        QFETCH(bool, otherAccountNext);
        QTemporaryDir root;
        Ended ended;
        endIn(root.path(), QStringLiteral("SIGKILL"), kCorrectionAt + moment, ended);
        if (QTest::currentTestFailed())
            return;
        if (ended.said.contains("no full disk\n"))
            QSKIP("the file size limit that stands for a full disk cannot be set here");
        QVERIFY2(!ended.errors.contains("ASSERT"), ended.story.constData());
        QVERIFY2(ended.status == QProcess::CrashExit, ended.story.constData());
        QVERIFY2(!ended.said.contains("failure window"), ended.story.constData());
        if (moment == QLatin1String("stored"))
            QVERIFY2(ended.said.contains("stored\n"), ended.story.constData());
        if (moment == QLatin1String("refused by a full disk"))
            QVERIFY2(ended.said.contains("analysis failed\n"), ended.story.constData());
        const bool inHand = moment == QLatin1String("in hand");
        // Recorded as being saved while it is in hand, and only then.
        const QString record = storeIn(root.path()) + QStringLiteral("-saving");
        QCOMPARE(QFileInfo::exists(record), inHand || moment == QLatin1String("its food deleted"));

        UseDataRoot use(root.path());
        RecordingFailureHandler handler;
        const auto signedIn = [] {
            const std::optional<AuthUser> user = AuthClient().currentUser();
            return user ? std::optional(user->uid) : std::nullopt;
        };
        const std::optional<QString> owner = signedIn();
        QVERIFY(owner);
        const auto signInWith = [](const AuthCredential &credential) {
            AuthClient auth;
            auth.signOut();
            std::optional<AuthResult> result;
            auth.signIn(credential, [&](const AuthResult &answer) { result = answer; });
            QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), Deadline::ms(20000));
            QVERIFY(result->user);
        };
        if (otherAccountNext) {
            const QString nonce = QStringLiteral("end-in-order-nonce");
            const QString hashed = QString::fromLatin1(
                QCryptographicHash::hash(nonce.toUtf8(), QCryptographicHash::Sha256).toHex());
            signInWith(AuthCredential::apple(
                AuthClient::makeLocalIdentityToken(QStringLiteral("apple"), hashed), nonce, std::nullopt));
            QVERIFY(signedIn() && signedIn() != owner);
        }
        const QDateTime loggedFor = kNow.addSecs(-3600); // the salad's
        const QString day = QLocale().toString(loggedFor.toLocalTime(), QLocale::ShortFormat);
        {
            LogCapture log;
            PersistenceController store(AppConfig::appGroupIdentifier(), false);
            store.tellUnkeptMealsOf(signedIn());
            const QString notice = store.logNotice();
            const bool named = inHand && !otherAccountNext;
            QCOMPARE(notice.contains(QStringLiteral("“Kept salad”, logged for ") + day), named);
            QCOMPARE(
                notice.contains(QStringLiteral("it could not finish saving a correction, so the food keeps "
                                               "its earlier results")),
                named);
            QVERIFY2(!notice.contains(QStringLiteral("Log it again")), qPrintable(notice));
            QVERIFY2(!notice.contains(QStringLiteral("Bigger salad")), qPrintable(notice));
            if (named)
                QCOMPARE(store.logNoticeTitle(), QStringLiteral("Not saved when Brivo stopped"));
            else
                QVERIFY2(notice.isEmpty(), qPrintable(notice + "\n" + ended.story));
            QCOMPARE(log.lines()
                         .filter(QStringLiteral("A correction being saved when the app last ended was "
                                                "given up: its account had ended"))
                         .size(),
                otherAccountNext ? 1 : 0);
            // The food as the run left it: corrected only once stored.
            const QList<Food> foods
                = EntityConversions::foods(store.viewContext().fetch<FoodEntity>(FoodEntity::fetchRequest()));
            QStringList names;
            for (const Food &food : foods)
                names.append(food.name);
            names.sort();
            QStringList left { "Kept soup", "Kept toast" };
            if (moment == QLatin1String("stored"))
                left.prepend("Bigger salad");
            else if (moment != QLatin1String("its food deleted"))
                left.append("Kept salad");
            left.sort();
            QCOMPARE(names, left);
        }
        QVERIFY(!QFileInfo::exists(record));
        // Told once: not again, nor to its own account signing in again.
        if (otherAccountNext)
            signInWith(AuthCredential::google(
                AuthClient::makeLocalIdentityToken(QStringLiteral("google")), QStringLiteral("access")));
        QCOMPARE(signedIn(), owner);
        PersistenceController again(AppConfig::appGroupIdentifier(), false);
        again.tellUnkeptMealsOf(signedIn());
        QVERIFY2(again.logNotice().isEmpty(), qPrintable(again.logNotice()));
    }

    // A save that has started is finished however long it takes: the quit waits for a
    // camera-sized photo meal whose encode is held past the end's wait, and writes its row.
    // After the restart the meal is there with its photo, whole, and nothing is to be told
    // of a meal not kept.
    void saveOutlastingTheEndsWaitIsFinished_data()
    {
        QTest::addColumn<QString>("way");
        for (const QString &way : kWays.mid(0, 5))
            QTest::newRow(qPrintable(way)) << way;
    }
    void saveOutlastingTheEndsWaitIsFinished()
    {
        QFETCH(QString, way);
        QTemporaryDir root;
        Ended ended;
        endIn(root.path(), way, kSaveOutlastingTheWait, ended);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(!ended.errors.contains("ASSERT"), ended.story.constData());
        QVERIFY2(ended.status == QProcess::NormalExit && ended.code == 0, ended.story.constData());
        QVERIFY2(ended.said.contains("the end's wait ran out\n"), ended.story.constData());

        const Left left = leftIn(root.path());
        const Food *plate = left.food(QStringLiteral("Big plate"));
        QVERIFY2(plate, qPrintable(left.foodNames().join(", ")));
        QVERIFY(plate->image && left.photos.contains(*plate->image));
        UseDataRoot use(root.path());
        const QImage photo(QDir(Sandbox::documentsDirectory()).filePath(*plate->image));
        QCOMPARE(photo.size(), QSize(3000, 3000));
        QVERIFY(!QFileInfo::exists(storeIn(root.path()) + QStringLiteral("-unkept")));
    }
};

QTEST_GUILESS_MAIN(TestEndInOrder)

// The app of a row, when started as one; otherwise the test, whose rows may be named as
// the registry takes them (see TestRegistry.h).
int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet(endinorder::kRowVariable))
        return endinorder::runChild(argc, argv);
    return brivo::test::runFromCommandLine(argc, argv);
}

#include "tst_endinorder.moc"
