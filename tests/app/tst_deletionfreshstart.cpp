#include "DrainEvents.h"
#include "ReferredProfile.h"
#include "TestSupport.h"
#include "app/AppContext.h"
#include "backend/FoodsLoggedCount.h"
#include "engagement/NotificationManager.h"
#include "home/DailyLogsViewModel.h"
#include "model/DayFigures.h"
#include "onboarding/AccountDeletion.h"
#include "onboarding/OnboardingFinisher.h"
#include "platform/AsyncWork.h"
#include "platform/Clock.h"
#include "platform/KeyValueSuite.h"
#include "platform/NotificationCenter.h"
#include "platform/Sandbox.h"
#include "services/Preferences.h"
#include "services/UserAuthModel.h"
#include "settings/ProfileViewModel.h"
#include "store/Entities.h"
#include "store/ExerciseActions.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"
#include "widget/WidgetDataLoader.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

namespace {

// The day every run of this test lives in: the entries are logged on it and home, the
// widgets and the previews read it, whatever the machine's clock and zone say.
const QDateTime kFreshNow(QDate(2026, 5, 12), QTime(12, 0), QTimeZone::utc());

const QString kFreshNone = QStringLiteral("(none)");

// Every value the app keeps in its key-value files under the data root, by file and key
// ("Preferences/standard.json: calorieGoal"). The store and the photos are not key-value
// files; the cloud, its objects and the sign-in service stand for services outside the app.
QMap<QString, QString> freshKeptSettings()
{
    const QString root = Sandbox::dataRoot();
    QMap<QString, QString> kept;
    QDirIterator it(
        root, { QStringLiteral("*.json") }, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        if (relative.startsWith(QLatin1String("clouddb/")) || relative.startsWith(QLatin1String("objects/"))
            || relative.startsWith(QLatin1String("auth/")))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        if (!document.isObject())
            continue;
        const QJsonObject object = document.object();
        for (auto entry = object.begin(); entry != object.end(); ++entry) {
            QJsonObject wrapped { { QStringLiteral("v"), entry.value() } };
            kept.insert(relative + QStringLiteral(": ") + entry.key(),
                QString::fromUtf8(QJsonDocument(wrapped).toJson(QJsonDocument::Compact)));
        }
    }
    return kept;
}

// Whether the kept key is one of the install's own, which a deletion keeps as it was.
bool freshIsInstallKey(const QString &fileAndKey)
{
    const QString key = fileAndKey.section(QStringLiteral(": "), 1);
    return AccountDeletion::installProperties().contains(key);
}

// Sets every preference QML can write to a value other than the one it reads, and the
// enumerated answers to ones other than their defaults: a profile with everything set.
// Whether the store has had its streak days built is the store's, which no account sets.
void freshSetEverything(Preferences &preferences)
{
    const QMetaObject *meta = preferences.metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isWritable() || qstrcmp(property.name(), "isStreaksFeatureFirst") == 0)
            continue;
        const QVariant now = property.read(&preferences);
        switch (property.metaType().id()) {
        case QMetaType::Bool:
            property.write(&preferences, !now.toBool());
            break;
        case QMetaType::LongLong:
        case QMetaType::Int:
            property.write(&preferences, now.toLongLong() + 7);
            break;
        case QMetaType::Double:
            property.write(&preferences, now.toDouble() + 0.5);
            break;
        case QMetaType::QDateTime:
            property.write(&preferences, kFreshNow.addDays(-400));
            break;
        case QMetaType::QVariant:
            property.write(&preferences, 42);
            break;
        case QMetaType::QString:
            // A free text takes it; an enumeration's text ignores it and is set below.
            property.write(&preferences, QStringLiteral("FRIEND"));
            break;
        default:
            break;
        }
    }
    preferences.setGender(Gender::female);
    preferences.setWorkoutAmount(WorkoutAmount::high);
    preferences.setMeasurementType(MeasurementType::metric);
    preferences.setSegment(Segment::testLonger);
    preferences.setOtherAppOption(OtherAppOption::yes);
    preferences.setTargetWantToAchieve(TargetWantToAchieved::boostenergy);
    preferences.setSpecificDiet(SpecificDiet::vegan);
    preferences.setReasonNotToReachGoal(ReasonNotToReachGoal::lackOfconsistency);
}

