#include "EndInOrderChild.h"
#include "StoreRuns.h"
#include "platform/Sandbox.h"
#include "services/AppConfig.h"
#include "store/Entities.h"
#include "store/FoodActionsFirebase.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// An account's end is one durable step: the real app is killed (SIGKILL) at each boundary
// of a sign-out, a deletion and a deletion that fails, with a photo meal being saved as the
// end begins, and the next start on the same data root is looked at. It holds the account
// whole (an unfinished deletion named, with its retry) or a fresh install, never nobody
// signed in beside the account's data; and the next account signing in finds nothing of
// the old one.
namespace {

using namespace endinorder;

// The child's row: "<phase>|<way>|<moment>".
const char kKillRow[] = "BRIVO_ACCOUNT_END_KILL_ROW";

const QStringList kEnds { "sign-out", "deletion", "deletion that fails" };

// Where the end is killed: the online calls of a deletion (each caught as it is asked of
// the embedded cloud), the steps the end says in the log as it reaches them, and the
// onboarded flag's write.
const QStringList kOnline { "before the first photo deleted online", "before the first food deleted online",
    "before the tenth food deleted online", "before the profile deleted online" };
const QStringList kLocal { "sign-out recorded", "signed out", "work settled", "rows wiped", "photos removed",
    "side notes removed", "onboarded cleared", "preferences reset", "record removed" };
// A deletion that fails stops at the profile online; the app is then killed with its alert up.
const QString kAfterTheFailure = QStringLiteral("after the failure, its alert up");
// Not a kill: a SIGTERM while the end waits for the work, which ends the app in order.
const QString kQuitDuringTheWait = QStringLiteral("SIGTERM while the work settles");

const int kFoods = 20;

QStringList momentsOf(const QString &way)
{
    if (way == QLatin1String("deletion that fails"))
        return QStringList { "deletion recorded" } + kOnline + QStringList { kAfterTheFailure };
    QStringList moments
        = way == QLatin1String("deletion") ? QStringList { "deletion recorded" } + kOnline : QStringList {};
    for (const QString &moment : kLocal)
        if (way == QLatin1String("deletion") || moment != QLatin1String("preferences reset"))
            moments.append(moment);
    return moments;
}

// Stops the app where it stands, for the parent's SIGKILL.
[[noreturn]] void holdHere(const QString &moment)
{
    tell("at " + moment.toUtf8());
    for (;;)
        ::pause();
}

QString s_moment;
QtMessageHandler s_previousHandler = nullptr;
// Whether a start found an end under way, as it says in the log.
bool s_foundUnderWay = false;

// The end says each step it reaches: the row's step stops the app there (or, for a quit
// during the wait, tells the parent to send its signal).
void stopAtStep(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (s_previousHandler)
        s_previousHandler(type, context, message);
    static const QString said = QStringLiteral("Account end: ");
    if (!message.startsWith(said))
        return;
    const QString step = message.mid(said.size());
    if (step.startsWith(QLatin1String("found ")))
        s_foundUnderWay = true;
    if (s_moment == kQuitDuringTheWait && step == QLatin1String("signed out"))
        tell("waiting");
    else if (step == s_moment)
        holdHere(s_moment);
}

bool failsOnline(const QString &way, const QString &op, const DocumentPath &path)
{
    return way == QLatin1String("deletion that fails") && op == QLatin1String("delete")
        && path.segments().size() == 2;
}

// The first run: account A with its foods here and online, Burned Calories on, a photo meal
// being saved; then the row's end, stopped at its moment.
int endRun(QGuiApplication &app, const QString &way, const QString &moment)
{
    FixedClock clock(kNow, QTimeZone::utc());
    ScopedClock installedClock(&clock);
    ManualScheduler scheduler(&clock);
    ScopedShared<Scheduler> installedScheduler(&scheduler);
    FakeBackend backend;
    if (!backend.start())
        return 10;
    qputenv("BRIVO_BACKEND_BASE_URL", backend.baseUrl().toUtf8());
    qputenv("BRIVO_BACKEND_API_KEY", "test-key");
    backend.setReply("/v2/scanImage", FakeBackend::success(answer(QStringLiteral("Big plate"), 640)));
    RecordingDocumentStore documents;
    RecordingObjectStore objects;
    ScopedShared<DocumentStore> installedDocuments(&documents);
    ScopedShared<ObjectStore> installedObjects(&objects);
    int foodsDeleted = 0;
    bool photoDeleted = false;
    documents.failWith = [&](const QString &op, const DocumentPath &path) -> std::optional<DocumentError> {
        if (op == QLatin1String("delete") && path.segments().size() == 4) {
            ++foodsDeleted;
            if ((foodsDeleted == 1 && moment == kOnline.at(1))
                || (foodsDeleted == 10 && moment == kOnline.at(2)))
                holdHere(moment);
        }
        if (op == QLatin1String("delete") && path.segments().size() == 2 && moment == kOnline.at(3))
            holdHere(moment);
        if (failsOnline(way, op, path))
            return DocumentError { DocumentError::Code::Unavailable, QStringLiteral("offline") };
        return std::nullopt;
    };
    objects.failWith = [&](const QString &op, const QString &) -> std::optional<ObjectStoreError> {
        if (op == QLatin1String("delete") && !std::exchange(photoDeleted, true) && moment == kOnline.at(0))
            holdHere(moment);
        return std::nullopt;
    };

    // A logout, shutdown or `kill` ends the app as its own quit does.
    QuitSignals quitSignals;
    AppContext context(AppContext::Options { .inMemoryStore = false, .startServices = false });
    s_moment = moment;
    s_previousHandler = qInstallMessageHandler(stopAtStep);
    QObject::connect(&context.preferences(), &Preferences::onboardedChanged, [&] {
        if (!context.preferences().onboarded() && moment == QLatin1String("onboarded cleared"))
            holdHere(moment);
    });
    context.auth()->signInWithGoogle();
    if (!QTest::qWaitFor([&] { return context.auth()->isSignedIn(); }, Deadline::ms(60000)))
        return 11;
    context.preferences().setOnboarded(true);
    context.preferences().setIsBurnedCalories(true);
    context.preferences().setCalorieGoal(1650);
    PersistenceController &store = context.store();
    QList<QFuture<void>> saves;
    for (int i = 0; i < kFoods; ++i) {
        Food food = meal(QStringLiteral("Kept meal %1").arg(i + 1), i + 1);
        if (i % 5 == 0)
            food.image = Coding::uuidText(food.id) + QStringLiteral(".png");
        saves.append(FoodActions::addFood(store, food, food.image ? std::optional(plate(64)) : std::nullopt));
    }
    if (!QTest::qWaitFor(
            [&] {
                return std::all_of(saves.begin(), saves.end(), [](const QFuture<void> &f) {
                    return f.isFinished();
                }) && store.cloud()->pending() == 0;
            },
            Deadline::ms(120000)))
        return 12;

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Brivo/App/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 13;

    // A camera-sized photo meal, answered: its save starts as the card settles, and its
    // encode waits until the end lets the work go on.
    PendingLogsViewModel &queue = *context.pendingLogs();
    queue.addFood(plate(3000), PendingFoodItemType::picture(), kNow);
    if (!QTest::qWaitFor(
            [&] {
                return !queue.pendingFoods().isEmpty() && queue.pendingFoods().constFirst().progress == 100;
            },
            Deadline::ms(120000)))
        return 14;
    WorkLatch latch;
    latch.hold(context);
    scheduler.advance(std::chrono::seconds(1));

    QObject::connect(context.accountDeletion(), &AccountDeletion::finished, &app, [&](bool deleted) {
        if (!deleted && moment == kAfterTheFailure)
            holdHere(moment);
        tell(deleted ? "ended" : "not deleted");
    });
    QObject::connect(context.auth(), &UserAuthModel::endingChanged, &app, [&] {
        if (!context.auth()->ending() && !context.auth()->isSignedIn() && way == QLatin1String("sign-out"))
            tell("ended");
    });
    QTimer::singleShot(0, &app, [&] {
        if (way == QLatin1String("sign-out"))
            context.auth()->signOut();
        else
            context.accountDeletion()->start();
    });
    return app.exec();
}

// What a start finds: one line of JSON.
QJsonObject found(AppContext &context)
{
    ManagedObjectContext &rows = context.store().viewContext();
    const QString group = Sandbox::appGroupContainer(AppConfig::appGroupIdentifier());
    QStringList notes;
    for (const QString &side : { "-saving", "-unkept", "-cloud-unsent" })
        if (QFileInfo::exists(context.store().storePath() + side))
            notes.append(side);
    QStringList photos
        = QDir(Sandbox::documentsDirectory())
              .entryList({ QStringLiteral("*.png"), QStringLiteral(".*.tmp") }, QDir::Files | QDir::Hidden);
    AccountDeletion &deletion = *context.accountDeletion();
    return { { "signedIn", context.auth()->isSignedIn() }, { "onboarded", context.preferences().onboarded() },
        { "foods", int(rows.count(FoodEntity::fetchRequest())) },
        { "streakDays", int(rows.count(StreaksDayEnity::fetchRequest())) }, { "photos", int(photos.size()) },
        { "notes", notes.join(QLatin1Char(' ')) },
        { "recorded", QFileInfo::exists(group + QStringLiteral("/AccountEnd.json")) },
        { "deletionFailed", deletion.failed() }, { "deletionMessage", deletion.errorMessage() },
        { "calorieGoal", int(context.preferences().calorieGoal()) }, { "foundUnderWay", s_foundUnderWay },
        { "burnedCalories", context.preferences().isBurnedCalories() } };
}

// The next start: the app as main() builds it on the same data root, its window up; a
// deletion it carries on runs to its end. What it finds, then what the next account finds
// once it signs in.
int nextStart(QGuiApplication &app, const QString &way)
{
    Q_UNUSED(app);
    FixedClock clock(kNow, QTimeZone::utc());
    ScopedClock installedClock(&clock);
    ManualScheduler scheduler(&clock);
    ScopedShared<Scheduler> installedScheduler(&scheduler);
    RecordingDocumentStore documents;
    RecordingObjectStore objects;
    ScopedShared<DocumentStore> installedDocuments(&documents);
    ScopedShared<ObjectStore> installedObjects(&objects);
    documents.failWith = [&](const QString &op, const DocumentPath &path) -> std::optional<DocumentError> {
        if (failsOnline(way, op, path))
            return DocumentError { DocumentError::Code::Unavailable, QStringLiteral("offline") };
        return std::nullopt;
    };
    s_previousHandler = qInstallMessageHandler(stopAtStep);
    AppContext context(AppContext::Options { .inMemoryStore = false, .startServices = false });
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Brivo/App/Main.qml")));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 13;
    AccountDeletion &deletion = *context.accountDeletion();
    if (!QTest::qWaitFor(
            [&] { return !deletion.running() && !context.auth()->ending(); }, Deadline::ms(120000)))
        return 15;
    QJsonObject start = found(context);
    // The alert that names an unfinished deletion is drawn.
    QObject *alert = window->findChild<QObject *>(QStringLiteral("deletionFailedAlert"));
    start.insert("alertShown", alert && QTest::qWaitFor([&] { return alert->property("opened").toBool(); }));
    const QString uid = context.auth()->userId();
    start.insert("cloudDocuments",
        uid.isEmpty() ? 0
                      : int(QDir(Sandbox::dataRoot() + QStringLiteral("/clouddb/users/") + uid
                          + QStringLiteral("/foods"))
                                .entryList(QDir::Files)
                                .size()));
    tell("start " + QJsonDocument(start).toJson(QJsonDocument::Compact));
    if (!context.auth()->isSignedIn()) {
        context.auth()->signInWithApple();
        if (!QTest::qWaitFor([&] { return context.auth()->isSignedIn(); }, Deadline::ms(60000)))
            return 16;
        context.preferences().setOnboarded(true);
        context.dailyLogs()->refreshHealthData();
        tell("next " + QJsonDocument(found(context)).toJson(QJsonDocument::Compact));
    }
    return 0;
}

int runKillChild(int argc, char *argv[])
{
    const QStringList row = qEnvironmentVariable(kKillRow).split(QLatin1Char('|'));
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Brivo"));
    QCoreApplication::setOrganizationName(QStringLiteral("Brivo"));
    if (row.value(0) == QLatin1String("end"))
        return endRun(app, row.value(1), row.value(2));
    return nextStart(app, row.value(1));
}

QJsonObject lineAfter(const QByteArray &said, const QByteArray &head)
{
    for (const QByteArray &line : said.split('\n'))
        if (line.startsWith(head + ' '))
            return QJsonDocument::fromJson(line.mid(head.size() + 1)).object();
    return {};
}

} // namespace

