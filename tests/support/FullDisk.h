#pragma once

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QtGlobal>

#include <csignal>
#include <functional>

#include <sys/resource.h>

// Makes the disk full for this process while it lives: no file may be written at or past
// `bytes` (RLIMIT_FSIZE), and the signal the kernel sends at that limit is ignored, so such
// a write fails (EFBIG) as it would on a full disk, with the files that were there left as
// they were. Needs no privileges and no mount; active() is false where the limit cannot be
// set, and a test then skips. Files written within the limit stay readable and writable.
class ScopedFullDisk
{
public:
    explicit ScopedFullDisk(qint64 bytes = 0)
    {
        m_active = ::getrlimit(RLIMIT_FSIZE, &m_previous) == 0;
        if (!m_active)
            return;
        m_previousSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = rlim_t(bytes);
        m_active = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        if (!m_active)
            std::signal(SIGXFSZ, m_previousSignal);
    }
    ~ScopedFullDisk() { release(); }
    ScopedFullDisk(const ScopedFullDisk &) = delete;
    ScopedFullDisk &operator=(const ScopedFullDisk &) = delete;

    bool active() const { return m_active; }
    // Frees the disk again before the scope ends.
    void release()
    {
        if (!m_active)
            return;
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousSignal);
        m_active = false;
    }

private:
    rlimit m_previous {};
    void (*m_previousSignal)(int) = SIG_DFL;
    bool m_active = false;
};

// The size of the JSON object file at path (an empty object where there is none) once
// edit has changed its object, written compact as the preferences are: the room of a disk
// that fills after that one change.
inline qint64 jsonFileSizeAfter(const QString &path, const std::function<void(QJsonObject &)> &edit)
{
    QFile file(path);
    QJsonObject object;
    if (file.open(QIODevice::ReadOnly))
        object = QJsonDocument::fromJson(file.readAll()).object();
    edit(object);
    return QJsonDocument(object).toJson(QJsonDocument::Compact).size();
}

// Skips the test where the disk cannot be made full.
#define BRIVO_REQUIRE_FULL_DISK(disk)                                                                        \
    if (!(disk).active())                                                                                    \
    QSKIP("the file size limit (RLIMIT_FSIZE) cannot be set here, so no full disk can be made")
