/*
 * Converts between a thumb position and a value with static functions, and tracks one drag in the
 * instance. The caller owns the value: it passes the current one to move and release and takes
 * back what they return. A press must come first, and trackHeight must be set for positions to
 * have a meaning.
 */
#include "ui/SliderMapping.h"

#include <QLineF>

SliderMapping::SliderMapping(QObject *parent)
    : QObject(parent)
{
}

qreal SliderMapping::valueAt(qreal y, qreal height, qreal current)
{
    // With no band the division has no meaning: the thumb cannot move.
    if (!hasBand(height))
        return current;
    const qreal lower = inset;
    const qreal upper = height - inset;
    // At height 200, y 12 gives 1, 100 gives 0.5 and 188 gives 0; y 0 gives about 1.07, which
    // callers must hold back.
    return 1 - (y - lower) / (upper - lower);
}

qreal SliderMapping::valueWhileDragging(qreal y, qreal height, qreal current)
{
    // Past either end the drag holds its last value; valueOnRelease then snaps to 0 or 1.
    if (!hasBand(height) || y < inset || y > height - inset)
        return current;
    return valueAt(y, height, current);
}

qreal SliderMapping::valueOnRelease(qreal y, qreal height, qreal current)
{
    return qBound<qreal>(0, valueAt(y, height, current), 1);
}

qreal SliderMapping::thumbCenterY(qreal value, qreal height)
{
    if (!hasBand(height))
        return height / 2;
    // The inverse of valueAt: 0.25 at height 200 gives 176 * 0.75 + 12 = 144.
    return (height - thumbSize) * (1 - value) + inset;
}

void SliderMapping::setTrackHeight(qreal height)
{
    if (qFuzzyCompare(height, m_height))
        return;
    m_height = height;
    emit trackHeightChanged();
}

void SliderMapping::press(QPointF position)
{
    m_pressed = true;
    m_start = position;
    setDragging(false);
}

qreal SliderMapping::move(QPointF position, qreal current)
{
    if (!m_pressed)
        return current;
    // Once dragging, the distance no longer counts, so the thumb can return to its start.
    if (!m_dragging && QLineF(m_start, position).length() < minimumDragDistance)
        return current;
    setDragging(true);
    return valueWhileDragging(position.y(), m_height, current);
}

qreal SliderMapping::release(QPointF position, qreal current)
{
    // Worked out before the flags are cleared; it also accepts a long drag that had no move in
    // between.
    const bool wasDragging
        = m_dragging || (m_pressed && QLineF(m_start, position).length() >= minimumDragDistance);
    m_pressed = false;
    setDragging(false);
    if (!wasDragging)
        return current;
    return valueOnRelease(position.y(), m_height, current);
}

void SliderMapping::cancel()
{
    m_pressed = false;
    setDragging(false);
}

void SliderMapping::setDragging(bool dragging)
{
    if (m_dragging == dragging)
        return;
    m_dragging = dragging;
    emit draggingChanged();
}
