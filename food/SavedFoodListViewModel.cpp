#include "food/SavedFoodListViewModel.h"

#include "food/SavedFoodRemoval.h"
#include "platform/Clock.h"
#include "store/Entities.h"
#include "store/EntityConversions.h"
#include "store/FoodImageUtil.h"
#include "store/Persistence.h"
#include "store/StoreErrorText.h"
#include "ui/Formatting.h"

#include <QDebug>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <utility>

SavedFoodListViewModel::SavedFoodListViewModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

PersistenceController *SavedFoodListViewModel::store() const
{
    return m_store;
}

void SavedFoodListViewModel::setStore(PersistenceController *store)
{
    if (m_store == store)
        return;
    disconnect(m_connection);
    m_store = store;
    if (m_store) {
        m_connection = connect(
            m_store, &PersistenceController::storeChanged, this, [this](const QStringList &entities) {
                if (entities.contains(QStringLiteral("SavedFoodEntity")))
                    fetch();
            });
    }
    emit storeChanged();
    fetch();
}

void SavedFoodListViewModel::setEnvironment(AppEnvironment *environment)
{
    if (m_environment == environment)
        return;
    m_environment = environment;
    emit environmentChanged();
    fetch();
}

void SavedFoodListViewModel::sortByTimeOfDay(QList<SavedFood> &foods, const QTimeZone &zone)
{
    // The second of the day of each food, worked out once: converting dates inside the
    // comparison would repeat it for every comparison.
    QList<std::pair<int, qsizetype>> keys;
    keys.reserve(foods.size());
    for (qsizetype i = 0; i < foods.size(); ++i) {
        const auto &date = foods.at(i).bookmarkedDate;
        keys.append({ date ? date->toTimeZone(zone).time().msecsSinceStartOfDay() / 1000
                           : std::numeric_limits<int>::max(),
            i });
    }
    std::stable_sort(
        keys.begin(), keys.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<SavedFood> sorted;
    sorted.reserve(foods.size());
    for (const auto &key : keys)
        sorted.append(std::move(foods[key.second]));
    foods = std::move(sorted);
}

QList<SavedFood> SavedFoodListViewModel::readSavedFoods(ManagedObjectContext &context)
{
    // Read straight from the table, oldest bookmark first: the list only reads, and the
    // context's own fetch keeps a tracked copy of every row, which for a long list costs
    // more than the list itself. Every write of a saved food saves at once, so the table
    // is what the context holds.
    const EntityDescription &entity = SavedFoodEntity::entityDescription();
    QStringList columns;
    for (const AttributeDescription &attribute : entity.attributes)
        columns.append(QLatin1Char('"') + attribute.name + QLatin1Char('"'));
    QSqlQuery query(context.database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY \"bookmarkedDate\" ASC, \"pk\" ASC")
                        .arg(columns.join(QLatin1Char(',')), entity.name)))
        throw StoreError::fromSql(query.lastError());
    QList<SavedFood> foods;
    QVariantList values;
    SavedFoodEntity row;
    while (query.next()) {
        values.clear();
        for (int i = 0; i < columns.size(); ++i)
            values.append(query.value(i));
        row.setValues(values);
        foods.append(EntityConversions::savedFood(row));
    }
    return foods;
}

void SavedFoodListViewModel::fetch()
{
    if (!m_store)
        return;
    QList<SavedFood> fetched;
    try {
        fetched = readSavedFoods(m_store->viewContext());
    } catch (const StoreError &error) {
        qWarning().noquote() << QStringLiteral("Error fetching saved foods: ") + error.localizedDescription();
        return;
    }
    sortByTimeOfDay(fetched, AppEnvironment::clockOrSystem(m_environment).timeZone());
    publish(std::move(fetched));
}

