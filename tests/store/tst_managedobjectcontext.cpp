/*
 * Follows food rows between SQLite and the objects a context hands out. Most tests store foods
 * through FoodActionsCoreData, then fetch through the context and compare the outcome with direct
 * SQL or with the change signal. What the context holds decides much of the behaviour: a held
 * object is returned again instead of a fresh one, so several tests call reset between writing and
 * fetching to make the fetch read the row. Edits and deletes stay pending until save, and rollback
 * discards them.
 */
#include <QtTest>

#include "StoreFixtures.h"
#include "model/Food.h"
#include "store/Entities.h"
#include "store/FoodActionsCoreData.h"
#include "store/Persistence.h"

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
        // Compares addresses, not contents. A second object for the same row would lack the
        // unsaved name and could later overwrite it.
        QCOMPARE(again.get(), first.get());
        QVERIFY(store.context().hasChanges());

        // The delete is only pending here, yet the fetch below must already leave the row out.
        store.context().deleteObject(first);
        QVERIFY(!FoodActionsCoreData::fetchFoodEntity(store, food.id));
        // One rollback undoes both the pending delete and the earlier rename, so the row is found
        // again under its stored name.
        store.context().rollback();
        QCOMPARE(
            FoodActionsCoreData::fetchFoodEntity(store, food.id)->name, std::optional<QString>(food.name));
        QVERIFY(!store.context().hasChanges());
    }

    // An atomic run: its saves and batch updates are announced once, together, after the
    // commit; when one of them is refused, even if the run caught that and went on, none
    // of them is stored and nothing is announced.
    void atomicRunLandsWholeOrNotAtAll_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("accepted") << false;
        QTest::newRow("refused, caught and gone on") << true;
    }
    void atomicRunLandsWholeOrNotAtAll()
    {
        QFETCH(bool, refused);
        ScopedStore store;
        const Food first = sampleFood(QStringLiteral("first"));
        const Food second = sampleFood(QStringLiteral("second"));
        // The trigger refuses just the food named second. In SQLite, RAISE with ABORT undoes the
        // failing statement and leaves the transaction open, so the first food disappears only if
        // the atomic run itself rolls back.
        if (refused)
            QVERIFY(store.exec(
                QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON FoodEntity "
                               "WHEN NEW.name = 'second' BEGIN SELECT RAISE(ABORT, 'full'); END")));
        // Attached before the run, so it can show both that nothing is announced early and that
        // exactly one announcement follows.
        QSignalSpy changes(&store.controller(), &PersistenceController::changed);
        bool threw = false;
        try {
            store.context().performAtomically([&] {
                FoodActionsCoreData::addFood(store, first);
                QVERIFY(changes.isEmpty()); // not before the commit
                // The error is swallowed inside the run on purpose. The run must remember the
                // refusal and still throw at its end, which is what the comparison of threw with
                // refused checks.
                try {
                    FoodActionsCoreData::addFood(store, second);
                } catch (const StoreError &) {
                }
                // With no conditions the update reaches all rows. It also gives the refused run
                // further work after the caught error, which must not be stored either.
                store.context().batchUpdate(
                    QStringLiteral("FoodEntity"), QStringLiteral("isBookmarked"), true, {});
            });
        } catch (const StoreError &) {
            threw = true;
        }
        QCOMPARE(threw, refused);
        QVERIFY(!store.context().inAtomicWork());
        QVERIFY(!store.context().hasChanges());
        QCOMPARE(store.rows(QStringLiteral("FoodEntity")), refused ? 0 : 2);
        QCOMPARE(changes.size(), refused ? 0 : 1);
        if (!refused) {
            // The outer first picks the signal, the inner one its first argument, which carries
            // the collected changes.
            const StoreChanges announced = changes.first().first().value<StoreChanges>();
            // Two inserts and a batch update over the same rows come to two ids, because the
            // changes are merged into one set.
            QCOMPARE(announced.of(EntityKind::food)->ids.size(), 2);
            QCOMPARE(
                store.scalar(QStringLiteral("SELECT COUNT(*) FROM FoodEntity WHERE isBookmarked")).toInt(),
                2);
        }
        // The context works on afterwards.
        FoodActionsCoreData::addFood(store, sampleFood(QStringLiteral("third")));
        // The trigger is still in place after a refusal but does not match the name third. That
        // leaves this food alone in the table, 1 row, or next to the two accepted ones, 3 rows.
        QCOMPARE(store.rows(QStringLiteral("FoodEntity")), refused ? 1 : 3);
    }

    void dayFetchBindsDatesAndSorts()
    {
        ScopedStore store;
        const QDateTime day(QDate(2026, 12, 14), QTime(0, 0), Qt::UTC);
        // The hours are offsets from midnight and deliberately out of order. Minus 1 is 23:00 the
        // day before and 24 is the next midnight, so both lie just outside the day.
        for (const int hour : { 23, -1, 9, 24, 0, 15 })
            FoodActionsCoreData::addFood(
                store, sampleFood(QStringLiteral("at %1").arg(hour), day.addSecs(hour * 3600)));
        store.context().reset();
        // The range includes its start and excludes its end: the food at 0 belongs to this day and
        // the one at 24 to the next. With an inclusive end, a midnight food would show up on two
        // days.
        const auto rows = store.context().fetch<FoodEntity>(
            FoodEntity::fetchRequest()
                .where(QStringLiteral("date"), day, Condition::GreaterOrEqual)
                .where(QStringLiteral("date"), day.addDays(1), Condition::Less)
                .sortedBy(QStringLiteral("date")));
        QStringList names;
        for (const auto &row : rows)
            names.append(row->name.value_or(QString()));
        // The order proves a sort by date. Sorted by name, at 15 and at 23 would come before at 9.
        QCOMPARE(names, QStringList({ "at 0", "at 9", "at 15", "at 23" }));
    }

    void valuesAreBoundNeverSpliced()
    {
        ScopedStore store;
        // The single quote would end an SQL string literal early, and the rest would run as a
        // statement of its own if the name were pasted into the query text.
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
        // The table still exists and has its one row, so the text in the name was stored and not
        // executed.
        QCOMPARE(store.rows(QStringLiteral("FoodEntity")), 1);
    }

    // Rows fetched for reading carry no saved copy: edits of them are not tracked, while the
    // same row fetched for editing saves its edits; a held object wins over its row, and a
    // row fetched for reading can still be deleted.
    void readFetchesTrackNothingEditingFetchesDo()
    {
        ScopedStore store;
        FoodActionsCoreData::addFood(store, sampleFood());
        // Without the reset the context could answer with the object it held from the add, and the
        // fetch would not show how a fresh row is read.
        store.context().reset();
        const auto read = store.context().fetchFirst<FoodEntity>(FoodEntity::fetchRequest());
        read->name = QStringLiteral("read only");
        QVERIFY(!read->hasChanges());
        QVERIFY(!store.context().hasChanges());

        // The object fetched for reading is not held by the context, so this fetch goes back to
        // the row and returns a separate object without the name set above.
        const auto edited = store.context().fetchFirstForEditing<FoodEntity>(FoodEntity::fetchRequest());
        QVERIFY(edited.get() != read.get());
        edited->name = QStringLiteral("edited");
        QVERIFY(store.context().hasChanges());
        // From now on the edited object is held, and even a plain fetch has to return it instead
        // of reading the older row.
        QCOMPARE(store.context().fetchFirst<FoodEntity>(FoodEntity::fetchRequest()).get(), edited.get());
        store.context().save();
        QCOMPARE(
            store.scalar(QStringLiteral("SELECT name FROM FoodEntity")).toString(), QStringLiteral("edited"));

        store.context().reset();
        // Fetched for reading after another reset, so the context has to take on an object it was
        // not tracking when it is asked to delete it.
        const auto toDelete = store.context().fetchFirst<FoodEntity>(FoodEntity::fetchRequest());
        store.context().deleteObject(toDelete);
        // Checked before the save: the row is still in the table, but a fetch must not return it
        // any more.
        QVERIFY(store.context().fetch<FoodEntity>(FoodEntity::fetchRequest()).isEmpty());
        store.context().save();
        QCOMPARE(store.rows(QStringLiteral("FoodEntity")), 0);

        // A row read before a reset (the wipe) names no row to delete any more.
        FoodActionsCoreData::addFood(store, sampleFood());
        const auto stale = store.context().fetchFirst<FoodEntity>(FoodEntity::fetchRequest());
        store.context().reset();
        // The object outlives the reset that cut its link to the row. Deleting it must leave
        // nothing pending, or a later save would act on a row the context has let go of.
        store.context().deleteObject(stale);
        QVERIFY(!store.context().hasChanges());
    }

    // Fetches read columns straight from SQLite; whatever a column holds, the fields must
    // come out as the column conversions make them from the values Qt's driver reads.
    void rowsReadAsTheirColumnValuesConvert_data()
    {
        // SQLite normally types each value and not the column, so a column can hold text, bytes or
        // fractions where whole numbers are expected. The rows put such values in place one at a
        // time.
        QTest::addColumn<QString>("column");
        // The literal is SQL text, so the single quotes inside it belong to the value: with them
        // it is text, without them a number or NULL, and with a leading X a run of bytes.
        QTest::addColumn<QString>("literal");
        QTest::newRow("number as text") << "carbs"
                                        << "'abc'";
        QTest::newRow("fraction in whole number") << "carbs"
                                                  << "3.7";
        // Above 2147483647, the largest signed 32-bit number, so a reader that cut the value down
        // to 32 bits would produce a different number.
        QTest::newRow("whole number out of range") << "protein"
                                                   << "99999999999";
        QTest::newRow("whole number in fraction") << "quantity"
                                                  << "2";
        QTest::newRow("text in fraction") << "quantity"
                                          << "'x'";
        QTest::newRow("date as text") << "date"
                                      << "'soon'";
        QTest::newRow("date as fraction") << "date"
                                          << "1765700000000.5";
        QTest::newRow("lower-case id") << "id"
                                       << "'abcdef01-2345-6789-abcd-ef0123456789'";
        QTest::newRow("braced id") << "id"
                                   << "'{ABCDEF01-2345-6789-ABCD-EF0123456789}'";
        QTest::newRow("nil id") << "id"
                                << "'00000000-0000-0000-0000-000000000000'";
        // Shaped like an id up to its last character, where g is not a hexadecimal digit.
        QTest::newRow("id that is no id") << "id"
                                          << "'abcdef01-2345-6789-abcd-ef012345678g'";
        QTest::newRow("id as bytes") << "id"
                                     << "X'41'";
        QTest::newRow("name as bytes") << "name"
                                       << "X'486921'";
        QTest::newRow("name beyond ASCII") << "name"
                                           << "'Crème brûlée 🍮'";
        QTest::newRow("absent barcode") << "barcode"
                                        << "NULL";
        // Neither 0 nor 1, so it shows whether both ways of reading agree on what counts as true.
        QTest::newRow("flag of two") << "isBookmarked"
                                     << "2";
        QTest::newRow("flag as text") << "isBookmarked"
                                      << "'yes'";
        QTest::newRow("flag as fraction") << "isOriginal"
                                          << "0.5";
        QTest::newRow("ingredients as text") << "ingredients"
                                             << "'[]'";
        QTest::newRow("ingredients as number") << "ingredients"
                                               << "3";
        QTest::newRow("absent ingredients") << "ingredients"
                                            << "NULL";
    }

    void rowsReadAsTheirColumnValuesConvert()
    {
        QFETCH(QString, column);
        QFETCH(QString, literal);
        ScopedStore store;
        Food food = sampleFood();
        // Barcode and ingredients are filled in first, so the rows that set them to NULL replace a
        // real value.
        food.barcode = QStringLiteral("4006381333931");
        food.ingredients
            = QList<FoodIngredient> { { QUuid::createUuid(), QStringLiteral("oats"), 5, 30, 3, 160 } };
        FoodActionsCoreData::addFood(store, food);
        // The column and literal come from the table above, and a literal cannot be bound here
        // because its SQL type is the point of the test.
        QVERIFY(store.exec(QStringLiteral("UPDATE FoodEntity SET \"%1\" = %2").arg(column, literal)));
        // Drops the object held from the add, which still has the values from before this direct
        // update.
        store.context().reset();

        const auto fetched = store.context().fetchFirst<FoodEntity>(FoodEntity::fetchRequest());
        QVERIFY(fetched);
        // The columns are listed in the order of the entity's attributes, because setValues below
        // assigns by position. Any other order would put values into the wrong fields.
        QStringList names;
        for (const auto &attribute : FoodEntity::entityDescription().attributes)
            names.append(QLatin1Char('"') + attribute.name + QLatin1Char('"'));
        QSqlQuery query(store.database());
        QVERIFY(query.exec(QStringLiteral("SELECT %1 FROM FoodEntity").arg(names.join(QLatin1Char(',')))));
        QVERIFY(query.next());
        QVariantList columns;
        for (int i = 0; i < names.size(); ++i)
            columns.append(query.value(i));
        // Built outside the context from the values Qt's driver returned, this object serves as
        // the reference for the faster path.
        FoodEntity expected;
        expected.setValues(columns);
        // Compares the whole row, so a bad value in one column must not disturb its neighbours
        // either.
        QCOMPARE(fetched->values(), expected.values());
    }

    void unknownAttributeIsAnError()
    {
        ScopedStore store;
        // A misspelt attribute has to throw. An empty result would look the same as a query that
        // found no rows.
        QVERIFY_THROWS_EXCEPTION(StoreError,
            store.context().fetch<FoodEntity>(FoodEntity::fetchRequest().where(QStringLiteral("nope"), 1)));
    }
};

QTEST_GUILESS_MAIN(TestManagedObjectContext)
#include "tst_managedobjectcontext.moc"
