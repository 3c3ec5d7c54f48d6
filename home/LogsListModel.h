#pragma once

#include "model/Loggable.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQmlIntegration/qqmlintegration.h>

// The day's logged entries for the log list, in display order: one row per food or
// exercise with the texts its card shows. Entries that stay in a refresh keep their rows
// (new ones are inserted, gone ones removed), so their cards keep their state and a photo
// does not fade in again.
class LogsListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        EntryIdRole = Qt::UserRole + 1,
        IsFoodRole,
        TitleRole, // the food's name ("Unnamed Food" when empty) or the exercise's title
        TimeTextRole,
        CaloriesRole,
        ProteinRole,
        CarbsRole,
        FatsRole,
        HasImageRole,
        ImageUrlRole, // file URL of the food's photo; empty when it has none
        IsExternalRole,
        BadgeImageRole, // the exercise's badge image name
        IntensityTextRole, // "Intensity: Low" and so on, for a native exercise
        DurationRole,
        EntryRole, // the Food or Exercise value
    };

    explicit LogsListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_entries.size()); }
    const QList<LogEntry> &entries() const { return m_entries; }
    void setEntries(const QList<LogEntry> &entries);

    // "Low" below 0.333, "Medium" below 0.666, else (and for not-a-number) "High".
    static QString intensityWord(double intensity);
    static QString badgeImage(const Exercise &exercise);
    static QString foodTitle(const Food &food);

signals:
    void countChanged();

private:
    QList<LogEntry> m_entries;
};
