/*
 * Looks for accessibility gaps in two ways. unnamedControls() walks the tree of Qt Quick items and
 * reads their Accessible properties through QML expressions, which needs no accessibility service.
 * unnamedStops() and shownButNotDrawn() filter the interfaces that shownInterfaces() gathers from
 * Qt's accessibility tree. Both ways describe an item through where(), and an empty list means no
 * finding. No results are kept between calls, but shownInterfaces() leaves accessibility switched
 * on.
 */
#include "app/AccessibilityCheck.h"

#include <QAccessible>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QWindow>

namespace AccessibilityCheck {

bool actedOn(int role)
{
    // An item without a readable role arrives here as 0, which is NoRole and falls to the default.
    switch (QAccessible::Role(role)) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    default:
        return false;
    }
}

// The controls of Qt Quick that a user acts on, whatever role they were given.
bool isControl(const QQuickItem *item)
{
    // Matched by class name because these classes are not in Qt's public headers. inherits()
    // checks the whole chain of base classes, so a Button is found through QQuickAbstractButton.
    for (const char *type : { "QQuickAbstractButton", "QQuickTextField", "QQuickTextArea", "QQuickTextInput",
             "QQuickSlider", "QQuickSpinBox", "QQuickComboBox", "QQuickRangeSlider", "QQuickDial" })
        if (item->inherits(type))
            return true;
    return false;
}

// The value of an expression on the item's Accessible attached object, read the way the
// item's own QML would read it (the role and name a screen reader is given, even where
// no accessibility service runs).
QVariant accessible(QQuickItem *item, const char *property)
{
    // An item created outside QML may have no context, and then nothing can be evaluated on it.
    QQmlContext *context = qmlContext(item);
    if (!context)
        return {};
    QQmlExpression expression(context, item, QStringLiteral("Accessible.") + QLatin1String(property));
    const QVariant value = expression.evaluate();
    // An invalid QVariant reads as an empty string, 0 or false, so callers treat an error like a
    // property that was not set.
    return expression.hasError() ? QVariant() : value;
}

QString where(QQuickItem *item)
{
    QString what = QString::fromLatin1(item->metaObject()->className());
    // A QML type's class name carries a generated suffix ("Card_QMLTYPE_12").
    const qsizetype cut = what.indexOf(QLatin1String("_QML"));
    // "Card_QMLTYPE_12" is cut at 4 and leaves "Card". A cut of -1 means no suffix, and a cut of 0
    // would leave no name at all.
    if (cut > 0)
        what.truncate(cut);
    if (!item->objectName().isEmpty())
        what += QStringLiteral(" \"%1\"").arg(item->objectName());
    if (const QQmlContext *context = qmlContext(item)) {
        const QString file = context->baseUrl().fileName();
        if (!file.isEmpty())
            what += QStringLiteral(" in ") + file;
    }
    return what;
}

namespace {
QString text(const QQuickItem *item, const char *property)
{
    // An item without this property gives an invalid QVariant and so an empty string, which lets
    // callers try properties the type may lack.
    return item->property(property).toString().trimmed();
}

bool named(QQuickItem *item)
{
    // One non-blank source is enough; text made only of spaces counts as no name.
    return !accessible(item, "name").toString().trimmed().isEmpty() || !text(item, "text").isEmpty()
        || !text(item, "placeholderText").isEmpty() || !text(item, "displayText").isEmpty();
}

// A mouse area that takes clicks stands for a control unless it or the item it fills
// already is one, or it says it is no control (a backdrop, a swipe edge).
bool isBareClickArea(QQuickItem *item)
{
    if (!item->inherits("QQuickMouseArea") || !(item->property("acceptedButtons").toInt() & Qt::LeftButton))
        return false;
    if (accessible(item, "ignored").toBool())
        return false;
    // Only the direct parent is looked at, so a click area nested deeper inside a control is
    // judged on its own.
    QQuickItem *parent = item->parentItem();
    return !(parent && (isControl(parent) || actedOn(accessible(parent, "role").toInt())));
}

void walk(QQuickItem *item, QStringList &found)
{
    // Ends the whole branch: children of a hidden, disabled or fully transparent item are hidden,
    // disabled or transparent with it.
    if (!item->isVisible() || !item->isEnabled() || item->opacity() <= 0.0)
        return;
    if (isControl(item) || actedOn(accessible(item, "role").toInt())) {
        if (!accessible(item, "ignored").toBool() && !named(item))
            found.append(where(item));
    } else if (isBareClickArea(item)) {
        found.append(where(item) + QStringLiteral(" (a click area that is no accessible control)"));
    }
    // Reached for reported, named and ignored items alike, so a control inside another control is
    // checked too.
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        walk(child, found);
}
} // namespace

