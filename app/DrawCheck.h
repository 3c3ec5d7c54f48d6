#pragma once

#include <QStringList>

class QPointF;
class QQuickItem;
class QQuickWindow;

// Looks at a window as a user sees it and lists what is wrong with what is drawn:
// - every visible text with something to say must have a painted size and lie inside
//   the window (a text scrolled out of its clipping view is not shown and not checked);
// - every enabled control with an accessible name must have a size and be what a click
//   at its centre reaches: nothing smaller than the window (a bar, a button, a panel)
//   may lie over it. A control under a layer that covers the whole window (a popup's
//   backdrop, the next page) is not on show and not checked;
// - a bar chart that stands for a figure above zero (its `chartTotal`) must draw at least
//   one of its bars (items named "chartBar") with a height.
// Each finding names the item, its file and what is wrong.
namespace DrawCheck {
QStringList problems(QQuickWindow *window);

// The item a click at the window point reaches or that hides it: the topmost visible
// item there that takes the mouse or paints an opaque surface; null when there is none.
QQuickItem *itemAt(QQuickWindow *window, const QPointF &point);
} // namespace DrawCheck
