#pragma once

#include "backend/PendingLogsViewModel.h"
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQmlIntegration/qqmlintegration.h>

class PendingLogsViewModel;

// The photo of a pending food, scaled to fill the item and cropped; nothing when the
// item has no photo.
class PendingPhoto : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PendingLogsViewModel *pendingLogs READ pendingLogs WRITE setPendingLogs NOTIFY sourceChanged)
    Q_PROPERTY(QString itemId READ itemId WRITE setItemId NOTIFY sourceChanged)

public:
    explicit PendingPhoto(QQuickItem *parent = nullptr);

    PendingLogsViewModel *pendingLogs() const { return m_pendingLogs; }
    void setPendingLogs(PendingLogsViewModel *queue);
    QString itemId() const { return m_itemId; }
    void setItemId(const QString &id);

    void paint(QPainter *painter) override;

signals:
    void sourceChanged();

private:
    QPointer<PendingLogsViewModel> m_pendingLogs;
    QString m_itemId;
};
