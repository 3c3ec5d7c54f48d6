#include "model/FirebaseFoodRecord.h"

#include "model/Food.h"
#include "model/MeasurementType.h"
#include "model/RecordCoding.h"
#include "platform/Clock.h"

#include <cmath>
#include <limits>

namespace {

using Kind = DecodingError::Kind;
using RecordCoding::assign;

// Typed readers over a document map. Whole numbers accept any integral number (the store
// may hand back doubles for whole values); dates must be timestamps (QDateTime).
class DocumentReader
{
public:
    DocumentReader(const QVariantMap &map, const QString &path, DecodingError *error)
        : m_map(map)
        , m_path(path)
        , m_error(error)
    {
    }

    // Treats a key holding null like a missing key and reports no error, which lets optional
    // fields be skipped quietly.
    bool has(const QString &key) const
    {
        const auto it = m_map.constFind(key);
        return it != m_map.constEnd() && it->isValid() && !it->isNull();
    }

    // The base of the typed readers. A missing key and a key holding null both fail, but with
    // different error kinds, so the caller can tell them apart.
    std::optional<QVariant> required(const QString &key) const
    {
        const auto it = m_map.constFind(key);
        if (it == m_map.constEnd()) {
            fail(Kind::keyNotFound, key, QStringLiteral("No value associated with key \"%1\".").arg(key));
            return std::nullopt;
        }
        if (!it->isValid() || it->isNull()) {
            fail(Kind::valueNotFound, key, QStringLiteral("Expected a value but found null instead."));
            return std::nullopt;
        }
        return *it;
    }

    // Switches on the stored type instead of letting QVariant convert, since QVariant would also
    // turn text such as "12" or a bool into a number.
    std::optional<qint64> integer(const QString &key) const
    {
        const auto v = required(key);
        if (!v)
            return std::nullopt;
        switch (v->typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
            return v->toLongLong();
        case QMetaType::ULongLong:
            // A larger unsigned value would turn negative in qint64, so it falls through to the
            // mismatch below.
            if (v->toULongLong() <= quint64(std::numeric_limits<qint64>::max()))
                return v->toLongLong();
            break;
        case QMetaType::Double: {
            const double d = v->toDouble();
            // 3.0 reads as 3, while 3.5, NaN and infinity are mismatches. The bound lies just
            // under 2^63 (about 9.223e18), because casting a double outside the qint64 range is
            // undefined.
            if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.2e18)
                return qint64(d);
            break;
        }
        default:
            break;
        }
        return mismatch(key, "Int");
    }

    // Whole numbers are accepted as well, so a quantity stored as 2 reads as 2.0. Text and bools
    // are mismatches.
    std::optional<double> real(const QString &key) const
    {
        const auto v = required(key);
        if (!v)
            return std::nullopt;
        switch (v->typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            return v->toDouble();
        default:
            return mismatch(key, "Double");
        }
    }

    // The type must be exactly bool: a stored 1 or "true" is a mismatch, not true.
    std::optional<bool> boolean(const QString &key) const
    {
        const auto v = requiredOfType(key, QMetaType::Bool, "Bool");
        if (!v)
            return std::nullopt;
        return v->toBool();
    }

    std::optional<QString> text(const QString &key) const
    {
        const auto v = requiredOfType(key, QMetaType::QString, "String");
        if (!v)
            return std::nullopt;
        return v->toString();
    }

    // Can fail in two ways: a value that is not text is a type mismatch, while text that does not
    // parse as a UUID is reported as corrupted data.
    std::optional<QUuid> uuid(const QString &key) const
    {
        const auto t = text(key);
        if (!t)
            return std::nullopt;
        const auto parsed = Coding::uuidFromText(*t);
        if (!parsed) {
            fail(Kind::dataCorrupted, key,
                QStringLiteral("Attempted to decode UUID from invalid UUID string."));
            return std::nullopt;
        }
        return parsed;
    }

