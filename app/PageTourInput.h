#pragma once

#include <QPointF>

class QQuickItem;
class QQuickWindow;

// The pointer the page tour acts with, as a user's mouse or finger: each event goes to the
// window with a time later than the one before (pointer handlers follow a drag, and tell a
// double click, by the events' times), and what it set going is run before the next.
class TourPointer
{
public:
    explicit TourPointer(QQuickWindow *window)
        : m_window(window)
    {
    }

    // A click of the left button.
    void tap(QPointF at);
    // A turn of the wheel over the item's centre (120 a notch; up is positive).
    void turnWheel(QQuickItem *item, int angle);
    // A drag of the left button in small steps.
    void drag(QPointF from, QPointF to);
    // The mouse's back button, in the middle of the window.
    void pressBack();
    // A finger moving from the left edge past a quarter of the window, however wide it is.
    void swipeBack();

private:
    void send(int type, QPointF at, int button, int buttons);

    QQuickWindow *m_window;
    unsigned long long m_eventTime = 1000;
};
