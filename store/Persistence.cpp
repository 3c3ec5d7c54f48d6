#include "store/Persistence.h"

#include "platform/Clock.h"
#include "platform/Sandbox.h"
#include "platform/Shared.h"
#include "store/Entities.h"
#include "store/FoodActionsFirebase.h"
#include "store/OrphanPhotos.h"
#include "store/StoreLog.h"
#include "store/StreakDaysSync.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

QString columnType(AttributeType type)
{
    switch (type) {
    case AttributeType::Text:
    case AttributeType::Uuid:
        return QStringLiteral("TEXT");
    case AttributeType::Date:
    case AttributeType::Int32:
    case AttributeType::Boolean:
        return QStringLiteral("INTEGER");
    case AttributeType::Double:
        return QStringLiteral("REAL");
    case AttributeType::Binary:
        return QStringLiteral("BLOB");
    }
    return QStringLiteral("BLOB");
}

// Numbers and flags hold their new-row value as the column default.
QString columnDefault(const AttributeDescription &attribute)
{
    if (!attribute.defaultValue.isValid())
        return QString();
    return QStringLiteral(" NOT NULL DEFAULT ") + attribute.defaultValue.toString();
}

// What lookups and day fetches filter on.
const QList<std::pair<QString, QString>> &indexedAttributes()
{
    static const QList<std::pair<QString, QString>> list {
        { QStringLiteral("FoodEntity"), QStringLiteral("date") },
        { QStringLiteral("FoodEntity"), QStringLiteral("id") },
        { QStringLiteral("FoodEntity"), QStringLiteral("originalId") },
        { QStringLiteral("SavedFoodEntity"), QStringLiteral("id") },
        { QStringLiteral("SavedFoodEntity"), QStringLiteral("originalId") },
        { QStringLiteral("SavedFoodEntity"), QStringLiteral("bookmarkedDate") },
        { QStringLiteral("ExerciseEntity"), QStringLiteral("date") },
        { QStringLiteral("ExerciseEntity"), QStringLiteral("id") },
        { QStringLiteral("WeightLogEntity"), QStringLiteral("date") },
        { QStringLiteral("StreaksDayEnity"), QStringLiteral("date") },
    };
    return list;
}

void log(const QString &line)
{
    qCInfo(lcStore).noquote() << line;
}

PersistenceController::LoadFailureHandler &loadFailureHandler()
{
    static PersistenceController::LoadFailureHandler handler;
    return handler;
}

// The pages in the log after which SQLite copies it into the file (its own default).
constexpr int kCheckpointPages = 1000;

} // namespace

PersistenceController::PersistenceController(const QString &appGroup, bool inMemory, QObject *parent)
    : QObject(parent)
    , m_datebaseName(QStringLiteral("Model.sqlite"))
    , m_appGroup(appGroup)
    , m_inMemory(inMemory)
    , m_clock(&Clock::system())
{
    qRegisterMetaType<StoreChanges>();
    static std::atomic<int> counter { 0 };
    m_connectionName = QStringLiteral("Brivo.Model.%1").arg(++counter);

    // An old store, when there is one, is loaded where it is and moved below.
    if (inMemory)
        m_storePath = QStringLiteral(":memory:");
    else if (QFile::exists(oldStoreURL()))
        m_storePath = oldStoreURL();
    else
        m_storePath = sharedStoreURL();

    open(m_storePath);
    m_context = new ManagedObjectContext(m_connectionName, entities(), this);
    m_context->setClock(m_clock);
    m_context->setCorruptionHandler(
        [this](const QString &description) { fatalLoadError(description, Failure::damaged); });
    if (!inMemory) {
        m_context->setWriteGuard([this] { refuseChangedStoreFile(); });
        noteOwnCheckpoints();
    }
    connect(m_context, &ManagedObjectContext::didSave, this, &PersistenceController::storeChanged);
    connect(m_context, &ManagedObjectContext::didChange, this, &PersistenceController::changed);

    if (!inMemory)
        migrateStores();
}