class TestAccountEndKills : public QObject
{
    Q_OBJECT

    // Runs one phase of the row on root; kills the end at its moment.
    static QByteArray run(
        const QString &root, const QString &phase, const QString &way, const QString &moment)
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("BRIVO_DATA_ROOT"), root);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QString::fromLatin1(kKillRow), phase + '|' + way + '|' + moment);
        environment.insert(QStringLiteral("BRIVO_TEST_DEADLINE_FACTOR"), QString::number(Deadline::factor()));
        child.setProcessEnvironment(environment);
        QByteArray said;
        QObject::connect(
            &child, &QProcess::readyReadStandardOutput, [&] { said += child.readAllStandardOutput(); });
        child.start(QCoreApplication::applicationFilePath(), {});
        if (phase == QLatin1String("end") && moment == kQuitDuringTheWait) {
            if (!QTest::qWaitFor(
                    [&] { return said.contains("waiting\n") || child.state() == QProcess::NotRunning; },
                    Deadline::ms(180000))
                || !said.contains("waiting\n")) {
                child.kill();
                child.waitForFinished();
                return "never waited: " + said;
            }
            ::kill(pid_t(child.processId()), SIGTERM);
        } else if (phase == QLatin1String("end")) {
            const QByteArray at = "at " + moment.toUtf8() + '\n';
            if (!QTest::qWaitFor([&] { return said.contains(at) || child.state() == QProcess::NotRunning; },
                    Deadline::ms(180000))
                || !said.contains(at)) {
                const QByteArray errors = child.readAllStandardError().right(3000);
                child.kill();
                child.waitForFinished();
                return "never reached " + moment.toUtf8() + ": " + said + errors;
            }
            ::kill(pid_t(child.processId()), SIGKILL);
        }
        if (!QTest::qWaitFor([&] { return child.state() == QProcess::NotRunning; }, Deadline::ms(180000))) {
            child.kill();
            child.waitForFinished();
            return "did not end: " + said;
        }
        said += child.readAllStandardOutput();
        if (moment == kQuitDuringTheWait)
            said += child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
                ? "ended in order\n"
                : "did not end in order\n";
        if (phase != QLatin1String("end")
            && (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0))
            return "the next start failed (" + QByteArray::number(child.exitCode()) + "): " + said
                + child.readAllStandardError().right(3000);
        return said;
    }