    std::optional<QDateTime> timestamp(const QString &key) const
    {
        const auto v = required(key);
        if (!v)
            return std::nullopt;
        // The type is checked first because QVariant would convert date text to a QDateTime, and
        // only real timestamps are accepted here.
        if (v->typeId() != QMetaType::QDateTime || !v->toDateTime().isValid())
            return mismatch(key, "Timestamp");
        return v->toDateTime();
    }

    // Checks only that the value is a list; the elements stay untyped and are checked by whoever
    // decodes them.
    std::optional<QVariantList> list(const QString &key) const
    {
        const auto v = requiredOfType(key, QMetaType::QVariantList, "Array<Any>");
        if (!v)
            return std::nullopt;
        return v->toList();
    }

    // Optional forms: absent or null reads as an engaged outer optional holding nothing.
    template<class T>
    std::optional<std::optional<T>> optional(
        const QString &key, std::optional<T> (DocumentReader::*read)(const QString &) const) const
    {
        // The inner optional is wrapped into an engaged outer one, which means "read successfully,
        // nothing there". An empty outer optional means failure.
        if (!has(key))
            return std::optional<T>();
        auto value = (this->*read)(key);
        // A value that is present but malformed fails the whole read; it is not passed off as
        // absent.
        if (!value)
            return std::nullopt;
        return std::optional<T>(std::move(*value));
    }

    // Lets code outside the class, such as the nested decoders, report errors under the same path
    // this reader would use.
    QString path(const QString &key) const { return Coding::joinPath(m_path, key); }
    DecodingError *error() const { return m_error; }

private:
    void fail(Kind kind, const QString &key, const QString &description) const
    {
        Coding::setError(m_error, kind, path(key), description);
    }
    // A required value whose type is exactly type; reports the mismatch as expected.
    std::optional<QVariant> requiredOfType(
        const QString &key, QMetaType::Type type, const char *expected) const
    {
        const auto v = required(key);
        if (!v)
            return std::nullopt;
        // Compares the type id exactly, so a value that could merely be converted to the expected
        // type is refused.
        if (v->typeId() != type)
            return mismatch(key, expected);
        return v;
    }
    // Returns nullopt_t, which converts to any optional, so each reader can record the error and
    // return in one statement whatever its own result type.
    std::nullopt_t mismatch(const QString &key, const char *expected) const
    {
        fail(Kind::typeMismatch, key,
            QStringLiteral("Expected to decode %1 but found another value instead.")
                .arg(QLatin1String(expected)));
        return std::nullopt;
    }

    // Held by reference, so the map must outlive the reader. The decoders below keep the map in a
    // local declared before the reader, or use their own parameter.
    const QVariantMap &m_map;
    QString m_path;
    DecodingError *m_error;
};

// The gate for each nested record. An invalid or null variant also fails here, since its type is
// not QVariantMap.
std::optional<QVariantMap> asMap(const QVariant &value, const QString &path, DecodingError *error)
{
    if (value.typeId() != QMetaType::QVariantMap) {
        Coding::setError(error, Kind::typeMismatch, path,
            QStringLiteral("Expected to decode Dictionary<String, Any> but found another value "
                           "instead."));
        return std::nullopt;
    }
    return value.toMap();
}

// These keys must match the ones healthRatingFromDocument asks for; it requires all four, so none
// may be left out.
QVariantMap healthRatingDocument(const HealthRating &rating)
{
    return QVariantMap { { QStringLiteral("rating"), rating.rating }, { QStringLiteral("tip1"), rating.tip1 },
        { QStringLiteral("tip2"), rating.tip2 }, { QStringLiteral("tip3"), rating.tip3 } };
}

std::optional<HealthRating> healthRatingFromDocument(
    const QVariant &value, const QString &path, DecodingError *e)
{
    const auto map = asMap(value, path, e);
    if (!map)
        return std::nullopt;
    const DocumentReader r(*map, path, e);
    HealthRating rating;
    // The chain stops at the first field that cannot be read, so the error describes that field
    // and later ones are not tried.
    if (!assign(r.integer(QStringLiteral("rating")), rating.rating)
        || !assign(r.text(QStringLiteral("tip1")), rating.tip1)
        || !assign(r.text(QStringLiteral("tip2")), rating.tip2)
        || !assign(r.text(QStringLiteral("tip3")), rating.tip3))
        return std::nullopt;
    return rating;
}

