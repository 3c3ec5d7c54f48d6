#include "backend/PendingListModels.h"

#include "model/JsonCoding.h"

namespace {

QVariant failureRole(const LogErrorPointer &failure, int which)
{
    if (!failure)
        return which == 3 ? QVariant(-1) : QVariant(QString());
    const LogErrorTexts texts = failure->displayTexts();
    switch (which) {
    case 0:
        return texts.title;
    case 1:
        return texts.message;
    case 2:
        return texts.buttonLabel;
    default:
        return int(failure->recoveryAction());
    }
}

} // namespace

QString rawValue(PendingFoodItemType::Kind kind)
{
    switch (kind) {
    case PendingFoodItemType::Kind::barcode:
        return QStringLiteral("barcode");
    case PendingFoodItemType::Kind::text:
        return QStringLiteral("text");
    case PendingFoodItemType::Kind::picture:
        return QStringLiteral("picture");
    case PendingFoodItemType::Kind::label:
        break;
    }
    return QStringLiteral("label");
}

PendingFoodsModel::PendingFoodsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int PendingFoodsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant PendingFoodsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const PendingFoodItem &item = m_items.at(index.row());
    const LogErrorPointer failure = item.state.isLoading ? nullptr : item.state.failure;
    switch (role) {
    case ItemIdRole:
        return Coding::uuidText(item.id);
    case KindRole:
        return rawValue(item.type.kind);
    case TypeTextRole:
        return item.type.value;
    case HasImageRole:
        return item.hasImage();
    case DateRole:
        return item.date;
    case LoadingRole:
        return item.state.isLoading;
    case MessageRole:
        return item.state.message;
    case ProgressRole:
        return item.progress;
    case ErrorTitleRole:
        return failureRole(failure, 0);
    case ErrorMessageRole:
        return failureRole(failure, 1);
    case ErrorButtonLabelRole:
        return failureRole(failure, 2);
    case RecoveryActionRole:
        return failureRole(failure, 3);
    case IsFixFailureRole:
        return !item.state.isLoading && item.state.fixInfo.has_value();
    default:
        return {};
    }
}

QHash<int, QByteArray> PendingFoodsModel::roleNames() const
{
    return { { ItemIdRole, "itemId" }, { KindRole, "kind" }, { TypeTextRole, "typeText" },
        { HasImageRole, "hasImage" }, { DateRole, "date" }, { LoadingRole, "loading" },
        { MessageRole, "message" }, { ProgressRole, "progress" }, { ErrorTitleRole, "errorTitle" },
        { ErrorMessageRole, "errorMessage" }, { ErrorButtonLabelRole, "errorButtonLabel" },
        { RecoveryActionRole, "recoveryAction" }, { IsFixFailureRole, "isFixFailure" } };
}

int PendingFoodsModel::indexOf(const QUuid &id) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).id == id)
            return i;
    }
    return -1;
}

int PendingFoodsModel::indexOfLoading(const QUuid &id) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).id == id && m_items.at(i).state.isLoading)
            return i;
    }
    return -1;
}

void PendingFoodsModel::prepend(const PendingFoodItem &item)
{
    beginInsertRows({}, 0, 0);
    m_items.prepend(item);
    endInsertRows();
    emit countChanged();
}

void PendingFoodsModel::removeAt(int row)
{
    if (row < 0 || row >= m_items.size())
        return;
    beginRemoveRows({}, row, row);
    m_items.removeAt(row);
    endRemoveRows();
    emit countChanged();
}

void PendingFoodsModel::update(int row, const std::function<void(PendingFoodItem &)> &change)
{
    if (row < 0 || row >= m_items.size())
        return;
    change(m_items[row]);
    emit dataChanged(index(row), index(row));
}

PendingExercisesModel::PendingExercisesModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int PendingExercisesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant PendingExercisesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const PendingExerciseItem &item = m_items.at(index.row());
    const LogErrorPointer failure = item.state.isLoading ? nullptr : item.state.failure;
    switch (role) {
    case ItemIdRole:
        return Coding::uuidText(item.id);
    case TextRole:
        return item.text;
    case DateRole:
        return item.date;
    case WeightRole:
        return item.weight;
    case LoadingRole:
        return item.state.isLoading;
    case MessageRole:
        return item.state.message;
    case ProgressRole:
        return item.progress;
    case ErrorTitleRole:
        return failureRole(failure, 0);
    case ErrorMessageRole:
        return failureRole(failure, 1);
    case ErrorButtonLabelRole:
        return failureRole(failure, 2);
    case RecoveryActionRole:
        return failureRole(failure, 3);
    default:
        return {};
    }
}

QHash<int, QByteArray> PendingExercisesModel::roleNames() const
{
    return { { ItemIdRole, "itemId" }, { TextRole, "text" }, { DateRole, "date" }, { WeightRole, "weight" },
        { LoadingRole, "loading" }, { MessageRole, "message" }, { ProgressRole, "progress" },
        { ErrorTitleRole, "errorTitle" }, { ErrorMessageRole, "errorMessage" },
        { ErrorButtonLabelRole, "errorButtonLabel" }, { RecoveryActionRole, "recoveryAction" } };
}

int PendingExercisesModel::indexOf(const QUuid &id) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).id == id)
            return i;
    }
    return -1;
}

void PendingExercisesModel::prepend(const PendingExerciseItem &item)
{
    beginInsertRows({}, 0, 0);
    m_items.prepend(item);
    endInsertRows();
    emit countChanged();
}

void PendingExercisesModel::removeAt(int row)
{
    if (row < 0 || row >= m_items.size())
        return;
    beginRemoveRows({}, row, row);
    m_items.removeAt(row);
    endRemoveRows();
    emit countChanged();
}

void PendingExercisesModel::update(int row, const std::function<void(PendingExerciseItem &)> &change)
{
    if (row < 0 || row >= m_items.size())
        return;
    change(m_items[row]);
    emit dataChanged(index(row), index(row));
}
