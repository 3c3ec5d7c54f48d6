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
#include "platform/Clock.h"
#include "platform/KeyValueSuite.h"
#include "platform/NotificationCenter.h"
#include "platform/Sandbox.h"
#include "services/Preferences.h"
#include "services/UserAuthModel.h"
#include "settings/ProfileViewModel.h"
#include "store/ExerciseActions.h"
#include "store/FoodActionsCoreData.h"
#include "widget/WidgetDataLoader.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

const QDateTime kFreshNow(QDate(2026, 5, 12), QTime(12, 0), QTimeZone::utc());

// Every value the app keeps in its key-value files under the data root, by file and key
// ("Preferences/standard.json: calorieGoal"). The store and the photos are not key-value
// files; the cloud, its objects and the sign-in service stand for services outside the app.
QMap<QString, QString> keptSettings()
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

// Whether the kept key is one of the install's own, which a deletion keeps.
bool isInstallKey(const QString &fileAndKey)
{
    const QString key = fileAndKey.section(QStringLiteral(": "), 1);
    return AccountDeletion::installProperties().contains(key);
}

// Sets every preference QML can write to a value other than the one it reads, and the
// enumerated answers to ones other than their defaults: a profile with everything set.
void setEverything(Preferences &preferences)
{
    const QMetaObject *meta = preferences.metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isWritable())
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

// What the next profile sees on its first home: a metric adult finishing the onboarding
// with a 2000 kcal plan, who eats a 700 kcal lunch and runs for half an hour.
struct FirstHome
{
    DayFigures home;
    WidgetState<GeneralInfoData> small;
    WidgetState<DetailInfoWidgetData> medium;
    DayFigures previews;
    bool remindersEnabled = false;
    int pendingAfterDontAllow = 0;
};

void nextProfilesFirstHome(AppContext &context, FirstHome &seen)
{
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
    Exercise run;
    run.id = QUuid::createUuid();
    run.name = QStringLiteral("Run");
    run.date = kFreshNow.addSecs(-7200);
    run.met = 9.8;
    run.weight = 80;
    run.duration = 30;
    ExerciseActions::addExercise(context.store(), run);
    DailyLogsViewModel &day = *context.dailyLogs();
    QTRY_COMPARE(day.figures().totalCalories, 700);
    seen.home = day.figures();

    WidgetSources sources = WidgetSources::defaults();
    sources.clock = &Clock::current();
    const WidgetDataLoader widgets(sources);
    seen.small = widgets.loadGeneralInfo();
    seen.medium = widgets.loadDetailInfo();

    ProfileViewModel previews;
    previews.setEnvironment(&context.environment());
    previews.setServices(context.settings());
    previews.setSummary(day.summaryData());
    seen.previews = previews.figures();
}

} // namespace

// A deletion returns the app to a fresh install: every key the app keeps (the profile's
// preferences, the pending reminders, the notification answer it records, the count of
// foods logged) holds what a first start holds once an account that set everything is
// deleted, and the next profile's first home, both widgets and the Settings previews show
// what they show on a fresh install. Only the install's own keys (its test group and seed,
// the moves of its store) stay.
class TestDeletionFreshStart : public QObject
{
    Q_OBJECT

    QMap<QString, QString> m_fresh; // a first start
    QMap<QString, QString> m_set; // the account with everything set
    QMap<QString, QString> m_deleted; // once it is deleted

