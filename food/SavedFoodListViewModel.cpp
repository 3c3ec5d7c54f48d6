#include "food/SavedFoodListViewModel.h"

#include "food/SavedFoodRemoval.h"
#include "platform/Clock.h"
#include "store/EntityConversions.h"
#include "store/FoodImageUtil.h"
#include "store/Persistence.h"
#include "ui/Formatting.h"

#include <QDebug>
#include <QUrl>

#include <algorithm>

SavedFoodListViewModel::SavedFoodListViewModel(QObject *parent)
    : QAbstractListModel(parent)
{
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

void SavedFoodListViewModel::useAppStore()
{
    setStore(&PersistenceController::shared());
}

void SavedFoodListViewModel::sortByTimeOfDay(QList<SavedFood> &foods)
{
    const QTimeZone zone = Clock::current().timeZone();
    auto secondOfDay = [&zone](const SavedFood &food) {
        return food.bookmarkedDate
            ? food.bookmarkedDate->toTimeZone(zone).time().msecsSinceStartOfDay() / 1000
            : std::numeric_limits<int>::max();
    };
    std::stable_sort(foods.begin(), foods.end(),
        [&](const SavedFood &a, const SavedFood &b) { return secondOfDay(a) < secondOfDay(b); });
}

void SavedFoodListViewModel::fetch()
{
    if (!m_store)
        return;
    QList<SavedFood> fetched;
    try {
        const auto rows = m_store->viewContext().fetch<SavedFoodEntity>(
            SavedFoodEntity::fetchRequest().sortedBy(QStringLiteral("bookmarkedDate")));
        fetched = EntityConversions::savedFoods(rows);
    } catch (const StoreError &error) {
        qWarning().noquote() << QStringLiteral("Error fetching saved foods: ") + error.localizedDescription();
        return;
    }
    sortByTimeOfDay(fetched);
    beginResetModel();
    m_foods = std::move(fetched);
    endResetModel();
    emit foodsChanged();
}

void SavedFoodListViewModel::remove(const SavedFood &food)
{
    if (!food.id || !food.originalId)
        return;
    SavedFoodRemoval::remove(*food.id, food.originalId);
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
        return Formatting::timeString(food.bookmarkedDate.value_or(Clock::currentDateTime()));
    case HasImageRole:
        return food.image.has_value();
    case PhotoSourceRole: {
        const QString path = FoodImageUtil::imageFilePath(food.image);
        return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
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
