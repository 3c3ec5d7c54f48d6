#include "ui/FirstAppear.h"

#include <QQuickWindow>

FirstAppear::FirstAppear(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void FirstAppear::componentComplete()
{
    QQuickItem::componentComplete();
    watchWindow(window());
    check();
}

void FirstAppear::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        watchWindow(value.window);
    if (change == ItemSceneChange || change == ItemVisibleHasChanged || change == ItemParentHasChanged)
        check();
}

void FirstAppear::watchWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    disconnect(m_windowVisible);
    m_window = window;
    if (window)
        m_windowVisible = connect(window, &QWindow::visibleChanged, this, &FirstAppear::check);
}

void FirstAppear::check()
{
    if (m_hasAppeared || !isComponentComplete())
        return;
    // isVisible() is the effective visibility: false while any ancestor is hidden,
    // as a StackView hides the pages it covers.
    if (!isVisible() || !m_window || !m_window->isVisible())
        return;
    // Set before the action runs, so an action that makes the page appear again
    // cannot run it a second time.
    m_hasAppeared = true;
    emit hasAppearedChanged();
    emit action();
}