    static AppContext::Options options() { return { .inMemoryStore = false, .startServices = false }; }

private slots:
    void initTestCase()
    {
        FixedClock clock { kFreshNow, QTimeZone::utc() };
        ScopedClock installed { &clock };
        {
            ScopedDataRoot root;
            {
                AppContext context(options());
            }
            m_fresh = keptSettings();
        }
        {
            ScopedDataRoot root;
            {
                AppContext context(options());
                context.auth()->signInWithGoogle();
                QTRY_VERIFY(context.auth()->isSignedIn());
                setEverything(context.preferences());
                context.preferences().setOnboarded(true);
                NotificationManager &notifications = *context.notificationManager();
                notifications.setRemindersEnabled(true);
                QTRY_COMPARE(context.notificationCenter().pendingNotificationRequests().size(), 4);
                FoodsLoggedCount(KeyValueSuite::standard()).increment();
                m_set = keptSettings();

                QSignalSpy finished(context.accountDeletion(), &AccountDeletion::finished);
                context.accountDeletion()->start();
                QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
                QCOMPARE(finished.constFirst().constFirst().toBool(), true);
                QVERIFY(!notifications.remindersEnabled());
                QVERIFY(context.notificationCenter().pendingNotificationRequests().isEmpty());
            }
            m_deleted = keptSettings();
        }
    }

    void everyKeyIsAFirstStarts_data()
    {
        QTest::addColumn<QString>("key");
        QStringList keys = m_fresh.keys() + m_set.keys() + m_deleted.keys();
        keys.removeDuplicates();
        keys.sort();
        for (const QString &key : std::as_const(keys))
            if (!isInstallKey(key))
                QTest::newRow(qPrintable(key)) << key;
    }

    void everyKeyIsAFirstStarts()
    {
        QFETCH(QString, key);
        QCOMPARE(
            m_deleted.value(key, QStringLiteral("(none)")), m_fresh.value(key, QStringLiteral("(none)")));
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
        QStringList set;
        for (auto it = m_set.cbegin(); it != m_set.cend(); ++it)
            if (it.key().endsWith(suffix) && it.value() != m_fresh.value(it.key()))
                set.append(it.key());
        QVERIFY2(!set.isEmpty(), qPrintable(key));
    }

    // The next profile's first home, as a fresh install's: a deleted account's Burned
    // Calories switch, reminders and answers are not carried over.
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
        FixedClock clock { kFreshNow, QTimeZone::utc() };
        ScopedClock installed { &clock };

        FirstHome fresh;
        {
            ScopedDataRoot root;
            AppContext context(options());
            nextProfilesFirstHome(context, fresh);
            if (QTest::currentTestFailed())
                return;
        }
        // Without the switch the run's burned calories are not added.
        QCOMPARE(fresh.home.burnedCaloriesAdded, false);
        QCOMPARE(fresh.home.caloriesLeft, fresh.home.totalCaloriesGoal - 700);

        FirstHome next;
        ScopedDataRoot root;
        AppContext context(options());
        if (!before.isEmpty()) {
            context.auth()->signInWithGoogle();
            QTRY_VERIFY(context.auth()->isSignedIn());
            Preferences &preferences = context.preferences();
            if (before == QLatin1String("everything"))
                setEverything(preferences);
            if (before != QLatin1String("reminders"))
                preferences.setIsBurnedCalories(true);
            if (before != QLatin1String("burned")) {
                context.notificationManager()->setRemindersEnabled(true);
                QTRY_COMPARE(context.notificationCenter().pendingNotificationRequests().size(), 4);
            }
            preferences.setOnboarded(true);
            QSignalSpy finished(context.accountDeletion(), &AccountDeletion::finished);
            context.accountDeletion()->start();
            QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
            QCOMPARE(finished.constFirst().constFirst().toBool(), true);
        }
        nextProfilesFirstHome(context, next);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(next.home, fresh.home);
        QCOMPARE(next.small, fresh.small);
        QCOMPARE(next.medium, fresh.medium);
        QCOMPARE(next.small.figures.caloriesLeft, fresh.home.caloriesLeft);
        QCOMPARE(next.previews, fresh.previews);
        QCOMPARE(next.remindersEnabled, false);
        QCOMPARE(next.pendingAfterDontAllow, 0);
    }
};

QTEST_MAIN(TestDeletionFreshStart)
#include "tst_deletionfreshstart.moc"
