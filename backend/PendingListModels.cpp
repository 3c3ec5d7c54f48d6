/*
 * Turns the pending food and exercise lists into rows and roles that QML can show, and makes
 * changes to them visible to the views. Both models forward their row operations to PendingRows, a
 * friend template that works directly on each model's m_items, so the notification rules live in
 * one place. Writers usually find a row by id, then change it through that row number; the change
 * is announced, and the view reads the new values back through data(). Row numbers go stale as
 * soon as a row is inserted or removed, so callers that wait should keep the id and look it up
 * again.
 */
#include "backend/PendingListModels.h"

#include "model/Food.h"
#include "model/JsonCoding.h"

namespace {

// The selector runs 0 title, 1 message, 2 button label, and otherwise the recovery action as its
// number. For example, a failure that recovers with openLabelScanner gives 2 for selector 3.
QVariant failureRole(const LogErrorPointer &failure, int which)
{
    // A card without a failure still answers with the type its role normally has: empty text, or
    // -1 for the action, because 0 already means retry.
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

// The row mechanics both pending models share: a newest-first list of items with an `id`,
// kept in step with the view, and countChanged whenever the number of rows changes.
template<class Model> struct PendingRows
{
    using Item = typename std::decay_t<decltype(std::declval<Model>().items())>::value_type;

    static int rowCount(const Model &model, const QModelIndex &parent)
    {
        // A flat list has no children, so a valid parent must report zero rows; otherwise a view
        // could take each row for a branch.
        return parent.isValid() ? 0 : int(model.m_items.size());
    }

    // The item a valid index stands for, or null.
    static const Item *itemAt(const Model &model, const QModelIndex &index)
    {
        // A valid index never has a negative row, so only the upper bound is left to check. The
        // returned pointer refers into the list and must not be kept across a change to it.
        if (!index.isValid() || index.row() >= model.m_items.size())
            return nullptr;
        return &model.m_items.at(index.row());
    }

    // Scans from row 0, so if several items match, the most recently prepended one wins. The -1
    // for no match is accepted by the row changers below, which ignore it.
    template<class Predicate> static int indexWhere(const Model &model, Predicate matches)
    {
        for (int i = 0; i < model.m_items.size(); ++i) {
            if (matches(model.m_items.at(i)))
                return i;
        }
        return -1;
    }

    static int indexOf(const Model &model, const QUuid &id)
    {
        return indexWhere(model, [&](const Item &item) { return item.id == id; });
    }

    static void prepend(Model &model, const Item &item)
    {
        // The insertion must sit between the begin and end calls, as Qt views and proxies adjust
        // their own rows from them. The range 0 to 0 is inclusive, meaning one new row at the top,
        // and every older row moves down by one.
        model.beginInsertRows({}, 0, 0);
        model.m_items.prepend(item);
        model.endInsertRows();
        // Emitted after the insertion is complete, so a listener reading count already gets the
        // new number.
        emit model.countChanged();
    }

    static void removeAt(Model &model, int row)
    {
        // With three rows, 0 to 2 are removable; -1 or 3 does nothing and emits no signal.
        if (row < 0 || row >= model.m_items.size())
            return;
        model.beginRemoveRows({}, row, row);
        model.m_items.removeAt(row);
        model.endRemoveRows();
        emit model.countChanged();
    }

    // No roles: every role may have changed.
    static void update(
        Model &model, int row, const std::function<void(Item &)> &change, const QList<int> &roles = {})
    {
        if (row < 0 || row >= model.m_items.size())
            return;
        // The item is changed before the signal, since views may read it back during the emit. The
        // callback must not insert or remove rows: its reference and the row number used below
        // would no longer fit.
        change(model.m_items[row]);
        emit model.dataChanged(model.index(row), model.index(row), roles);
    }

    static void setProgress(Model &model, int row, int progress)
    {
        // The bounds are tested first, so the comparison never reads outside the list. The value
        // is stored as given, without clamping.
        if (row < 0 || row >= model.m_items.size() || model.m_items.at(row).progress == progress)
            return;
        update(model, row, [progress](Item &item) { item.progress = progress; }, { Model::ProgressRole });
    }

    static void setMessage(Model &model, int row, const QString &message)
    {
        if (row < 0 || row >= model.m_items.size())
            return;
        using State = decltype(Item::state);
        // Read before the update, because the new state overwrites it. A failed row that becomes
        // loading also changes its loading flag, error texts and recovery action, so it announces
        // all roles instead of the message alone.
        const bool wasLoading = model.m_items.at(row).state.isLoading;
        update(
            model, row, [&message](Item &item) { item.state = State::loading(message); },
            wasLoading ? QList<int> { Model::MessageRole } : QList<int> {});
    }

    static void restart(Model &model, int row)
    {
        using State = decltype(Item::state);
        update(model, row, [](Item &item) {
            // Replacing the whole state also discards the failure and any fixInfo, so a caller
            // resending a correction must copy that information first. The id, date and input of
            // the item stay as they were.
            item.state = State::loading();
            item.progress = 0;
        });
    }
};

// Defined here because make_shared needs the complete Food type, which the header only
// forward-declares. The food is copied once, and later copies of this object share that copy.
FixFoodErrorInfo::FixFoodErrorInfo(QString issue, QUuid uuid, const Food &existingFood)
    : issue(std::move(issue))
    , uuid(uuid)
    , existingFood(std::make_shared<const Food>(existingFood))
{
}

// The substitution is made on reading; the stored failure stays unchanged.
LogErrorPointer PendingFoodItem::cardFailure() const
{
    if (state.isLoading || !state.failure)
        return nullptr;
    if (type.kind != PendingFoodItemType::Kind::text)
        return state.failure;
    // Judged by the recovery rather than the error type, so any failure that would send a typed
    // meal to the camera or label scanner is replaced. One that offers retry, for instance, passes
    // through as it is.
    switch (state.failure->recoveryAction()) {
    case LogErrorRecoveryAction::openCamera:
    case LogErrorRecoveryAction::openLabelScanner:
        return std::make_shared<LogErrorValue<AnalysisError>>(AnalysisError::noFoodDetectedText);
    default:
        return state.failure;
    }
}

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
        // Label leaves the switch to reach the final return, so every path returns a text while
        // the switch needs no default.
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
    return PendingRows<PendingFoodsModel>::rowCount(*this, parent);
}

QVariant PendingFoodsModel::data(const QModelIndex &index, int role) const
{
    const PendingFoodItem *row = PendingRows<PendingFoodsModel>::itemAt(*this, index);
    if (!row)
        return {};
    const PendingFoodItem &item = *row;
    // The error roles must use this failure and not item.state.failure, or a typed meal would show
    // advice meant for photos.
    const LogErrorPointer failure = item.cardFailure();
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
        // Only a failed correction carries fixInfo, which separates it from a failed first
        // analysis.
        return !item.state.isLoading && item.state.fixInfo.has_value();
    default:
        return {};
    }
}

