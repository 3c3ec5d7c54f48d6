/*
 * Feeds synthetic mouse and wheel events straight to the window, so a caller can tap, scroll, drag
 * and go back as a user would. Positions are in window coordinates. Mouse gestures are built from
 * single events, and these share one running event time with wheel turns. Most gestures also
 * process pending events before they return, but animations may still be running, so callers wait
 * for those themselves.
 */
#include "app/PageTourInput.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWheelEvent>

void TourPointer::send(int type, QPointF at, int button, int buttons)
{
    // The button is the one that changed, while the buttons are those held after the event: a left
    // press passes left for both, its release passes none held.
    QMouseEvent event(QEvent::Type(type), at, m_window->mapToGlobal(at), Qt::MouseButton(button),
        Qt::MouseButtons(buttons), Qt::NoModifier);
    // Each event is stamped 16 ms after the last, however fast the calls really run, so time never
    // goes backwards between gestures.
    event.setTimestamp(m_eventTime += 16);
    QCoreApplication::sendEvent(m_window, &event);
}

void TourPointer::tap(QPointF at)
{
    send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
}

void TourPointer::turnWheel(QQuickItem *item, int angle)
{
    const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    // The pixel delta stays empty and only the angle counts; 120 either way is one notch of an
    // ordinary mouse wheel.
    QWheelEvent event(at, m_window->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    event.setTimestamp(m_eventTime += 16);
    QCoreApplication::sendEvent(m_window, &event);
    QCoreApplication::processEvents();
}

void TourPointer::drag(QPointF from, QPointF to)
{
    // A move names no button of its own (it only holds one down); one that names the left
    // button reads as a new press, and a button under the finger takes it.
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    const int steps = 10;
    for (int i = 1; i <= steps; ++i) {
        // The last step lands exactly on the end point, so the release adds no movement: a 50
        // point drag moves 5 points at a time.
        send(QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
}

void TourPointer::pressBack()
{
    const QPointF at(m_window->width() / 2.0, m_window->height() / 2.0);
    send(QEvent::MouseButtonPress, at, Qt::BackButton, Qt::BackButton);
    // Events are not processed here, so the caller has to run the event loop before checking the
    // result.
    send(QEvent::MouseButtonRelease, at, Qt::BackButton, Qt::NoButton);
}

void TourPointer::swipeBack()
{
    const qreal y = m_window->height() / 2;
    // At least 260 points, even in a narrow window: at a width of 360 the moves run from 16 to 256
    // and the release comes at 260.
    const int end = qMax(260, m_window->width() / 2);
    send(QEvent::MouseButtonPress, QPointF(6, y), Qt::LeftButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    for (int x = 16; x <= end; x += 20) {
        send(QEvent::MouseMove, QPointF(x, y), Qt::NoButton, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    send(QEvent::MouseButtonRelease, QPointF(end, y), Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
}