// What the notification centre and manager hold where the next profile begins.
struct FreshNotices
{
    NotificationCenter::AuthorizationStatus status = NotificationCenter::AuthorizationStatus::notDetermined;
    int pending = 0;
    bool remindersEnabled = false;
    bool initialized = false;

    bool operator==(const FreshNotices &) const = default;
};

FreshNotices freshNoticesOf(AppContext &context)
{
    FreshNotices notices;
    notices.status = context.notificationCenter().authorizationStatus();
    notices.pending = int(context.notificationCenter().pendingNotificationRequests().size());
    notices.remindersEnabled = context.notificationManager()->remindersEnabled();
    notices.initialized = context.notificationManager()->initialized();
    return notices;
}

// What the next profile sees on its first home: a metric adult finishing the onboarding
// with a 2000 kcal plan, who answers "Don't Allow", eats a 700 kcal lunch and runs for half
// an hour; and, once the app has started again, what is still there.
struct FirstHome
{
    FreshNotices atStart; // where the next profile begins, before it signs in
    bool remindersEnabled = false;
    int pendingAfterDontAllow = 0;
    DayFigures home;
    WidgetState<GeneralInfoData> small;
    WidgetState<DetailInfoWidgetData> medium;
    DayFigures previews;
    // After a restart: the streak days the store holds (the lunch recorded none, being
    // logged straight into the store, nor did yesterday's snack), the home figures and the
    // reminders.
    int streakDaysAfterRestart = -1;
    DayFigures homeAfterRestart;
    int pendingAfterRestart = -1;
};

// Home's figures of the selected day once they count the lunch.
DayFigures freshHomeFigures(AppContext &context)
{
    DailyLogsViewModel &day = *context.dailyLogs();
    // Home starts its day as the main view comes on screen.
    day.start();
    [&] { QTRY_COMPARE(day.figures().totalCalories, 700); }();
    return day.figures();
}

void freshNextProfile(AppContext &context, FirstHome &seen)
{
    seen.atStart = freshNoticesOf(context);
    UserAuthModel &auth = *context.auth();
    auth.signInWithApple();
    QTRY_VERIFY(auth.isSignedIn());
    QVERIFY(context.onboardingFinisher().finish(referredProfile(QString()), QUuid::createUuid()));
    // The onboarding's notifications page, answered "Don't Allow".
    NotificationManager &notifications = *context.notificationManager();
    QSignalSpy checked(&notifications, &NotificationManager::statusUpdated);
    context.notificationCenter().setAuthorizationStatus(NotificationCenter::AuthorizationStatus::denied);
    notifications.updateNotificationStatus();
    if (!notifications.initialized())
        QTRY_COMPARE(checked.size(), 1);
    seen.remindersEnabled = notifications.remindersEnabled();
    seen.pendingAfterDontAllow = int(context.notificationCenter().pendingNotificationRequests().size());

    Food lunch;
    lunch.id = QUuid::createUuid();
    lunch.name = QStringLiteral("Lunch");
    lunch.date = kFreshNow.addSecs(-3600);
    lunch.servingCalories = 700;
    lunch.quantity = 1;
    FoodActionsCoreData::addFood(context.store(), lunch);
    Food snack = lunch;
    snack.id = QUuid::createUuid();
    snack.name = QStringLiteral("Yesterday's snack");
    snack.date = kFreshNow.addDays(-1);
    snack.servingCalories = 250;
    FoodActionsCoreData::addFood(context.store(), snack);
    Exercise run;
    run.id = QUuid::createUuid();
    run.name = QStringLiteral("Run");
    run.date = kFreshNow.addSecs(-7200);
    run.met = 9.8;
    run.weight = 80;
    run.duration = 30;
    ExerciseActions::addExercise(context.store(), run);
    seen.home = freshHomeFigures(context);
    if (QTest::currentTestFailed())
        return;

    WidgetSources sources = WidgetSources::defaults();
    sources.clock = &Clock::current();
    const WidgetDataLoader widgets(sources);
    seen.small = widgets.loadGeneralInfo();
    seen.medium = widgets.loadDetailInfo();

    ProfileViewModel previews;
    previews.setEnvironment(&context.environment());
    previews.setServices(context.settings());
    previews.setSummary(context.dailyLogs()->summaryData());
    seen.previews = previews.figures();
}

