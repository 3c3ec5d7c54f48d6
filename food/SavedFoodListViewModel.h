#pragma once

#include "model/SavedFood.h"
#include "services/AppEnvironment.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

Q_MOC_INCLUDE("store/Persistence.h")
class ManagedObjectContext;
class PersistenceController;

// The saved-foods list: every saved food, ordered by the time of day it was saved (the
// calendar day plays no part; equal times keep the older bookmark first), refetched when
// the page is shown and whenever saved foods change in the store. Delete takes a food off
// the list and clears the bookmark of the food it was saved from and of its copies.
class SavedFoodListViewModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PersistenceController *store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(int count READ count NOTIFY foodsChanged)
    // The clock whose zone orders the list.
    Q_PROPERTY(AppEnvironment *environment READ environment WRITE setEnvironment NOTIFY environmentChanged)
    // Why the last log or delete was refused by the store; empty otherwise.
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)

public:
    enum Role {
        SavedFoodRole = Qt::UserRole + 1,
        NameRole,
        TimeTextRole,
        HasImageRole,
        PhotoSourceRole,
    };

    explicit SavedFoodListViewModel(QObject *parent = nullptr);

    PersistenceController *store() const;
    void setStore(PersistenceController *store);

    const QList<SavedFood> &foods() const { return m_foods; }
    int count() const { return int(m_foods.size()); }

    AppEnvironment *environment() const { return m_environment; }
    void setEnvironment(AppEnvironment *environment);

    const QString &errorMessage() const { return m_errorMessage; }
    // Shows why logging a food from the list was refused (empty: it was logged).
    void showLogRefusal(const std::optional<QString> &description);

    Q_INVOKABLE void fetch();
    void remove(const SavedFood &food);
    Q_INVOKABLE void removeAt(int row);
    Q_INVOKABLE QVariant foodAt(int row) const;

    // Every saved food in the store, oldest bookmark first. Throws StoreError.
    static QList<SavedFood> readSavedFoods(ManagedObjectContext &context);
    // Time-of-day order in zone, stable; foods without a bookmark date go last.
    static void sortByTimeOfDay(QList<SavedFood> &foods, const QTimeZone &zone);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void storeChanged();
    void environmentChanged();
    void foodsChanged();
    void errorMessageChanged();

private:
    void publish(QList<SavedFood> fetched);
    void setErrorMessage(const QString &message);

    QPointer<PersistenceController> m_store;
    QPointer<AppEnvironment> m_environment;
    QMetaObject::Connection m_connection;
    QList<SavedFood> m_foods;
    QString m_errorMessage;
};
