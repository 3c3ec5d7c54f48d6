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
#include <QList>
#include <QObject>
#include <QQuickItem>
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

} // namespace ShownEvents
