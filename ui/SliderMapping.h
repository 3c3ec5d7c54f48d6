#pragma once

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

// Maps positions on a VerticalSlider to its value (1 at the top, 0 at the bottom) and
// back, and follows one drag on the thumb. Positions are in the slider's coordinates;
// the usable band keeps 12 points (half the thumb) clear at either end.
class SliderMapping : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal trackHeight READ trackHeight WRITE setTrackHeight NOTIFY trackHeightChanged)
    Q_PROPERTY(bool dragging READ dragging NOTIFY draggingChanged)

public:
    static constexpr qreal inset = 12;
    static constexpr qreal thumbSize = 24;
    static constexpr qreal minimumDragDistance = 10;

    explicit SliderMapping(QObject *parent = nullptr);

    // Whether the band between the insets has room (the track is taller than the thumb).
    static bool hasBand(qreal height) { return height > 2 * inset; }
    // 1 − (y − 12) ÷ (H − 24), unclamped; the value itself where the band has no room.
    static qreal valueAt(qreal y, qreal height, qreal current);
    // While dragging: the value at y inside the band, otherwise the current value.
    static qreal valueWhileDragging(qreal y, qreal height, qreal current);
    // On release: the value at y clamped to 0…1.
    static qreal valueOnRelease(qreal y, qreal height, qreal current);
    // Vertical centre of the thumb for a value; the middle where the band has no room.
    static qreal thumbCenterY(qreal value, qreal height);

    qreal trackHeight() const { return m_height; }
    void setTrackHeight(qreal height);
    bool dragging() const { return m_dragging; }

    Q_INVOKABLE qreal thumbY(qreal value) const { return thumbCenterY(value, m_height); }

    // One drag: press on the thumb, then moves and a release, each returning the
    // slider's new value. Moves within 10 points of the press start nothing.
    Q_INVOKABLE void press(QPointF position);
    Q_INVOKABLE qreal move(QPointF position, qreal current);
    Q_INVOKABLE qreal release(QPointF position, qreal current);
    Q_INVOKABLE void cancel();

signals:
    void trackHeightChanged();
    void draggingChanged();

private:
    void setDragging(bool dragging);

    qreal m_height = 0;
    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_start;
};
