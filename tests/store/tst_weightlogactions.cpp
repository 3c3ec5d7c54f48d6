/*
 * Runs the weight log actions against a fresh scoped store in each test, then checks the outcome
 * through converted entities, raw SQL and the store's change signal.
 */
#include <QtTest>

#include "StoreFixtures.h"
#include "store/Entities.h"
#include "store/EntityConversions.h"
#include "store/Persistence.h"
#include "store/WeightLogActions.h"

// Weight rows: insert, update by id, and the unit text.
class TestWeightLogActions : public QObject
{
    Q_OBJECT

    static QList<WeightLog> stored(ScopedStore &store)
    {
        // Resetting the context first makes the fetch build its objects from the stored rows, not
        // from ones still held in memory.
        store.context().reset();
        return EntityConversions::weightLogs(store.context().fetch<WeightLogEntity>(
            WeightLogEntity::fetchRequest().sortedBy(QStringLiteral("date"))));
    }

private slots:
    void insertThenUpdate()
    {
        ScopedStore store;
        const QDateTime morning(QDate(2026, 12, 14), QTime(7, 0), Qt::UTC);
        WeightLog log { QUuid::createUuid(), morning, 180, MeasurementType::imperial };
        WeightLogActions::insert(store, log);
        // Read by SQL because the column holds the unit as text, which the converted logs would
        // not show.
        QCOMPARE(store.scalar(QStringLiteral("SELECT measurementType FROM WeightLogEntity")).toString(),
            QStringLiteral("imperial"));

        WeightLog replaced { log.id, morning.addSecs(3600), 82, MeasurementType::metric };
        WeightLogActions::update(store, log.id, replaced);
        const auto logs = stored(store);
        // Still one row: the update changed the row in place, moving it from 07:00 to 08:00 and
        // from 180 to 82.
        QCOMPARE(logs.size(), 1);
        QCOMPARE(logs.first().id, log.id);
        QCOMPARE(logs.first().date, replaced.date);
        QCOMPARE(logs.first().weight, 82);
        QCOMPARE(store.scalar(QStringLiteral("SELECT measurementType FROM WeightLogEntity")).toString(),
            QStringLiteral("metric"));
    }

    void updateOfUnknownIdSavesNothing()
    {
        ScopedStore store;
        const WeightLog log { QUuid::createUuid(), QDateTime::currentDateTimeUtc(), 80,
            MeasurementType::metric };
        WeightLogActions::insert(store, log);
        // Created after the insert, so that save is not counted.
        QSignalSpy saves(&store.controller(), &PersistenceController::storeChanged);
        // The log carries the stored row's id, so matching on it instead of the id argument would
        // turn 80 into 1.
        WeightLogActions::update(
            store, QUuid::createUuid(), WeightLog { log.id, log.date, 1, MeasurementType::imperial });
        WeightLogActions::save(store);
        QCOMPARE(saves.size(), 0);
        QCOMPARE(stored(store).first().weight, 80);
    }
};

QTEST_GUILESS_MAIN(TestWeightLogActions)
#include "tst_weightlogactions.moc"
