#pragma once

#include <QStringList>
#include <QVariant>

class QQuickItem;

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
} // namespace AccessibilityCheck