QStringList unnamedControls(QQuickItem *root)
{
    QStringList found;
    if (root)
        walk(root, found);
    return found;
}

namespace {
void collect(QAccessibleInterface *iface, QList<QAccessibleInterface *> &found)
{
    // Also ends the recursion for a null child and takes a null root from a window without an
    // interface.
    if (!iface || !iface->isValid())
        return;
    if (!iface->state().invisible)
        found.append(iface);
    for (int i = 0; i < iface->childCount(); ++i)
        collect(iface->child(i), found);
}

// Whether the item, or one above it, is wholly transparent.
bool transparent(const QQuickItem *item)
{
    // opacity() gives an item's own value, not the product with its ancestors', so the chain has
    // to be climbed. A single 0 on it hides the item.
    for (const QQuickItem *up = item; up; up = up->parentItem()) {
        if (up->opacity() <= 0.0)
            return true;
    }
    return false;
}
} // namespace

QList<QAccessibleInterface *> shownInterfaces(QWindow *window)
{
    // Comes before the query, so that controls which supply their name only while a reader runs
    // have been told by then.
    QAccessible::setActive(true);
    QList<QAccessibleInterface *> found;
    // The interfaces belong to Qt: use them at once and do not delete them or keep them past the
    // life of their objects.
    collect(QAccessible::queryAccessibleInterface(window), found);
    return found;
}

QString readerName(QAccessibleInterface *iface)
{
    const QString own = iface->text(QAccessible::Name).trimmed();
    if (!own.isEmpty())
        return own;
    auto *item = qobject_cast<QQuickItem *>(iface->object());
    // The fallback is for controls only; another item with a text property but no accessible name
    // stays unnamed.
    if (!item || !isControl(item))
        return {};
    for (const char *property : { "text", "placeholderText", "displayText" }) {
        if (const QString given = text(item, property); !given.isEmpty())
            return given;
    }
    return {};
}

QString describe(QAccessibleInterface *iface)
{
    auto *item = qobject_cast<QQuickItem *>(iface->object());
    // The role fills %1 first, then one call fills %2 and %3 together, so a name that itself
    // contains "%3" is left as it is.
    return QStringLiteral("role %1 \"%2\" %3")
        .arg(int(iface->role()))
        .arg(readerName(iface), item ? where(item) : QStringLiteral("(no item)"));
}

QStringList unnamedStops(QWindow *window)
{
    QStringList found;
    for (QAccessibleInterface *iface : shownInterfaces(window)) {
        if (!iface->state().focusable)
            continue;
        const QAccessible::Role role = iface->role();
        // Client counts as having no role, since it does not tell a listener what the stop does.
        if (readerName(iface).isEmpty() || role == QAccessible::NoRole || role == QAccessible::Client)
            found.append(describe(iface));
    }
    return found;
}

QStringList shownButNotDrawn(QWindow *window)
{
    QStringList found;
    for (QAccessibleInterface *iface : shownInterfaces(window)) {
        // Interfaces not backed by a Qt Quick item, such as the window's own, are passed over
        // because there is no opacity to follow.
        if (auto *item = qobject_cast<QQuickItem *>(iface->object()); item && transparent(item))
            found.append(describe(iface));
    }
    return found;
}

} // namespace AccessibilityCheck
