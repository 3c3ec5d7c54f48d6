#include "ManualScheduler.h"
#include "TestSupport.h"
#include "app/AppContext.h"
#include "model/JsonCoding.h"
#include "platform/Clock.h"
#include "platform/Sandbox.h"
#include "platform/Shared.h"
#include "services/AppConfig.h"
#include "services/Preferences.h"
#include "store/Entities.h"
#include "store/Persistence.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

const QDateTime kOrphanPhotosNow(QDate(2026, 6, 1), QTime(12, 30), QTimeZone::utc());

// Writes a photo file named name in the documents folder, last changed at modified.
bool writePhoto(const QString &name, const QDateTime &modified)
{
    QFile file(QDir(Sandbox::documentsDirectory()).filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write("\x89PNG\r\n\x1a\n") == 8 && file.flush()
        && file.setFileTime(modified, QFileDevice::FileModificationTime);
}

bool photoExists(const QString &name)
{
    return QFile::exists(QDir(Sandbox::documentsDirectory()).filePath(name));
}

} // namespace

// A food's photo is written before its row: a quit between the two leaves a photo that
// nothing names, and a kill while it is written leaves the writer's unfinished file. The
// next start removes them, and only them: never a photo a food or a saved food names, one
// written moments ago (its row may still come) or any other file.
class TestOrphanPhotos : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_clock = std::make_unique<FixedClock>(kOrphanPhotosNow, QTimeZone::utc());
        Clock::install(m_clock.get());
        m_scheduler = std::make_unique<ManualScheduler>(m_clock.get());
        Shared<Scheduler>::set(m_scheduler.get());
    }
    void cleanup()
    {
        Shared<Scheduler>::set(nullptr);
        Clock::install(nullptr);
        m_scheduler.reset();
        m_clock.reset();
    }

    void photosNoRowNamesGoAtStart()
    {
        ScopedDataRoot root;

        auto photoOf = [](const QUuid &id) { return Coding::uuidText(id) + QStringLiteral(".png"); };
        const QString logged = photoOf(QUuid::createUuid());
        const QString saved = photoOf(QUuid::createUuid());
        const QString copyOfSaved = photoOf(QUuid::createUuid()); // a copy names its saved food's photo
        const QString orphan = photoOf(QUuid::createUuid());
        const QString fresh = photoOf(QUuid::createUuid());
        const QString other = QStringLiteral("notes.txt");
        const QString unfinished = orphan.left(36) + QStringLiteral("0.png.Xa81qZ"); // a write cut short
        // What the photo writer writes before it renames into place, left by a kill: gone,
        // unless written moments ago (the write may still be under way) or not its own.
        const QString killedWrite
            = QStringLiteral(".") + photoOf(QUuid::createUuid()) + QStringLiteral(".3w5e11264sgsg.tmp");
        const QString freshWrite
            = QStringLiteral(".") + photoOf(QUuid::createUuid()) + QStringLiteral(".k9.tmp");
        const QString notTheWriters = QStringLiteral(".notes.txt.k9.tmp");
        {
            PersistenceController store(AppConfig::appGroupIdentifier());
            auto food = store.viewContext().insertNew<FoodEntity>();
            food->id = QUuid::createUuid();
            food->date = kOrphanPhotosNow;
            food->name = QStringLiteral("Soup");
            food->image = logged;
            auto copy = store.viewContext().insertNew<FoodEntity>();
            copy->id = QUuid::createUuid();
            copy->date = kOrphanPhotosNow;
            copy->name = QStringLiteral("Stew");
            copy->image = copyOfSaved.toLower(); // names are matched whatever their case
            auto savedFood = store.viewContext().insertNew<SavedFoodEntity>();
            savedFood->id = QUuid::createUuid();
            savedFood->name = QStringLiteral("Salad");
            savedFood->image = saved;
            store.viewContext().save();
        }
        const QDateTime yesterday = QDateTime::currentDateTimeUtc().addDays(-1);
        for (const QString &name :
            { logged, saved, copyOfSaved, orphan, other, unfinished, killedWrite, notTheWriters })
            QVERIFY(writePhoto(name, yesterday));
        QVERIFY(writePhoto(fresh, QDateTime::currentDateTimeUtc()));
        QVERIFY(writePhoto(freshWrite, QDateTime::currentDateTimeUtc()));

        {
            AppContext context(AppContext::Options { .inMemoryStore = false, .startServices = false });
            QTRY_VERIFY_WITH_TIMEOUT(!photoExists(orphan) && !photoExists(killedWrite), 10000);
            for (const QString &name :
                { logged, saved, copyOfSaved, fresh, other, unfinished, freshWrite, notTheWriters })
                QVERIFY2(photoExists(name), qPrintable(name));
        }
    }

    // The scan reads on a connection of its own: a quit in the first moments after a
    // start, while it still reads, must still be the store's last close, which copies the
    // log into the file and removes it. A widget started then reads the file as immutable.
    void quitRightAfterStartLeavesNoLog()
    {
        ScopedDataRoot root;
        QString path;
        {
            // Enough named photos that the scan's read takes a while.
            PersistenceController store(AppConfig::appGroupIdentifier());
            path = store.storePath();
            QSqlQuery query(store.viewContext().database());
            QVERIFY2(query.exec(QStringLiteral(
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300000) "
                         "INSERT INTO FoodEntity (id, date, name, image) SELECT "
                         "printf('%08X-0000-4000-8000-000000000000', i), 1780000000000 + i, 'Soup', "
                         "printf('%08X-0000-4000-8000-000000000000.png', i) FROM n")),
                qPrintable(query.lastError().text()));
        }
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
        // Streak days already rebuilt: the scan is the one reader beside the store.
        Preferences().setIsStreaksFeatureFirst(false);
        const QDateTime yesterday = QDateTime::currentDateTimeUtc().addDays(-1);
        for (int round = 1; round <= 3; ++round) {
            const QString orphan = Coding::uuidText(QUuid::createUuid()) + QStringLiteral(".png");
            QVERIFY(writePhoto(orphan, yesterday));
            {
                AppContext context(AppContext::Options { .inMemoryStore = false, .startServices = false });
            }
            QVERIFY2(!QFile::exists(path + QStringLiteral("-wal")), qPrintable(QString::number(round)));
            QVERIFY(!photoExists(orphan));
        }
    }

private:
    std::unique_ptr<FixedClock> m_clock;
    std::unique_ptr<ManualScheduler> m_scheduler;
};

QTEST_GUILESS_MAIN(TestOrphanPhotos)
#include "tst_orphanphotos.moc"
