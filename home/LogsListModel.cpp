#include "home/LogsListModel.h"

#include "store/FoodImageUtil.h"
#include "ui/Formatting.h"

#include <QUrl>

#include <cmath>

LogsListModel::LogsListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int LogsListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QHash<int, QByteArray> LogsListModel::roleNames() const
{
    return {
        { EntryIdRole, "entryId" },
        { IsFoodRole, "isFood" },
        { TitleRole, "title" },
        { TimeTextRole, "timeText" },
        { CaloriesRole, "calories" },
        { ProteinRole, "protein" },
        { CarbsRole, "carbs" },
        { FatsRole, "fats" },
        { HasImageRole, "hasImage" },
        { ImageUrlRole, "imageUrl" },
        { IsExternalRole, "isExternal" },
        { BadgeImageRole, "badgeImage" },
        { IntensityTextRole, "intensityText" },
        { DurationRole, "duration" },
        { EntryRole, "entry" },
    };
}

QString LogsListModel::intensityWord(double intensity)
{
    if (intensity < 0.333)
        return QStringLiteral("Low");
    if (intensity < 0.666)
        return QStringLiteral("Medium");
    return QStringLiteral("High");
}

QString LogsListModel::exerciseTitle(const Exercise &exercise)
{
    if (exercise.name)
        return *exercise.name;
    switch (exercise.type) {
    case ExerciseType::running:
        return QStringLiteral("Run");
    case ExerciseType::weightLifting:
        return QStringLiteral("Weight lifting");
    case ExerciseType::custom:
        break;
    }
    return QStringLiteral("Describe");
}

QString LogsListModel::badgeImage(const Exercise &exercise)
{
    if (exercise.isExternal())
        return QStringLiteral("HealthKitLogo");
    switch (exercise.type) {
    case ExerciseType::running:
        return QStringLiteral("RunningIcon");
    case ExerciseType::weightLifting:
        return QStringLiteral("WeightLiftIcon");
    case ExerciseType::custom:
        break;
    }
    return QStringLiteral("DescribeIcon");
}

QString LogsListModel::foodTitle(const Food &food)
{
    return food.name.isEmpty() ? QStringLiteral("Unnamed Food") : food.name;
}

QVariant LogsListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const LogEntry &entry = m_entries.at(index.row());
    const Food *food = entry.food();
    const Exercise *exercise = entry.exercise();
    switch (role) {
    case EntryIdRole:
        return entry.id().toString(QUuid::WithoutBraces).toUpper();
    case IsFoodRole:
        return food != nullptr;
    case TitleRole:
        return food ? foodTitle(*food) : exerciseTitle(*exercise);
    case TimeTextRole:
        return Formatting::timeString(entry.date());
    case CaloriesRole:
        return food ? food->totalCalories() : exercise->calories();
    case ProteinRole:
        return food ? food->totalProtein() : 0;
    case CarbsRole:
        return food ? food->totalCarbs() : 0;
    case FatsRole:
        return food ? food->totalFats() : 0;
    case HasImageRole:
        return food && food->image.has_value();
    case ImageUrlRole: {
        if (!food)
            return QString();
        const QString path = FoodImageUtil::imageFilePath(food->image);
        return path.isEmpty() ? QString() : QUrl::fromLocalFile(path).toString();
    }
    case IsExternalRole:
        return exercise && exercise->isExternal();
    case BadgeImageRole:
        return exercise ? badgeImage(*exercise) : QString();
    case IntensityTextRole:
        return exercise ? QStringLiteral("Intensity: ") + intensityWord(exercise->intensity) : QString();
    case DurationRole:
        return exercise ? exercise->duration : 0;
    case EntryRole:
        return food ? QVariant::fromValue(*food) : QVariant::fromValue(*exercise);
    default:
        return {};
    }
}

void LogsListModel::setEntries(const QList<LogEntry> &entries)
{
    const int before = int(m_entries.size());
    // Same ids in the same order: change the rows in place so delegates stay.
    bool sameIds = entries.size() == m_entries.size();
    for (int i = 0; sameIds && i < entries.size(); ++i)
        sameIds = entries.at(i).id() == m_entries.at(i).id();
    if (sameIds) {
        if (entries == m_entries)
            return;
        m_entries = entries;
        if (!m_entries.isEmpty())
            emit dataChanged(index(0), index(int(m_entries.size()) - 1));
        return;
    }
    beginResetModel();
    m_entries = entries;
    endResetModel();
    if (before != m_entries.size())
        emit countChanged();
}
