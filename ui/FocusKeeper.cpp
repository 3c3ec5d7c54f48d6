#include "ui/FocusKeeper.h"

#include "ui/FocusTrap.h"

#include <QAccessible>
#include <QQuickWindow>

FocusKeeper::FocusKeeper(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void FocusKeeper::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        watchWindow(value.window);
}

void FocusKeeper::watchWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    QObject::disconnect(m_focusChanged);
    QObject::disconnect(m_frameSwapped);
    QObject::disconnect(m_activeChanged);
    m_window = window;
    if (m_window) {
        m_focusChanged
            = connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &FocusKeeper::watchFocus);
        if (!m_startTold) {
            // Told from the event loop, after what else waits for the first frame.
            m_frameSwapped = connect(
                m_window, &QQuickWindow::frameSwapped, this,
                [this] {
                    QObject::disconnect(m_frameSwapped);
                    m_framed = true;
                    announceStart();
                },
                Qt::QueuedConnection);
            m_activeChanged = connect(
                m_window, &QWindow::activeChanged, this, &FocusKeeper::announceStart, Qt::QueuedConnection);
        }
    }
    watchFocus();
}

void FocusKeeper::announceStart()
{
    if (m_startTold || !m_framed || !m_window || !m_window->isActive())
        return;
    m_startTold = true;
    QObject::disconnect(m_activeChanged);
    if (!QAccessible::isActive())
        return;
    // What a reader names for the focused item: the item itself, or the nearest one around
    // it that a reader knows.
    for (QQuickItem *item = m_window->activeFocusItem(); item && item != m_window->contentItem();
         item = item->parentItem()) {
        if (QAccessible::queryAccessibleInterface(item)) {
            QAccessibleEvent event(item, QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
            return;
        }
    }
}

void FocusKeeper::watchFocus()
{
    // A move of the focus in an active window on screen is heard as it happens: nothing is
    // left to tell of the start.
    if (m_framed && m_window && m_window->isActive()) {
        m_startTold = true;
        QObject::disconnect(m_activeChanged);
    }
    QObject::disconnect(m_visibleChanged);
    m_focused = m_window ? m_window->activeFocusItem() : nullptr;
    if (!m_focused)
        return;
    // An item's visibleChanged follows what is drawn: it comes too when an item above it
    // is hidden.
    m_visibleChanged = connect(m_focused, &QQuickItem::visibleChanged, this, [this] {
        if (m_focused && !m_focused->isVisible() && !m_settling) {
            m_settling = true;
            // What hid it may still give the focus somewhere on purpose; only what is left
            // on a hidden item once that is done moves on.
            QMetaObject::invokeMethod(this, &FocusKeeper::settle, Qt::QueuedConnection);
        }
    });
}

void FocusKeeper::settle()
{
    m_settling = false;
    if (!m_window)
        return;
    QQuickItem *hidden = m_window->activeFocusItem();
    if (!hidden || hidden->isVisible() || hidden == m_window->contentItem())
        return;
    // The page or popup it was on takes it, under its name: never a stop outside a popup.
    if (QQuickItem *page = FocusTrap::namedPageAround(hidden))
        page->forceActiveFocus(Qt::OtherFocusReason);
}
