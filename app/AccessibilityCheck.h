#pragma once

#include <QStringList>

class QQuickItem;

// Finds the controls a screen reader could not name: every visible, enabled item under
// root whose accessible role is one a user acts on (button, check box, field, slider,
// tab, ...) but whose accessible name is empty. Each finding says what and where.
namespace AccessibilityCheck {
QStringList unnamedControls(QQuickItem *root);
} // namespace AccessibilityCheck