QVariantList ingredientsDocument(const QList<FoodIngredient> &list)
{
    QVariantList out;
    for (const FoodIngredient &i : list) {
        // The id is written as text because the reader takes it back through uuid(), which accepts
        // only strings.
        out.append(QVariantMap { { QStringLiteral("id"), i.idText() }, { QStringLiteral("name"), i.name },
            { QStringLiteral("protein"), i.protein }, { QStringLiteral("carbs"), i.carbs },
            { QStringLiteral("fats"), i.fats }, { QStringLiteral("calories"), i.calories },
            { QStringLiteral("isAdded"), i.isAdded } });
    }
    return out;
}

std::optional<QList<FoodIngredient>> ingredientsFromDocument(
    const QVariantList &list, const QString &path, DecodingError *e)
{
    QList<FoodIngredient> out;
    // Order is kept, and one bad element rejects the whole list. The index goes into the path so
    // the error points at the failing ingredient.
    for (qsizetype index = 0; index < list.size(); ++index) {
        const QString itemPath = Coding::joinPath(path, QString::number(index));
        const auto map = asMap(list.at(index), itemPath, e);
        if (!map)
            return std::nullopt;
        const DocumentReader r(*map, itemPath, e);
        FoodIngredient ingredient;
        if (!assign(r.uuid(QStringLiteral("id")), ingredient.id)
            || !assign(r.text(QStringLiteral("name")), ingredient.name)
            || !assign(r.integer(QStringLiteral("protein")), ingredient.protein)
            || !assign(r.integer(QStringLiteral("carbs")), ingredient.carbs)
            || !assign(r.integer(QStringLiteral("fats")), ingredient.fats)
            || !assign(r.integer(QStringLiteral("calories")), ingredient.calories)
            || !assign(r.boolean(QStringLiteral("isAdded")), ingredient.isAdded))
            return std::nullopt;
        out.append(ingredient);
    }
    return out;
}

// Reads an optional ingredient list under "ingredients".
bool readIngredients(const DocumentReader &r, std::optional<QList<FoodIngredient>> &target)
{
    // The outer optional tells whether the read worked, the inner one whether there was a list at
    // all.
    const auto list = r.optional<QVariantList>(QStringLiteral("ingredients"), &DocumentReader::list);
    if (!list)
        return false;
    // No list counts as success and clears the target. An empty list goes on instead and gives an
    // engaged, empty list, so the two stay distinct.
    if (!*list) {
        target.reset();
        return true;
    }
    // The reader's own path and error target are handed on, so a fault inside an ingredient is
    // reported with its full position.
    const auto decoded = ingredientsFromDocument(**list, r.path(QStringLiteral("ingredients")), r.error());
    if (!decoded)
        return false;
    target = *decoded;
    return true;
}

} // namespace

// ---- FoodHistoryItem::EditType

QVariantMap FoodHistoryItem::EditType::toDocument() const
{
    // The kind is carried by the key itself. The value is an empty map, not null, because
    // fromDocument insists on a map under either key.
    if (kind == Kind::manually)
        return QVariantMap { { QStringLiteral("manually"), QVariantMap() } };
    return QVariantMap { { QStringLiteral("fixFood"), QVariantMap { { QStringLiteral("issue"), issue } } } };
}

