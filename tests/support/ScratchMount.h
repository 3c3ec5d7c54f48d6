#pragma once

// A folder on a file system of its own (tmpfs), which a test fills and then mounts
// read-only, as a disk mounted read-only is: every write fails there whatever the modes
// say, the superuser's too. Unmounted when it goes. Mounting needs the right to (the
// superuser); without it valid() is false and the test skips. Header-only.

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/mount.h>

class ScratchMount
{
public:
    ScratchMount()
    {
        m_mounted = m_dir.isValid()
            && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                   "size=256m,mode=0755")
                == 0;
    }
    ~ScratchMount()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    ScratchMount(const ScratchMount &) = delete;
    ScratchMount &operator=(const ScratchMount &) = delete;

    bool valid() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    // From now on nothing on it can be written.
    bool makeReadOnly()
    {
        return m_mounted
            && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs",
                   MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr)
            == 0;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};
