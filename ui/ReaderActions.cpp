#include "ui/ReaderActions.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

namespace {

// What a reader's actions on a control stand for.
enum class Kind { None, Button, Choice, Stepped };

// The item's Accessible attached object: the one its QML and Qt Quick's interface use.
// (A control that took a reader's notice while it was being made may hold another, made
// before its QML engine was known.) With `make`, a control gets one as Qt Quick gives it
// one; no other item is made one, which would put it in the reader's tree.
QObject *accessibleOf(QQuickItem *item, bool make)
{
    // The attached type's meta-object, learnt from the first one met.
    static const QMetaObject *type = nullptr;
    if (!type) {
        const QObjectList children = item->children();
        for (QObject *child : children) {
            if (child->inherits("QQuickAccessibleAttached"))
                type = child->metaObject();
        }
    }
    if (!type || !qmlEngine(item))
        return nullptr;
    return qmlAttachedPropertiesObject(item, qmlAttachedPropertiesFunction(item, type), make);
}

bool isStepped(int role)
{
    return role == QAccessible::Slider || role == QAccessible::SpinBox || role == QAccessible::Dial;
}

Kind kindOf(QQuickItem *item, QObject *accessible)
{
    if (item->inherits("QQuickAbstractButton")) {
        // Those a reader offers Toggle on: what is chosen or switched, never a page tab.
        const bool choice = item->inherits("QQuickRadioButton") || item->inherits("QQuickCheckBox")
            || item->inherits("QQuickSwitch")
            || (item->property("checkable").toBool() && !item->inherits("QQuickTabButton"));
        return choice ? Kind::Choice : Kind::Button;
    }
    if (item->inherits("QQuickSlider") || item->inherits("QQuickDial"))
        return Kind::Stepped;
    if (accessible && isStepped(accessible->property("role").toInt()))
        return Kind::Stepped;
    return Kind::None;
}

// Hands a reader's actions on one control to the control as its keys. Lives as long as
// the control (its child).
class ReaderActionLink : public QObject
{
    Q_OBJECT

public:
    ReaderActionLink(QQuickItem *control, QObject *accessible)
        : QObject(control)
        , m_control(control)
        , m_accessible(accessible)
    {
        setObjectName(QStringLiteral("readerActions"));
        // A reader may first ask for an item while its Accessible is being made, before
        // the item's role is set: a slider or wheel is hooked up once it says what it is.
        connect(accessible, SIGNAL(roleChanged()), this, SLOT(hookUp()));
    }

public slots:
    void hookUp()
    {
        if (!m_control || !m_accessible)
            return;
        const Kind kind = kindOf(m_control, m_accessible);
        if (kind == m_kind || kind == Kind::None)
            return;
        m_kind = kind;
        if (kind == Kind::Stepped) {
            connect(m_accessible, SIGNAL(increaseAction()), this, SLOT(increase()), Qt::UniqueConnection);
            connect(m_accessible, SIGNAL(decreaseAction()), this, SLOT(decrease()), Qt::UniqueConnection);
            return;
        }
        connect(m_accessible, SIGNAL(pressAction()), this, SLOT(press()), Qt::UniqueConnection);
        if (kind == Kind::Choice)
            connect(m_accessible, SIGNAL(toggleAction()), this, SLOT(press()), Qt::UniqueConnection);
    }
    void press() { click(Qt::Key_Space, QStringLiteral(" ")); }
    void increase() { click(stepKey(true), {}); }
    void decrease() { click(stepKey(false), {}); }

private:
    // The key that moves the control up or down a step: a horizontal slider's arrows run
    // along it (the other way round where the layout is mirrored), every other stepped
    // control goes up with Up.
    int stepKey(bool up) const
    {
        if (m_control->inherits("QQuickSlider") && m_control->property("horizontal").toBool()) {
            const bool mirrored = m_control->property("mirrored").toBool();
            return up != mirrored ? Qt::Key_Right : Qt::Key_Left;
        }
        return up ? Qt::Key_Up : Qt::Key_Down;
    }

    // The key's press and release, straight to the control as if it had the keyboard: its
    // own key handling (the button's click, the slider's step) does the rest.
    void click(int key, const QString &text)
    {
        if (!m_control || !m_control->isEnabled() || !m_control->isVisible())
            return;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        static_cast<QObject *>(m_control.data())->event(&press);
        // The press may have closed what held the control.
        if (!m_control)
            return;
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        static_cast<QObject *>(m_control.data())->event(&release);
    }

    QPointer<QQuickItem> m_control;
    QPointer<QObject> m_accessible;
    Kind m_kind = Kind::None;
};

// Hooks the item up if it is a control and has its Accessible; with `make`, a control that
// has none yet is given one.
void link(QQuickItem *item, bool make)
{
    if (item->findChild<ReaderActionLink *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    const bool control = item->inherits("QQuickAbstractButton") || item->inherits("QQuickSlider");
    if (QObject *accessible = accessibleOf(item, make && control))
        (new ReaderActionLink(item, accessible))->hookUp();
}

// Asked for every object a reader is about to be shown, before Qt Quick's own factory
// makes its interface: the control is hooked up here and the interface left to Qt Quick.
// A reader that runs from the start is shown an item while its Accessible is still being
// made (that is what asks): nothing is looked up or made then, and the item is hooked up
// as soon as the making is over, long before a reader's action can reach it.
QAccessibleInterface *hookUp(const QString &className, QObject *object)
{
    if (!object || !object->isQuickItemType()
        || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto *item = static_cast<QQuickItem *>(object);
    link(item, false);
    QMetaObject::invokeMethod(
        item, [item] { link(item, true); }, Qt::QueuedConnection);
    return nullptr;
}

} // namespace

void ReaderActions::install()
{
    QAccessible::installFactory(&hookUp);
}

#include "ReaderActions.moc"
