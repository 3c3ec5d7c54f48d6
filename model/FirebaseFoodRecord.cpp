#include "model/FirebaseFoodRecord.h"

#include "model/MeasurementType.h"
#include "platform/Clock.h"

#include <cmath>
#include <limits>

namespace {

using Kind = DecodingError::Kind;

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

    bool has(const QString &key) const
    {
        const auto it = m_map.constFind(key);
        return it != m_map.constEnd() && it->isValid() && !it->isNull();
    }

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
            if (v->toULongLong() <= quint64(std::numeric_limits<qint64>::max()))
                return v->toLongLong();
            break;
        case QMetaType::Double: {
            const double d = v->toDouble();
            if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.2e18)
                return qint64(d);
            break;
        }
        default:
            break;
        }
        return mismatch(key, "Int");
    }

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

    std::optional<bool> boolean(const QString &key) const
    {
        const auto v = required(key);
        if (!v)
            return std::nullopt;
        if (v->typeId() != QMetaType::Bool)
            return mismatch(key, "Bool");
        return v->toBool();
    }

    std::optional<QString> text(const QString &key) const
    {
        const auto v = required(key);
        if (!v)
            return std::nullopt;
        if (v->typeId() != QMetaType::QString)
            return mismatch(key, "String");
        return v->toString();
    }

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
        if (v->typeId() != QMetaType::QDateTime || !v->toDateTime().isValid())
            return mismatch(key, "Timestamp");
        return v->toDateTime();
    }

    std::optional<QVariantList> list(const QString &key) const
    {
        const auto v = required(key);
        if (!v)
            return std::nullopt;
        if (v->typeId() != QMetaType::QVariantList)
            return mismatch(key, "Array<Any>");
        return v->toList();
    }

    // Optional forms: absent or null reads as an engaged outer optional holding nothing.
    template<class T>
    std::optional<std::optional<T>> optional(
        const QString &key, std::optional<T> (DocumentReader::*read)(const QString &) const) const
    {
        if (!has(key))
            return std::optional<T>();
        auto value = (this->*read)(key);
        if (!value)
            return std::nullopt;
        return std::optional<T>(std::move(*value));
    }

    QString path(const QString &key) const { return Coding::joinPath(m_path, key); }
    DecodingError *error() const { return m_error; }

private:
    void fail(Kind kind, const QString &key, const QString &description) const
    {
        Coding::setError(m_error, kind, path(key), description);
    }
    std::nullopt_t mismatch(const QString &key, const char *expected) const
    {
        fail(Kind::typeMismatch, key,
            QStringLiteral("Expected to decode %1 but found another value instead.")
                .arg(QLatin1String(expected)));
        return std::nullopt;
    }

    const QVariantMap &m_map;
    QString m_path;
    DecodingError *m_error;
};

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
    const auto rating = r.integer(QStringLiteral("rating"));
    if (!rating)
        return std::nullopt;
    const auto tip1 = r.text(QStringLiteral("tip1"));
    if (!tip1)
        return std::nullopt;
    const auto tip2 = r.text(QStringLiteral("tip2"));
    if (!tip2)
        return std::nullopt;
    const auto tip3 = r.text(QStringLiteral("tip3"));
    if (!tip3)
        return std::nullopt;
    return HealthRating { *rating, *tip1, *tip2, *tip3 };
}

