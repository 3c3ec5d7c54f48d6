#pragma once

#include "store/ManagedObjectContext.h"
#include "store/StoreChanges.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class AuthClient;
class Clock;
class DocumentStore;
class FoodActionsFirebase;
class ObjectStore;
struct sqlite3;

// The single SQLite store of the process ("Model.sqlite" in the app-group container,
// shared with the widget): opens or creates it, moves a store left in the
// application-support folder by earlier versions into the app group, rebuilds the streak
// days when asked, announces every committed change, and wipes every entity on sign-out.
// It also holds what the store's operations work with: the clock and the cloud mirror of
// foods, handed in by the composition root. All store work runs on the main thread
// through viewContext().
class PersistenceController : public QObject
{
    Q_OBJECT
public:
    // appGroup: the app-group container the store lives in, shared with the widget.
    // inMemory: a private in-memory database; nothing survives and no old store is looked for.
    explicit PersistenceController(const QString &appGroup, bool inMemory = false, QObject *parent = nullptr);
    ~PersistenceController() override;

    // The store the composition root installed; for the few callers it does not reach yet.
    static PersistenceController &shared();

    static constexpr int schemaVersion = 1;

    // What is done when the store cannot be opened, or SQLite later finds it corrupt:
    // called with the message, which names the file; the process ends when it returns
    // (a handler may also throw to leave). The file is left as it is. Without a handler
    // the message goes to standard error and the process aborts. Returns the previous one.
    using LoadFailureHandler = std::function<void(const QString &message)>;
    static LoadFailureHandler setLoadFailureHandler(LoadFailureHandler handler);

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

    // Removes every row of every entity in one transaction; failures are logged. True when
    // the transaction was committed.
    bool deleteAll();

    // "Now" and the time zone of days for every store operation (not owned); the
    // system clock until one is set.
    const Clock &clock() const { return *m_clock; }
    void setClock(const Clock &clock);

    // The cloud mirror of foods, over the given services (not owned; one that goes away
    // counts as nobody signed in). Without a mirror, food writes stay local and their
    // cloud part reports that nobody is signed in.
    void setCloud(DocumentStore &documents, ObjectStore &objects, AuthClient &auth);
    FoodActionsFirebase *cloud() const { return m_cloud.get(); }

    // Rebuilds the streak days from the stored foods: their dates are read in the
    // background (the caller does not wait for them) and the days are written once the
    // caller's thread is back in its event loop; streakDaysSynced reports the number of
    // days. The composition root asks for it on the first start with streaks.
    void rebuildStreakDays();

signals:
    // After every committed save, batch update or wipe, with the entities touched.
    void storeChanged(const QStringList &entities);
    // Right after storeChanged, with what changed: the kinds of rows, their ids and
    // the days they are dated on, so readers refetch only what they show.
    void changed(const StoreChanges &changes);
    // After a rebuild of streak days from stored foods, with the number of days recorded.
    void streakDaysSynced(int days);

private:
    void open(const QString &path);
    void configureConnection();
    void refuseNewerSchema();
    // Ends with the store-failure path when a table or column is missing; says whether the
    // store was checked whole (at this version every table must be there).
    bool refuseIncompleteSchema(bool tablesRequired);
    void recordStoreFile();
    // Ends with the store-failure path when another program changed the open file since
    // the app last did: removed, replaced, overwritten or truncated it.
    void refuseChangedStoreFile();
    [[noreturn]] void stopOnChangedStoreFile(const QString &description);
    // Has SQLite call logCommitted after each commit on the store's connection.
    void noteOwnCheckpoints();
    // Copies the log into the file as SQLite would by itself and notes the file as the
    // app left it.
    static int logCommitted(void *controller, sqlite3 *connection, const char *database, int pages);
    void createOrUpgradeSchema();
    void migrateStores();
    [[noreturn]] void fatalLoadError(const QString &description) const;

    QString m_datebaseName;
    QString m_appGroup;
    QString m_connectionName;
    QString m_storePath;
    bool m_inMemory = false;
    // The open file's device and inode, and its write-ahead log's (zero when none was
    // there): a save checks that the path still names them.
    struct FileIdentity
    {
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const FileIdentity &) const = default;
    };
    static FileIdentity identityOf(const QString &path);
    // The open file as the app last left it (opened, or written by a checkpoint): where
    // it is, its size, its modification time and SQLite's header. Only the app's own
    // checkpoints change the file while it runs; a save first checks that nothing else did.
    struct FileStamp
    {
        FileIdentity identity;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        QByteArray header;
        bool operator==(const FileStamp &) const = default;
    };
    FileStamp stampOfStoreFile() const;
    FileStamp m_storeFile;
    FileIdentity m_logFile;
    // Set once the open file was found changed: nothing is written after it.
    bool m_storeFileChanged = false;
    ManagedObjectContext *m_context = nullptr;
    const Clock *m_clock = nullptr;
    std::unique_ptr<FoodActionsFirebase> m_cloud;
};
