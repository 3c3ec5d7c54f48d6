#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

class QAccessibleInterface;
class QQuickItem;
class QWindow;

// Finds the controls a screen reader could not name: every visible, enabled item under
// root whose accessible role is one a user acts on (button, check box, field, slider,
// tab, ...) but whose accessible name is empty. Each finding says what and where.
namespace AccessibilityCheck {
QStringList unnamedControls(QQuickItem *root);

// Whether an accessible role is one a user acts on (button, check box, field, ...).
bool actedOn(int role);
// The controls of Qt Quick that a user acts on, whatever role they were given.
bool isControl(const QQuickItem *item);
// The value of an expression on the item's Accessible attached object, read the way the
// item's own QML would read it.
QVariant accessible(QQuickItem *item, const char *property);
// Names an item for a finding: its type, its object name and the file it comes from.
QString where(QQuickItem *item);

// What a screen reader meets, read through Qt's accessibility interfaces, the tree that
// Qt hands on to the desktop's accessibility bus. Reading starts as a screen reader's
// start does: it tells the controls built so far that one runs (those built later hear
// it only from the bus, so read again after a page or popup opens).
//
// Every interface of the window's tree a screen reader reads as on show (not invisible),
// in tree order. A reader walks into what an invisible item holds, so those are listed
// too when they claim to be on show.
QList<QAccessibleInterface *> shownInterfaces(QWindow *window);
// The name a screen reader gets: the interface's own, else the text a Qt Quick control
// hands on by itself while a reader runs (its text, placeholder or shown text).
QString readerName(QAccessibleInterface *iface);
// The focusable interfaces on show that a reader could not name, or that have no role.
QStringList unnamedStops(QWindow *window);
// The interfaces a reader reads as on show though nothing of them is drawn: their item,
// or one above it, is wholly transparent (hidden by its opacity alone).
QStringList shownButNotDrawn(QWindow *window);
// What a finding says of an interface: its role, its name and where its item comes from.
QString describe(QAccessibleInterface *iface);
} // namespace AccessibilityCheck