QVariantList ingredientsDocument(const QList<FoodIngredient> &list)
{
    QVariantList out;
    for (const FoodIngredient &i : list) {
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
    for (qsizetype index = 0; index < list.size(); ++index) {
        const QString itemPath = Coding::joinPath(path, QString::number(index));
        const auto map = asMap(list.at(index), itemPath, e);
        if (!map)
            return std::nullopt;
        const DocumentReader r(*map, itemPath, e);
        FoodIngredient ingredient;
        const auto id = r.uuid(QStringLiteral("id"));
        if (!id)
            return std::nullopt;
        ingredient.id = *id;
        const auto name = r.text(QStringLiteral("name"));
        if (!name)
            return std::nullopt;
        ingredient.name = *name;
        for (auto [key, field] :
            { std::pair { "protein", &ingredient.protein }, std::pair { "carbs", &ingredient.carbs },
                std::pair { "fats", &ingredient.fats }, std::pair { "calories", &ingredient.calories } }) {
            const auto number = r.integer(QString::fromLatin1(key));
            if (!number)
                return std::nullopt;
            *field = *number;
        }
        const auto isAdded = r.boolean(QStringLiteral("isAdded"));
        if (!isAdded)
            return std::nullopt;
        ingredient.isAdded = *isAdded;
        out.append(ingredient);
    }
    return out;
}

// Reads an optional ingredient list under "ingredients".
bool readIngredients(const DocumentReader &r, std::optional<QList<FoodIngredient>> &target)
{
    const auto list = r.optional<QVariantList>(QStringLiteral("ingredients"), &DocumentReader::list);
    if (!list)
        return false;
    if (!*list) {
        target.reset();
        return true;
    }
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
    if (manually == fixFood) {
        Coding::setError(
            error, DecodingError::Kind::typeMismatch, path, QString::fromLatin1(kInvalidNumberOfKeys));
        return std::nullopt;
    }
    if (manually) {
        if (!asMap(map->value(QStringLiteral("manually")), Coding::joinPath(path, QStringLiteral("manually")),
                error))
            return std::nullopt;
        return EditType::manually();
    }
    const QString fixPath = Coding::joinPath(path, QStringLiteral("fixFood"));
    const auto payload = asMap(map->value(QStringLiteral("fixFood")), fixPath, error);
    if (!payload)
        return std::nullopt;
    const auto issue = DocumentReader(*payload, fixPath, error).text(QStringLiteral("issue"));
    if (!issue)
        return std::nullopt;
    return EditType::fixFood(*issue);
}

// ---- FoodHistoryItem::Data

FoodHistoryItem::Data FoodHistoryItem::Data::of(const Food &food)
{
    return Data { food.name, food.servingCalories, food.carbs, food.protein, food.fats, food.quantity,
        food.ingredients };
}

QVariantMap FoodHistoryItem::Data::toDocument() const
{
    QVariantMap map { { QStringLiteral("name"), name }, { QStringLiteral("calories"), calories },
        { QStringLiteral("carbs"), carbs }, { QStringLiteral("protein"), protein },
        { QStringLiteral("fats"), fats }, { QStringLiteral("quantity"), quantity } };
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
    const auto name = r.text(QStringLiteral("name"));
    if (!name)
        return std::nullopt;
    data.name = *name;
    for (auto [key, field] : { std::pair { "calories", &data.calories }, std::pair { "carbs", &data.carbs },
             std::pair { "protein", &data.protein }, std::pair { "fats", &data.fats } }) {
        const auto number = r.integer(QString::fromLatin1(key));
        if (!number)
            return std::nullopt;
        *field = *number;
    }
    const auto quantity = r.real(QStringLiteral("quantity"));
    if (!quantity)
        return std::nullopt;
    data.quantity = *quantity;
    if (!readIngredients(r, data.ingredients))
        return std::nullopt;
    return data;
}

// ---- FoodHistoryItem

QVariantMap FoodHistoryItem::toDocument() const
{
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
    FoodHistoryItem item;
    const auto editType = r.required(QStringLiteral("editType"));
    if (!editType)
        return std::nullopt;
    const auto kind = EditType::fromDocument(*editType, error, r.path(QStringLiteral("editType")));
    if (!kind)
        return std::nullopt;
    item.editType = *kind;
    const auto oldValue = r.required(QStringLiteral("old"));
    if (!oldValue)
        return std::nullopt;
    const auto oldData = Data::fromDocument(*oldValue, error, r.path(QStringLiteral("old")));
    if (!oldData)
        return std::nullopt;
    item.old = *oldData;
    const auto newValue = r.required(QStringLiteral("new"));
    if (!newValue)
        return std::nullopt;
    const auto newData = Data::fromDocument(*newValue, error, r.path(QStringLiteral("new")));
    if (!newData)
        return std::nullopt;
    item.new_ = *newData;
    const auto date = r.timestamp(QStringLiteral("date"));
    if (!date)
        return std::nullopt;
    item.date = *date;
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
    record.isForEdtingSavedFood = false;
    return record;
}

FirebaseFoodRecord FirebaseFoodRecord::updated(
    const Food &food, const FoodHistoryItem::EditType &editType) const
{
    const bool unchanged = food.id == id && food.servingCalories == servingCalories && food.carbs == carbs
        && food.protein == protein && food.fats == fats && food.quantity == quantity && food.name == name
        && food.ingredients == ingredients;
    if (unchanged)
        return *this;

    FirebaseFoodRecord next = fromFood(food);
    next.history = history;
    FoodHistoryItem item;
    item.editType = editType;
    item.old = FoodHistoryItem::Data { name, servingCalories, carbs, protein, fats, quantity, ingredients };
    item.new_ = FoodHistoryItem::Data::of(food);
    item.date = Clock::currentDateTime();
    next.history.append(item);
    return next;
}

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
    QVariantList items;
    for (const FoodHistoryItem &item : history)
        items.append(item.toDocument());
    d.insert(QStringLiteral("history"), items);
    return d;
}