std::optional<FoodHistoryItem::EditType> FoodHistoryItem::EditType::fromDocument(
    const QVariant &value, DecodingError *error, const QString &path)
{
    const auto map = asMap(value, path, error);
    if (!map)
        return std::nullopt;
    const bool manually = map->contains(QStringLiteral("manually"));
    const bool fixFood = map->contains(QStringLiteral("fixFood"));
    // Equal flags mean both keys or neither are present, and both cases are refused. Other keys in
    // the map are ignored.
    if (manually == fixFood) {
        // DecodingError::Kind is spelled out because inside EditType the plain name Kind means the
        // edit kind.
        Coding::setError(
            error, DecodingError::Kind::typeMismatch, path, QString::fromLatin1(kInvalidNumberOfKeys));
        return std::nullopt;
    }
    if (manually) {
        // Only the type of the value matters here, so its content is dropped: {"manually":{}}
        // passes and {"manually":null} fails.
        if (!asMap(map->value(QStringLiteral("manually")), Coding::joinPath(path, QStringLiteral("manually")),
                error))
            return std::nullopt;
        return EditType::manually();
    }
    const QString fixPath = Coding::joinPath(path, QStringLiteral("fixFood"));
    const auto payload = asMap(map->value(QStringLiteral("fixFood")), fixPath, error);
    if (!payload)
        return std::nullopt;
    // The temporary reader is fine here: text() returns its own copy, and payload outlives the
    // call.
    const auto issue = DocumentReader(*payload, fixPath, error).text(QStringLiteral("issue"));
    if (!issue)
        return std::nullopt;
    return EditType::fixFood(*issue);
}

// ---- FoodHistoryItem::Data

FoodHistoryItem::Data FoodHistoryItem::Data::of(const Food &food)
{
    // The values are matched to Data's members by position. Several neighbours are qint64, so
    // swapping two, such as carbs and protein, would compile and store wrong figures. The calories
    // are those of one serving, not the total for the quantity.
    return Data { food.name, food.servingCalories, food.carbs, food.protein, food.fats, food.quantity,
        food.ingredients };
}

QVariantMap FoodHistoryItem::Data::toDocument() const
{
    QVariantMap map { { QStringLiteral("name"), name }, { QStringLiteral("calories"), calories },
        { QStringLiteral("carbs"), carbs }, { QStringLiteral("protein"), protein },
        { QStringLiteral("fats"), fats }, { QStringLiteral("quantity"), quantity } };
    // An empty list is still written, so reading it back keeps the difference between no
    // ingredients and no list.
    if (ingredients)
        map.insert(QStringLiteral("ingredients"), ingredientsDocument(*ingredients));
    return map;
}

std::optional<FoodHistoryItem::Data> FoodHistoryItem::Data::fromDocument(
    const QVariant &value, DecodingError *error, const QString &path)
{
    const auto map = asMap(value, path, error);
    if (!map)
        return std::nullopt;
    const DocumentReader r(*map, path, error);
    Data data;
    // Everything but the ingredients is required. The calories are read under "calories" here,
    // while the record itself uses "servingCalories".
    if (!assign(r.text(QStringLiteral("name")), data.name)
        || !assign(r.integer(QStringLiteral("calories")), data.calories)
        || !assign(r.integer(QStringLiteral("carbs")), data.carbs)
        || !assign(r.integer(QStringLiteral("protein")), data.protein)
        || !assign(r.integer(QStringLiteral("fats")), data.fats)
        || !assign(r.real(QStringLiteral("quantity")), data.quantity)
        || !readIngredients(r, data.ingredients))
        return std::nullopt;
    return data;
}

// ---- FoodHistoryItem

QVariantMap FoodHistoryItem::toDocument() const
{
    // The date stays a QDateTime, since the reader refuses a date written as text.
    return QVariantMap { { QStringLiteral("editType"), editType.toDocument() },
        { QStringLiteral("old"), old.toDocument() }, { QStringLiteral("new"), new_.toDocument() },
        { QStringLiteral("date"), date } };
}