// The same data root started again.
void freshAfterRestart(FirstHome &seen)
{
    AppContext context({ .inMemoryStore = false, .startServices = false });
    // The start's own steps (the one-time streak rebuild among them) land first.
    drainEvents();
    context.work().settle(QDeadlineTimer(QDeadlineTimer::Forever));
    drainEvents();
    seen.streakDaysAfterRestart = context.store().viewContext().count(StreaksDayEnity::fetchRequest());
    seen.homeAfterRestart = freshHomeFigures(context);
    seen.pendingAfterRestart = int(context.notificationCenter().pendingNotificationRequests().size());
}

// What one data root showed: the kept keys where the next profile begins (before and
// after the deletion, when there was one) and the next profile's first home.
struct FreshRun
{
    QMap<QString, QString> set; // the account with everything set, before its deletion
    QMap<QString, QString> kept; // where the next profile begins
    FirstHome next;
};

} // namespace

// A deletion returns the app to a fresh install: every key the app keeps (the profile's
// preferences, the pending reminders, the notification answer it records, the count of
// foods logged) holds what a first start holds once an account that set everything is
// deleted, and the next profile's first home, both widgets and the Settings previews show
// what they show on a fresh install, also after the app starts again. Only the install's
// own keys (its test group and seed, the moves of its store, whether its store has had its
// streak days built) stay as they were.
class TestDeletionFreshStart : public QObject
{
    Q_OBJECT

    // By what came before the next profile: a fresh install, or an account that set
    // everything, only the Burned Calories switch, or only the reminders, deleted.
    QMap<QString, FreshRun> m_runs;

    static AppContext::Options options() { return { .inMemoryStore = false, .startServices = false }; }

    // One data root: the app starts, the account (if any) sets what before names and is
    // deleted, the next profile comes in the same app, then the app starts again.
    static void runDataRoot(const QString &before, FreshRun &run)
    {
        ScopedDataRoot root;
        {
            AppContext context(options());
            Preferences &preferences = context.preferences();
            // The first start's own writes land: the streak days are built once.
            QVERIFY(drainUntil([&] { return !preferences.isStreaksFeatureFirst(); }));
            if (!before.isEmpty()) {
                context.auth()->signInWithGoogle();
                QTRY_VERIFY(context.auth()->isSignedIn());
                if (before == QLatin1String("everything"))
                    freshSetEverything(preferences);
                if (before != QLatin1String("reminders"))
                    preferences.setIsBurnedCalories(true);
                preferences.setOnboarded(true);
                if (before != QLatin1String("burned")) {
                    context.notificationManager()->setRemindersEnabled(true);
                    QTRY_COMPARE(context.notificationCenter().pendingNotificationRequests().size(), 4);
                    QVERIFY(preferences.initialNotifications());
                }
                FoodsLoggedCount(KeyValueSuite::standard()).increment();
                run.set = freshKeptSettings();

                QSignalSpy finished(context.accountDeletion(), &AccountDeletion::finished);
                context.accountDeletion()->start();
                QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
                QCOMPARE(finished.constFirst().constFirst().toBool(), true);
            }
            run.kept = freshKeptSettings();
            freshNextProfile(context, run.next);
            if (QTest::currentTestFailed())
                return;
        }
        freshAfterRestart(run.next);
    }

    static QStringList befores()
    {
        return { QString(), QStringLiteral("everything"), QStringLiteral("burned"),
            QStringLiteral("reminders") };
    }

private slots:
    void initTestCase()
    {
        FixedClock clock { kFreshNow, QTimeZone::utc() };
        ScopedClock installed { &clock };
        for (const QString &before : befores()) {
            FreshRun run;
            runDataRoot(before, run);
            QVERIFY2(!QTest::currentTestFailed(), qPrintable(before));
            m_runs.insert(before, run);
        }
        // The first start has what the table compares.
        QVERIFY(!m_runs.value(QString()).kept.isEmpty());
    }