PersistenceController::~PersistenceController()
{
    // The store's close must be the file's last: only the last connection copies the log
    // into the file and removes it, and an orderly quit leaves no log behind.
    m_orphanScan.waitForFinished();
    m_streakRebuild.waitForFinished();
    // The context's statements end first: a checkpoint waits for no reader of its own.
    delete m_context;
    m_context = nullptr;
    if (!m_inMemory)
        closeStoreFile();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

PersistenceController &PersistenceController::shared()
{
    PersistenceController *store = Shared<PersistenceController>::peek();
    if (!store)
        qFatal("The store is asked for before the composition root installed it");
    return *store;
}

void PersistenceController::setClock(const Clock &clock)
{
    m_clock = &clock;
    m_context->setClock(m_clock);
}

void PersistenceController::setCloud(DocumentStore &documents, ObjectStore &objects, AuthClient &auth)
{
    m_cloud = std::make_unique<FoodActionsFirebase>(documents, objects, auth);
}

void PersistenceController::removeOrphanPhotos(const QString &folder, const QDateTime &writtenBefore)
{
    if (m_inMemory)
        return;
    m_orphanScan = OrphanPhotos::removeInBackground(m_storePath, folder, writtenBefore);
}

void PersistenceController::rebuildStreakDays()
{
    m_streakRebuild = StreakDaysSync::syncStreakDays(
        *m_context, *m_clock, [this](int days) { emit streakDaysSynced(days); });
}

QString PersistenceController::oldStoreURL()
{
    return Sandbox::applicationSupportDirectory() + QStringLiteral("/Model.sqlite");
}

QString PersistenceController::sharedStoreURL() const
{
    return Sandbox::appGroupContainer(m_appGroup) + QLatin1Char('/') + m_datebaseName;
}

QList<const EntityDescription *> PersistenceController::entities()
{
    return { &FoodEntity::entityDescription(), &SavedFoodEntity::entityDescription(),
        &ExerciseEntity::entityDescription(), &WeightLogEntity::entityDescription(),
        &StreaksDayEnity::entityDescription() };
}

QStringList PersistenceController::entityNames()
{
    QStringList names;
    for (const auto *entity : entities())
        names.append(entity->name);
    return names;
}

PersistenceController::LoadFailureHandler PersistenceController::setLoadFailureHandler(
    LoadFailureHandler handler)
{
    return std::exchange(loadFailureHandler(), std::move(handler));
}

void PersistenceController::fatalLoadError(const QString &description, Failure failure) const
{
    stop(failure, QStringLiteral("Unresolved error %1, {store: %2}").arg(description, m_storePath));
}

void PersistenceController::stop(Failure failure, const QString &message) const
{
    // A failure met while the first one is being explained (a page reading on behind the
    // window) is refused where it happens: one window, and nothing taken after it.
    static bool explaining = false;
    if (explaining)
        throw StoreError(QStringLiteral("Store"), 1, message);
    explaining = true;
    const LoadFailureHandler handler = loadFailureHandler();
    if (!handler)
        qFatal("%s", qUtf8Printable(message));
    qCCritical(lcStore).noquote() << message;
    try {
        handler(failure, message);
    } catch (...) {
        explaining = false;
        throw;
    }
    // Going on would read or write a store that cannot be trusted: end here, without
    // running destructors that could still write to it.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

void PersistenceController::open(const QString &path)
{
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
        ? QSqlDatabase::database(m_connectionName, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    if (!db.isValid())
        fatalLoadError(QStringLiteral("The SQLite driver is not available"));
    // A store the user made read-only stays as it is: refuse it rather than change its
    // mode, and never write it.
    if (!m_inMemory && QFileInfo::exists(path) && !(QFileInfo(path).permissions() & QFileDevice::WriteOwner))
        fatalLoadError(QStringLiteral("The store file is read-only: %1").arg(path));
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        fatalLoadError(db.lastError().text());
    if (!m_inMemory)
        setAsideForeignLog();
    // Before anything could write: switching to the write-ahead log rewrites the header
    // of a store made by a newer version, and a store of this version that lacks a table
    // or column would take entries and then fail on them.
    refuseNewerSchema();
    // A store already at this version is checked whole here, and the upgrade below leaves
    // it as it is.
    const bool checkedWhole = refuseIncompleteSchema(false);
    if (!m_inMemory)
        Sandbox::restrictFile(path);
    configureConnection();
    createOrUpgradeSchema();
    if (!checkedWhole)
        refuseIncompleteSchema(true);
    recordStoreFile();
}

bool PersistenceController::refuseIncompleteSchema(bool tablesRequired)
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        fatalLoadError(query.lastError().text());
    // A store not made yet (version 0 and no tables) gets its tables next.
    const bool complete = tablesRequired || query.value(0).toInt() == schemaVersion;
    query.finish();
    for (const auto *entity : entities()) {
        QSet<QString> columns;
        if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quotedIdentifier(entity->name))))
            fatalLoadError(query.lastError().text());
        while (query.next())
            columns.insert(query.value(1).toString());
        query.finish();
        if (columns.isEmpty()) {
            if (complete)
                fatalLoadError(QStringLiteral("The store has no table %1").arg(entity->name));
            continue;
        }
        for (const auto &attribute : entity->attributes)
            if (!columns.contains(attribute.name))
                fatalLoadError(QStringLiteral("The store's table %1 has no column named %2")
                                   .arg(entity->name, attribute.name));
    }
    return complete;
}

