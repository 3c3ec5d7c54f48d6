#pragma once

#include "platform/FileWriting.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// A named set of JSON values, one per key, kept in one file: the app's standard store
// or a suite shared through an app-group container. Every write replaces the file whole
// or not at all (owner-only access; on a full disk the file keeps what it held); reads
// pick up changes another process or another handle made, so the widget sees what the
// app wrote. Safe to use from several threads.
class KeyValueSuite
{
public:
    // The app's own store under the data root.
    static std::shared_ptr<KeyValueSuite> standard();
    // The suite named name inside the app-group container of the same name; nullptr when
    // the name is not a bare file name or the container cannot be made.
    static std::shared_ptr<KeyValueSuite> suite(const QString &name);
    // The store kept in filePath; one handle per file in a process.
    static std::shared_ptr<KeyValueSuite> atPath(const QString &filePath);

    explicit KeyValueSuite(const QString &filePath);
    KeyValueSuite(const KeyValueSuite &) = delete;
    KeyValueSuite &operator=(const KeyValueSuite &) = delete;

    QString filePath() const { return m_path; }

    // The largest file read (1 MiB, some thousand times what the app writes). A larger one
    // is not read, which would hold up the app (and a quit) for as long as it takes: its
    // values read as defaults, and it is moved aside as unreadable before the next write.
    static constexpr qint64 maximumFileSize = 1 << 20;

    // The value under key; none when the key holds nothing.
    std::optional<QJsonValue> value(const QString &key) const;
    // The compact JSON bytes of the value under key (e.g. `2000`, `{"metric":{}}`); empty
    // when the key holds nothing.
    QByteArray data(const QString &key) const;
    bool contains(const QString &key) const;
    QStringList keys() const;

    // Stores value under key and writes the file; an undefined value removes the key.
    // Returns false when the file could not be written (the value stays readable here
    // and is written again with the next change).
    bool setValue(const QString &key, const QJsonValue &value);
    bool remove(const QString &key);
    // Writes the file if an earlier write failed; true when the file holds every value.
    bool synchronize();
    // Why the file does not hold every value set here ("the disk is full"); none when it
    // does.
    std::optional<QString> unsavedReason() const;
    // Drops the values the file did not take, so that every key reads what the file holds.
    void discardUnsaved();

    // Runs changes (calls of setValue and remove on this store, from this thread) and
    // writes the file once after them: one replacement of the file holds all of them, or,
    // when it cannot be written, the file keeps what it held before the first. Meanwhile
    // every key reads as changed. True when the file holds every value; otherwise
    // unsavedReason() says why. Calls may nest; the outermost writes.
    bool writeTogether(const std::function<void()> &changes);

private:
    struct FileStamp
    {
        bool exists = false;
        quint64 device = 0, inode = 0;
        qint64 size = 0, modifiedNs = 0, changedNs = 0;
        bool operator==(const FileStamp &) const = default;
    };
    FileStamp stampOfFile() const;
    void refreshLocked() const;
    bool writeLocked();
    bool rereadBeforeWriteLocked();
    std::optional<FileWriteError> keepUnreadableAsideLocked();
    void noteChangeLocked(const QString &key, const QJsonValue &value);
    // Whether the open file is over maximumFileSize; marks it unreadable when it is.
    bool isOversized(const QFile &file) const;

    const QString m_path;
    mutable QMutex m_mutex;
    mutable QJsonObject m_values;
    mutable FileStamp m_stamp;
    mutable bool m_loaded = false;
    mutable bool m_unreadable = false;
    // Unreadable because it is larger than maximumFileSize: moved aside, never copied.
    mutable bool m_oversized = false;
    // The file is there but could not be opened (no rights, no descriptors, I/O error):
    // it is never written over until it could be read, and the changes made meanwhile
    // (undefined for a removal) are laid over what it holds then.
    mutable bool m_openFailed = false;
    QHash<QString, QJsonValue> m_changesWhileUnopened;
    bool m_dirty = false;
    // Inside writeTogether: changes are kept here (m_dirty) and written at its end.
    int m_heldWrites = 0;
    // Why the last write failed, while the file lacks values.
    std::optional<FileWriteError> m_writeFailure;
};
