#pragma once

// What a keyboard user meets in a window: the stops Tab walks through, and the ring drawn
// around the focused one, judged from a grab of the window as it is drawn. Header-only;
// included by the main-window tests.

#include "app/AccessibilityCheck.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cstdlib>

namespace FocusStops {

// The colour of the focus ring (ui/FocusRing).
inline bool ringColoured(QRgb pixel)
{
    return std::abs(qRed(pixel) - 0x3B) <= 16 && std::abs(qGreen(pixel) - 0x82) <= 16
        && std::abs(qBlue(pixel) - 0xF6) <= 16;
}

inline QRectF sceneRectOf(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// What a stop is called in a finding.
inline QString nameOf(QQuickItem *item)
{
    if (!item)
        return QStringLiteral("(nothing)");
    const QString name = AccessibilityCheck::accessible(item, "name").toString();
    return QStringLiteral("\"%1\" %2").arg(name, AccessibilityCheck::where(item));
}

// What is wrong with the ring around item in frame, or nothing when it is drawn whole: on
// each side, the line from the item's centre to a little beyond its edge meets the ring's
// colour near that edge (a ring cut by a clipping view or covered by a neighbour misses a
// side).
inline QString ringFault(const QImage &frame, QQuickItem *item)
{
    const qreal ratio = frame.devicePixelRatio();
    const QRectF rect = sceneRectOf(item);
    const QRect px(qFloor(rect.left() * ratio), qFloor(rect.top() * ratio), qCeil(rect.width() * ratio),
        qCeil(rect.height() * ratio));
    const QPoint centre = px.center();
    const auto coloured = [&](int x, int y) { return frame.valid(x, y) && ringColoured(frame.pixel(x, y)); };
    // From a little inside the edge to a little outside it.
    const int inside = qRound(16 * ratio);
    const int outside = qRound(8 * ratio);
    const auto found = [&](int from, int to, bool horizontal, int at) {
        const int step = to >= from ? 1 : -1;
        for (int v = from; v != to + step; v += step) {
            if (horizontal ? coloured(v, at) : coloured(at, v))
                return true;
        }
        return false;
    };
    QStringList missing;
    if (!found(qMax(centre.x(), px.left() + inside), px.left() - outside, true, centre.y()))
        missing << QStringLiteral("left");
    if (!found(qMin(centre.x(), px.right() - inside), px.right() + outside, true, centre.y()))
        missing << QStringLiteral("right");
    if (!found(qMax(centre.y(), px.top() + inside), px.top() - outside, false, centre.x()))
        missing << QStringLiteral("top");
    if (!found(qMin(centre.y(), px.bottom() - inside), px.bottom() + outside, false, centre.x()))
        missing << QStringLiteral("bottom");
    if (!missing.isEmpty())
        return QStringLiteral("no ring on its %1 side").arg(missing.join(QLatin1Char('/')));
    return {};
}

// How many pixels of the ring's colour the window shows.
inline int ringPixels(const QImage &frame)
{
    int count = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (ringColoured(frame.pixel(x, y)))
                ++count;
        }
    }
    return count;
}

// Tab from wherever the focus is until the walk comes round to its first stop again (or
// `limit` presses); the stops in the order reached.
inline QList<QQuickItem *> tabRound(QQuickWindow *window, int limit = 80)
{
    QList<QQuickItem *> stops;
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        QQuickItem *focused = window->activeFocusItem();
        if (!focused || (!stops.isEmpty() && focused == stops.constFirst()))
            break;
        stops.append(focused);
    }
    return stops;
}

} // namespace FocusStops