std::optional<FoodHistoryItem> FoodHistoryItem::fromDocument(
    const QVariant &value, DecodingError *error, const QString &path)
{
    const auto map = asMap(value, path, error);
    if (!map)
        return std::nullopt;
    const DocumentReader r(*map, path, error);
    // A nested value: present, then decoded by its own type under its key's path.
    const auto nested = [&](const QString &key, auto decode, auto &field) {
        // required() has already recorded the error when the key is missing or null, so the lambda
        // only has to return false. The error and path are passed explicitly because default
        // arguments do not carry over to a call through a function pointer.
        const auto value = r.required(key);
        return value && assign(decode(*value, error, r.path(key)), field);
    };
    FoodHistoryItem item;
    if (!nested(QStringLiteral("editType"), &EditType::fromDocument, item.editType)
        || !nested(QStringLiteral("old"), &Data::fromDocument, item.old)
        || !nested(QStringLiteral("new"), &Data::fromDocument, item.new_)
        || !assign(r.timestamp(QStringLiteral("date")), item.date))
        return std::nullopt;
    return item;
}

// ---- FirebaseFoodRecord

FirebaseFoodRecord FirebaseFoodRecord::fromFood(const Food &food)
{
    FirebaseFoodRecord record;
    record.id = food.id;
    record.date = food.date;
    record.name = food.name;
    record.carbs = food.carbs;
    record.protein = food.protein;
    record.fats = food.fats;
    record.ethanolCarbRatio = food.ethanolCarbRatio;
    record.servingCalories = food.servingCalories;
    record.image = food.image;
    record.quantity = food.quantity;
    record.barcode = food.barcode;
    record.healthRating = food.healthRating;
    record.ingredients = food.ingredients;
    record.isBookmarked = food.isBookmarked;
    record.bookmarkedDate = food.bookmarkedDate;
    record.isOriginal = food.isOriginal;
    record.originalId = food.originalId;
    // Set without looking at the food, so a food whose own flag is true still gives a record with
    // false.
    record.isForEdtingSavedFood = false;
    return record;
}

FirebaseFoodRecord FirebaseFoodRecord::updated(
    const Food &food, const FoodHistoryItem::EditType &editType) const
{
    // Only the id and the values kept in a history snapshot are compared. A food that differs just
    // in its image or bookmark therefore counts as unchanged, and the result keeps this record's
    // values for those.
    const bool unchanged = food.id == id && food.servingCalories == servingCalories && food.carbs == carbs
        && food.protein == protein && food.fats == fats && food.quantity == quantity && food.name == name
        && food.ingredients == ingredients;
    if (unchanged)
        return *this;

    // Starts from the food, so the fields outside the snapshot are taken from it too. The result
    // has no documentId, whereas the unchanged record above keeps its own; a caller that needs the
    // id must hold on to it.
    FirebaseFoodRecord next = fromFood(food);
    // The earlier history is copied before the new item is appended, which keeps the oldest edit
    // first. Changing the quantity from 1 to 2 on a record with three items gives four, the last
    // with old quantity 1 and new quantity 2.
    next.history = history;
    FoodHistoryItem item;
    item.editType = editType;
    // Filled by position like Data::of, so both must follow the order in which Data declares its
    // members.
    item.old = FoodHistoryItem::Data { name, servingCalories, carbs, protein, fats, quantity, ingredients };
    item.new_ = FoodHistoryItem::Data::of(food);
    item.date = Clock::currentDateTime();
    next.history.append(item);
    return next;
}

// The fields written without a condition are the ones fromDocument requires. Making one of them
// conditional would leave documents that can no longer be read.
QVariantMap FirebaseFoodRecord::toDocument() const
{
    QVariantMap d;
    d.insert(QStringLiteral("id"), Coding::uuidText(id));
    d.insert(QStringLiteral("date"), date);
    d.insert(QStringLiteral("name"), name);
    d.insert(QStringLiteral("carbs"), carbs);
    d.insert(QStringLiteral("protein"), protein);
    d.insert(QStringLiteral("fats"), fats);
    if (ethanolCarbRatio)
        d.insert(QStringLiteral("ethanolCarbRatio"), *ethanolCarbRatio);
    d.insert(QStringLiteral("servingCalories"), servingCalories);
    if (image)
        d.insert(QStringLiteral("image"), *image);
    d.insert(QStringLiteral("quantity"), quantity);
    if (barcode)
        d.insert(QStringLiteral("barcode"), *barcode);
    if (healthRating)
        d.insert(QStringLiteral("healthRating"), healthRatingDocument(*healthRating));
    if (ingredients)
        d.insert(QStringLiteral("ingredients"), ingredientsDocument(*ingredients));
    d.insert(QStringLiteral("isBookmarked"), isBookmarked);
    if (bookmarkedDate)
        d.insert(QStringLiteral("bookmarkedDate"), *bookmarkedDate);
    d.insert(QStringLiteral("isOriginal"), isOriginal);
    if (originalId)
        d.insert(QStringLiteral("originalId"), Coding::uuidText(*originalId));
    d.insert(QStringLiteral("isForEdtingSavedFood"), isForEdtingSavedFood);
    // Written even when there are no edits, because fromDocument fails without a "history" list.
    QVariantList items;
    for (const FoodHistoryItem &item : history)
        items.append(item.toDocument());
    d.insert(QStringLiteral("history"), items);
    return d;
}

