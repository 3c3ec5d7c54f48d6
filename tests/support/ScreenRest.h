#pragma once

#include "AnimationTicks.h"
#include "Deadline.h"
#include "platform/Scheduler.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <functional>
#include <utility>

// Tells when a window has come to rest after a step, so a test reads the screen when what
// the step set going is over instead of after a fixed time: the work the app deferred by a
// few seconds or less has run (its scheduler has nothing due), no popup is on its way in or
// out, no page is being pushed, no busy overlay shows, no notice that fades by itself is up,
// and two steps of whatever still
// animates (a spinner, a shimmer) move no control and change nothing a test reads. Make one
// before the window: it drives the thread's animations for its lifetime.
class ScreenRest
{
public:
    // Work the app defers by less than this (a card's step, an empty description's page,
    // the onboarding's stages, a reset a few seconds on) belongs to the step.
    static constexpr std::chrono::milliseconds kDeferred { 6000 };

    bool animating() const { return m_animations.isRunning(); }

    static bool quiet(QQuickWindow *window)
    {
        if (Scheduler::shared().dueWithin(kDeferred) > 0)
            return false;
        QList<QQuickItem *> items { window->contentItem() };
        while (!items.isEmpty()) {
            QQuickItem *item = items.takeFirst();
            if (item->inherits("QQuickPopupItem") && item->parent()
                && item->parent()->property("visible").toBool()
                    != item->parent()->property("opened").toBool())
                return false;
            if (item->inherits("QQuickStackView") && item->property("busy").toBool())
                return false;
            // A picture being drawn for a share: it comes with a later frame.
            if (item->isVisible() && item->property("rendering").toBool())
                return false;
            // The app's busy overlay: work under way (an account being deleted).
            if (item->isVisible() && QByteArray(item->metaObject()->className()).startsWith("LoadingOverlay"))
                return false;
            // A notice that fades on its own timer a few seconds on: what is read while it
            // shows would differ from what is read once it has gone, by the machine's pace.
            if (item->isVisible() && QByteArray(item->metaObject()->className()).startsWith("NoticeToast"))
                return false;
            items += item->childItems();
        }
        return true;
    }

    // Where the window's controls are drawn, to the point, and how much of each shows: what
    // a click aims at and what fades. A text that bobs for ever (the notification page's
    // hand) is no control.
    static QList<std::pair<QRect, int>> controlsDrawn(QQuickWindow *window)
    {
        QList<std::pair<QRect, int>> drawn;
        QList<QQuickItem *> items { window->contentItem() };
        while (!items.isEmpty()) {
            QQuickItem *item = items.takeFirst();
            if (!item->isVisible())
                continue;
            if (item->activeFocusOnTab() || item->inherits("QQuickAbstractButton")) {
                qreal shown = 1;
                for (QQuickItem *up = item; up; up = up->parentItem())
                    shown *= up->opacity();
                drawn.append({ item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toRect(),
                    qRound(shown * 100) });
            }
            items += item->childItems();
        }
        return drawn;
    }

    // Waits until the window is at rest; `busy` adds work of the test's own that must be over
    // too, `deferred` runs the app's deferred work where the test drives its time, and `read`
    // is what must hold still besides the controls. False when it never came to rest.
    bool settle(QQuickWindow *window, const std::function<bool()> &busy = {},
        const std::function<void()> &deferred = {}, const std::function<QStringList()> &read = {})
    {
        QSignalSpy drawn(window, &QQuickWindow::frameSwapped);
        window->update();
        // A window that draws nothing is not at rest: it has yet to show what it holds.
        if (!QTest::qWaitFor([&] { return !drawn.isEmpty(); }, Deadline::ms(5000)))
            return false;
        const auto done = [&] {
            if (deferred)
                deferred();
            return quiet(window) && !(busy && busy());
        };
        for (int round = 0; round < 300; ++round) {
            QCoreApplication::processEvents();
            if (!QTest::qWaitFor(done, Deadline::ms(30000)))
                return false;
            const QStringList before = read ? read() : QStringList();
            const QList<std::pair<QRect, int>> placed = controlsDrawn(window);
            // One more turn of the event loop (what the last one posted, a permission's
            // answer, runs) and two steps of what animates change nothing.
            QCoreApplication::processEvents();
            if (m_animations.isRunning()) {
                const qint64 from = m_animations.ticks();
                // What animates but never steps is stuck, not at rest.
                if (!QTest::qWaitFor(
                        [&] { return m_animations.ticks() >= from + 2 || !m_animations.isRunning(); },
                        Deadline::ms(5000)))
                    return false;
            }
            if (done() && (read ? read() : QStringList()) == before && controlsDrawn(window) == placed)
                return true;
        }
        return false;
    }

private:
    AnimationTicks m_animations;
};
