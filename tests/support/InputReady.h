#pragma once

#include "Deadline.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QTest>

#include <atomic>
#include <memory>

// The one wait before a test's input, for the C++ tests and, through quicktest_main's
// `inputReady`, the QML ones: an input sent before its window is exposed, before the window
// and the app are active (the app's becoming active moves things back, the home page's
// selected day among them) or before its target is laid out where it will stay, lands on
// nothing or on what is there a frame later. Header-only.
namespace InputReady {

// The target drawn where an input aimed at it lands: shown all the way up, with a size,
// not faded out, its centre inside the window.
inline bool drawn(const QQuickItem *target, const QQuickWindow *window)
{
    if (!target || target->window() != window || target->width() <= 0 || target->height() <= 0)
        return false;
    for (const QQuickItem *up = target; up; up = up->parentItem()) {
        if (!up->isVisible() || up->opacity() <= 0)
            return false;
    }
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    return QRectF(QPointF(0, 0), window->size()).contains(centre);
}

// The window shown and, where it takes the keyboard, active in an active app.
inline bool windowReady(const QQuickWindow *window, bool active)
{
    if (!window || !window->isExposed())
        return false;
    return !active || (window->isActive() && QGuiApplication::applicationState() == Qt::ApplicationActive);
}

// Waits until the window is ready for input (exposed; with `active`, active in an active
// app) and `target`, where given, is drawn and stays where it is across a frame drawn after
// it was read: the layout that places it has run. With `drawnOnly` false the target need
// only hold its place (a test may aim at what is hidden or faded, to see that it takes
// nothing). False when that never came within the suite's deadline.
inline bool wait(
    QQuickWindow *window, QQuickItem *target = nullptr, bool active = true, bool drawnOnly = true)
{
    if (!window)
        return false;
    if (active && !window->isActive())
        window->requestActivate();
    const auto place = [&] {
        return target ? target->mapRectToScene(QRectF(0, 0, target->width(), target->height()))
                      : QRectF(QPointF(0, 0), window->size());
    };
    const auto ready
        = [&] { return windowReady(window, active) && (!target || !drawnOnly || drawn(target, window)); };
    // The frames drawn, counted on the thread that draws them.
    const auto frames = std::make_shared<std::atomic<int>>(0);
    const QMetaObject::Connection counting = QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [frames] { ++*frames; }, Qt::DirectConnection);
    const int deadline = Deadline::ms(5000);
    bool steady = false;
    for (int round = 0; round < 50 && !steady; ++round) {
        if (!QTest::qWaitFor(ready, deadline))
            break;
        const QRectF before = place();
        const int from = frames->load();
        window->update();
        if (!QTest::qWaitFor([&] { return frames->load() > from; }, deadline))
            break;
        steady = ready() && place() == before;
    }
    QObject::disconnect(counting);
    return steady;
}

} // namespace InputReady