std::optional<FirebaseFoodRecord> FirebaseFoodRecord::fromDocument(
    const QVariantMap &document, const std::optional<QString> &documentId, DecodingError *error)
{
    const DocumentReader r(document, {}, error);
    FirebaseFoodRecord rec;
    rec.documentId = documentId;

    const auto id = r.uuid(QStringLiteral("id"));
    if (!id)
        return std::nullopt;
    rec.id = *id;
    const auto date = r.timestamp(QStringLiteral("date"));
    if (!date)
        return std::nullopt;
    rec.date = *date;
    const auto name = r.text(QStringLiteral("name"));
    if (!name)
        return std::nullopt;
    rec.name = *name;
    for (auto [key, field] : { std::pair { "carbs", &rec.carbs }, std::pair { "protein", &rec.protein },
             std::pair { "fats", &rec.fats }, std::pair { "servingCalories", &rec.servingCalories } }) {
        const auto number = r.integer(QString::fromLatin1(key));
        if (!number)
            return std::nullopt;
        *field = *number;
    }
    const auto ratio = r.optional<double>(QStringLiteral("ethanolCarbRatio"), &DocumentReader::real);
    if (!ratio)
        return std::nullopt;
    rec.ethanolCarbRatio = *ratio;
    for (auto [key, field] : { std::pair { "image", &rec.image }, std::pair { "barcode", &rec.barcode } }) {
        const auto text = r.optional<QString>(QString::fromLatin1(key), &DocumentReader::text);
        if (!text)
            return std::nullopt;
        *field = *text;
    }
    const auto quantity = r.real(QStringLiteral("quantity"));
    if (!quantity)
        return std::nullopt;
    rec.quantity = *quantity;
    if (r.has(QStringLiteral("healthRating"))) {
        const auto rating = healthRatingFromDocument(
            document.value(QStringLiteral("healthRating")), r.path(QStringLiteral("healthRating")), error);
        if (!rating)
            return std::nullopt;
        rec.healthRating = *rating;
    }
    if (!readIngredients(r, rec.ingredients))
        return std::nullopt;
    const auto isBookmarked = r.boolean(QStringLiteral("isBookmarked"));
    if (!isBookmarked)
        return std::nullopt;
    rec.isBookmarked = *isBookmarked;
    const auto bookmarkedDate
        = r.optional<QDateTime>(QStringLiteral("bookmarkedDate"), &DocumentReader::timestamp);
    if (!bookmarkedDate)
        return std::nullopt;
    rec.bookmarkedDate = *bookmarkedDate;
    const auto isOriginal = r.boolean(QStringLiteral("isOriginal"));
    if (!isOriginal)
        return std::nullopt;
    rec.isOriginal = *isOriginal;
    const auto originalId = r.optional<QUuid>(QStringLiteral("originalId"), &DocumentReader::uuid);
    if (!originalId)
        return std::nullopt;
    rec.originalId = *originalId;
    const auto editing = r.boolean(QStringLiteral("isForEdtingSavedFood"));
    if (!editing)
        return std::nullopt;
    rec.isForEdtingSavedFood = *editing;
    const auto history = r.list(QStringLiteral("history"));
    if (!history)
        return std::nullopt;
    for (qsizetype index = 0; index < history->size(); ++index) {
        const auto item = FoodHistoryItem::fromDocument(
            history->at(index), error, Coding::joinPath(QStringLiteral("history"), QString::number(index)));
        if (!item)
            return std::nullopt;
        rec.history.append(*item);
    }
    return rec;
}
