/*
 * Serves the day's foods and exercises to QML as one flat list, where a role that belongs to the
 * other kind of entry gives a neutral value such as 0 or an empty string. data works out each
 * answer from the stored entries when asked, so there is no cache to keep in step. setEntries is
 * the single writer: it compares the ids of the old and new lists, then either edits rows one by
 * one or resets the model, and reports a changed count last.
 */
#include "home/LogsListModel.h"

#include "model/ExerciseTitle.h"
#include "store/FoodImageUtil.h"
#include "ui/Formatting.h"

#include <QSet>
#include <QUrl>

#include <cmath>

LogsListModel::LogsListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int LogsListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so any valid parent must give 0.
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

// The comparisons are strict: 0.333 itself is "Medium" and 0.666 is "High".
QString LogsListModel::intensityWord(double intensity)
{
    if (intensity < 0.333)
        return QStringLiteral("Low");
    if (intensity < 0.666)
        return QStringLiteral("Medium");
    return QStringLiteral("High");
}

QString LogsListModel::badgeImage(const Exercise &exercise)
{
    // Tested before the type, so a run from the health data gets the health logo and not the
    // running icon.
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
    // A valid index has no negative row, so only the upper end needs a test.
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const LogEntry &entry = m_entries.at(index.row());
    // One of the two pointers must be set: where food is null, several roles dereference exercise
    // without a test.
    const Food *food = entry.food();
    const Exercise *exercise = entry.exercise();
    switch (role) {
    case EntryIdRole:
        // Without braces and in capitals; QUuid::fromString can still read this form.
        return entry.id().toString(QUuid::WithoutBraces).toUpper();
    case IsFoodRole:
        return food != nullptr;
    case TitleRole:
        return food ? foodTitle(*food) : ExerciseTitle::of(*exercise);
    case TimeTextRole:
        return Formatting::timeString(entry.date());
    // The figures as digits: a QML int wraps a figure past 2^31 around, and a QML number
    // rounds one past 2^53, where a food of many servings or a workout from the health
    // data can get.
    case CaloriesRole:
        return QString::number(food ? food->totalCalories() : exercise->calories());
    case ProteinRole:
        return QString::number(food ? food->totalProtein() : 0);
    case CarbsRole:
        return QString::number(food ? food->totalCarbs() : 0);
    case FatsRole:
        return QString::number(food ? food->totalFats() : 0);
    case HasImageRole:
        // Tells whether the food records an image at all; ImageUrlRole looks up the path
        // separately and may still be empty.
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
        // The variant holds a copy, so a delegate can keep it after the row has changed or gone.
        return food ? QVariant::fromValue(*food) : QVariant::fromValue(*exercise);
    default:
        return {};
    }
}

// Both lists are reduced to the ids they share. If those come in the same order, rows are removed,
// inserted and refreshed singly; if not, the whole model is reset and the views rebuild their
// cards.
void LogsListModel::setEntries(const QList<LogEntry> &entries)
{
    const int before = int(m_entries.size());
    QSet<QUuid> newIds;
    for (const LogEntry &entry : entries)
        newIds.insert(entry.id());

    // Entries that stay keep their rows (and their cards' state) when they keep their
    // order: drop the rows that went, insert the new ones, refresh the rest in place.
    QList<QUuid> kept;
    QSet<QUuid> oldIds;
    for (const LogEntry &entry : std::as_const(m_entries)) {
        oldIds.insert(entry.id());
        if (newIds.contains(entry.id()))
            kept.append(entry.id());
    }
    // For example, going from A, B, C to A, C, D leaves A, C on both sides and the order is kept;
    // going to C, A gives A, C against C, A and forces a reset.
    QList<QUuid> keptInNewOrder;
    for (const LogEntry &entry : entries)
        if (oldIds.contains(entry.id()))
            keptInNewOrder.append(entry.id());
    // A set smaller than its list means that an id occurs twice. Ids then cannot tell the rows
    // apart, so this also takes the reset.
    const bool orderKept
        = kept == keptInNewOrder && oldIds.size() == m_entries.size() && newIds.size() == entries.size();
    if (!orderKept) {
        beginResetModel();
        m_entries = entries;
        endResetModel();
    } else {
        // Runs from the end so that a removal shifts only rows already visited. Each change must
        // stay between its begin and end calls, or attached views lose track of the rows.
        for (int row = int(m_entries.size()) - 1; row >= 0; --row) {
            if (newIds.contains(m_entries.at(row).id()))
                continue;
            beginRemoveRows({}, row, row);
            m_entries.removeAt(row);
            endRemoveRows();
        }
        // The rows left are now in the new order, so a mismatch means that the new entry is
        // missing here. With A, C held and A, B, C wanted, row 1 finds C, inserts B before it, and
        // row 2 then matches C.
        for (int row = 0; row < entries.size(); ++row) {
            if (row < m_entries.size() && m_entries.at(row).id() == entries.at(row).id()) {
                if (!(m_entries.at(row) == entries.at(row))) {
                    m_entries[row] = entries.at(row);
                    // No roles are named, which tells views to read all of them again.
                    emit dataChanged(index(row), index(row));
                }
                continue;
            }
            beginInsertRows({}, row, row);
            m_entries.insert(row, entries.at(row));
            endInsertRows();
        }
    }
    // Sent after all row signals, and not when the size is unchanged, as when one entry replaces
    // another.
    if (before != m_entries.size())
        emit countChanged();
}
