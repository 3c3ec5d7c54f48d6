#pragma once

#include "store/ManagedObjectContext.h"
#include "store/PersistenceStamp.h"
#include "store/StoreChanges.h"
#include "store/StoreFailure.h"
#include "store/StoreSchema.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class AccountScope;
class AsyncWork;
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
    // What a person is told when this start set aside a log of changes the store could not
    // use (or the last quit did): what was kept and where the log is; and which meals the
    // last run could not finish saving (UnkeptMeals); empty otherwise.
    Q_PROPERTY(QString logNotice READ logNotice NOTIFY logNoticeChanged)
    Q_PROPERTY(QString logNoticeTitle READ logNoticeTitle NOTIFY logNoticeChanged)
public:
    // appGroup: the app-group container the store lives in, shared with the widget.
    // inMemory: a private in-memory database; nothing survives and no old store is looked for.
    explicit PersistenceController(const QString &appGroup, bool inMemory = false, QObject *parent = nullptr);
    ~PersistenceController() override;

    // The store the composition root installed; for the few callers it does not reach yet.
    static PersistenceController &shared();

    // The store file's version (`PRAGMA user_version`). Its value is in Persistence.cpp, so
    // that raising it rebuilds only what opens and checks a store, not every user of this
    // header.
    static const int schemaVersion;

    // What went wrong, for the sentence that tells the user.
    using Failure = StoreFailure;
    // What is done when the store cannot be opened, SQLite later finds it corrupt, another
    // program changes the open file or an old store cannot be moved: called with what went
    // wrong, the diagnostic message (on standard error already; it names the file) and
    // what a person reads: a sentence or two, then the files' paths on lines of their own.
    // The process ends when it returns (a handler may also throw to leave). The file is
    // left as it is. Without a handler the message goes to standard error and the process
    // aborts. Returns the previous one.
    using LoadFailureHandler
        = std::function<void(Failure failure, const QString &message, const QString &explanation)>;
    static LoadFailureHandler setLoadFailureHandler(LoadFailureHandler handler);

    QString datebaseName() const { return m_datebaseName; }
    QString appGroup() const { return m_appGroup; }
    // Where earlier versions kept the store.
    static QString oldStoreURL();
    // The store in the app-group container.
    QString sharedStoreURL() const;
    // The file the store is loaded from (":memory:" in memory).
    QString storePath() const { return m_storePath; }
    // The file SQLite opened for it: the store path with every symbolic link resolved.
    // Its write-ahead log, stamp and the logs set aside are beside this one.
    QString filePath() const { return m_filePath; }
    bool isInMemory() const { return m_inMemory; }
    QString logNotice() const { return m_logNotice; }
    // What the notice is about, for its title: a log set aside, or only meals not saved.
    QString logNoticeTitle() const;
    // The meals of an account the last run could not finish saving are told only to that
    // account: the composition root says who is signed in at this start (account: the user
    // id; none: nobody), and the notice then names that account's meals, once. Those of
    // another account are given up, with a line in the log.
    void tellUnkeptMealsOf(const std::optional<QString> &account);

    // The main-thread context every store operation works on.
    ManagedObjectContext &viewContext() { return *m_context; }

    // Entity names in model order.
    static QStringList entityNames();
    static QList<const EntityDescription *> entities();
    // The schema stores are opened with and upgraded to: StoreSchema::current() unless a
    // test stood in one of another version (not owned; null puts this build's back).
    // Returns the previous one.
    static const StoreSchema &schema();
    static const StoreSchema *setSchema(const StoreSchema *schema);

    // Removes every row of every entity in one transaction; failures are logged. True when
    // the transaction was committed; otherwise why not, for the user, in why (when given).
    bool deleteAll(QString *why = nullptr);
    // The notes beside the store that tell of its rows (the cloud writes kept for the next
    // start, the meals being saved, the meals not kept) go, with what a write of them left
    // unfinished: their account ended, and its rows went. False when one of them stays, and
    // why in why (when given).
    bool removeSideNotes(QString *why = nullptr);

    // "Now" and the time zone of days for every store operation (not owned); the
    // system clock until one is set.
    const Clock &clock() const { return *m_clock; }
    void setClock(const Clock &clock);

    // The owner of the store's work off the main thread (the photo scan, the streak
    // rebuild, the stamps written off the main thread, food photos) and of the steps that
    // follow it: the program's, which the composition root hands in (not owned) and
    // settles before the store closes, or one of the store's own until then.
    AsyncWork &work() const { return *m_work; }
    void setWork(AsyncWork &work);

    // The cloud mirror of foods, over the given services (not owned; one that goes away
    // counts as nobody signed in), whose writes end with the account they were asked for
    // (accounts; none: nothing ends them). Without a mirror, food writes stay local and
    // their cloud part reports that nobody is signed in.
    void setCloud(DocumentStore &documents, ObjectStore &objects, AuthClient &auth,
        const AccountScope *accounts = nullptr);
    FoodActionsFirebase *cloud() const { return m_cloud.get(); }

    // Rebuilds the streak days from the stored foods: their dates are read in the
    // background (the caller does not wait for them) and the days are written once the
    // caller's thread is back in its event loop; streakDaysSynced reports the number of
    // days. The composition root asks for it on the first start with streaks. The store's
    // close waits for a rebuild on a worker's connection, as for the photo scan below.
    void rebuildStreakDays();

    // Removes the photo files in folder that no row names and that were last written
    // before writtenBefore (OrphanPhotos), off the main thread on a connection of its own.
    // The store's close waits for it: the close copies the log into the file and removes
    // it only as the file's last connection.
    void removeOrphanPhotos(const QString &folder, const QDateTime &writtenBefore);

