// The store file and its write-ahead log as a pair: which log a start replays, the stamp
// that says which log belongs to the file, and the checks that keep another program's
// change of the open file from being written over.
#include "store/Persistence.h"

#include "platform/FileWriting.h"
#include "store/Entities.h"
#include "store/StoreLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The pages in the log after which SQLite copies it into the file (its own default).
constexpr int kCheckpointPages = 1000;
// The most the quit's note holds: one path.
constexpr qint64 kNoteMaxBytes = 4096;

QString logPathOf(const QString &storePath)
{
    return storePath + QStringLiteral("-wal");
}

// Where a start keeps the file while it reads a log it cannot vouch for.
QString copyPathOf(const QString &storePath)
{
    return storePath + QStringLiteral("-before-log");
}

// What a quit leaves when it set the log aside: where it went, for the next start to say.
QString notePathOf(const QString &storePath)
{
    return storePath + QStringLiteral("-note");
}

} // namespace

sqlite3 *PersistenceController::connection() const
{
    return ManagedObjectContext::handleOf(QSqlDatabase::database(m_connectionName, false));
}

void PersistenceController::vetLog()
{
    // Left by a start that ended while it checked.
    ::unlink(QFile::encodeName(copyPathOf(m_filePath)).constData());
    const QString logPath = logPathOf(m_filePath);
    const LogGeneration log = LogGeneration::ofFile(logPath);
    if (!log.hasFrames)
        return; // SQLite reads nothing from it
    const StoreFileStamp opened = StoreFileStamp::of(m_filePath, connection());
    const StoreFileContent file = opened.content();
    // SQLite deletes a log beside an empty file: it cannot have been written for it.
    if (file.size <= 0) {
        setUnreadLogAside(SetAside::emptyFile);
        return;
    }
    const std::optional<StoreFileRecord::Record> record = StoreFileRecord::read(m_filePath);
    const QByteArray checksumAtRecorded = record && record->logFrames > 0 && record->logSalts == log.salts
        ? logFrameChecksum(logPath, record->logFrames, log.salts)
        : QByteArray();
    const StoreFileRecord::Verdict verdict = record
        ? StoreFileRecord::judge(*record, file, log, checksumAtRecorded, opened.identity)
        : StoreFileRecord::Verdict::unsure;
    if (verdict == StoreFileRecord::Verdict::foreign) {
        setUnreadLogAside(SetAside::otherGeneration);
        return;
    }
    if (verdict == StoreFileRecord::Verdict::earlier) {
        setUnreadLogAside(SetAside::earlierMoment);
        return;
    }
    // The log's own record of the file it was written over. A stamp that vouches for the
    // file's next log is asked about too: an older log put beside the file is not that one.
    const bool vouched = verdict == StoreFileRecord::Verdict::belongs;
    if ((!vouched || record->state == StoreFileRecord::State::newLog)
        && logWrittenOver(logPath, file.header) == false) {
        setUnreadLogAside(SetAside::writtenOverAnother);
        return;
    }
    if (vouched)
        return;

    // Nothing vouches for the log (no stamp: a store of an earlier version, or one
    // removed; a stamp of another file or that cannot be read; a file of the stamped size
    // and header that is not the one the stamp saw; a checkpoint cut short),
    // and nothing in it shows it was written for another file: SQLite reads it over the
    // file, and the store must read whole through it. The file is copied first and put
    // back when it does not; the check only reads, and the connection closes without
    // copying the log in.
    const QString copy = copyPathOf(m_filePath);
    const bool copied = copyOpenFile(copy);
    if (readsWhole()) {
        QFile::remove(copy);
        qCInfo(lcStore).noquote() << QStringLiteral(
            "Nothing showed that the log beside %1 was written for it; the store reads "
            "whole through it, so it is kept")
                                         .arg(m_filePath);
        return;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (sqlite3 *handle = connection())
        sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (m_context)
        m_context->connectionReopened();
    db.close();
    const QString kept = setStoreLogAside(m_filePath);
    if (copied
        && ::rename(QFile::encodeName(copy).constData(), QFile::encodeName(m_filePath).constData()) != 0)
        QFile::remove(copy);
    if (kept.isEmpty())
        fatalLoadError(QStringLiteral("The store does not read whole through the log beside it, and the "
                                      "log cannot be moved aside: %1")
                           .arg(logPath),
            Failure::damaged);
    if (!db.open())
        fatalLoadError(db.lastError().text());
    tellLogSetAside(SetAside::doesNotReadWhole, kept);
}

bool PersistenceController::copyOpenFile(const QString &to)
{
    sqlite3_file *file = nullptr;
    sqlite3_int64 size = 0;
    if (sqlite3_file_control(connection(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods || file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        return false;
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        return false;
    QByteArray chunk(1 << 20, '\0');
    for (sqlite3_int64 at = 0; at < size;) {
        const int length = int(qMin<sqlite3_int64>(chunk.size(), size - at));
        if (file->pMethods->xRead(file, chunk.data(), length, at) != SQLITE_OK
            || out.write(chunk.constData(), length) != length) {
            out.remove();
            return false;
        }
        at += length;
    }
    out.close();
    if (out.error() != QFileDevice::NoError) {
        out.remove();
        return false;
    }
    return true;
}

bool PersistenceController::readsWhole()
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    // The whole check: a log laid over other pages than its own may leave every page whole
    // and every row readable, and only an index that no longer matches its table says so.
    if (!query.exec(QStringLiteral("PRAGMA integrity_check")))
        return false;
    QStringList verdict;
    while (query.next())
        verdict.append(query.value(0).toString());
    if (verdict != QStringList { QStringLiteral("ok") })
        return false;
    // The same check the open makes: a store of an earlier version lacks what later ones
    // added, and reads whole without it.
    const StoreSchema &tables = schema();
    const StoreSchema::Standing standing = tables.standingOf(QSqlDatabase::database(m_connectionName, false));
    if (!standing.read || !standing.missing.isEmpty())
        return false;
    for (qsizetype t = 0; t < tables.tables.size(); ++t) {
        const QStringList &present = standing.present.at(t);
        if (present.isEmpty())
            continue; // a table the open makes
        QStringList names;
        for (const QString &name : present)
            names.append(quotedIdentifier(name));
        if (!query.exec(
                QStringLiteral("SELECT %1 FROM %2")
                    .arg(names.join(QLatin1String(", ")), quotedIdentifier(tables.tables.at(t).name))))
            return false;
        while (query.next())
            for (int i = 0; i < names.size(); ++i)
                query.value(i);
        if (query.lastError().isValid())
            return false;
    }
    query.finish();
    return true;
}

QString PersistenceController::diagnosticFor(SetAside why)
{
    switch (why) {
    case SetAside::emptyFile:
        return QStringLiteral("The store file is empty");
    case SetAside::otherGeneration:
        return QStringLiteral("The log beside the store is not the one its stamp gives for the file");
    case SetAside::writtenOverAnother:
        return QStringLiteral("The log beside the store was written over another copy of the file");
    case SetAside::earlierMoment:
        return QStringLiteral("The log beside the store is an earlier moment of the one the file already "
                              "went through");
    case SetAside::doesNotReadWhole:
        break;
    }
    return QStringLiteral("The store does not read whole through the log beside it, which nothing "
                          "showed was written for it");
}

void PersistenceController::setUnreadLogAside(SetAside why)
{
    const QString kept = setStoreLogAside(m_filePath);
    if (kept.isEmpty())
        fatalLoadError(QStringLiteral("%1, and the log beside it cannot be moved aside: %2")
                           .arg(diagnosticFor(why), logPathOf(m_filePath)));
    tellLogSetAside(why, kept);
}

void PersistenceController::tellLogSetAside(SetAside why, const QString &kept)
{
    qCWarning(lcStore).noquote() << QStringLiteral(
        "%1: the log beside it is kept as %2, and the store is read as it is")
                                        .arg(diagnosticFor(why), kept);
    m_keptNow.append(kept);
    const QString found = QStringLiteral("Brivo found a log of recent changes beside its data file ");
    QString sentence;
    switch (why) {
    case SetAside::emptyFile:
        sentence = found
            + QStringLiteral("while the file itself was empty, so the log cannot have been written for "
                             "it, and Brivo did not use it.");
        break;
    case SetAside::otherGeneration:
        sentence = found
            + QStringLiteral("that is not the one that belongs to the file as Brivo last left it (an "
                             "older log put back beside it, say), so Brivo did not use it.");
        break;
    case SetAside::writtenOverAnother:
        sentence = found
            + QStringLiteral("that was written for another copy of that file (a backup put back in its "
                             "place, say), so Brivo did not use it.");
        break;
    case SetAside::earlierMoment:
        sentence = found
            + QStringLiteral("that is an earlier copy of changes the file already holds (a log put back "
                             "from a backup, say), so Brivo did not use it: everything in it is in the "
                             "file already.");
        break;
    case SetAside::doesNotReadWhole:
        sentence = found
            + QStringLiteral("that nothing showed was written for that file, and your data read through "
                             "it was damaged, so Brivo did not use it.");
        break;
    }
    m_logNotice = sentence
        + QStringLiteral(" Your data is as the data file holds it.\n\nThe log is kept as:\n")
        + QDir::toNativeSeparators(kept);
}

void PersistenceController::readQuitNote()
{
    const QString path = notePathOf(m_storePath);
    if (::access(QFile::encodeName(path).constData(), F_OK) != 0 || !QFileInfo(path).isFile())
        return;
    QFile note(path);
    const QString kept
        = note.open(QIODevice::ReadOnly) ? QFile::decodeName(note.read(kNoteMaxBytes).trimmed()) : QString();
    note.close();
    QFile::remove(path);
    if (kept.isEmpty() || !QFileInfo::exists(kept))
        return;
    m_keptNow.append(kept);
    const QString said
        = QStringLiteral(
              "When Brivo last quit, another program had replaced or changed its data file (a backup "
              "put back in its place, say), so Brivo did not write its latest changes into it. Your "
              "data is as the data file holds it.\n\nThe log of those changes is kept as:\n")
        + QDir::toNativeSeparators(kept);
    m_logNotice = m_logNotice.isEmpty() ? said : m_logNotice + QStringLiteral("\n\n") + said;
}

void PersistenceController::tellEarlierSetAside()
{
    if (m_logNotice.isEmpty())
        return;
    const QFileInfo file(m_filePath);
    const QDir folder(file.path());
    const QString log = file.fileName() + QStringLiteral("-wal");
    int count = 0;
    qint64 bytes = 0;
    const QFileInfoList found
        = folder.entryInfoList({ log + QStringLiteral(".replaced-*") }, QDir::Files | QDir::Hidden);
    for (const QFileInfo &earlier : found) {
        if (m_keptNow.contains(earlier.absoluteFilePath()))
            continue;
        ++count;
        bytes += earlier.size();
        // Its index, set aside with it under the same time.
        const QFileInfo index(
            folder.filePath(file.fileName() + QStringLiteral("-shm") + earlier.fileName().mid(log.size())));
        if (index.isFile())
            bytes += index.size();
    }
    if (count == 0)
        return;
    const QString room = QLocale().formattedDataSize(bytes);
    qCInfo(lcStore).noquote() << QStringLiteral(
        "%1 logs set aside by earlier starts are kept in %2 (%3 bytes)")
                                     .arg(count)
                                     .arg(folder.path())
                                     .arg(bytes);
    m_logNotice += count == 1
        ? QStringLiteral("\n\nBrivo also keeps 1 log it set aside before (%1). It never deletes it: delete "
                         "it once you no longer need it. It is in the folder:\n%2")
              .arg(room, QDir::toNativeSeparators(folder.path()))
        : QStringLiteral("\n\nBrivo also keeps %1 logs it set aside before (%2 in all). It never deletes "
                         "them: delete those you no longer need. They are in the folder:\n%3")
              .arg(QString::number(count), room, QDir::toNativeSeparators(folder.path()));
}

void PersistenceController::recordStoreFile()
{
    if (m_inMemory)
        return;
    sqlite3 *handle = connection();
    m_storeFile = StoreFileStamp::of(m_storePath, handle);
    m_logFile = StoreFileIdentity::of(logPathOf(m_filePath));
    const LogGeneration log = LogGeneration::ofConnection(handle);
    m_logSalts = log.hasFrames ? log.salts : QByteArray();
    m_newLogPossible = !log.hasFrames;
    m_logFrames = 0;
    m_logFramesInFile = 0;
    m_logChecksumInFile.clear();
    if (const QString aside = StoreFileRecord::clearWay(m_filePath); !aside.isEmpty())
        qCWarning(lcStore).noquote()
            << QStringLiteral("What was in the place of the store's stamp is kept as %1").arg(aside);
    // A file closed cleanly opens as it was left: its stamp stands.
    m_stamped = StoreFileRecord::read(m_filePath);
    if (m_stamped && m_stamped->state == StoreFileRecord::State::settled
        && m_stamped->file == m_storeFile.content()
        && (!log.hasFrames || m_stamped->logSalts == m_logSalts)) {
        m_logSalts = m_stamped->logSalts;
        m_logFramesInFile = m_stamped->logFrames;
        m_logChecksumInFile = m_stamped->logChecksum;
        return;
    }
    stamp(StoreFileRecord::State::settled);
}

void PersistenceController::stamp(StoreFileRecord::State state)
{
    using Kept = StoreFileRecord::Kept;
    const StoreFileRecord::Record record { state, m_storeFile.content(), m_logSalts, m_logFramesInFile,
        m_logChecksumInFile, m_storeFile.identity };
    // What was asked for, written or not: a stamp that cannot be written is tried again
    // once there is something else to say, or a write needs it.
    m_stamped = record;
    m_pendingStamp.waitForFinished();
    QString error;
    const Kept kept = StoreFileRecord::write(m_filePath, record, &error);
    m_stampStale = kept == Kept::stale;
    if (kept == Kept::replaced || (m_stampOutcomesSaid & (1 << int(kept))))
        return;
    m_stampOutcomesSaid |= 1 << int(kept);
    const QString where = StoreFileRecord::pathFor(m_filePath);
    QString line;
    switch (kept) {
    case Kept::inPlace:
        line = QStringLiteral(
            "The stamp beside the store cannot be replaced (%1: %2); it is written in "
            "place instead, so it still tells the next start which log belongs to the store");
        break;
    case Kept::none:
        line
            = QStringLiteral("The stamp beside the store cannot be written (%1: %2), and none is left in its "
                             "place; should the app end without quitting, the next start checks the store's "
                             "log before it uses it");
        break;
    case Kept::stale:
        line = QStringLiteral("The stamp beside the store can be neither written nor removed (%1: %2); while "
                              "it stays so, no save that would start the store's log anew is taken");
        break;
    case Kept::replaced:
        break;
    }
    qCWarning(lcStore).noquote() << line.arg(where, error);
}

void PersistenceController::beforeWrite()
{
    // A stamp written off the main thread that left an older one standing.
    m_pendingStamp.waitForFinished();
    if (m_offThreadStampStale->exchange(false))
        m_stampStale = true;
    // Before a write that may start the log anew: once its first frame is written, only
    // a stamp that knew it was coming says that the log belongs to this file.
    if (m_newLogPossible
        && !(m_stamped && m_stamped->state == StoreFileRecord::State::newLog
            && m_stamped->file == m_storeFile.content() && !m_stampStale))
        stamp(StoreFileRecord::State::newLog);
    if (!m_stampStale || !m_newLogPossible)
        return;
    // The stamp that stands names an older log for this file: a new log written now would
    // be set aside by the next start after a kill, with every entry in it.
    const QString folder = QFileInfo(m_filePath).path();
    stop(Failure::cannotKeepSaving,
        QStringLiteral("Unresolved error The stamp beside the store can be neither written nor removed, so "
                       "nothing more is saved: %1, {store: %2}")
            .arg(StoreFileRecord::pathFor(m_filePath), m_storePath),
        QStringLiteral("Brivo can no longer write in the folder that holds its data, nor the small file "
                       "beside the data that tells which recent changes belong to it (their write rights "
                       "were taken away while Brivo ran, say), so it stopped before saving anything more. "
                       "Everything saved so far is kept. Make the folder and the files in it writable "
                       "again, then start Brivo again.\n\nFolder:\n%1\n\nData file:\n%2")
            .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(m_storePath)));
}

void PersistenceController::markLogStart()
{
    // The log starts with the file's first page, whose change counter records which file
    // the log was written over (see logWrittenOver): it tells the log apart from another
    // copy's even when the stamp is lost. Writing the app's mark into the header changes
    // that page; a write that fails fails the transaction's own statements as well.
    if (!m_newLogPossible)
        return;
    QSqlQuery mark(QSqlDatabase::database(m_connectionName, false));
    mark.exec(StoreFileRecord::markSql());
}

void PersistenceController::noteLogGeneration()
{
    const LogGeneration log = LogGeneration::ofConnection(connection());
    if (!log.hasFrames
        || (log.salts == m_logSalts && m_stamped && m_stamped->state == StoreFileRecord::State::settled))
        return;
    if (log.salts != m_logSalts) {
        m_logFramesInFile = 0; // of a new generation, the file holds nothing yet
        m_logChecksumInFile.clear();
    }
    m_logSalts = log.salts;
    m_newLogPossible = false;
    stamp(StoreFileRecord::State::settled);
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
    auto *self = static_cast<PersistenceController *>(controller);
    // A commit appends to the log, or starts it anew once all of it was in the file (the
    // log then holds fewer frames than before); either way the next one appends. Only
    // then is the log's header read, for the new generation's salts.
    const bool maybeNew = self->m_newLogPossible || pages <= self->m_logFrames;
    self->m_newLogPossible = false;
    self->m_logFrames = pages;
    if (maybeNew || !self->m_stamped || self->m_stamped->state != StoreFileRecord::State::settled)
        self->noteLogGeneration();
    // The one way the app itself changes the open file while it runs: copying the log
    // into it. Noted at once, so the next save tells it from another program's change.
    if (pages >= kCheckpointPages)
        self->checkpoint(connection, database, SQLITE_CHECKPOINT_PASSIVE);
    return SQLITE_OK;
}

void PersistenceController::checkpoint(sqlite3 *connection, const char *database, int mode)
{
    stamp(StoreFileRecord::State::checkpointing);
    int logFrames = -1;
    int copied = -1;
    sqlite3_wal_checkpoint_v2(connection, database, mode, &logFrames, &copied);
    m_storeFile = StoreFileStamp::of(m_storePath, connection);
    // How far into the log's generation the file now went: an earlier copy of that log is
    // then told from it.
    const LogGeneration log = LogGeneration::ofConnection(connection);
    if (copied > 0 && log.hasFrames) {
        const QByteArray checksum = logFrameChecksum(connection, copied, log.salts);
        if (!checksum.isEmpty()) {
            m_logSalts = log.salts;
            m_logFramesInFile = copied;
            m_logChecksumInFile = checksum;
        }
    }
    // With every frame in the file, the next write starts the log anew.
    if (logFrames >= 0 && logFrames == copied)
        m_newLogPossible = true;
    stamp(StoreFileRecord::State::settled);
    // A write on the other connection would not be stamped before it.
    if (m_otherWriter && m_newLogPossible)
        stamp(StoreFileRecord::State::newLog);
}

QString PersistenceController::changeOfStoreFile()
{
    // SQLite keeps writing to the file it opened: once the path names another file, or
    // none, every write would be acknowledged and then lost with the open handle. Once
    // another program wrote into the file itself, the log and the pages SQLite holds no
    // longer match it, and the next copy of the log would damage what was put there.
    const StoreFileStamp now = StoreFileStamp::of(m_storePath, connection());
    const bool logMoved = m_logFile.inode != 0 && StoreFileIdentity::of(logPathOf(m_filePath)) != m_logFile;
    if (now.identity != m_storeFile.identity || logMoved)
        return QStringLiteral("The store file was removed or replaced while the app was running");
    if (now == m_storeFile)
        return {};
    // Another store of the app on the same file (one opened beside this one) copied the
    // log in and stamped the file it left.
    const std::optional<StoreFileRecord::Record> record = StoreFileRecord::read(m_filePath);
    if (record && record->state == StoreFileRecord::State::settled && record->file == now.content()) {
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
    beforeWrite();
}

QString PersistenceController::keepLogFromChangedFile()
{
    m_storeFileChanged = true;
    // Closing the connection would copy the log into whatever file the path names now.
    if (sqlite3 *handle = connection())
        sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The log belongs to the file that was there: the next start would lay it over the
    // file that is there now. It is kept beside it, under a name SQLite does not read.
    if (m_logFile.inode == 0 || StoreFileIdentity::of(logPathOf(m_filePath)) != m_logFile)
        return {};
    return setStoreLogAside(m_filePath);
}

void PersistenceController::stopOnChangedStoreFile(const QString &description)
{
    const QString kept = keepLogFromChangedFile();
    QString sentence = QStringLiteral(
        "Another program removed, replaced or changed Brivo's data file while Brivo was running, "
        "so Brivo stopped before saving anything more into it. The file keeps what the other "
        "program put there.");
    if (!kept.isEmpty())
        sentence += QStringLiteral("\n\nThe changes Brivo saved since it last wrote the file are kept as:\n")
            + QDir::toNativeSeparators(kept);
    fatalLoadError(kept.isEmpty()
            ? description
            : description + QStringLiteral("; its log of the latest entries is kept as ") + kept,
        Failure::changedWhileRunning, sentence);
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
        if (QFileInfo(logPathOf(m_filePath)).size() > 0)
            checkpoint(handle, "main", SQLITE_CHECKPOINT_FULL);
        return;
    }
    const QString kept = keepLogFromChangedFile();
    qCWarning(lcStore).noquote() << change + QStringLiteral(": nothing was copied into it at the close")
            + (kept.isEmpty() ? QString()
                              : QStringLiteral(", and the log of the latest entries is kept as ") + kept);
    // Nobody sees the app any more: the next start says it.
    if (!kept.isEmpty())
        FileWriting::replaceFile(notePathOf(m_storePath), QFile::encodeName(kept) + '\n');
}
