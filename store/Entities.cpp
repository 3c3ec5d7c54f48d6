/*
 * Builds the column tables through which the row classes describe, read and write themselves. Each
 * table() holds a function-local static, so its table is made on the first call and the same
 * object is returned from then on. StoredRow reaches it through Row::table() for the entity
 * description, values(), setValues() and readRow(), which pair columns with fields by position.
 * Each list is therefore the stored order, and moving an entry would pair fields with other
 * columns' values.
 */
#include "store/Entities.h"

namespace {

// The columns a logged food and a saved food share, in the order both tables keep them
// (a logged food adds its own between them).
template<class Row> struct FoodValueColumns
{
    // BRIVO_COLUMN makes the column's name from the field's, so renaming a field also renames its
    // stored column.
    static Column<Row> barcode() { return BRIVO_COLUMN(Row, barcode); }
    static Column<Row> bookmarkedDate() { return BRIVO_COLUMN(Row, bookmarkedDate); }
    static Column<Row> carbs() { return BRIVO_COLUMN(Row, carbs); }
    static Column<Row> fats() { return BRIVO_COLUMN(Row, fats); }
    static Column<Row> ethanolCarbRatio() { return BRIVO_COLUMN(Row, ethanolCarbRatio); }
    static Column<Row> id() { return BRIVO_COLUMN(Row, id); }
    static Column<Row> image() { return BRIVO_COLUMN(Row, image); }
    static Column<Row> ingredients() { return BRIVO_COLUMN(Row, ingredients); }
    // The column default is taken from a newly built Row, so it differs by table: FoodEntity's
    // constructor sets true, giving 1, while SavedFoodEntity keeps false, giving 0.
    static Column<Row> isOriginal() { return BRIVO_COLUMN(Row, isOriginal); }
    static Column<Row> name() { return BRIVO_COLUMN(Row, name); }
    static Column<Row> protein() { return BRIVO_COLUMN(Row, protein); }
    static Column<Row> quantity() { return BRIVO_COLUMN(Row, quantity); }
    static Column<Row> rating() { return BRIVO_COLUMN(Row, rating); }
    static Column<Row> servingCalories() { return BRIVO_COLUMN(Row, servingCalories); }
    static Column<Row> tip1() { return BRIVO_COLUMN(Row, tip1); }
    static Column<Row> tip2() { return BRIVO_COLUMN(Row, tip2); }
    static Column<Row> tip3() { return BRIVO_COLUMN(Row, tip3); }
    static Column<Row> originalId() { return BRIVO_COLUMN(Row, originalId); }
};

} // namespace

const EntityTable<FoodEntity> &FoodEntity::table()
{
    using Shared = FoodValueColumns<FoodEntity>;
    // ethanolCarbRatio stands before id here but after image in the saved table, so one list
    // cannot be copied over the other.
    static const EntityTable<FoodEntity> table { EntityKind::food, QStringLiteral("FoodEntity"),
        { Shared::barcode(), Shared::bookmarkedDate(), Shared::carbs(), BRIVO_COLUMN(FoodEntity, date),
            Shared::fats(), Shared::ethanolCarbRatio(), Shared::id(), Shared::image(), Shared::ingredients(),
            BRIVO_COLUMN(FoodEntity, isBookmarked), Shared::isOriginal(), Shared::name(), Shared::protein(),
            Shared::quantity(), Shared::rating(), Shared::servingCalories(), Shared::tip1(), Shared::tip2(),
            Shared::tip3(), Shared::originalId() } };
    return table;
}

const EntityTable<SavedFoodEntity> &SavedFoodEntity::table()
{
    using Shared = FoodValueColumns<SavedFoodEntity>;
    static const EntityTable<SavedFoodEntity> table {
        EntityKind::savedFood, QStringLiteral("SavedFoodEntity"),
        { Shared::barcode(), Shared::bookmarkedDate(), Shared::carbs(), Shared::fats(), Shared::id(),
            Shared::image(), Shared::ethanolCarbRatio(), Shared::ingredients(), Shared::isOriginal(),
            Shared::name(), Shared::protein(), Shared::quantity(), Shared::rating(),
            Shared::servingCalories(), Shared::tip1(), Shared::tip2(), Shared::tip3(), Shared::originalId() }
    };
    return table;
}

const EntityTable<ExerciseEntity> &ExerciseEntity::table()
{
    using E = ExerciseEntity;
    // The field types pick the column types: met, weight and intensity are Double, duration is
    // Int32.
    static const EntityTable<E> table { EntityKind::exercise, QStringLiteral("ExerciseEntity"),
        { BRIVO_COLUMN(E, name), BRIVO_COLUMN(E, met), BRIVO_COLUMN(E, weight), BRIVO_COLUMN(E, duration),
            BRIVO_COLUMN(E, id), BRIVO_COLUMN(E, type), BRIVO_COLUMN(E, text), BRIVO_COLUMN(E, date),
            BRIVO_COLUMN(E, intensity) } };
    return table;
}

const EntityTable<WeightLogEntity> &WeightLogEntity::table()
{
    using E = WeightLogEntity;
    // weight is a qint32 here and so holds whole numbers only, unlike the double of that name in
    // ExerciseEntity.
    static const EntityTable<E> table { EntityKind::weightLog, QStringLiteral("WeightLogEntity"),
        { BRIVO_COLUMN(E, date), BRIVO_COLUMN(E, id), BRIVO_COLUMN(E, measurementType),
            BRIVO_COLUMN(E, weight) } };
    return table;
}

const EntityTable<StreaksDayEnity> &StreaksDayEnity::table()
{
    using E = StreaksDayEnity;
    // hasLoggedToday has the column default 0; when a row is read, any nonzero integer counts as
    // true.
    static const EntityTable<E> table { EntityKind::streakDay, QStringLiteral("StreaksDayEnity"),
        { BRIVO_COLUMN(E, id), BRIVO_COLUMN(E, date), BRIVO_COLUMN(E, hasLoggedToday) } };
    return table;
}