    // Each key the app keeps, as a first start has it, as the account had it, and once the
    // account is deleted: the install's own as the account had them, every other as a first
    // start has it (absent where a first start has nothing).
    void everyKeyIsAFirstStarts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("deleted");
        const QMap<QString, QString> &fresh = m_runs.value(QString()).kept;
        const FreshRun &everything = m_runs.value(QStringLiteral("everything"));
        QStringList keys = fresh.keys() + everything.set.keys() + everything.kept.keys();
        keys.removeDuplicates();
        keys.sort();
        for (const QString &key : std::as_const(keys))
            QTest::newRow(qPrintable(key))
                << key << fresh.value(key, kFreshNone) << everything.set.value(key, kFreshNone)
                << everything.kept.value(key, kFreshNone);
    }

    void everyKeyIsAFirstStarts()
    {
        QFETCH(QString, key);
        QFETCH(QString, fresh);
        QFETCH(QString, set);
        QFETCH(QString, deleted);
        if (freshIsInstallKey(key))
            QCOMPARE(deleted, set);
        else
            QCOMPARE(deleted, fresh);
    }

    // The account did set what the table compares: its switches, its reminders and the
    // answer it gave.
    void theAccountHadSetThem_data()
    {
        QTest::addColumn<QString>("key");
        for (const char *key :
            { "isBurnedCalories", "acceptedNotifications", "initialNotifications", "calorieGoal", "gender",
                "promoCode", "foodsLoggedCount", "pendingRequests", "authorizationStatus" })
            QTest::newRow(key) << QString::fromLatin1(key);
    }

    void theAccountHadSetThem()
    {
        QFETCH(QString, key);
        const QString suffix = QStringLiteral(": ") + key;
        const QMap<QString, QString> &fresh = m_runs.value(QString()).kept;
        const QMap<QString, QString> &set = m_runs.value(QStringLiteral("everything")).set;
        QStringList changed;
        for (auto it = set.cbegin(); it != set.cend(); ++it)
            if (it.key().endsWith(suffix) && it.value() != fresh.value(it.key()))
                changed.append(it.key());
        QVERIFY2(!changed.isEmpty(), qPrintable(key));
    }

    // The next profile's first home, as a fresh install's: a deleted account's Burned
    // Calories switch, reminders and answers are not carried over, into this run of the app
    // or the next.
    void theNextProfileStartsFresh_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("a fresh install") << QString();
        QTest::newRow("an account with everything set, deleted") << QStringLiteral("everything");
        QTest::newRow("an account with Burned Calories on, deleted") << QStringLiteral("burned");
        QTest::newRow("an account that allowed reminders, deleted") << QStringLiteral("reminders");
    }

    void theNextProfileStartsFresh()
    {
        QFETCH(QString, before);
        const FirstHome &fresh = m_runs.value(QString()).next;
        const FirstHome &next = m_runs.value(before).next;
        // On a fresh install: no reminders, no answer, the run's burned calories not added.
        QCOMPARE(fresh.atStart, FreshNotices {});
        QCOMPARE(fresh.home.burnedCaloriesAdded, false);
        QCOMPARE(fresh.home.caloriesLeft, fresh.home.totalCaloriesGoal - 700);
        QCOMPARE(fresh.small.kind, WidgetState<GeneralInfoData>::active);
        QCOMPARE(fresh.streakDaysAfterRestart, 0);

        QCOMPARE(next.atStart, fresh.atStart);
        QCOMPARE(next.remindersEnabled, false);
        QCOMPARE(next.pendingAfterDontAllow, 0);
        QCOMPARE(next.home, fresh.home);
        QCOMPARE(next.small, fresh.small);
        QCOMPARE(next.medium, fresh.medium);
        QCOMPARE(next.small.figures.caloriesLeft, fresh.home.caloriesLeft);
        QCOMPARE(next.medium.figures.caloriesLeft, fresh.home.caloriesLeft);
        QCOMPARE(next.previews, fresh.previews);
        QCOMPARE(next.streakDaysAfterRestart, fresh.streakDaysAfterRestart);
        QCOMPARE(next.homeAfterRestart, fresh.homeAfterRestart);
        QCOMPARE(next.homeAfterRestart, next.home);
        QCOMPARE(next.pendingAfterRestart, 0);
    }
};

QTEST_MAIN(TestDeletionFreshStart)
#include "tst_deletionfreshstart.moc"