void PersistenceController::setAsideForeignLog()
{
    const QString log = m_storePath + QStringLiteral("-wal");
    if (QFileInfo(log).size() <= 0)
        return;
    // Without a stamp (a store of an earlier version) nothing tells the log from another
    // file's: it is replayed, as SQLite would.
    const std::optional<StoreFileRecord::Record> record = StoreFileRecord::read(m_storePath);
    if (!record)
        return;
    const StoreFileStamp now = StoreFileStamp::of(m_storePath, connection());
    if (StoreFileRecord::logBelongsTo(*record, now))
        return;
    const QString kept = setStoreLogAside(m_storePath);
    if (kept.isEmpty())
        fatalLoadError(QStringLiteral("The log beside the store was written for another file, and it "
                                      "cannot be moved aside: %1")
                           .arg(log));
    const QString said
        = QStringLiteral("The store file was replaced or changed while the app was closed: the "
                         "log beside it, written for the file that was there before, is kept "
                         "as %1, and the store is read as it is")
              .arg(kept);
    qCWarning(lcStore).noquote() << said;
}

sqlite3 *PersistenceController::connection() const
{
    return ManagedObjectContext::handleOf(QSqlDatabase::database(m_connectionName, false));
}

void PersistenceController::recordStoreFile()
{
    if (m_inMemory)
        return;
    m_storeFile = StoreFileStamp::of(m_storePath, connection());
    m_logFile = StoreFileIdentity::of(m_storePath + QStringLiteral("-wal"));
    // Opening leaves a file closed cleanly as it was: its stamp stands.
    const std::optional<StoreFileRecord::Record> record = StoreFileRecord::read(m_storePath);
    if (!record || record->state != StoreFileRecord::State::settled || record->stamp != m_storeFile)
        StoreFileRecord::write(m_storePath, StoreFileRecord::State::settled, m_storeFile);
}

void PersistenceController::noteOwnCheckpoints()
{
    try {
        sqlite3_wal_hook(m_context->connectionHandle(), &PersistenceController::logCommitted, this);
    } catch (const StoreError &) {
    }
}

int PersistenceController::logCommitted(
    void *controller, sqlite3 *connection, const char *database, int pages)
{
    // The one way the app itself changes the open file while it runs: copying the log
    // into it. Noted at once, so the next save tells it from another program's change.
    if (pages >= kCheckpointPages)
        static_cast<PersistenceController *>(controller)
            ->checkpoint(connection, database, SQLITE_CHECKPOINT_PASSIVE);
    return SQLITE_OK;
}

void PersistenceController::checkpoint(sqlite3 *connection, const char *database, int mode)
{
    StoreFileRecord::write(m_storePath, StoreFileRecord::State::checkpointing, m_storeFile);
    sqlite3_wal_checkpoint_v2(connection, database, mode, nullptr, nullptr);
    m_storeFile = StoreFileStamp::of(m_storePath, connection);
    StoreFileRecord::write(m_storePath, StoreFileRecord::State::settled, m_storeFile);
}

