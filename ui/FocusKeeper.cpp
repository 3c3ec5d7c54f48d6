#include "ui/FocusKeeper.h"

#include "ui/FocusTrap.h"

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
    m_window = window;
    if (m_window)
        m_focusChanged
            = connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &FocusKeeper::watchFocus);
    watchFocus();
}

void FocusKeeper::watchFocus()
{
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