private slots:
    void everyKillLeavesTheAccountWholeOrGone_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("moment");
        for (const QString &way : kEnds)
            for (const QString &moment : momentsOf(way))
                QTest::addRow("%s, killed at %s", qPrintable(way), qPrintable(moment)) << way << moment;
        for (const char *way : { "sign-out", "deletion" })
            QTest::addRow("%s, %s", way, qPrintable(kQuitDuringTheWait))
                << QString::fromLatin1(way) << kQuitDuringTheWait;
    }

    void everyKillLeavesTheAccountWholeOrGone()
    {
        QFETCH(QString, way);
        QFETCH(QString, moment);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QByteArray ended = run(root.path(), QStringLiteral("end"), way, moment);
        const bool quit = moment == kQuitDuringTheWait;
        QVERIFY2(
            ended.contains(quit ? QByteArray("ended in order") : "at " + moment.toUtf8()), ended.constData());
        const QByteArray said = run(root.path(), QStringLiteral("next"), way, QString());
        const QJsonObject start = lineAfter(said, "start");
        QVERIFY2(!start.isEmpty(), said.constData());
        const QString seen = QString::fromUtf8(QJsonDocument(start).toJson(QJsonDocument::Compact));

        // Never a mix: signed in with every meal, or nobody and nothing.
        const bool signedIn = start.value("signedIn").toBool();
        if (signedIn) {
            QVERIFY2(start.value("onboarded").toBool() && start.value("foods").toInt() >= kFoods
                    && start.value("photos").toInt() >= kFoods / 5,
                qPrintable(seen));
        } else {
            QVERIFY2(!start.value("onboarded").toBool() && start.value("foods").toInt() == 0
                    && start.value("streakDays").toInt() == 0 && start.value("photos").toInt() == 0
                    && start.value("notes").toString().isEmpty() && !start.value("recorded").toBool(),
                qPrintable(seen));
        }
        // A quit during the wait finished the end itself: the start found nothing under way.
        if (quit)
            QVERIFY2(!start.value("foundUnderWay").toBool(), qPrintable(seen));
        const bool fails = way == QLatin1String("deletion that fails");
        // A deletion that fails stays the account, named with its retry; every other end is
        // finished by the start (a deletion cut short before its sign-out carried on).
        QCOMPARE(signedIn, fails);
        if (fails) {
            QVERIFY2(start.value("deletionFailed").toBool() && start.value("alertShown").toBool()
                    && start.value("deletionMessage").toString().contains("online profile")
                    && start.value("recorded").toBool(),
                qPrintable(seen));
            QCOMPARE(start.value("calorieGoal").toInt(), 1650);
            return;
        }
        // A deletion resets the profile as a finished one does; a sign-out keeps it.
        const bool deletion = way == QLatin1String("deletion");
        QVERIFY2(start.value("calorieGoal").toInt() == (deletion ? 2000 : 1650), qPrintable(seen));
        QVERIFY2(start.value("burnedCalories").toBool() == !deletion, qPrintable(seen));
        QVERIFY2(!start.value("deletionFailed").toBool(), qPrintable(seen));
        if (deletion) {
            QStringList left;
            QDirIterator it(
                root.path() + QStringLiteral("/clouddb/users"), QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                left.append(it.next());
            QVERIFY2(left.isEmpty(), qPrintable(left.join(", ")));
        }
        // The next account signs in to nothing of the old one's.
        const QJsonObject next = lineAfter(said, "next");
        QVERIFY2(next.value("signedIn").toBool() && next.value("foods").toInt() == 0
                && next.value("streakDays").toInt() == 0 && next.value("photos").toInt() == 0,
            said.constData());
    }
};

QTEST_GUILESS_MAIN(TestAccountEndKills)

// The app of a row, when started as one; otherwise the test, whose rows may be named as
// the registry takes them (see TestRegistry.h).
int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet(kKillRow))
        return runKillChild(argc, argv);
    return brivo::test::runFromCommandLine(argc, argv);
}

#include "tst_accountendkills.moc"
