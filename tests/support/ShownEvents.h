#pragma once

// What a screen reader is told of an item coming on show and going: Qt tells the desktop's
// accessibility bus each time an item a reader knows changes from shown to hidden or back,
// whatever changed it (its own visibility, its parent's, or its parent going: an item left
// without a parent counts as shown when it is visible itself). A reader says an alert as it
// is shown. A recorder notes each change of the items of one role under an item, in order
// (the offscreen platform runs no bridge, so the changes are watched on the items
// themselves). Header-only; included by the main-window tests.

#include "app/AccessibilityCheck.h"

#include <QAccessible>
#include <QHash>
#include <QList>
#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace ShownEvents {

class Recorder
{
public:
    // Watches every item of that role under `under` as it is now.
    Recorder(QQuickItem *under, QAccessible::Role role)
    {
        QAccessible::setActive(true);
        watch(under, role);
    }
    ~Recorder()
    {
        for (const QMetaObject::Connection &connection : std::as_const(m_connections))
            QObject::disconnect(connection);
    }
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;

    // The items watched, by name.
    const QStringList &names() const { return m_names; }
    // Each change as a reader is told it ("shown <name>", "hidden <name>"), in order.
    const QStringList &told() const { return m_told; }

private:
    void watch(QQuickItem *item, QAccessible::Role role)
    {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
        if (iface && iface->role() == role) {
            const QString name = AccessibilityCheck::readerName(iface);
            m_names.append(name);
            m_connections.append(QObject::connect(item, &QQuickItem::visibleChanged, [this, item, name] {
                m_told.append(
                    (item->isVisible() ? QStringLiteral("shown ") : QStringLiteral("hidden ")) + name);
            }));
        }
        const QList<QQuickItem *> children = item->childItems();
        for (QQuickItem *child : children)
            watch(child, role);
    }

    QStringList m_names;
    QStringList m_told;
    QList<QMetaObject::Connection> m_connections;
};

// What a screen reader is told of a screen that goes (a page, a sheet, a dialog), in the
// order it is told, with the focus events of its window between: each item of the screen a
// reader knows is told shown or hidden as it changes (as the recorder above), and a focus
// event is noted where Qt hands one to the bus (the focused item, or the nearest one around
// it a reader knows; none when nothing is). A popup's items are the screen's too, wherever
// the popup lies. Made once the screen is on show.
class Going
{
public:
    Going(QQuickWindow *window, QObject *screen)
    {
        QAccessible::setActive(true);
        collect(screen);
        m_connections.append(
            QObject::connect(window, &QQuickWindow::activeFocusItemChanged, window, [this, window] {
                for (QQuickItem *item = window->activeFocusItem(); item; item = item->parentItem()) {
                    if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item)) {
                        m_log.append(QStringLiteral("focus ") + AccessibilityCheck::readerName(iface));
                        return;
                    }
                }
            }));
    }
    ~Going()
    {
        for (const QMetaObject::Connection &connection : std::as_const(m_connections))
            QObject::disconnect(connection);
    }
    Going(const Going &) = delete;
    Going &operator=(const Going &) = delete;

    // The screen's items a reader knows, by name.
    QStringList watched() const { return m_names.values(); }
    // Everything told, in order: "shown <name>", "hidden <name>", "focus <name>".
    const QStringList &told() const { return m_log; }
    // The items told as shown, each time one was.
    QStringList shownAgain() const { return m_log.filter(QRegularExpression(QStringLiteral("^shown "))); }
    // The items on show at the start that were not told hidden before the first focus
    // event a reader heard (nor before they went, where no focus event came first).
    QStringList hiddenLate() const
    {
        const qsizetype focus = m_log.indexOf(QRegularExpression(QStringLiteral("^focus ")));
        QStringList late;
        for (const QObject *object : m_onShow) {
            const qsizetype hidden = m_hiddenAt.value(object, -1);
            if (hidden < 0 || (focus >= 0 && hidden > focus))
                late.append(m_names.value(object));
        }
        return late;
    }

private:
    void collect(QObject *object)
    {
        if (!object)
            return;
        if (object->inherits("QQuickPopup")) {
            auto *content = object->property("contentItem").value<QQuickItem *>();
            collect(content && content->parentItem() ? content->parentItem() : content);
            return;
        }
        if (object->isQuickItemType()) {
            auto *item = static_cast<QQuickItem *>(object);
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
            // What is left out for a reader is never told.
            if (iface && !AccessibilityCheck::accessible(item, "ignored").toBool()) {
                QString name = AccessibilityCheck::readerName(iface);
                if (name.isEmpty())
                    name = QStringLiteral("(role %1) %2")
                               .arg(int(iface->role()))
                               .arg(AccessibilityCheck::where(item));
                m_names.insert(item, name);
                if (item->isVisible())
                    m_onShow.insert(item);
                m_connections.append(QObject::connect(item, &QQuickItem::visibleChanged, [this, item, name] {
                    if (!item->isVisible())
                        m_hiddenAt.insert(item, m_log.size());
                    m_log.append(
                        (item->isVisible() ? QStringLiteral("shown ") : QStringLiteral("hidden ")) + name);
                }));
                // Gone before it was told hidden: a reader no longer meets it at all.
                m_connections.append(QObject::connect(item, &QObject::destroyed, [this, item] {
                    if (!m_hiddenAt.contains(item))
                        m_hiddenAt.insert(item, m_log.size());
                    m_log.append(QStringLiteral("gone ") + m_names.value(item));
                }));
            }
            for (QQuickItem *child : item->childItems())
                collect(child);
        }
        for (QObject *child : object->children()) {
            if (child->inherits("QQuickPopup"))
                collect(child);
        }
    }

    QHash<const QObject *, QString> m_names;
    QSet<const QObject *> m_onShow;
    QHash<const QObject *, qsizetype> m_hiddenAt;
    QStringList m_log;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace ShownEvents
