#pragma once

#include "store/ManagedObjectContext.h"

#include <QObject>
#include <QString>
#include <QStringList>

// The single SQLite store of the process ("Model.sqlite" in the app-group container,
// shared with the widget): opens or creates it, moves a store left in the
// application-support folder by earlier versions into the app group, starts the
// one-time streak rebuild, and wipes every entity on sign-out. All store work runs on
// the main thread through viewContext().
class PersistenceController : public QObject
{
    Q_OBJECT
public:
    // inMemory: a private in-memory database; nothing survives and no old store is looked for.
    explicit PersistenceController(bool inMemory = false, QObject *parent = nullptr);
    ~PersistenceController() override;

    static PersistenceController &shared();

    static constexpr int schemaVersion = 1;

    QString datebaseName() const { return m_datebaseName; }
    QString appGroup() const { return m_appGroup; }
    // Where earlier versions kept the store.
    static QString oldStoreURL();
    // The store in the app-group container.
    QString sharedStoreURL() const;
    // The file the store is loaded from (":memory:" in memory).
    QString storePath() const { return m_storePath; }
    bool isInMemory() const { return m_inMemory; }

    // The main-thread context every store operation works on.
    ManagedObjectContext &viewContext() { return *m_context; }

    // Entity names in model order.
    static QStringList entityNames();
    static QList<const EntityDescription *> entities();

    // Removes every row of every entity in one transaction; failures are only logged.
    void deleteAll();

signals:
    // After every committed save, batch update or wipe, with the entities touched;
    // live queries refetch on it.
    void storeChanged(const QStringList &entities);
    // After the one-time rebuild of streak days from stored foods, with the number of
    // days recorded.
    void streakDaysSynced(int days);

private:
    void open(const QString &path);
    void configureConnection();
    void createOrUpgradeSchema();
    void migrateStores();
    [[noreturn]] void fatalLoadError(const QString &description) const;

    QString m_datebaseName;
    QString m_appGroup;
    QString m_connectionName;
    QString m_storePath;
    bool m_inMemory = false;
    ManagedObjectContext *m_context = nullptr;
};
