#include "ui/TopViewController.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>

#include <deque>

namespace {

bool isStackView(const QQuickItem *item)
{
    return item->inherits("QQuickStackView");
}

// The topmost visible popup of a window: popups live in the window's overlay.
QQuickItem *topPopup(QQuickWindow *window)
{
    QQuickItem *top = nullptr;
    for (QQuickItem *child : window->contentItem()->childItems()) {
        if (!child->inherits("QQuickOverlay"))
            continue;
        for (QQuickItem *popup : child->childItems()) {
            if (popup->isVisible() && popup->inherits("QQuickPopupItem") && (!top || popup->z() >= top->z()))
                top = popup;
        }
    }
    return top;
}

// The first visible StackView under item, breadth first (the outermost one).
QQuickItem *firstStackView(QQuickItem *item)
{
    std::deque<QQuickItem *> queue(item->childItems().cbegin(), item->childItems().cend());
    while (!queue.empty()) {
        QQuickItem *next = queue.front();
        queue.pop_front();
        if (!next->isVisible())
            continue;
        if (isStackView(next))
            return next;
        for (QQuickItem *child : next->childItems())
            queue.push_back(child);
    }
    return nullptr;
}

} // namespace

TopViewController::TopViewController(QObject *parent)
    : QObject(parent)
{
}

QQuickItem *TopViewController::findInWindow(QQuickWindow *window)
{
    if (!window)
        return nullptr;
    if (QQuickItem *popup = topPopup(window))
        return find(popup);
    return find(window->contentItem());
}

QQuickItem *TopViewController::find(QQuickItem *controller)
{
    if (!controller) {
        QQuickWindow *window = qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow());
        if (window && !window->isVisible())
            window = nullptr;
        if (!window) {
            for (QWindow *candidate : QGuiApplication::topLevelWindows()) {
                window = qobject_cast<QQuickWindow *>(candidate);
                if (window && window->isVisible())
                    break;
                window = nullptr;
            }
        }
        return findInWindow(window);
    }
    // Each step goes one StackView deeper; a StackView without a page ends the walk
    // where it is rather than starting again from the window.
    QQuickItem *current = controller;
    for (;;) {
        QQuickItem *stack = isStackView(current) ? current : firstStackView(current);
        if (!stack)
            return current;
        auto *page = stack->property("currentItem").value<QQuickItem *>();
        if (!page)
            return stack;
        current = page;
    }
}

QQuickItem *TopViewController::topViewController(QQuickItem *controller) const
{
    QQuickItem *top = find(controller);
    // A page belongs to its StackView, never to the caller's script.
    if (top && QJSEngine::objectOwnership(top) == QJSEngine::CppOwnership)
        QJSEngine::setObjectOwnership(top, QJSEngine::CppOwnership);
    return top;
}