QString PersistenceController::changeOfStoreFile()
{
    // SQLite keeps writing to the file it opened: once the path names another file, or
    // none, every write would be acknowledged and then lost with the open handle. Once
    // another program wrote into the file itself, the log and the pages SQLite holds no
    // longer match it, and the next copy of the log would damage what was put there.
    const StoreFileStamp now = StoreFileStamp::of(m_storePath, connection());
    const bool logMoved
        = m_logFile.inode != 0 && StoreFileIdentity::of(m_storePath + QStringLiteral("-wal")) != m_logFile;
    if (now.identity != m_storeFile.identity || logMoved)
        return QStringLiteral("The store file was removed or replaced while the app was running");
    if (now == m_storeFile)
        return {};
    // Another store of the app on the same file (one opened beside this one) copied the
    // log in and stamped the file it left.
    const std::optional<StoreFileRecord::Record> record = StoreFileRecord::read(m_storePath);
    if (record && record->state == StoreFileRecord::State::settled && record->stamp == now) {
        m_storeFile = now;
        return {};
    }
    return QStringLiteral("The store file was overwritten or truncated while the app was running");
}

void PersistenceController::refuseChangedStoreFile()
{
    if (m_storeFileChanged)
        throw StoreError(QStringLiteral("Store"), 1,
            QStringLiteral("The store file was changed by another program, so nothing more is saved"));
    if (const QString change = changeOfStoreFile(); !change.isEmpty())
        stopOnChangedStoreFile(change);
}

QString PersistenceController::keepLogFromChangedFile()
{
    m_storeFileChanged = true;
    // Closing the connection would copy the log into whatever file the path names now.
    if (sqlite3 *handle = connection())
        sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The log belongs to the file that was there: the next start would lay it over the
    // file that is there now. It is kept beside it, under a name SQLite does not read.
    if (m_logFile.inode == 0 || StoreFileIdentity::of(m_storePath + QStringLiteral("-wal")) != m_logFile)
        return {};
    return setStoreLogAside(m_storePath);
}

void PersistenceController::stopOnChangedStoreFile(const QString &description)
{
    const QString kept = keepLogFromChangedFile();
    fatalLoadError(kept.isEmpty()
            ? description
            : description + QStringLiteral("; its log of the latest entries is kept as ") + kept,
        Failure::changedWhileRunning);
}

void PersistenceController::closeStoreFile()
{
    sqlite3 *handle = connection();
    if (m_storeFileChanged || !handle)
        return; // its log is already kept aside, and the connection copies nothing
    const QString change = changeOfStoreFile();
    if (change.isEmpty()) {
        // Copied in here, with the file stamped after it, instead of by the close: a log
        // left beside the file (a widget still reading) is then known to belong to it.
        if (QFileInfo(m_storePath + QStringLiteral("-wal")).size() > 0)
            checkpoint(handle, "main", SQLITE_CHECKPOINT_FULL);
        return;
    }
    const QString kept = keepLogFromChangedFile();
    qCWarning(lcStore).noquote() << change + QStringLiteral(": nothing was copied into it at the close")
            + (kept.isEmpty() ? QString()
                              : QStringLiteral(", and the log of the latest entries is kept as ") + kept);
}

void PersistenceController::configureConnection()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery query(db);
    if (!m_inMemory && !query.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
        fatalLoadError(query.lastError().text());
    // A saved entry must survive a power loss, not only a crash: every commit waits for
    // the write-ahead log to reach the disk.
    query.exec(QStringLiteral("PRAGMA synchronous=FULL"));
}

void PersistenceController::refuseNewerSchema()
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        fatalLoadError(query.lastError().text());
    const int version = query.value(0).toInt();
    if (version > schemaVersion)
        fatalLoadError(
            QStringLiteral("The model used to open the store (version %1) is incompatible with the "
                           "one used to create the store (version %2)")
                .arg(schemaVersion)
                .arg(version));
}

