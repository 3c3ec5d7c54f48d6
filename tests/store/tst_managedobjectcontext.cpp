#include <QtTest>

#include "StoreFixtures.h"
#include "store/FoodActionsCoreData.h"

// The view context: held objects keep unsaved edits across fetches, pending deletes are
// left out, conditions bind their values (dates, absent values, quotes) and sort.
class TestManagedObjectContext : public QObject
{
    Q_OBJECT

private slots:
    void heldObjectsKeepTheirEdits()
    {
        ScopedStore store;
        const Food food = sampleFood();
        FoodActionsCoreData::addFood(store, food);
        auto first = FoodActionsCoreData::fetchFoodEntity(store, food.id);
        first->name = QStringLiteral("edited");
        auto again = FoodActionsCoreData::fetchFoodEntity(store, food.id);
        QCOMPARE(again.get(), first.get());
        QVERIFY(store.context().hasChanges());

        store.context().deleteObject(first);
        QVERIFY(!FoodActionsCoreData::fetchFoodEntity(store, food.id));
        store.context().rollback();
        QCOMPARE(
            FoodActionsCoreData::fetchFoodEntity(store, food.id)->name, std::optional<QString>(food.name));
        QVERIFY(!store.context().hasChanges());
    }

    void dayFetchBindsDatesAndSorts()
    {
        ScopedStore store;
        const QDateTime day(QDate(2026, 12, 14), QTime(0, 0), Qt::UTC);
        for (const int hour : { 23, -1, 9, 24, 0, 15 })
            FoodActionsCoreData::addFood(
                store, sampleFood(QStringLiteral("at %1").arg(hour), day.addSecs(hour * 3600)));
        store.context().reset();
        const auto rows = store.context().fetch<FoodEntity>(
            FoodEntity::fetchRequest()
                .where(QStringLiteral("date"), day, Condition::GreaterOrEqual)
                .where(QStringLiteral("date"), day.addDays(1), Condition::Less)
                .sortedBy(QStringLiteral("date")));
        QStringList names;
        for (const auto &row : rows)
            names.append(row->name.value_or(QString()));
        QCOMPARE(names, QStringList({ "at 0", "at 9", "at 15", "at 23" }));
    }

    void valuesAreBoundNeverSpliced()
    {
        ScopedStore store;
        Food food = sampleFood(QStringLiteral("Tom's \"best\" soup'); DROP TABLE FoodEntity; --"));
        food.barcode.reset();
        FoodActionsCoreData::addFood(store, food);
        const auto byName = store.context().fetch<FoodEntity>(
            FoodEntity::fetchRequest().where(QStringLiteral("name"), food.name));
        QCOMPARE(byName.size(), 1);
        // An absent value matches absent columns.
        const auto noBarcode = store.context().fetch<FoodEntity>(
            FoodEntity::fetchRequest().where(QStringLiteral("barcode"), QVariant()));
        QCOMPARE(noBarcode.size(), 1);
        QCOMPARE(store.rows(QStringLiteral("FoodEntity")), 1);
    }

    void unknownAttributeIsAnError()
    {
        ScopedStore store;
        QVERIFY_THROWS_EXCEPTION(StoreError,
            store.context().fetch<FoodEntity>(FoodEntity::fetchRequest().where(QStringLiteral("nope"), 1)));
    }
};

QTEST_GUILESS_MAIN(TestManagedObjectContext)
#include "tst_managedobjectcontext.moc"
