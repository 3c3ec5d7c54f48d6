#include "store/RecordReads.h"

#include "model/Food.h"
#include "platform/Clock.h"
#include "store/EntityConversions.h"
#include "store/EntityTable.h"
#include "store/ManagedObjectContext.h"
#include "store/StoreError.h"

#include <type_traits>

namespace {

// Column column of the current row as the field Member of Row reads it from a row.
template<class Row, auto Member> auto field(const RowReader &reader, int column)
{
    using Field = std::remove_cvref_t<decltype(std::declval<Row &>().*Member)>;
    return ColumnTraits<Field>::fromRow(reader.value(column), EntityTableDetail::fresh<Row, Member>());
}

int columnOf(const EntityDescription &entity, const char *attribute)
{
    const int index = entity.indexOf(QLatin1String(attribute));
    Q_ASSERT(index >= 0);
    return index;
}

// Where each attribute of a food stands in a fetched row; resolved once.
struct FoodColumns
{
    const EntityDescription &entity = FoodEntity::entityDescription();
    int date = columnOf(entity, "date");
    int name = columnOf(entity, "name");
    int id = columnOf(entity, "id");
    int carbs = columnOf(entity, "carbs");
    int protein = columnOf(entity, "protein");
    int fats = columnOf(entity, "fats");
    int ethanolCarbRatio = columnOf(entity, "ethanolCarbRatio");
    int servingCalories = columnOf(entity, "servingCalories");
    int image = columnOf(entity, "image");
    int quantity = columnOf(entity, "quantity");
    int barcode = columnOf(entity, "barcode");
    int rating = columnOf(entity, "rating");
    int tip1 = columnOf(entity, "tip1");
    int tip2 = columnOf(entity, "tip2");
    int tip3 = columnOf(entity, "tip3");
    int ingredients = columnOf(entity, "ingredients");
    int isBookmarked = columnOf(entity, "isBookmarked");
    int bookmarkedDate = columnOf(entity, "bookmarkedDate");
    int isOriginal = columnOf(entity, "isOriginal");
    int originalId = columnOf(entity, "originalId");
};

// An ingredients column as IngredientsTransformer::fromColumn reads the value a row object
// keeps of it: only bytes are a list. The bytes are copied out of SQLite's row and decoded
// when the list is first read, so a fetch pays for no list that nobody reads.
IngredientList ingredientsOf(const StoredValue &value)
{
    if (value.type() != StoredValue::Type::Blob)
        return std::nullopt;
    const QByteArrayView bytes = value.blobView();
    return IngredientList::fromStoredBytes(bytes.toByteArray(), &IngredientsTransformer::decode);
}

// Appends the food of the current row to foods, as EntityConversions::food() reads its row
// object; a row without date or name adds none. The record is filled where it is kept.
void appendFood(QList<Food> &foods, const RowReader &row, const FoodColumns &c)
{
    using E = FoodEntity;
    auto date = field<E, &E::date>(row, c.date);
    if (!date)
        return;
    auto name = field<E, &E::name>(row, c.name);
    if (!name)
        return;
    Food &food = foods.emplaceBack();
    // A fresh id draws on the system's random source, for rows without one only.
    const auto id = field<E, &E::id>(row, c.id);
    food.id = id ? *id : QUuid::createUuid();
    food.date = std::move(*date);
    food.name = std::move(*name);
    food.carbs = field<E, &E::carbs>(row, c.carbs);
    food.protein = field<E, &E::protein>(row, c.protein);
    food.fats = field<E, &E::fats>(row, c.fats);
    food.ethanolCarbRatio
        = EntityConversions::ratioFromStored(field<E, &E::ethanolCarbRatio>(row, c.ethanolCarbRatio));
    food.servingCalories = field<E, &E::servingCalories>(row, c.servingCalories);
    food.image = field<E, &E::image>(row, c.image);
    food.quantity = field<E, &E::quantity>(row, c.quantity);
    food.barcode = field<E, &E::barcode>(row, c.barcode);
    // A health score needs all three tips.
    if (auto tip1 = field<E, &E::tip1>(row, c.tip1)) {
        if (auto tip2 = field<E, &E::tip2>(row, c.tip2)) {
            if (auto tip3 = field<E, &E::tip3>(row, c.tip3))
                food.healthRating = HealthRating { field<E, &E::rating>(row, c.rating), std::move(*tip1),
                    std::move(*tip2), std::move(*tip3) };
        }
    }
    food.ingredients = ingredientsOf(row.value(c.ingredients));
    food.isBookmarked = field<E, &E::isBookmarked>(row, c.isBookmarked);
    food.bookmarkedDate = field<E, &E::bookmarkedDate>(row, c.bookmarkedDate);
    food.isOriginal = field<E, &E::isOriginal>(row, c.isOriginal);
    food.originalId = field<E, &E::originalId>(row, c.originalId);
    food.isForEdtingSavedFood = false;
}

struct ExerciseColumns
{
    const EntityDescription &entity = ExerciseEntity::entityDescription();
    int name = columnOf(entity, "name");
    int duration = columnOf(entity, "duration");
    int type = columnOf(entity, "type");
    int text = columnOf(entity, "text");
    int intensity = columnOf(entity, "intensity");
    int met = columnOf(entity, "met");
    int weight = columnOf(entity, "weight");
    int id = columnOf(entity, "id");
    int date = columnOf(entity, "date");
};

// The exercise of the current row, as EntityConversions::exercise() reads its row object.
Exercise exerciseOf(const RowReader &row, const ExerciseColumns &c, const Clock &clock)
{
    using E = ExerciseEntity;
    Exercise exercise;
    exercise.name = field<E, &E::name>(row, c.name);
    exercise.duration = field<E, &E::duration>(row, c.duration);
    exercise.type = exerciseTypeFromStoredText(field<E, &E::type>(row, c.type));
    exercise.text = field<E, &E::text>(row, c.text);
    exercise.intensity = field<E, &E::intensity>(row, c.intensity);
    exercise.met = field<E, &E::met>(row, c.met);
    exercise.weight = field<E, &E::weight>(row, c.weight);
    const auto id = field<E, &E::id>(row, c.id);
    exercise.id = id ? *id : QUuid::createUuid();
    auto date = field<E, &E::date>(row, c.date);
    exercise.date = date ? std::move(*date) : clock.now();
    exercise.source = Exercise::DataSource::native;
    exercise.externalCalories.reset();
    return exercise;
}

// Rows are read by the columns of Row: a request of another entity is a caller's fault.
template<class Row> void requireEntity(const FetchRequest &request)
{
    if (request.entityName != Row::entityDescription().name)
        throw StoreError(QStringLiteral("Store"), 1,
            QStringLiteral("A read of %1 asked for %2")
                .arg(Row::entityDescription().name, request.entityName));
}

// Room is made for as many rows as the last read of the same form gave; a list left far
// larger than its records (a long range read before a short one) gives the rest back.
template<class Record> void fitCapacity(QList<Record> &records)
{
    if (records.capacity() > 2 * records.size() + 16)
        records.squeeze();
}

} // namespace

namespace RecordReads {

QList<Food> foods(ManagedObjectContext &context, const FetchRequest &request)
{
    requireEntity<FoodEntity>(request);
    static const FoodColumns columns;
    QList<Food> result;
    context.readRows(
        request, [&](qsizetype rows) { result.reserve(rows); },
        [&](const RowReader &row) { appendFood(result, row, columns); },
        [&](const ManagedObject &object) {
            if (auto food = EntityConversions::food(static_cast<const FoodEntity &>(object)))
                result.append(std::move(*food));
        });
    fitCapacity(result);
    return result;
}

QList<Exercise> exercises(ManagedObjectContext &context, const FetchRequest &request, const Clock &clock)
{
    requireEntity<ExerciseEntity>(request);
    static const ExerciseColumns columns;
    QList<Exercise> result;
    context.readRows(
        request, [&](qsizetype rows) { result.reserve(rows); },
        [&](const RowReader &row) { result.append(exerciseOf(row, columns, clock)); },
        [&](const ManagedObject &object) {
            result.append(EntityConversions::exercise(static_cast<const ExerciseEntity &>(object), clock));
        });
    fitCapacity(result);
    return result;
}

} // namespace RecordReads
