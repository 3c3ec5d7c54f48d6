#include "ManualScheduler.h"
#include "ReadOnlyFolder.h"
#include "RecordingCloudStores.h"
#include "TestSupport.h"
#include "app/AppContext.h"
#include "home/WidgetReloads.h"
#include "model/Food.h"
#include "model/JsonCoding.h"
#include "onboarding/AccountDeletion.h"
#include "onboarding/AccountEnd.h"
#include "platform/AsyncWork.h"
#include "platform/AuthClient.h"
#include "platform/Clock.h"
#include "platform/Sandbox.h"
#include "platform/Shared.h"
#include "services/AppConfig.h"
#include "services/Preferences.h"
#include "services/UserAuthModel.h"
#include "store/Entities.h"
#include "store/FoodActions.h"
#include "store/FoodActionsFirebase.h"
#include "store/FoodImageUtil.h"
#include "store/Persistence.h"

#include <QDir>
#include <QPainter>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <memory>

// An account's end that a start finds on the disk is finished for its own account only, and
// one that cannot finish is named and holds back the next account. Each row leaves account
// A (three meals, two with photos, its own calorie goal) with an end recorded: a sign-out,
// a deletion before its sign-out or one after it; then the app starts with A, another
// account (B, with a meal of its own) or nobody signed in, while one step of the removal is
// refused. Three starts follow, the fault gone after the first; B signs in wherever it may.
// Each start's findings are checked: whose data is left, what is named, whether B may sign
// in, and that the widgets were asked to read again.
namespace {

const QDateTime kNow(QDate(2026, 5, 12), QTime(12, 0), QTimeZone::utc());
const int kOwnGoal = 1650;

QImage plate()
{
    QImage image(48, 48, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(200, 120, 60));
    return image;
}

QString groupFolder()
{
    return Sandbox::appGroupContainer(AppConfig::appGroupIdentifier());
}

QString recordPath()
{
    return AccountEnd::recordPathIn(groupFolder());
}

// A file no one may remove or replace, the superuser included, while it lives.
class ImmutableFile
{
public:
    explicit ImmutableFile(const QString &path)
        : m_path(path)
    {
        m_valid = set(true);
    }
    ~ImmutableFile() { undo(); }
    bool valid() const { return m_valid; }
    void undo()
    {
        if (std::exchange(m_valid, false))
            set(false);
    }

private:
    bool set(bool on)
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        const bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0
            && (flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL,
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
        if (fd >= 0)
            ::close(fd);
        return done;
    }
    QString m_path;
    bool m_valid = false;
};

// The store refuses to delete foods while it is there, as a store whose disk refuses the
// write does: a trigger put into the file while the app is not running.
bool setWipeRefused(bool refused)
{
    const QString name = QStringLiteral("unfinished-ends-trigger");
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(groupFolder() + QStringLiteral("/Model.sqlite"));
        if (db.open()) {
            QSqlQuery query(db);
            done = refused
                ? query.exec(QStringLiteral("CREATE TRIGGER refuse_wipe BEFORE DELETE ON FoodEntity "
                                            "BEGIN SELECT RAISE(ABORT, 'the disk refused the write'); END"))
                : query.exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse_wipe"));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}

int foodsNamed(PersistenceController &store, const QString &prefix)
{
    int count = 0;
    for (const auto &food : store.viewContext().fetch<FoodEntity>(FoodEntity::fetchRequest()))
        if (food->name && food->name->startsWith(prefix))
            ++count;
    return count;
}

int photosOnDisk()
{
    return int(
        QDir(FoodImageUtil::documentsDirectory()).entryList({ QStringLiteral("*.png") }, QDir::Files).size());
}

void storeMeal(PersistenceController &store, const QString &name, bool withPhoto)
{
    Food food;
    food.id = QUuid::createUuid();
    food.name = name;
    food.date = kNow.addSecs(-3600);
    food.servingCalories = 300;
    food.quantity = 1;
    if (withPhoto)
        food.image = Coding::uuidText(food.id) + QStringLiteral(".png");
    QFuture<void> stored
        = FoodActions::addFood(store, food, withPhoto ? std::optional<QImage>(plate()) : std::nullopt);
    QTRY_VERIFY(stored.isFinished());
    QVERIFY(!stored.isCanceled());
}

// What one start found, once whatever it carried on had come to rest.
struct Found
{
    QString signedIn; // "A", "B" or "nobody"
    int aFoods = 0;
    int bFoods = 0;
    int photos = 0;
    bool recorded = false;
    bool onboarded = false;
    int calorieGoal = 0;
    // The end's own words for what could not be done, from whichever alert says it.
    QString named;
    bool widgetsReloaded = false;
    // B's sign-in at this start: "" when B did not try, "signed in", or why it was refused.
    QString bSignIn;
};

} // namespace

class TestUnfinishedEnds : public QObject
{
    Q_OBJECT

    struct Rig
    {
        ScopedDataRoot root;
        FixedClock clock { kNow, QTimeZone::utc() };
        ScopedClock installedClock { &clock };
        ManualScheduler scheduler { &clock };
        ScopedShared<Scheduler> installedScheduler { &scheduler };
        RecordingDocumentStore documents;
        RecordingObjectStore objects;
        ScopedShared<DocumentStore> installedDocuments { &documents };
        ScopedShared<ObjectStore> installedObjects { &objects };
        QString uidA;
        QString uidB;
    };

    static QString who(const Rig &rig, UserAuthModel &auth)
    {
        if (!auth.isSignedIn())
            return QStringLiteral("nobody");
        return auth.userId() == rig.uidA ? QStringLiteral("A")
            : auth.userId() == rig.uidB  ? QStringLiteral("B")
                                         : auth.userId();
    }

    // A with its meals and goal; the row's end recorded; then whoever the row has signed in.
    static void leaveEnd(Rig &rig, const QString &signedIn, const QString &kind)
    {
        AppContext context(AppContext::Options { .inMemoryStore = false, .startServices = false });
        UserAuthModel &auth = *context.auth();
        auth.signInWithGoogle();
        QTRY_VERIFY(auth.isSignedIn());
        rig.uidA = auth.userId();
        context.preferences().setOnboarded(true);
        context.preferences().setCalorieGoal(kOwnGoal);
        for (int i = 0; i < 3; ++i)
            storeMeal(context.store(), QStringLiteral("A's meal %1").arg(i), i < 2);
        QTRY_COMPARE(context.store().cloud()->pending(), 0);

        AccountEnd ending(AccountEnd::Collaborators { .recordPath = recordPath() });
        const bool before = kind == QLatin1String("deletion before its sign-out");
        QVERIFY(!ending.record(
            kind == QLatin1String("sign-out") ? AccountEnding::Kind::signOut : AccountEnding::Kind::deletion,
            rig.uidA, before ? AccountEnding::Stage::online : AccountEnding::Stage::local));

        if (signedIn == QLatin1String("another account")) {
            // A restored or copied data folder: B signed in over it, and logs.
            auth.signInWithApple();
            QTRY_VERIFY(auth.isSignedIn() && auth.userId() != rig.uidA);
            rig.uidB = auth.userId();
            storeMeal(context.store(), QStringLiteral("B's meal"), false);
        } else if (signedIn == QLatin1String("nobody")) {
            // Killed right after the client signed A out.
            QVERIFY(!AuthClient::shared().signOut());
        }
        context.work().settle(QDeadlineTimer(QDeadlineTimer::Forever));
    }

    // One start on the rig's data root: what it finds; then B signs in where nobody is, and
    // logs a meal once in.
    static Found start(Rig &rig, bool reloadExpected)
    {
        Found found;
        AppContext context(AppContext::Options { .inMemoryStore = false, .startServices = false });
        QSignalSpy reloads(context.widgetReloads(), &WidgetReloads::requested);
        UserAuthModel &auth = *context.auth();
        AccountDeletion &deletion = *context.accountDeletion();
        // A deletion carried on runs to its end, or to its failure.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!deletion.running() && !auth.ending(), 30000); }();
        // The request goes once the start's pass of the event loop is over.
        found.widgetsReloaded
            = QTest::qWaitFor([&] { return !reloads.isEmpty(); }, reloadExpected ? 10000 : 0);
        found.signedIn = who(rig, auth);
        found.aFoods = foodsNamed(context.store(), QStringLiteral("A's meal"));
        found.bFoods = foodsNamed(context.store(), QStringLiteral("B's meal"));
        found.photos = photosOnDisk();
        found.recorded = QFileInfo::exists(recordPath()) || QFileInfo(recordPath()).isSymLink();
        found.onboarded = context.preferences().onboarded();
        found.calorieGoal = int(context.preferences().calorieGoal());
        found.named = deletion.failed() ? deletion.errorMessage() : auth.signOutFailure();
        if (!auth.isSignedIn()) {
            QSignalSpy answered(&auth, &UserAuthModel::signInFinished);
            auth.signInWithApple();
            [&] { QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 1, 30000); }();
            if (answered.isEmpty())
                return found;
            if (answered.constFirst().at(0).toBool() && auth.isSignedIn()) {
                found.bSignIn = QStringLiteral("signed in");
                rig.uidB = auth.userId();
                context.preferences().setOnboarded(true);
                storeMeal(context.store(), QStringLiteral("B's meal"), false);
            } else {
                found.bSignIn = answered.constFirst().at(1).toString();
                if (auth.isSignedIn())
                    found.bSignIn += QStringLiteral(" (yet signed in)");
            }
        }
        context.work().settle(QDeadlineTimer(QDeadlineTimer::Forever));
        return found;
    }

    static QString describe(const Found &found)
    {
        return QStringLiteral(
            "signed in: %1, A's foods %2, B's foods %3, photos %4, recorded %5, onboarded %6, "
            "goal %7, named \"%8\", widgets reloaded %9, B's sign-in \"%10\"")
            .arg(found.signedIn)
            .arg(found.aFoods)
            .arg(found.bFoods)
            .arg(found.photos)
            .arg(found.recorded)
            .arg(found.onboarded)
            .arg(found.calorieGoal)
            .arg(found.named)
            .arg(found.widgetsReloaded)
            .arg(found.bSignIn);
    }

private slots:
    void anEndIsFinishedForItsOwnAccountOnly_data()
    {
        QTest::addColumn<QString>("signedIn");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("fault");
        for (const char *signedIn : { "its account", "another account", "nobody" })
            for (const char *kind : { "sign-out", "deletion before its sign-out", "deletion after it" })
                for (const char *fault : { "none", "a photo that cannot be removed",
                         "the record's removal refused", "the store's wipe refused" })
                    QTest::addRow("%s, %s, %s", signedIn, kind, fault) << QString::fromLatin1(
                        signedIn) << QString::fromLatin1(kind) << QString::fromLatin1(fault);
    }

    void anEndIsFinishedForItsOwnAccountOnly()
    {
        QFETCH(QString, signedIn);
        QFETCH(QString, kind);
        QFETCH(QString, fault);
        Rig rig;
        leaveEnd(rig, signedIn, kind);
        if (QTest::currentTestFailed())
            return;

        // The fault, for the first start only.
        std::unique_ptr<ReadOnlyFolder> photoFolder;
        std::unique_ptr<ImmutableFile> record;
        if (fault == QLatin1String("a photo that cannot be removed")) {
            photoFolder = std::make_unique<ReadOnlyFolder>(
                FoodImageUtil::documentsDirectory(), ReadOnlyFolder::Reach::entries);
            QVERIFY2(photoFolder->valid(), qPrintable(photoFolder->why()));
        } else if (fault == QLatin1String("the record's removal refused")) {
            if (::geteuid() != 0)
                QSKIP("only the superuser can make a file that its owner cannot remove");
            record = std::make_unique<ImmutableFile>(recordPath());
            QVERIFY(record->valid());
        } else if (fault == QLatin1String("the store's wipe refused")) {
            QVERIFY(setWipeRefused(true));
        }

        const bool another = signedIn == QLatin1String("another account");
        const bool deletion = kind != QLatin1String("sign-out");
        // A deletion before its sign-out, its account signed in, is carried on from its
        // online steps, and those begin by writing the record again.
        const bool recordsAgain = signedIn == QLatin1String("its account")
            && kind == QLatin1String("deletion before its sign-out");
        const bool cannotRecord = recordsAgain && record;

        const Found first = start(rig, true);
        const QString seen = describe(first);
        if (another) {
            // B's start: nothing of B's goes, and nothing is named; the record is set aside
            // (one that cannot be moved stays, touching nothing).
            QVERIFY2(first.signedIn == "B" && first.aFoods == 3 && first.bFoods == 1 && first.photos == 2
                    && first.named.isEmpty() && first.onboarded && first.calorieGoal == kOwnGoal
                    && first.recorded == bool(record) && first.widgetsReloaded,
                qPrintable(seen));
        } else if (cannotRecord) {
            // The deletion cannot note that it goes on: it stops before anything goes, and
            // says so; A keeps everything.
            QVERIFY2(first.signedIn == "A" && first.aFoods == 3 && first.photos == 2
                    && first.named.contains("could not note on this device"),
                qPrintable(seen));
        } else if (fault == QLatin1String("none")) {
            QVERIFY2(first.signedIn == "B" || first.bSignIn == "signed in", qPrintable(seen));
            QVERIFY2(first.aFoods == 0 && first.photos == 0 && !first.recorded && first.named.isEmpty()
                    && first.widgetsReloaded && first.calorieGoal == (deletion ? 2000 : kOwnGoal),
                qPrintable(seen));
        } else {
            // Named, with its cause; nobody signed in, not even B, while it stays unfinished.
            const QString phrase = fault == QLatin1String("a photo that cannot be removed")
                ? QStringLiteral("2 food photos on this device could not be deleted: ")
                : fault == QLatin1String("the record's removal refused")
                ? QStringLiteral("The note of your account's end on this device could not be deleted: ")
                : QStringLiteral(
                    "The food log on this device could not be deleted: the disk refused the write");
            QVERIFY2(first.signedIn == "nobody" && first.named.startsWith(phrase) && first.recorded
                    && first.widgetsReloaded && !first.onboarded,
                qPrintable(seen));
            QVERIFY2(first.bSignIn.startsWith(phrase), qPrintable(seen));
            // What could go went; a refused wipe leaves the rows to nobody.
            QVERIFY2(first.aFoods == (fault == QLatin1String("the store's wipe refused") ? 3 : 0),
                qPrintable(seen));
        }

        photoFolder.reset();
        if (record)
            record->undo();
        if (fault == QLatin1String("the store's wipe refused"))
            QVERIFY(setWipeRefused(false));

        // The fault gone: the next start finishes what is left, and B gets in.
        const bool bInAtFirst = first.bSignIn == QLatin1String("signed in");
        // Only what the second start finds under way is told to the widgets again.
        const bool reloadSecond = another ? bool(record) : !bInAtFirst;
        const Found second = start(rig, reloadSecond);
        const QString seenSecond = describe(second);
        if (another) {
            QVERIFY2(second.signedIn == "B" && second.aFoods == 3 && second.bFoods == 1 && !second.recorded
                    && second.named.isEmpty() && (!reloadSecond || second.widgetsReloaded),
                qPrintable(seenSecond));
            return;
        }
        QVERIFY2(second.aFoods == 0 && second.photos == 0 && !second.recorded && second.named.isEmpty(),
            qPrintable(seenSecond));
        QVERIFY2(second.signedIn == "B" || second.bSignIn == "signed in", qPrintable(seenSecond));
        // B's meal, logged at the first start, is still there.
        QVERIFY2(second.bFoods == (bInAtFirst ? 1 : 0), qPrintable(seenSecond));
        // A deletion takes A's goal with it, a sign-out leaves it to the device.
        QVERIFY2(second.calorieGoal == (deletion ? 2000 : kOwnGoal), qPrintable(seenSecond));
        if (reloadSecond)
            QVERIFY2(second.widgetsReloaded, qPrintable(seenSecond));

        // A start more: what B logged stays B's.
        const Found third = start(rig, false);
        QVERIFY2(third.signedIn == "B" && third.bFoods == 1 && third.named.isEmpty() && !third.recorded,
            qPrintable(describe(third)));
    }
};

QTEST_MAIN(TestUnfinishedEnds)
#include "tst_unfinishedends.moc"