std::optional<FirebaseFoodRecord> FirebaseFoodRecord::fromDocument(
    const QVariantMap &document, const std::optional<QString> &documentId, DecodingError *error)
{
    // The path starts empty at the document's root, and nested decoders extend it key by key.
    const DocumentReader r(document, {}, error);
    FirebaseFoodRecord rec;
    // Comes from the caller, since the id is not among the document's fields.
    rec.documentId = documentId;

    if (!assign(r.uuid(QStringLiteral("id")), rec.id)
        || !assign(r.timestamp(QStringLiteral("date")), rec.date)
        || !assign(r.text(QStringLiteral("name")), rec.name)
        || !assign(r.integer(QStringLiteral("carbs")), rec.carbs)
        || !assign(r.integer(QStringLiteral("protein")), rec.protein)
        || !assign(r.integer(QStringLiteral("fats")), rec.fats)
        || !assign(r.integer(QStringLiteral("servingCalories")), rec.servingCalories)
        || !assign(r.optional<double>(QStringLiteral("ethanolCarbRatio"), &DocumentReader::real),
            rec.ethanolCarbRatio)
        || !assign(r.optional<QString>(QStringLiteral("image"), &DocumentReader::text), rec.image)
        || !assign(r.optional<QString>(QStringLiteral("barcode"), &DocumentReader::text), rec.barcode)
        || !assign(r.real(QStringLiteral("quantity")), rec.quantity))
        return std::nullopt;
    // Handled apart from the other optionals because its decoder is not a DocumentReader member,
    // which optional() needs. The effect is the same: missing or null leaves it unset, and a
    // malformed rating fails the record.
    if (r.has(QStringLiteral("healthRating"))) {
        const auto rating = healthRatingFromDocument(
            document.value(QStringLiteral("healthRating")), r.path(QStringLiteral("healthRating")), error);
        if (!rating)
            return std::nullopt;
        rec.healthRating = *rating;
    }
    if (!readIngredients(r, rec.ingredients)
        || !assign(r.boolean(QStringLiteral("isBookmarked")), rec.isBookmarked)
        || !assign(r.optional<QDateTime>(QStringLiteral("bookmarkedDate"), &DocumentReader::timestamp),
            rec.bookmarkedDate)
        || !assign(r.boolean(QStringLiteral("isOriginal")), rec.isOriginal)
        || !assign(r.optional<QUuid>(QStringLiteral("originalId"), &DocumentReader::uuid), rec.originalId)
        || !assign(r.boolean(QStringLiteral("isForEdtingSavedFood")), rec.isForEdtingSavedFood))
        return std::nullopt;
    // The list itself is required, but it may be empty.
    const auto history = r.list(QStringLiteral("history"));
    if (!history)
        return std::nullopt;
    // A single unreadable history item rejects the whole record, and its index in the path shows
    // which one it was.
    for (qsizetype index = 0; index < history->size(); ++index) {
        const auto item = FoodHistoryItem::fromDocument(
            history->at(index), error, Coding::joinPath(QStringLiteral("history"), QString::number(index)));
        if (!item)
            return std::nullopt;
        rec.history.append(*item);
    }
    return rec;
}
