#include "store/Persistence.h"

#include "platform/AsyncWork.h"

#include "model/Food.h"
#include "platform/Clock.h"
#include "platform/FileWriting.h"
#include "platform/Sandbox.h"
#include "platform/Shared.h"
#include "store/Entities.h"
#include "store/EntityConversions.h"
#include "store/FoodActions.h"
#include "store/FoodActionsCoreData.h"
#include "store/FoodActionsFirebase.h"
#include "store/OrphanPhotos.h"
#include "store/StoreLog.h"
#include "store/StoreSchema.h"
#include "store/StreakDaysSync.h"
#include "store/UnkeptMeals.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// The schema stores are opened with: this build's, unless a test stood in another.
const StoreSchema *&installedSchema()
{
    static const StoreSchema *schema = nullptr;
    return schema;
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

// What a person reads of a store failure: what happened, then each file on a line of its
// own under what it is.
QString explanation(const QString &sentence, const QList<std::pair<QString, QString>> &files)
{
    QString text = sentence;
    for (const auto &[what, path] : files)
        text += QStringLiteral("\n\n") + what + QStringLiteral(":\n") + QDir::toNativeSeparators(path);
    return text;
}

// The sentence for a failure whose description SQLite or the store gave.
QString sentenceFor(PersistenceController::Failure failure, const QString &description)
{
    using Failure = PersistenceController::Failure;
    switch (failure) {
    case Failure::damaged:
        return QStringLiteral("Brivo found its data file damaged while reading it, and stopped before "
                              "changing anything in it. The file is left as it is; a backup of it can be "
                              "put back in its place.");
    case Failure::changedWhileRunning:
        return QStringLiteral("Another program removed, replaced or changed Brivo's data file while Brivo "
                              "was running, so Brivo stopped before saving anything more into it.");
    case Failure::cannotMove:
        return QStringLiteral("Brivo could not move its data file to its new folder.");
    case Failure::cannotOpen:
        break;
    }
    if (description.contains(QStringLiteral("not a database"))
        || description.contains(QStringLiteral("malformed")))
        return QStringLiteral(
            "Brivo's data file is damaged, or is not a Brivo data file. It is left as it is.");
    return QStringLiteral("Brivo could not open its data file. It is left as it is.");
}

// The notes the store keeps beside its file, named after it: the cloud writes not sent
// yet, the meals being saved and the meals not kept. They tell of this store's rows, and go
// where it goes.
const QStringList &sideFiles()
{
    static const QStringList sides { QStringLiteral("-cloud-unsent"), QStringLiteral("-saving"),
        QStringLiteral("-unkept") };
    return sides;
}

// The most a side file's unfinished write is read of, to tell whether it is whole: the note
// of cloud writes to send holds the most (FoodActions).
constexpr qint64 kUnfinishedSideMaxBytes = 4 << 20;

// Finishes the last write of the side file at path when a kill left it whole beside it:
// every byte there, a JSON array (the record of meals being saved and the note of cloud
// writes to send are each written whole, as one), and written after the file's own last
// write. A torn one, or one older than the file (a run before the file's last write left
// it), is left for removeUnfinished.
void completeWholeWrite(const QString &path)
{
    const QStringList unfinished = FileWriting::unfinishedWrites(path);
    if (unfinished.isEmpty())
        return;
    const QString &last = unfinished.constFirst();
    if (const QFileInfo file(path); file.exists() && QFileInfo(last).lastModified() < file.lastModified())
        return;
    QFile written(last);
    if (!written.open(QIODevice::ReadOnly) || written.size() > kUnfinishedSideMaxBytes)
        return;
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(written.readAll(), &error);
    written.close();
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return;
    const QString name = QFileInfo(last).fileName();
    if (const std::optional<FileWriteError> failure = FileWriting::completeUnfinished(last, path)) {
        qCWarning(lcStore).noquote() << QStringLiteral(
            "%1, a write that ended before its rename, could not be finished: %2")
                                            .arg(name, failure->reason);
        return;
    }
    log(QStringLiteral("Finished %1, a write that ended before its rename").arg(name));
}

// What the food's row holds, as a correction of it is recorded (FoodActions::
// correctionHolds); none when it is not stored or cannot be read.
std::optional<QJsonObject> storedFood(PersistenceController &store, const QUuid &id)
{
    try {
        if (const FoodEntityPtr row = FoodActionsCoreData::fetchFoodEntity(store, id))
            if (const std::optional<Food> food = EntityConversions::food(*row))
                return FoodActions::correctionHolds(*food);
    } catch (const std::exception &) {
    }
    return std::nullopt;
}

} // namespace