void SavedFoodListViewModel::publish(QList<SavedFood> fetched)
{
    // A list read again is told to the view as what changed in it, not as a new list: the
    // rows that stay keep their place, the keyboard and the scrolling (the page reads the
    // list each time it shows again, and after every delete).
    const auto sameRow = [](const SavedFood &a, const SavedFood &b) { return a.id == b.id; };
    if (fetched == m_foods)
        return;
    if (std::equal(fetched.cbegin(), fetched.cend(), m_foods.cbegin(), m_foods.cend(), sameRow)) {
        for (qsizetype i = 0; i < m_foods.size(); ++i) {
            if (m_foods.at(i) == fetched.at(i))
                continue;
            m_foods[i] = fetched.at(i);
            emit dataChanged(index(int(i)), index(int(i)));
        }
        emit foodsChanged();
        return;
    }
    // Some rows gone, the others in the same order: each leaves on its own.
    QList<qsizetype> gone;
    qsizetype kept = 0;
    for (qsizetype i = 0; i < m_foods.size(); ++i) {
        if (kept < fetched.size() && sameRow(m_foods.at(i), fetched.at(kept)))
            ++kept;
        else
            gone.append(i);
    }
    if (kept == fetched.size() && !gone.isEmpty()) {
        for (auto it = gone.crbegin(); it != gone.crend(); ++it) {
            beginRemoveRows({}, int(*it), int(*it));
            m_foods.removeAt(*it);
            endRemoveRows();
        }
        emit foodsChanged();
        publish(std::move(fetched)); // the rows left may have changed too
        return;
    }
    beginResetModel();
    m_foods = std::move(fetched);
    endResetModel();
    emit foodsChanged();
}

void SavedFoodListViewModel::setErrorMessage(const QString &message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = message;
    emit errorMessageChanged();
}

void SavedFoodListViewModel::showLogRefusal(const std::optional<QString> &description)
{
    setErrorMessage(description ? QStringLiteral("Not logged: ") + *description : QString());
}

void SavedFoodListViewModel::remove(const SavedFood &food)
{
    if (!food.id || !food.originalId || !m_store)
        return;
    try {
        SavedFoodRemoval::remove(*m_store, *food.id, food.originalId);
    } catch (const StoreError &error) {
        // The row stays listed, as it stays stored; the page says why.
        qWarning().noquote() << QStringLiteral("Error deleting saved food: ") + error.localizedDescription();
        setErrorMessage(QStringLiteral("Not deleted: ") + StoreErrorText::forUser(error));
        return;
    }
    setErrorMessage({});
    fetch();
}

void SavedFoodListViewModel::removeAt(int row)
{
    if (row >= 0 && row < m_foods.size())
        remove(m_foods.at(row));
}

QVariant SavedFoodListViewModel::foodAt(int row) const
{
    if (row < 0 || row >= m_foods.size())
        return {};
    return QVariant::fromValue(m_foods.at(row));
}

int SavedFoodListViewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_foods.size());
}

QVariant SavedFoodListViewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_foods.size())
        return {};
    const SavedFood &food = m_foods.at(index.row());
    switch (role) {
    case SavedFoodRole:
        return QVariant::fromValue(food);
    case Qt::DisplayRole:
    case NameRole:
        return food.nameText();
    case TimeTextRole:
        return Formatting::timeString(
            food.bookmarkedDate.value_or(AppEnvironment::clockOrSystem(m_environment).now()));
    case HasImageRole:
        return food.image.has_value();
    case PhotoSourceRole: {
        // A missing file leaves the square blank rather than asking the view to load it.
        const QString path = FoodImageUtil::imageFilePath(food.image);
        return path.isEmpty() || !QFileInfo::exists(path) ? QUrl() : QUrl::fromLocalFile(path);
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> SavedFoodListViewModel::roleNames() const
{
    return {
        { SavedFoodRole, "savedFood" },
        { NameRole, "name" },
        { TimeTextRole, "timeText" },
        { HasImageRole, "hasImage" },
        { PhotoSourceRole, "photoSource" },
    };
}
