#pragma once

// Takes the right to write away from a folder while it lives, as a backup tool, an
// administrator's chmod or a home folder's access rules do while the app runs: either the
// folder's entries only (nothing can be made, removed or renamed in it; its files stay
// writable), or the files in it too (chmod -R). Files already open stay writable through
// their open handles, as they do for a user. Modes bind a user; for the superuser the
// folder is made immutable, or (its files too) a read-only bind mount of it is put over
// it. Where neither can be done, valid() is false and why() says why. Header-only.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QString>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

class ReadOnlyFolder
{
public:
    enum class Reach {
        entries, // the folder's own entries; its files keep their modes
        everything, // the folder and every file in it
    };

    ReadOnlyFolder(const QString &folder, Reach reach)
        : m_folder(folder)
        , m_reach(reach)
    {
        if (::geteuid() != 0)
            takeModes();
        else if (reach == Reach::entries)
            setImmutable(true);
        else
            mountReadOnly();
    }
    ~ReadOnlyFolder() { undo(); }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool valid() const { return m_valid; }
    QString why() const { return m_why; }

    // Gives the right back; once.
    void undo()
    {
        if (!m_valid)
            return;
        m_valid = false;
        if (::geteuid() != 0) {
            for (auto it = m_modes.cbegin(); it != m_modes.cend(); ++it)
                ::chmod(QFile::encodeName(it.key()).constData(), it.value());
        } else if (m_reach == Reach::entries) {
            setImmutable(false);
        } else {
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
        }
    }

private:
    void takeModes()
    {
        QStringList paths { m_folder };
        if (m_reach == Reach::everything)
            for (const QFileInfo &file : QDir(m_folder).entryInfoList(QDir::Files | QDir::Hidden))
                paths.append(file.absoluteFilePath());
        for (const QString &path : paths) {
            struct stat info
            {
            };
            const QByteArray name = QFile::encodeName(path);
            if (::stat(name.constData(), &info) != 0
                || ::chmod(name.constData(), info.st_mode & 07555) != 0) {
                m_why = QStringLiteral("cannot change the mode of %1").arg(path);
                for (auto it = m_modes.cbegin(); it != m_modes.cend(); ++it)
                    ::chmod(QFile::encodeName(it.key()).constData(), it.value());
                return;
            }
            m_modes.insert(path, info.st_mode & 07777);
        }
        m_valid = true;
    }

    void setImmutable(bool on)
    {
        const int fd = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        const bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0
            && (flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL,
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
        if (!done && on)
            m_why = QStringLiteral("the file system cannot make a folder immutable (%1)")
                        .arg(QString::fromLocal8Bit(std::strerror(errno)));
        if (fd >= 0)
            ::close(fd);
        if (on)
            m_valid = done;
    }

    void mountReadOnly()
    {
        const QByteArray name = QFile::encodeName(m_folder);
        if (::mount(name.constData(), name.constData(), nullptr, MS_BIND, nullptr) != 0) {
            m_why = QStringLiteral("cannot bind-mount the folder (%1)")
                        .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        if (::mount(nullptr, name.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            m_why = QStringLiteral("cannot make the bind mount read-only (%1)")
                        .arg(QString::fromLocal8Bit(std::strerror(errno)));
            ::umount2(name.constData(), MNT_DETACH);
            return;
        }
        m_valid = true;
    }

    QString m_folder;
    Reach m_reach;
    bool m_valid = false;
    QString m_why;
    QHash<QString, mode_t> m_modes;
};