const int PersistenceController::schemaVersion = 1;

PersistenceController::PersistenceController(const QString &appGroup, bool inMemory, QObject *parent)
    : QObject(parent)
    , m_datebaseName(QStringLiteral("Model.sqlite"))
    , m_appGroup(appGroup)
    , m_inMemory(inMemory)
    , m_clock(&Clock::system())
    , m_ownWork(std::make_unique<AsyncWork>())
    , m_work(m_ownWork.get())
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
        m_context->setWriteStarted([this] { markLogStart(); });
        noteOwnCheckpoints();
    }
    connect(m_context, &ManagedObjectContext::didSave, this, &PersistenceController::storeChanged);
    connect(m_context, &ManagedObjectContext::didChange, this, &PersistenceController::changed);

    if (!inMemory) {
        migrateStores();
        readQuitNote();
        tellEarlierSetAside();
        // A kill between the last byte of a record of meals being saved, or of a note of
        // cloud writes to send, and its rename left the newest state the app meant it to
        // hold: that write is finished now, and what it holds is read as the file's.
        for (const QString &side : { QStringLiteral("-saving"), QStringLiteral("-cloud-unsent") })
            completeWholeWrite(m_storePath + side);
        // What is left of the side files' writes a kill cut short within their bytes: the
        // file itself still holds what it held before.
        for (const QString &side : sideFiles())
            for (const QString &name : FileWriting::removeUnfinished(m_storePath + side))
                qCInfo(lcStore).noquote()
                    << QStringLiteral("Removed %1, a write that did not finish").arg(name);
        // The meals whose save the last run gave up, or did not finish before it was
        // killed, are told of once; one whose row is there was kept after all.
        addToNotice(
            UnkeptMeals::take(m_storePath, [this](const QUuid &id) { return storedFood(*this, id); }));
    }
}

bool PersistenceController::removeSideNotes(QString *why)
{
    if (m_inMemory)
        return true;
    UnkeptMeals::forgetAll(m_storePath);
    bool removed = true;
    for (const QString &side : sideFiles()) {
        FileWriting::removeUnfinished(m_storePath + side);
        QFile note(m_storePath + side);
        if (note.exists() && !note.remove()) {
            removed = false;
            if (why)
                *why = note.errorString();
        }
    }
    return removed;
}

QString PersistenceController::logNoticeTitle() const
{
    if (m_logNotice.isEmpty())
        return {};
    return m_keptNow.isEmpty() ? QStringLiteral("Not saved when Brivo stopped")
                               : QStringLiteral("Recent changes were set aside");
}

void PersistenceController::addToNotice(const QString &said)
{
    if (said.isEmpty())
        return;
    m_logNotice = m_logNotice.isEmpty() ? said : m_logNotice + QStringLiteral("\n\n") + said;
    emit logNoticeChanged();
}

void PersistenceController::tellUnkeptMealsOf(const std::optional<QString> &account)
{
    if (m_inMemory)
        return;
    addToNotice(UnkeptMeals::takeFor(
        m_storePath, account, [this](const QUuid &id) { return storedFood(*this, id); }));
}

