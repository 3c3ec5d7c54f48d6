#pragma once

// What a screen reader hears of the focus: every focus event Qt hands on to the desktop's
// accessibility bus, in order, with the role and name it carried at that moment. While a
// recorder lives it takes the events in place of the bus. Header-only; included by the
// main-window tests.

#include "app/AccessibilityCheck.h"

#include <QAccessible>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>

namespace FocusEvents {

struct Heard
{
    QPointer<QObject> object;
    QAccessible::Role role = QAccessible::NoRole;
    QString name;

    // A reader says something of it: a name and a role.
    bool named() const
    {
        return !name.isEmpty() && role != QAccessible::NoRole && role != QAccessible::Client;
    }
    QString said() const
    {
        auto *item = qobject_cast<QQuickItem *>(object.data());
        return QStringLiteral("role %1 \"%2\" %3")
            .arg(int(role))
            .arg(name, item ? AccessibilityCheck::where(item) : QStringLiteral("(gone)"));
    }
};

inline QList<Heard> &heard()
{
    static QList<Heard> list;
    return list;
}

inline void hear(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::Focus)
        return;
    if (QAccessibleInterface *iface = event->accessibleInterface(); iface && iface->isValid())
        heard().append(Heard { iface->object(), iface->role(), AccessibilityCheck::readerName(iface) });
}

// Takes the focus events from the moment it is made until it goes; a reader runs meanwhile.
class Recorder
{
public:
    Recorder()
    {
        heard().clear();
        QAccessible::setActive(true);
        m_previous = QAccessible::installUpdateHandler(&hear);
    }
    ~Recorder() { QAccessible::installUpdateHandler(m_previous); }
    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;

    void clear() { heard().clear(); }
    const QList<Heard> &events() const { return heard(); }
    // The focus events that a reader could not name, each as a finding.
    QStringList unnamed() const
    {
        QStringList found;
        for (const Heard &event : heard()) {
            if (!event.named())
                found.append(event.said());
        }
        return found;
    }
    // The last focus event's object, or null.
    QObject *last() const { return heard().isEmpty() ? nullptr : heard().constLast().object.data(); }

private:
    QAccessible::UpdateHandler m_previous = nullptr;
};

} // namespace FocusEvents