void PersistenceController::createOrUpgradeSchema()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        fatalLoadError(query.lastError().text());
    const int version = query.value(0).toInt();
    query.finish();
    if (version == schemaVersion)
        return;

    if (!db.transaction())
        fatalLoadError(db.lastError().text());
    QStringList statements;
    for (const auto *entity : entities()) {
        QStringList columns { QStringLiteral("\"pk\" INTEGER PRIMARY KEY") };
        for (const auto &attribute : entity->attributes)
            columns.append(quotedIdentifier(attribute.name) + QLatin1Char(' ') + columnType(attribute.type)
                + columnDefault(attribute));
        statements.append(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                              .arg(quotedIdentifier(entity->name), columns.join(QLatin1String(", "))));
    }
    for (const auto &[entity, attribute] : indexedAttributes())
        statements.append(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                              .arg(quotedIdentifier(entity + QLatin1Char('_') + attribute),
                                  quotedIdentifier(entity), quotedIdentifier(attribute)));
    statements.append(QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion));
    for (const QString &statement : std::as_const(statements)) {
        if (!query.exec(statement)) {
            const QString error = query.lastError().text();
            db.rollback();
            fatalLoadError(error);
        }
    }
    if (!db.commit())
        fatalLoadError(db.lastError().text());
}

void PersistenceController::migrateStores()
{
    log(QStringLiteral("➡️ went into migrate stores"));
    const QString oldPath = oldStoreURL();
    if (m_storePath != oldPath) {
        log(QStringLiteral("🎅🏻 old store no longer exists"));
        return;
    }
    log(QStringLiteral("🏪 old store is stil there"));

    // Copy into a side file first, so a failed copy leaves no half store at the target.
    const QString target = sharedStoreURL();
    const QString staging = target + QStringLiteral(".migrating");
    QFile::remove(staging);
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    bool moved = false;
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("VACUUM INTO ?"));
        query.addBindValue(staging);
        moved = query.exec();
    }
    if (moved) {
        m_context->connectionReopened();
        db.close();
        for (const char *suffix : { "", "-wal", "-shm" })
            QFile::remove(target + QLatin1String(suffix));
        moved = QFile::rename(staging, target);
    }
    if (!moved) {
        QFile::remove(staging);
        stop(Failure::cannotMove,
            QStringLiteral("❌ Unable to migrate to shared store, {store: %1, shared store: %2}")
                .arg(oldPath, target));
    }
    m_storePath = target;
    open(m_storePath);
    noteOwnCheckpoints();
    log(QStringLiteral("✈️ migrated to shared store from old store"));

    StoreFileRecord::remove(oldPath);
    if (QFile::remove(oldPath))
        log(QStringLiteral("🚮 deleted old store"));
    else
        log(QStringLiteral("❌ Unable to delete the old store"));
}

bool PersistenceController::deleteAll()
{
    const QStringList names = entityNames();
    QStringList quotedNames;
    for (const QString &name : names)
        quotedNames.append(QLatin1Char('"') + name + QLatin1Char('"'));
    log(QStringLiteral("Deleting entities [") + quotedNames.join(QLatin1String(", ")) + QLatin1Char(']'));

    if (!m_inMemory)
        refuseChangedStoreFile();
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    m_context->connectionReopened();
    if (!db.transaction()) {
        qCWarning(lcStore).noquote() << QStringLiteral("Error saving context after batch delete: ")
                + db.lastError().text();
        return false;
    }
    bool deleted = true;
    {
        QSqlQuery query(db);
        for (const QString &name : names) {
            if (!query.exec(QStringLiteral("DELETE FROM ") + quotedIdentifier(name))) {
                deleted = false;
                qCWarning(lcStore).noquote()
                    << QStringLiteral("Error deleting %1: %2").arg(name, query.lastError().text());
            }
        }
    }
    if (!db.commit()) {
        deleted = false;
        qCWarning(lcStore).noquote() << QStringLiteral("Error saving context after batch delete: ")
                + db.lastError().text();
        db.rollback();
    }
    // Nothing of the old rows may be saved back afterwards.
    m_context->reset();
    emit storeChanged(names);
    StoreChangesBuilder changes(m_clock->timeZone());
    for (const auto *entity : entities())
        changes.addAll(entity->kind);
    emit changed(changes.build());
    return deleted;
}
