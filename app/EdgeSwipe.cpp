/*
 * Recognises a rightward swipe from the window's left edge by filtering the window's events.
 * Moving the item to another window moves the filter with it. A press decides whether a swipe is
 * being tracked and the release decides whether it was long enough; moves in between are not
 * examined.
 */
#include "app/EdgeSwipe.h"

#include <QMouseEvent>
#include <QQuickWindow>
#include <QTouchEvent>

EdgeSwipe::EdgeSwipe(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void EdgeSwipe::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemSceneChange) {
        // The old window must lose the filter before m_window is overwritten. A swipe begun there
        // is dropped.
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = data.window;
        if (m_window)
            m_window->installEventFilter(this);
        m_tracking = false;
    }
    QQuickItem::itemChange(change, data);
}

bool EdgeSwipe::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    const auto *pointer = dynamic_cast<const QSinglePointEvent *>(event);
    if (!pointer && event->type() != QEvent::TouchBegin && event->type() != QEvent::TouchEnd)
        return false;
    QPointF at;
    if (pointer) {
        if (pointer->button() != Qt::LeftButton && !(pointer->buttons() & Qt::LeftButton)
            && event->type() != QEvent::MouseButtonRelease)
            return false;
        at = pointer->scenePosition();
    } else {
        const auto *touch = static_cast<const QTouchEvent *>(event);
        if (touch->points().size() != 1)
            return false;
        at = touch->points().constFirst().scenePosition();
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        m_tracking = isEnabled() && isVisible() && at.x() <= m_edgeWidth;
        m_start = at;
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
        // With the default distance of 100, a press at x = 10 needs a release at 110 or beyond.
        if (m_tracking && isEnabled() && at.x() - m_start.x() >= m_distance)
            emit swiped();
        m_tracking = false;
        break;
    default:
        break;
    }
    return false; // only watches
}
