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
    void update(int row, const std::function<void(PendingFoodItem &)> &change);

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
    void update(int row, const std::function<void(PendingExerciseItem &)> &change);

signals:
    void countChanged();

private:
    template<class Model> friend struct PendingRows;
    QList<PendingExerciseItem> m_items;
};
