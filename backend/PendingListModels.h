#pragma once

#include "backend/PendingItems.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>

// The pending food cards for QML, newest first; the list itself is the queue's storage.
class PendingFoodsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        ItemIdRole = Qt::UserRole + 1,
        KindRole, // "barcode", "text", "picture", "label"
        TypeTextRole, // the barcode or the description
        HasImageRole,
        DateRole,
        LoadingRole,
        MessageRole,
        ProgressRole,
        ErrorTitleRole,
        ErrorMessageRole,
        ErrorButtonLabelRole,
        RecoveryActionRole, // 0..4, -1 while loading
        IsFixFailureRole,
    };

    explicit PendingFoodsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_items.size()); }
    const QList<PendingFoodItem> &items() const { return m_items; }
    // First index with id (any state), or -1.
    int indexOf(const QUuid &id) const;
    // First index with id whose state is loading, or -1.
    int indexOfLoading(const QUuid &id) const;

    void prepend(const PendingFoodItem &item);
    void removeAt(int row);
    // Any change to the item at row; views hear that every role may have changed.
    void update(int row, const std::function<void(PendingFoodItem &)> &change);
    // A progress tick: announces the progress role alone, and nothing when the value
    // stays the same.
    void setProgress(int row, int progress);
    // A progress message: the card is loading with it (only the message role changes
    // when it was loading already).
    void setMessage(int row, const QString &message);
    // Back to loading, no message, no progress: a retry.
    void restart(int row);

signals:
    void countChanged();

private:
    template<class Model> friend struct PendingRows;
    QList<PendingFoodItem> m_items;
};

// The pending exercise cards for QML, newest first.
class PendingExercisesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        ItemIdRole = Qt::UserRole + 1,
        TextRole,
        DateRole,
        WeightRole,
        LoadingRole,
        MessageRole,
        ProgressRole,
        ErrorTitleRole,
        ErrorMessageRole,
        ErrorButtonLabelRole,
        RecoveryActionRole,
    };

    explicit PendingExercisesModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_items.size()); }
    const QList<PendingExerciseItem> &items() const { return m_items; }
    int indexOf(const QUuid &id) const;

    void prepend(const PendingExerciseItem &item);
    void removeAt(int row);
    // As for the food cards.
    void update(int row, const std::function<void(PendingExerciseItem &)> &change);
    void setProgress(int row, int progress);
    void setMessage(int row, const QString &message);
    void restart(int row);

signals:
    void countChanged();

private:
    template<class Model> friend struct PendingRows;
    QList<PendingExerciseItem> m_items;
};
