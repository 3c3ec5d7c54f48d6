#pragma once

#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The back swipe of the pushed pages: a press within edgeWidth of the window's left edge
// that is released at least distance further right. It only watches the window's mouse
// and touch events and never takes them, so whatever lies at the edge (a round Back
// button, a list) still gets its press and click.
class EdgeSwipe : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal edgeWidth MEMBER m_edgeWidth NOTIFY settingsChanged)
    Q_PROPERTY(qreal distance MEMBER m_distance NOTIFY settingsChanged)

public:
    explicit EdgeSwipe(QQuickItem *parent = nullptr);

signals:
    void swiped();
    void settingsChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QQuickWindow> m_window;
    qreal m_edgeWidth = 24;
    qreal m_distance = 100;
    bool m_tracking = false;
    QPointF m_start;
};