signals:
    // After every committed save, batch update or wipe, with the entities touched.
    void storeChanged(const QStringList &entities);
    // Right after storeChanged, with what changed: the kinds of rows, their ids and
    // the days they are dated on, so readers refetch only what they show.
    void changed(const StoreChanges &changes);
    // After a rebuild of streak days from stored foods, with the number of days recorded.
    void streakDaysSynced(int days);
    void logNoticeChanged();

private:
    void addToNotice(const QString &said);
    void open(const QString &path);
    void configureConnection();
    // Ends with the store-failure path when a newer version made the store, or when a
    // table or column the store's own version had is missing; gives what this version
    // adds to it.
    StoreSchema::Standing refuseIncompleteSchema();
    // Why a start set a log aside unread, for what the user and the log are told.
    enum class SetAside {
        emptyFile, // beside an empty file, which SQLite would not read it over
        otherGeneration, // the stamp, which describes the file, names another log
        writtenOverAnother, // the log's own record: written over another copy of the file
        earlierMoment, // an earlier moment of the log the file already went through
        doesNotReadWhole, // nothing vouched for it, and the store did not read whole through it
    };
    // Ends with the store-failure path when the folder SQLite keeps the file's log in
    // cannot be written (a read-only mount, a folder the user may not write): the file's
    // mode says nothing of it, and the first save would fail. Nothing there is changed.
    void refuseUnwritableFolder();
    // Removes the write-check files a start ended at that moment left in folder (regular
    // files of the store's own pattern); anything else of that name is left and said.
    static void removeLeftWriteChecks(const QString &folder);
    // Ends with the store-failure path when the store's path, or a folder on it, is a
    // symbolic link to nothing (a target moved, a disk not mounted): SQLite would make a
    // new, empty store where it points, apart from the user's data.
    void refuseLinkToNothing(const QString &path);
    // Before SQLite reads the log beside the file it opened (where SQLite keeps it, beside
    // a link's target): a log the stamp says was written for this file (wherever the pair
    // was copied) is replayed; one of another generation than the one it names is set aside
    // unread. A stamp that describes another file, or none, cannot vouch: then a log whose
    // own record shows it was written over another copy of the file is set aside unread,
    // and any other is read with a copy of the file kept, and set aside, the copy put back,
    // when the store does not read whole through it.
    void vetLog();
    // Whether the store reads whole through its log: SQLite's quick check, and every row
    // of the app's tables with every column.
    bool readsWhole();
    // Copies the open file through SQLite's own handle (see StoreFileStamp::of); whether
    // the copy was made whole.
    bool copyOpenFile(const QString &to);
    // The line that says why, in the log.
    static QString diagnosticFor(SetAside why);
    // Sets the log aside before it is read and says so: in the log, and to the user.
    void setUnreadLogAside(SetAside why);
    // The sentence that tells the user a log was set aside, and where it is.
    void tellLogSetAside(SetAside why, const QString &kept);
    // Adds to what the user is told how many logs set aside by earlier starts are still
    // kept, the room they take and where: nothing deletes them but the user.
    void tellEarlierSetAside();
    // The note a quit leaves when it set a log aside, for the next start to tell.
    void readQuitNote();
    // SQLite's own handle of the store's connection, or nullptr.
    sqlite3 *connection() const;
    // Notes the open file as the app leaves it, here and in the stamp beside it.
    void recordStoreFile();
    // Writes the stamp: the file as the app last left it, the log generation that belongs
    // to it and how far into it the file went; what became of a stamp that cannot be
    // replaced is said once.
    void stamp(StoreFileRecord::State state);
    // Before each write: a write that may start the log anew is stamped first; while the
    // stamp cannot be kept (an old one stands that knows nothing of a new log), such a
    // write is refused with the store-failure path.
    void beforeWrite();
    // Inside each write's transaction: a write that may start the log anew starts it with
    // the file's first page (see logWrittenOver).
    void markLogStart();
    // Stamps the log's generation when it is not the one stamped (another connection's
    // commit, or this one's, started it anew).
    void noteLogGeneration();
    // How another program changed the open file since the app last did (removed,
    // replaced, overwritten or truncated it); empty when it is as the app left it.
    QString changeOfStoreFile();
    // Ends with the store-failure path when another program changed the open file.
    void refuseChangedStoreFile();
    [[noreturn]] void stopOnChangedStoreFile(const QString &description);
    // Keeps the connection from copying its log into the file, and moves the log aside
    // when it is still the one the store wrote; gives where it went, or an empty text.
    QString keepLogFromChangedFile();
    // Has SQLite call logCommitted after each commit on the store's connection.
    void noteOwnCheckpoints();
    // Stamps a new log generation as soon as its salts are known, and copies the log into
    // the file as SQLite would by itself, noting the file as the app left it.
    static int logCommitted(void *controller, sqlite3 *connection, const char *database, int pages);
    // Copies the log into the file, the stamp beside it saying so meanwhile.
    void checkpoint(sqlite3 *connection, const char *database, int mode);
    // Before the close: the log goes into the file only when the file is as the app left
    // it; otherwise it is set aside and the file keeps what was put there.
    void closeStoreFile();
    // found is what the open read before; an upgrade reads it again inside its transaction.
    void createOrUpgradeSchema(const StoreSchema::Standing &found);
    void migrateStores();
    // Stops with the diagnostic "Unresolved error <description>, {store: <path>}"; the user
    // reads sentence (a default one for the failure when empty) and the file's path.
    [[noreturn]] void fatalLoadError(const QString &description, Failure failure = Failure::cannotOpen,
        const QString &sentence = {}) const;
    [[noreturn]] void stop(Failure failure, const QString &message, const QString &explanation) const;

    QString m_datebaseName;
    QString m_appGroup;
    QString m_connectionName;
    QString m_storePath;
    QString m_filePath;
    bool m_inMemory = false;
    // The open file as the app last left it (opened, or written by a checkpoint), and its
    // write-ahead log's place (zero when none was there): a save checks that the path still
    // names them and that nothing else changed the file.
    StoreFileStamp m_storeFile;
    StoreFileIdentity m_logFile;
    // The generation of the log that belongs to the file (empty: none yet), whether the
    // next write may start the log anew, and what the stamp on disk says.
    QByteArray m_logSalts;
    bool m_newLogPossible = false;
    int m_logFrames = 0; // in the log after the last commit

    // Frames of generation m_logSalts the file holds, and the log's checksum at the last.
    int m_logFramesInFile = 0;
    QByteArray m_logChecksumInFile;

    std::optional<StoreFileRecord::Record> m_stamped;
    // What became of the stamps that could not be replaced, each said once (a bit for each
    // StoreFileRecord::Kept).
    int m_stampOutcomesSaid = 0;
    // The last stamp could not be written, and an older one still stands.
    bool m_stampStale = false;
    // Set by a stamp written off the main thread that left an older one standing.
    std::shared_ptr<std::atomic_bool> m_offThreadStampStale = std::make_shared<std::atomic_bool>(false);
    // A connection of the app's own other than this one may write (the streak rebuild's).
    bool m_otherWriter = false;
    // Set once the store stopped on a failure: a worker's connection writes nothing after.
    std::shared_ptr<std::atomic_bool> m_stopped = std::make_shared<std::atomic_bool>(false);
    QString m_logNotice;
    // The logs this start set aside, or the last quit did (the notice names them).
    QStringList m_keptNow;
    // Set once the open file was found changed: nothing is written after it.
    bool m_storeFileChanged = false;
    ManagedObjectContext *m_context = nullptr;
    const Clock *m_clock = nullptr;
    std::unique_ptr<FoodActionsFirebase> m_cloud;
    std::unique_ptr<AsyncWork> m_ownWork;
    AsyncWork *m_work = nullptr;
    QFuture<QStringList> m_orphanScan;
    QFuture<void> m_streakRebuild;
    // A stamp written off the main thread (see rebuildStreakDays); every later stamp
    // waits for it, so the stamps reach the disk in the order they were asked for.
    QFuture<void> m_pendingStamp;
};
