#include "platform/KeyValueSuite.h"
#include "platform/FileWriting.h"
#include "platform/PlatformLog.h"

#include "platform/Sandbox.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString preferencesFolder(const QString &root)
{
    return root + QStringLiteral("/Library/Preferences");
}

} // namespace

std::shared_ptr<KeyValueSuite> KeyValueSuite::standard()
{
    return atPath(preferencesFolder(Sandbox::dataRoot()) + QStringLiteral("/standard.json"));
}

std::shared_ptr<KeyValueSuite> KeyValueSuite::suite(const QString &name)
{
    if (!Sandbox::isBareFileName(name))
        return nullptr;
    const QString folder = preferencesFolder(Sandbox::appGroupContainer(name));
    if (!Sandbox::ensureDirectory(folder))
        return nullptr;
    return atPath(folder + QLatin1Char('/') + name + QStringLiteral(".json"));
}

std::shared_ptr<KeyValueSuite> KeyValueSuite::atPath(const QString &filePath)
{
    // Handles of one file share one cache, so writes through one are seen by the others
    // at once, whatever the file system's time-stamp resolution.
    static QMutex registryMutex;
    static QHash<QString, std::weak_ptr<KeyValueSuite>> registry;
    const QString path = QFileInfo(filePath).absoluteFilePath();
    QMutexLocker locker(&registryMutex);
    if (auto existing = registry.value(path).lock())
        return existing;
    auto created = std::make_shared<KeyValueSuite>(path);
    registry.insert(path, created);
    return created;
}

KeyValueSuite::KeyValueSuite(const QString &filePath)
    : m_path(filePath)
{
}

std::optional<QJsonValue> KeyValueSuite::value(const QString &key) const
{
    QMutexLocker locker(&m_mutex);
    refreshLocked();
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return it.value();
}