PersistenceController::~PersistenceController()
{
    // The store's close must be the file's last: only the last connection copies the log
    // into the file and removes it, and an orderly quit leaves no log behind.
    m_orphanScan.waitForFinished();
    m_streakRebuild.waitForFinished();
    m_pendingStamp.waitForFinished();
    // What was to follow them on this thread is given up: the store is going.
    m_ownWork.reset();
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

void PersistenceController::setWork(AsyncWork &work)
{
    m_work = &work;
}

void PersistenceController::setCloud(
    DocumentStore &documents, ObjectStore &objects, AuthClient &auth, const AccountScope *accounts)
{
    m_cloud = std::make_unique<FoodActionsFirebase>(documents, objects, auth, accounts);
}

void PersistenceController::removeOrphanPhotos(const QString &folder, const QDateTime &writtenBefore)
{
    if (m_inMemory)
        return;
    m_orphanScan = OrphanPhotos::removeInBackground(*m_work, m_storePath, folder, writtenBefore);
}

void PersistenceController::rebuildStreakDays()
{
    // On a large store the rebuild writes on a connection of its own, whose commits this
    // store does not see: a new log it may start is vouched for before its worker writes,
    // and its generation stamped once the worker is done. That stamp waits for the disk,
    // so it is written off the main thread; the store's own next stamp waits for it.
    // A stamp that cannot be kept keeps the worker from writing: the rebuild is then done
    // on the store's own connection, whose writes are refused while it stays so.
    std::function<bool()> beforeWorkerWrites;
    if (!m_inMemory && m_newLogPossible) {
        const StoreFileRecord::Record record { StoreFileRecord::State::newLog, m_storeFile.content(),
            m_logSalts, m_logFramesInFile, m_logChecksumInFile, m_storeFile.identity };
        if (m_stampStale) {
            beforeWorkerWrites = [] { return false; };
        } else if (m_stamped != record) {
            m_stamped = record;
            QFuture<bool> written = m_work->run([path = m_filePath, record, stale = m_offThreadStampStale] {
                const bool kept = StoreFileRecord::write(path, record) != StoreFileRecord::Kept::stale;
                if (!kept)
                    stale->store(true);
                return kept;
            });
            m_pendingStamp = written;
            beforeWorkerWrites = [written]() mutable { return written.result(); };
        }
    }
    if (!m_inMemory) {
        // The worker's connection opens the path: a file another program put there since
        // (which the store's own next save would find), or a store that stopped over it,
        // gets no rows from it. The store's own connection then does the work, with its
        // checks.
        beforeWorkerWrites = [vouch = std::move(beforeWorkerWrites), path = m_storePath,
                                 place = m_storeFile.identity, stopped = m_stopped]() mutable {
            if (stopped->load() || StoreFileIdentity::of(path) != place)
                return false;
            return !vouch || vouch();
        };
    }
    m_streakRebuild = StreakDaysSync::syncStreakDays(
        *m_work, *m_context, *m_clock, [this](int days) { emit streakDaysSynced(days); }, 2 << 20,
        std::move(beforeWorkerWrites));
    if (m_inMemory || m_streakRebuild.isFinished())
        return;
    m_otherWriter = true;
    m_work->then(m_streakRebuild, this, [this](const QFuture<void> &) {
        m_otherWriter = false;
        noteLogGeneration();
    });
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

void PersistenceController::fatalLoadError(
    const QString &description, Failure failure, const QString &sentence) const
{
    stop(failure, QStringLiteral("Unresolved error %1, {store: %2}").arg(description, m_storePath),
        explanation(sentence.isEmpty() ? sentenceFor(failure, description) : sentence,
            { { QStringLiteral("Data file"), m_storePath } }));
}

void PersistenceController::stop(Failure failure, const QString &message, const QString &explanation) const
{
    // A failure met while the first one is being explained (a page reading on behind the
    // window) is refused where it happens: one window, and nothing taken after it.
    static bool explaining = false;
    if (explaining)
        throw StoreError(QStringLiteral("Store"), 1, message);
    explaining = true;
    m_stopped->store(true);
    const LoadFailureHandler handler = loadFailureHandler();
    if (!handler)
        qFatal("%s", qUtf8Printable(message));
    qCCritical(lcStore).noquote() << message;
    try {
        handler(failure, message, explanation);
    } catch (...) {
        explaining = false;
        m_stopped->store(false);
        throw;
    }
    // Going on would read or write a store that cannot be trusted: end here, without
    // running destructors that could still write to it. The work in flight is given up
    // first, once its threads are done: a photo written for a food that cannot be stored
    // now goes, instead of staying without its food.
    if (m_work)
        m_work->abandon(QDeadlineTimer(m_work->endWait()));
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
        fatalLoadError(QStringLiteral("The SQLite driver is not available"), Failure::cannotOpen,
            QStringLiteral("This installation of Brivo lacks the SQLite driver it reads its data with. "
                           "Install Brivo again."));
    // A store the user made read-only stays as it is: refuse it rather than change its
    // mode, and never write it.
    if (!m_inMemory && QFileInfo::exists(path) && !(QFileInfo(path).permissions() & QFileDevice::WriteOwner))
        fatalLoadError(QStringLiteral("The store file is read-only: %1").arg(path), Failure::cannotOpen,
            QStringLiteral("Brivo's data file is read-only, and Brivo needs to write to it. Allow yourself "
                           "to write to the file, then start Brivo again. It is left as it is."));
    if (!m_inMemory)
        refuseLinkToNothing(path);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        const QFileInfo file(path);
        fatalLoadError(db.lastError().text(), Failure::cannotOpen,
            file.isDir() ? QStringLiteral("Where Brivo keeps its data file there is a folder. Move the "
                                          "folder elsewhere, then start Brivo again.")
                : !file.exists()
                ? QStringLiteral("Brivo cannot create its data file: the folder it belongs in cannot be "
                                 "made, or cannot be written.")
                : QString());
    }
    if (!m_inMemory) {
        // SQLite's own name for the file, links resolved: its log is beside that one.
        const char *opened = sqlite3_db_filename(connection(), "main");
        m_filePath = opened && *opened ? QFile::decodeName(opened) : path;
        refuseUnwritableFolder();
        vetLog();
    }
    // Before anything could write: switching to the write-ahead log rewrites the header
    // of a store made by a newer version, and a store that lacks a table or column its own
    // version had would take entries and then fail on them.
    const StoreSchema::Standing found = refuseIncompleteSchema();
    if (!m_inMemory)
        Sandbox::restrictFile(path);
    configureConnection();
    createOrUpgradeSchema(found);
    recordStoreFile();
}

const StoreSchema &PersistenceController::schema()
{
    const StoreSchema *installed = installedSchema();
    return installed ? *installed : StoreSchema::current();
}

const StoreSchema *PersistenceController::setSchema(const StoreSchema *schema)
{
    return std::exchange(installedSchema(), schema);
}

StoreSchema::Standing PersistenceController::refuseIncompleteSchema()
{
    const StoreSchema::Standing standing
        = schema().standingOf(QSqlDatabase::database(m_connectionName, false));
    if (!standing.read)
        fatalLoadError(standing.error);
    // A newer version's store may lack what this one declares: that it is newer is what
    // the user needs to hear.
    if (standing.storedVersion > schema().version)
        fatalLoadError(
            QStringLiteral("The model used to open the store (version %1) is incompatible with the "
                           "one used to create the store (version %2)")
                .arg(schema().version)
                .arg(standing.storedVersion),
            Failure::cannotOpen,
            QStringLiteral("Brivo's data file was written by a newer version of Brivo. Start that "
                           "version, or put back a backup this version made. The file is left as it is."));
    if (!standing.missing.isEmpty())
        fatalLoadError(standing.missing, Failure::cannotOpen,
            QStringLiteral("Brivo's data file lacks part of what Brivo keeps in it, so it is not a whole "
                           "Brivo data file. It is left as it is."));
    return standing;
}

void PersistenceController::configureConnection()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery query(db);
    if (!m_inMemory && !query.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
        fatalLoadError(query.lastError().text());
    // A connection in this mode holds its share of the file from its first read on, for as
    // long as it is open; SQLite has the connection that closes copy the log into the file
    // and remove it when it finds no other one holding it. A file that was not in this mode
    // (an SQLite tool switched it back, a compacted copy was put in its place, an earlier
    // version's store was moved here) was read only before the switch, so it is read once
    // more now: the store's own connection is then the file's last from the open on, and
    // another of the app's (the streak rebuild's, closing first) copies nothing into it
    // behind the store's back, which its next save would take for another program's doing.
    if (!m_inMemory)
        query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    query.finish();
    // A saved entry must survive a power loss, not only a crash: every commit waits for
    // the write-ahead log to reach the disk.
    query.exec(QStringLiteral("PRAGMA synchronous=FULL"));
}

void PersistenceController::createOrUpgradeSchema(const StoreSchema::Standing &found)
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (found.upToDate(schema().version))
        return;
    // One transaction: a store either stays at its version or reaches this one whole, the
    // rows it held kept and the added columns empty (or at their defaults) in them.
    if (!db.transaction())
        fatalLoadError(db.lastError().text());
    const StoreSchema::Standing standing = refuseIncompleteSchema();
    QSqlQuery query(db);
    for (const QString &statement : schema().upgradeStatements(standing)) {
        if (!query.exec(statement)) {
            const QString error = query.lastError().text();
            db.rollback();
            fatalLoadError(error);
        }
    }
    if (!db.commit())
        fatalLoadError(db.lastError().text());
    if (!standing.indexesToAdd.isEmpty())
        log(QStringLiteral("The store lacked indexes of its own version, now made again: %1")
                .arg(standing.indexesToAdd.join(QLatin1String(", "))));
    if (!refuseIncompleteSchema().upToDate(schema().version))
        fatalLoadError(QStringLiteral("The store did not reach version %1").arg(schema().version));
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
        for (const char *suffix : { "", "-wal", "-shm", "-stamp" })
            QFile::remove(target + QLatin1String(suffix));
        moved = QFile::rename(staging, target);
    }
    if (moved) {
        // The notes beside the earlier file are of the rows moved: they go with them, in
        // place of any left at the new place by a store that is no longer there.
        for (const QString &side : sideFiles()) {
            if (!QFileInfo::exists(oldPath + side))
                continue;
            QFile::remove(target + side);
            if (!QFile::rename(oldPath + side, target + side))
                qCWarning(lcStore).noquote()
                    << QStringLiteral("%1 could not be moved beside the store; it is left at %2")
                           .arg(QFileInfo(oldPath + side).fileName(), oldPath + side);
        }
    }
    if (!moved) {
        QFile::remove(staging);
        stop(Failure::cannotMove,
            QStringLiteral("❌ Unable to migrate to shared store, {store: %1, shared store: %2}")
                .arg(oldPath, target),
            explanation(QStringLiteral("This version of Brivo keeps its data in a new folder, but could not "
                                       "move the data file of the earlier version there: something is in "
                                       "the way at the new place, or it cannot be written. The earlier "
                                       "file is left as it is."),
                { { QStringLiteral("Earlier data file"), oldPath },
                    { QStringLiteral("New place"), target } }));
    }
    const QString oldFile = m_filePath;
    m_storePath = target;
    open(m_storePath);
    noteOwnCheckpoints();
    log(QStringLiteral("✈️ migrated to shared store from old store"));

    StoreFileRecord::remove(oldFile);
    if (QFile::remove(oldPath))
        log(QStringLiteral("🚮 deleted old store"));
    else
        log(QStringLiteral("❌ Unable to delete the old store"));
}

bool PersistenceController::deleteAll(QString *why)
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
    const auto refused = [why](const QString &error) {
        if (why && why->isEmpty())
            *why = error;
    };
    if (!db.transaction()) {
        qCWarning(lcStore).noquote() << QStringLiteral("Error saving context after batch delete: ")
                + db.lastError().text();
        refused(db.lastError().databaseText());
        return false;
    }
    if (!m_inMemory)
        markLogStart();
    bool deleted = true;
    {
        QSqlQuery query(db);
        for (const QString &name : names) {
            if (!query.exec(QStringLiteral("DELETE FROM ") + quotedIdentifier(name))) {
                deleted = false;
                qCWarning(lcStore).noquote()
                    << QStringLiteral("Error deleting %1: %2").arg(name, query.lastError().text());
                refused(query.lastError().databaseText());
            }
        }
    }
    if (!db.commit()) {
        deleted = false;
        qCWarning(lcStore).noquote() << QStringLiteral("Error saving context after batch delete: ")
                + db.lastError().text();
        refused(db.lastError().databaseText());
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
