#include <QtTest>

#include "DrainEvents.h"
#include "FullDisk.h"
#include "StoreFixtures.h"
#include "TestSupport.h"
#include "app/AppContext.h"
#include "model/Food.h"
#include "platform/Clock.h"
#include "services/Preferences.h"
#include "store/Entities.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"

#include <QProcess>

#include <csignal>

namespace {
const QDate kStreakFlagToday(2026, 3, 12);
// Set in the environment of the child this test starts.
const char kStreakFlagChild[] = "BRIVO_STREAK_FLAG_CHILD";

QDateTime streakFlagAt(int daysBack, int hour)
{
    return QDateTime(kStreakFlagToday.addDays(-daysBack), QTime(hour, 0), QTimeZone::utc());
}

AppContext::Options streakFlagOptions()
{
    return AppContext::Options { .inMemoryStore = false, .startServices = false };
}

int streakDayRows(AppContext &context)
{
    return int(context.store().viewContext().fetch<StreaksDayEnity>(StreaksDayEnity::fetchRequest()).size());
}
} // namespace

// The one-time rebuild of the streak days from the stored foods: the flag that asks for it
// goes only once the rebuilt days are committed. A start that is killed before, or whose
// rebuild the store refuses, leaves it set, and the next start rebuilds the days instead of
// losing them for good.
class TestStreakFlag : public QObject
{
    Q_OBJECT

private slots:
    // As the child process: the app starts on the data root it is given and is killed
    // before its event loop runs the rebuild.
    void initTestCase()
    {
        if (!qEnvironmentVariableIsSet(kStreakFlagChild))
            return;
        FixedClock clock(streakFlagAt(0, 18), QTimeZone::utc());
        ScopedClock installed(&clock);
        AppContext context(streakFlagOptions());
        ::raise(SIGKILL);
    }

    void streakDaysSurviveARebuildThatDidNotLand_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("killed before the rebuild ran") << "killed";
        QTest::newRow("rebuild refused by a full disk") << "refused";
    }
    void streakDaysSurviveARebuildThatDidNotLand()
    {
        QFETCH(QString, end);
        ScopedDataRoot root;
        FixedClock clock(streakFlagAt(0, 18), QTimeZone::utc());
        ScopedClock installed(&clock);
        {
            // Foods on three days up to today, and the flag set again, as a store that
            // predates streaks has them.
            AppContext context(streakFlagOptions());
            drainEvents();
            for (const auto &date :
                { streakFlagAt(0, 9), streakFlagAt(1, 8), streakFlagAt(1, 20), streakFlagAt(3, 7) })
                FoodActionsCoreData::addFood(context.store(), sampleFood(QStringLiteral("meal"), date));
            context.preferences().setIsStreaksFeatureFirst(true);
        }

        if (end == QLatin1String("killed")) {
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QString::fromLatin1(kStreakFlagChild), QStringLiteral("1"));
            child.setProcessEnvironment(environment);
            child.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(child.waitForFinished(Deadline::ms(60000)));
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        } else {
            AppContext context(streakFlagOptions());
            {
                ScopedFullDisk disk;
                BRIVO_REQUIRE_FULL_DISK(disk);
                drainEvents();
            }
            QCOMPARE(streakDayRows(context), 0);
        }
        QVERIFY(Preferences().isStreaksFeatureFirst());

        // The next start rebuilds the days, and only then clears the flag.
        AppContext context(streakFlagOptions());
        int synced = -1;
        connect(&context.store(), &PersistenceController::streakDaysSynced, this,
            [&](int days) { synced = days; });
        QVERIFY(drainUntil([&] { return synced >= 0; }));
        QCOMPARE(synced, 3);
        QCOMPARE(streakDayRows(context), 3);
        QVERIFY(!context.preferences().isStreaksFeatureFirst());
        QVERIFY(!Preferences().isStreaksFeatureFirst());
    }
};

QTEST_GUILESS_MAIN(TestStreakFlag)
#include "tst_streakflag.moc"
