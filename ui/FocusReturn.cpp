/*
 * Holds at most one wait, a key and the item keeping the focus meanwhile: await() replaces it, and
 * arrived() with the same key ends it and may move the focus.
 */
#include "ui/FocusReturn.h"

#include "ui/FocusTrap.h"
#include "ui/InputRouter.h"

#include <QGuiApplication>
#include <QQuickWindow>

void FocusReturn::await(const QString &key, QQuickItem *waiting)
{
    m_key = key;
    m_waiting = waiting;
}

void FocusReturn::arrived(QQuickItem *item, const QString &key)
{
    if (!item || key.isEmpty() || key != m_key)
        return;
    // The first match uses up the wait, even when the checks below then leave the focus alone; the
    // copy is needed because the member is cleared.
    const QPointer<QQuickItem> waiting = m_waiting;
    m_key.clear();
    m_waiting = nullptr;
    // Only while the keyboard has stayed where it waited: a user who moved on keeps it.
    if (!waiting || !item->window() || item->window()->activeFocusItem() != waiting)
        return;
    const InputRouter *router = InputRouter::of(qApp);
    item->forceActiveFocus(router && router->keyboard() ? Qt::ShortcutFocusReason : Qt::OtherFocusReason);
}

void FocusReturn::toPage(QQuickItem *item)
{
    if (QQuickItem *page = FocusTrap::namedPageAround(item))
        page->forceActiveFocus(Qt::OtherFocusReason);
}

void FocusReturn::controlsMoved(const QVariantList &from, const QVariantList &to)
{
    const auto items = [](const QVariantList &list) {
        QList<QQuickItem *> found;
        // A value that is no item is kept as null, so positions in the two lists still pair up.
        for (const QVariant &value : list)
            found.append(qobject_cast<QQuickItem *>(value.value<QObject *>()));
        return found;
    };
    FocusTrap::controlsMoved(items(from), items(to));
}
