#pragma once

#include <QAbstractListModel>
#include <QDateTime>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The folder a file chooser shows: its sub-folders first, then the files that match the
// name filters (hidden ones left out), by name, with the way up and the places a chooser
// offers. It also judges a typed file name and makes the file's address from it. Main
// thread only; a folder is read when it is entered or refreshed, and none is until one is
// set (nothing is made or read before a chooser opens).
class FileChooserModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    // A local folder; one that does not exist is replaced by startFolder().
    Q_PROPERTY(QUrl folder READ folder WRITE setFolder NOTIFY folderChanged)
    // The folder as a person reads it: "~/Pictures" under the home folder.
    Q_PROPERTY(QString folderText READ folderText NOTIFY folderChanged)
    Q_PROPERTY(bool canGoUp READ canGoUp NOTIFY folderChanged)
    // Globs such as "*.png", matched without regard to case; empty shows every file.
    Q_PROPERTY(QStringList nameFilters READ nameFilters WRITE setNameFilters NOTIFY nameFiltersChanged)
    // The home folder and the pictures folder (once it is there): name and url of each.
    Q_PROPERTY(QVariantList places READ places NOTIFY folderChanged)
    // Why the folder shows nothing when it could not be read; empty otherwise.
    Q_PROPERTY(QString error READ error NOTIFY folderChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY folderChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, UrlRole, IsFolderRole, DetailRole };
    Q_ENUM(Role)

    explicit FileChooserModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QUrl folder() const { return QUrl::fromLocalFile(m_folder); }
    void setFolder(const QUrl &folder);
    QString folderText() const;
    bool canGoUp() const;
    QStringList nameFilters() const { return m_nameFilters; }
    void setNameFilters(const QStringList &filters);
    QVariantList places() const;
    QString error() const { return m_error; }

    // Where a chooser opens: the pictures folder, made when it is missing; the home
    // folder when there is none or it cannot be made.
    Q_INVOKABLE static QString startFolder();

    // Reads the folder again.
    Q_INVOKABLE void refresh();
    // Enters the folder of that row; a file's row does nothing.
    Q_INVOKABLE void enter(int row);
    Q_INVOKABLE void goUp();
    // Why a typed name cannot be a file in this folder, or empty when it can.
    Q_INVOKABLE QString nameProblem(const QString &name) const;
    // The file a typed name stands for in this folder, with ".suffix" added when the name
    // has no suffix of the filters' kind.
    Q_INVOKABLE QUrl fileUrl(const QString &name, const QString &suffix = {}) const;
    // Whether that file is there already (saving would replace it).
    Q_INVOKABLE bool exists(const QString &name, const QString &suffix = {}) const;

signals:
    void folderChanged();
    void nameFiltersChanged();

private:
    struct Entry
    {
        QString name;
        bool isFolder = false;
        qint64 size = 0;
        QDateTime modified;
    };

    void read(const QString &path);

    QString m_folder;
    QStringList m_nameFilters;
    QList<Entry> m_entries;
    QString m_error;
};
