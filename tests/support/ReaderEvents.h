#pragma once

// Where a screen reader hears the keyboard land, from the start of a window: Qt Quick hands
// the desktop's accessibility bus a focus event each time an item takes the keyboard (each
// focus-in it gets, the window's own return of the keyboard as it becomes active included),
// for the item, or the nearest item around it that a reader knows; none when nothing around
// it is known. The offscreen platform runs no bridge to the bus, so a recorder watches the
// application's events for them instead, and notes the windows becoming active. Made before
// the window, it hears the window's start. Each is one line: "focus|<role>|<name>" (the
// role's number, the name a reader gets), or "active". Header-only; included by the
// main-window tests.

#include "app/AccessibilityCheck.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QQuickItem>
#include <QRegularExpression>
#include <QStringList>
#include <QWindow>

namespace ReaderEvents {

class Recorder : public QObject
{
public:
    Recorder() { QCoreApplication::instance()->installEventFilter(this); }
    ~Recorder() override { QCoreApplication::instance()->removeEventFilter(this); }

    void clear() { m_lines.clear(); }
    const QStringList &lines() const { return m_lines; }
    QStringList focus() const { return m_lines.filter(QRegularExpression(QStringLiteral("^focus\\|"))); }
    static QString focusOn(QAccessible::Role role, const QString &name)
    {
        return QStringLiteral("focus|%1|%2").arg(int(role)).arg(name);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        if (auto *window = qobject_cast<QWindow *>(watched)) {
            if (window->isTopLevel())
                m_lines.append(QStringLiteral("active"));
            return false;
        }
        for (auto *item = qobject_cast<QQuickItem *>(watched); item; item = item->parentItem()) {
            if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item)) {
                m_lines.append(focusOn(iface->role(), AccessibilityCheck::readerName(iface)));
                break;
            }
        }
        return false;
    }

private:
    QStringList m_lines;
};

} // namespace ReaderEvents
