#pragma once

// What a screen reader hears of the focus: Qt hands a focus event to the desktop's
// accessibility bus each time the window's active focus item changes, for the item that
// took it, or the nearest item around it that a reader knows; none when nothing around it
// is known to a reader. A recorder notes each of them, in order, with the role and name a reader gets
// (the offscreen platform runs no bridge, so the changes are watched on the window
// itself). A reader asks for the name as it handles the event, once the change is done:
// an item still there is read again when the events are looked at; one gone since keeps
// what it said as it took the focus. Header-only; included by the main-window tests.

#include "app/AccessibilityCheck.h"

#include <QAccessible>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

namespace FocusEvents {

struct Heard
{
    QPointer<QQuickItem> item;
    QAccessible::Role role = QAccessible::NoRole;
    QString name;

    // A reader says something of it: a name and a role.
    bool named() const
    {
        return !name.isEmpty() && role != QAccessible::NoRole && role != QAccessible::Client;
    }
    QString said() const
    {
        return QStringLiteral("role %1 \"%2\" %3")
            .arg(int(role))
            .arg(name, item ? AccessibilityCheck::where(item) : QStringLiteral("(gone)"));
    }
};

// Notes the focus events of a window from the moment it is made until it goes.
class Recorder
{
public:
    explicit Recorder(QQuickWindow *window)
        : m_before(window->activeFocusItem())
    {
        QAccessible::setActive(true);
        m_connection
            = QObject::connect(window, &QQuickWindow::activeFocusItemChanged, window, [this, window] {
                  QQuickItem *item = window->activeFocusItem();
                  QAccessibleInterface *iface = nullptr;
                  while (item && !(iface = QAccessible::queryAccessibleInterface(item)))
                      item = item->parentItem();
                  if (!item)
                      return;
                  m_heard.append(Heard { item, iface ? iface->role() : QAccessible::NoRole,
                      iface ? AccessibilityCheck::readerName(iface) : QString() });
              });
    }
    ~Recorder() { QObject::disconnect(m_connection); }
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;

    void clear() { m_heard.clear(); }
    // The events, each read again where its item is still there.
    QList<Heard> heardNow() const
    {
        QList<Heard> now = m_heard;
        for (Heard &event : now) {
            if (QAccessibleInterface *iface
                = event.item ? QAccessible::queryAccessibleInterface(event.item) : nullptr) {
                event.role = iface->role();
                event.name = AccessibilityCheck::readerName(iface);
            }
        }
        return now;
    }
    // What had the focus when the recorder was made.
    QQuickItem *before() const { return m_before; }
    const QList<Heard> &heard() const { return m_heard; }
    // The focus events a reader could not name, each as a finding.
    QStringList unnamed() const
    {
        QStringList found;
        for (const Heard &event : heardNow()) {
            if (!event.named())
                found.append(event.said());
        }
        return found;
    }
    // Every event as a reader heard it, for a finding.
    QString all() const
    {
        QStringList said;
        for (const Heard &event : heardNow())
            said.append(event.said());
        return said.join(QStringLiteral("; "));
    }

private:
    QPointer<QQuickItem> m_before;
    QList<Heard> m_heard;
    QMetaObject::Connection m_connection;
};

} // namespace FocusEvents