QByteArray KeyValueSuite::data(const QString &key) const
{
    const auto stored = value(key);
    if (!stored)
        return {};
    // A document holds only objects and arrays: write the value as a one-element array
    // and drop the brackets to get its bare form.
    const QByteArray wrapped = QJsonDocument(QJsonArray { *stored }).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

bool KeyValueSuite::contains(const QString &key) const
{
    QMutexLocker locker(&m_mutex);
    refreshLocked();
    return m_values.contains(key);
}

QStringList KeyValueSuite::keys() const
{
    QMutexLocker locker(&m_mutex);
    refreshLocked();
    return m_values.keys();
}

bool KeyValueSuite::setValue(const QString &key, const QJsonValue &value)
{
    if (value.isUndefined())
        return remove(key);
    QMutexLocker locker(&m_mutex);
    refreshLocked();
    if (!m_dirty && m_stamp.exists && m_values.contains(key) && m_values.value(key) == value)
        return true;
    m_values.insert(key, value);
    noteChangeLocked(key, value);
    return writeLocked();
}

bool KeyValueSuite::remove(const QString &key)
{
    QMutexLocker locker(&m_mutex);
    refreshLocked();
    if (!m_values.contains(key) && !m_dirty)
        return true;
    m_values.remove(key);
    noteChangeLocked(key, QJsonValue(QJsonValue::Undefined));
    return writeLocked();
}

bool KeyValueSuite::synchronize()
{
    QMutexLocker locker(&m_mutex);
    refreshLocked();
    return m_dirty ? writeLocked() : true;
}

KeyValueSuite::FileStamp KeyValueSuite::stampOfFile() const
{
    FileStamp stamp;
    struct stat info;
    if (::stat(QFile::encodeName(m_path).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.changedNs = qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    return stamp;
}

void KeyValueSuite::refreshLocked() const
{
    // Values not yet on disk win over the file until they are written.
    if (m_loaded && m_dirty)
        return;
    const FileStamp stamp = stampOfFile();
    if (m_loaded && stamp == m_stamp)
        return;
    m_loaded = true;
    m_stamp = stamp;
    m_values = {};
    m_unreadable = false;
    m_oversized = false;
    m_openFailed = false;
    if (!stamp.exists)
        return;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_openFailed = true;
        qCWarning(lcPlatform).noquote() << "Preferences file could not be opened, values read as defaults:"
                                        << QFileInfo(m_path).fileName();
        return;
    }
    if (isOversized(file)) {
        qCWarning(lcPlatform).noquote() << "Preferences file is too large to read, values read as defaults:"
                                        << QFileInfo(m_path).fileName();
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        m_unreadable = true;
        qCWarning(lcPlatform).noquote()
            << "Preferences file could not be read, values read as defaults:" << QFileInfo(m_path).fileName();
        return;
    }
    m_values = document.object();
}

bool KeyValueSuite::isOversized(const QFile &file) const
{
    if (file.size() <= maximumFileSize)
        return false;
    m_unreadable = true;
    m_oversized = true;
    return true;
}

void KeyValueSuite::noteChangeLocked(const QString &key, const QJsonValue &value)
{
    if (m_openFailed)
        m_changesWhileUnopened.insert(key, value);
}

// A file that could not be opened is read again before it is written: true when it may
// be written now (read, with the changes made meanwhile laid over it, or found unreadable
// as JSON and so kept aside below, or gone).
bool KeyValueSuite::rereadBeforeWriteLocked()
{
    QFile file(m_path);
    if (file.exists() && !file.open(QIODevice::ReadOnly))
        return false;
    QJsonObject values;
    if (file.isOpen() && !isOversized(file)) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            m_unreadable = true;
        else
            values = document.object();
    }
    for (auto it = m_changesWhileUnopened.cbegin(); it != m_changesWhileUnopened.cend(); ++it) {
        if (it.value().isUndefined())
            values.remove(it.key());
        else
            values.insert(it.key(), it.value());
    }
    m_values = values;
    m_changesWhileUnopened.clear();
    m_openFailed = false;
    return true;
}

// Keeps the file that could not be read beside it, under ".unreadable", before it is
// replaced: a second name for the same bytes where the file system has them, else a
// copy written whole.
std::optional<FileWriteError> KeyValueSuite::keepUnreadableAsideLocked()
{
    const QString aside = m_path + QStringLiteral(".unreadable");
    QFile::remove(aside);
    if (::link(QFile::encodeName(m_path).constData(), QFile::encodeName(aside).constData()) == 0) {
        Sandbox::restrictFile(aside);
        return std::nullopt;
    }
    // An oversized file is moved: copying it would take as long as the read that was spared.
    if (m_oversized) {
        if (QFile::rename(m_path, aside)) {
            Sandbox::restrictFile(aside);
            return std::nullopt;
        }
        return FileWriteError { 0, QStringLiteral("the preferences file could not be moved aside") };
    }
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return FileWriteError { 0, QStringLiteral("the preferences file could not be read") };
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return FileWriteError { 0, QStringLiteral("the preferences file could not be read") };
    return FileWriting::replaceFile(aside, bytes);
}

bool KeyValueSuite::writeTogether(const std::function<void()> &changes)
{
    {
        QMutexLocker locker(&m_mutex);
        ++m_heldWrites;
    }
    changes();
    QMutexLocker locker(&m_mutex);
    if (--m_heldWrites > 0)
        return true; // the outermost call writes
    return m_dirty ? writeLocked() : true;
}

bool KeyValueSuite::writeLocked()
{
    // Held for writeTogether: the values stay here, unwritten, until its end.
    if (m_heldWrites > 0) {
        m_dirty = true;
        return true;
    }
    const QFileInfo info(m_path);
    Sandbox::ensureDirectory(info.absolutePath());
    const auto failed = [&](const FileWriteError &error, const char *what) {
        // Said once, until a write succeeds again (values held for writeTogether are not a
        // failure yet).
        if (!m_writeFailure)
            qCWarning(lcPlatform).noquote()
                << what << info.fileName() << QStringLiteral("(%1)").arg(error.reason);
        m_dirty = true;
        m_writeFailure = error;
        return false;
    };
    if (m_openFailed && !rereadBeforeWriteLocked())
        return failed(FileWriteError { 0, QStringLiteral("the preferences file could not be opened") },
            "Preferences file could not be opened, so it is not written:");
    if (m_unreadable && QFile::exists(m_path)) {
        // Keep what could not be read rather than overwrite it; without a copy the file
        // would be lost, so it is left as it is.
        if (const std::optional<FileWriteError> error = keepUnreadableAsideLocked())
            return failed(*error, "Preferences file could not be kept aside, so it is not written:");
        m_unreadable = false;
        m_oversized = false;
    }
    const QByteArray bytes = QJsonDocument(m_values).toJson(QJsonDocument::Compact);
    if (const std::optional<FileWriteError> error = FileWriting::replaceFile(m_path, bytes))
        return failed(*error, "Preferences file could not be written:");
    m_dirty = false;
    m_writeFailure.reset();
    m_stamp = stampOfFile();
    return true;
}

std::optional<QString> KeyValueSuite::unsavedReason() const
{
    QMutexLocker locker(&m_mutex);
    // Values held for writeTogether are not yet unsaved: its end writes them.
    if (!m_dirty || (m_heldWrites > 0 && !m_writeFailure))
        return std::nullopt;
    return m_writeFailure ? m_writeFailure->reason
                          : QStringLiteral("the preferences file could not be written");
}

void KeyValueSuite::discardUnsaved()
{
    QMutexLocker locker(&m_mutex);
    if (!m_dirty)
        return;
    m_dirty = false;
    m_writeFailure.reset();
    m_changesWhileUnopened.clear();
    // Read again whatever the file holds now.
    m_loaded = false;
    refreshLocked();
}