QHash<int, QByteArray> PendingFoodsModel::roleNames() const
{
    // QML delegates bind to these names. A new role needs an entry here as well as a case in
    // data().
    return { { ItemIdRole, "itemId" }, { KindRole, "kind" }, { TypeTextRole, "typeText" },
        { HasImageRole, "hasImage" }, { DateRole, "date" }, { LoadingRole, "loading" },
        { MessageRole, "message" }, { ProgressRole, "progress" }, { ErrorTitleRole, "errorTitle" },
        { ErrorMessageRole, "errorMessage" }, { ErrorButtonLabelRole, "errorButtonLabel" },
        { RecoveryActionRole, "recoveryAction" }, { IsFixFailureRole, "isFixFailure" } };
}

int PendingFoodsModel::indexOf(const QUuid &id) const
{
    return PendingRows<PendingFoodsModel>::indexOf(*this, id);
}

// Progress callbacks look up rows this way so that a late message cannot turn a failed food card
// back into a loading one. A failed item with the same id is passed over and the scan goes on.
int PendingFoodsModel::indexOfLoading(const QUuid &id) const
{
    return PendingRows<PendingFoodsModel>::indexWhere(
        *this, [&](const PendingFoodItem &item) { return item.id == id && item.state.isLoading; });
}

void PendingFoodsModel::prepend(const PendingFoodItem &item)
{
    PendingRows<PendingFoodsModel>::prepend(*this, item);
}

void PendingFoodsModel::removeAt(int row)
{
    PendingRows<PendingFoodsModel>::removeAt(*this, row);
}

void PendingFoodsModel::update(int row, const std::function<void(PendingFoodItem &)> &change)
{
    PendingRows<PendingFoodsModel>::update(*this, row, change);
}

void PendingFoodsModel::setProgress(int row, int progress)
{
    PendingRows<PendingFoodsModel>::setProgress(*this, row, progress);
}

void PendingFoodsModel::setMessage(int row, const QString &message)
{
    PendingRows<PendingFoodsModel>::setMessage(*this, row, message);
}

void PendingFoodsModel::restart(int row)
{
    PendingRows<PendingFoodsModel>::restart(*this, row);
}

PendingExercisesModel::PendingExercisesModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int PendingExercisesModel::rowCount(const QModelIndex &parent) const
{
    return PendingRows<PendingExercisesModel>::rowCount(*this, parent);
}

QVariant PendingExercisesModel::data(const QModelIndex &index, int role) const
{
    const PendingExerciseItem *row = PendingRows<PendingExercisesModel>::itemAt(*this, index);
    if (!row)
        return {};
    const PendingExerciseItem &item = *row;
    // Exercises show their stored failure directly, with no substitution by input kind. While
    // loading it is null, so the error roles give empty texts and -1.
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
    return PendingRows<PendingExercisesModel>::indexOf(*this, id);
}

void PendingExercisesModel::prepend(const PendingExerciseItem &item)
{
    PendingRows<PendingExercisesModel>::prepend(*this, item);
}

void PendingExercisesModel::removeAt(int row)
{
    PendingRows<PendingExercisesModel>::removeAt(*this, row);
}

void PendingExercisesModel::update(int row, const std::function<void(PendingExerciseItem &)> &change)
{
    PendingRows<PendingExercisesModel>::update(*this, row, change);
}

void PendingExercisesModel::setProgress(int row, int progress)
{
    PendingRows<PendingExercisesModel>::setProgress(*this, row, progress);
}

void PendingExercisesModel::setMessage(int row, const QString &message)
{
    PendingRows<PendingExercisesModel>::setMessage(*this, row, message);
}

void PendingExercisesModel::restart(int row)
{
    PendingRows<PendingExercisesModel>::restart(*this, row);
}
