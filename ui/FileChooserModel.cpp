/*
 * Lists one local folder for a view and turns typed names into file addresses. setFolder(),
 * enter(), goUp() and refresh() end in read(), which swaps m_folder, m_entries and m_error inside
 * one model reset and then emits folderChanged(). Rows, the shown path and file addresses come
 * from that state, so a folder has to be set first; until then the list is empty.
 */
#include "ui/FileChooserModel.h"

#include "ui/Formatting.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

FileChooserModel::FileChooserModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int FileChooserModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant FileChooserModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const Entry &entry = m_entries.at(index.row());
    switch (role) {
    case NameRole:
        return entry.name;
    case UrlRole:
        // Entries hold bare names, so the address is right only while m_folder is the folder they
        // were read from; read() changes both together.
        return QUrl::fromLocalFile(QDir(m_folder).filePath(entry.name));
    case IsFolderRole:
        return entry.isFolder;
    case DetailRole:
        if (entry.isFolder)
            return QStringLiteral("Folder");
        return QLocale().formattedDataSize(entry.size) + QStringLiteral(" · ")
            + Formatting::numericDate(entry.modified.date()) + QLatin1Char(' ')
            + Formatting::timeString(entry.modified);
    default:
        return {};
    }
}

QHash<int, QByteArray> FileChooserModel::roleNames() const
{
    return { { NameRole, "fileName" }, { UrlRole, "fileUrl" }, { IsFolderRole, "isFolder" },
        { DetailRole, "detail" } };
}

void FileChooserModel::setFolder(const QUrl &folder)
{
    const QString path = folder.isLocalFile() ? folder.toLocalFile() : QString();
    // An address that is not local gives an empty path and ends in startFolder(), as does a path
    // to a file; that call may create the pictures folder.
    read(!path.isEmpty() && QFileInfo(path).isDir() ? path : startFolder());
}

QString FileChooserModel::folderText() const
{
    const QString home = QDir::cleanPath(QDir::homePath());
    if (m_folder == home)
        return QStringLiteral("~");
    // The slash keeps out a neighbour with a longer name: for home /home/user, /home/user2 stays
    // whole, while /home/user/Pictures loses its first 10 characters and becomes ~/Pictures.
    if (m_folder.startsWith(home + QLatin1Char('/')))
        return QStringLiteral("~") + m_folder.mid(home.size());
    return QDir::toNativeSeparators(m_folder);
}

bool FileChooserModel::canGoUp() const
{
    // QDir takes an empty path as the current directory, which can have a parent, so the case of
    // no folder set is ruled out first.
    return !m_folder.isEmpty() && !QDir(m_folder).isRoot();
}

void FileChooserModel::setNameFilters(const QStringList &filters)
{
    if (m_nameFilters == filters)
        return;
    m_nameFilters = filters;
    emit nameFiltersChanged();
    // Before a folder is set this reads nothing; the filters then wait for the first read().
    refresh();
}

QVariantList FileChooserModel::places() const
{
    const QString home = QDir::cleanPath(QDir::homePath());
    QVariantList list { QVariantMap { { QStringLiteral("name"), QStringLiteral("Home") },
        { QStringLiteral("url"), QUrl::fromLocalFile(home) } } };
    const QString pictures
        = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    // Unlike startFolder(), this does not make the folder; one that is missing, or is the home
    // folder itself, is left out.
    if (!pictures.isEmpty() && pictures != home && QFileInfo(pictures).isDir())
        list.append(QVariantMap { { QStringLiteral("name"), QStringLiteral("Pictures") },
            { QStringLiteral("url"), QUrl::fromLocalFile(pictures) } });
    return list;
}

QString FileChooserModel::startFolder()
{
    const QString home = QDir::cleanPath(QDir::homePath());
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty() || QDir::cleanPath(pictures) == home)
        return home;
    if (QFileInfo(pictures).isDir() || QDir().mkpath(pictures))
        return QDir::cleanPath(pictures);
    return home;
}

void FileChooserModel::refresh()
{
    if (!m_folder.isEmpty())
        read(m_folder);
}

void FileChooserModel::enter(int row)
{
    if (row < 0 || row >= m_entries.size() || !m_entries.at(row).isFolder)
        return;
    read(QDir(m_folder).filePath(m_entries.at(row).name));
}

void FileChooserModel::goUp()
{
    if (!canGoUp())
        return;
    QDir up(m_folder);
    up.cdUp();
    read(up.path());
}

QString FileChooserModel::nameProblem(const QString &name) const
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Type a name for the file.");
    if (trimmed.contains(QLatin1Char('/')))
        return QStringLiteral("A file name cannot contain \u201C/\u201D.");
    if (trimmed == QLatin1String(".") || trimmed == QLatin1String(".."))
        return QStringLiteral("A file name cannot be \u201C.\u201D or \u201C..\u201D.");
    if (QFileInfo(QDir(m_folder).filePath(trimmed)).isDir())
        return QStringLiteral("A folder of that name is here: type another name.");
    return {};
}

QUrl FileChooserModel::fileUrl(const QString &name, const QString &suffix) const
{
    QString file = name.trimmed();
    // The suffix is given without its dot. With png, photo becomes photo.png, photo.PNG stays, and
    // photo.jpg becomes photo.jpg.png.
    if (!suffix.isEmpty() && !file.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
        file += QLatin1Char('.') + suffix;
    return QUrl::fromLocalFile(QDir(m_folder).filePath(file));
}

bool FileChooserModel::exists(const QString &name, const QString &suffix) const
{
    return QFileInfo::exists(fileUrl(name, suffix).toLocalFile());
}

void FileChooserModel::read(const QString &path)
{
    beginResetModel();
    // path can be m_folder itself, passed by refresh(), so its value may change with this
    // assignment and is not used after it.
    m_folder = QDir::cleanPath(QDir(path).absolutePath());
    m_entries.clear();
    m_error.clear();
    const QDir dir(m_folder);
    if (!dir.isReadable()) {
        m_error = QStringLiteral("This folder cannot be read.");
    } else {
        // AllDirs lists folders whatever the name filters say, so a filter such as *.png does not
        // hide the way into a sub-folder.
        const QFileInfoList infos
            = dir.entryInfoList(m_nameFilters, QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot,
                QDir::DirsFirst | QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo &info : infos)
            m_entries.append({ info.fileName(), info.isDir(), info.size(), info.lastModified() });
    }
    endResetModel();
    emit folderChanged();
}
