#include "ui/ReaderActions.h"

#include "ui/FocusTrap.h"
#include "ui/InputRouter.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// What a reader's actions on a control stand for.
enum class Kind { None, Button, Choice, Stepped };

bool isStepped(QAccessible::Role role)
{
    return role == QAccessible::Slider || role == QAccessible::SpinBox || role == QAccessible::Dial;
}

Kind kindOf(QQuickItem *item, QAccessible::Role role)
{
    if (item->inherits("QQuickAbstractButton")) {
        // Those a reader offers Toggle on: what is chosen or switched, never a page tab.
        const bool choice = item->inherits("QQuickRadioButton") || item->inherits("QQuickCheckBox")
            || item->inherits("QQuickSwitch")
            || (item->property("checkable").toBool() && !item->inherits("QQuickTabButton"));
        return choice ? Kind::Choice : Kind::Button;
    }
    if (item->inherits("QQuickSlider") || item->inherits("QQuickDial") || isStepped(role))
        return Kind::Stepped;
    return Kind::None;
}

// Qt Quick's interface of an item, with the actions and the progress value above. Qt
// Quick's own stays in the accessibility cache under the item until this one goes.
class ReaderInterface : public QAccessibleInterface,
                        public QAccessibleActionInterface,
                        public QAccessibleValueInterface
{
public:
    ReaderInterface(QQuickItem *item, QAccessibleInterface *quick)
        : m_item(item)
        , m_quick(quick)
        , m_quickId(QAccessible::uniqueId(quick))
    {
    }
    // Qt Quick's goes with it, unless the cache let it go first (as the application ends).
    ~ReaderInterface() override
    {
        if (QAccessible::accessibleInterface(m_quickId) == m_quick)
            QAccessible::deleteAccessibleInterface(m_quickId);
    }

    bool isValid() const override { return m_item && m_quick->isValid(); }
    QObject *object() const override { return m_item; }
    QWindow *window() const override { return m_quick->window(); }
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override
    {
        return m_quick->relations(match);
    }
    QAccessibleInterface *focusChild() const override { return m_quick->focusChild(); }
    QAccessibleInterface *childAt(int x, int y) const override { return m_quick->childAt(x, y); }
    QAccessibleInterface *parent() const override { return m_quick->parent(); }
    QAccessibleInterface *child(int index) const override { return m_quick->child(index); }
    int childCount() const override { return m_quick->childCount(); }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return m_quick->indexOfChild(child);
    }
    QString text(QAccessible::Text t) const override { return m_quick->text(t); }
    void setText(QAccessible::Text t, const QString &text) override { m_quick->setText(t, text); }
    QRect rect() const override { return m_quick->rect(); }
    QAccessible::Role role() const override { return m_quick->role(); }
    // Focused is the item with the keyboard alone: Qt Quick marks every focus scope around
    // it too (the page, the popup, the stack), and a reader walking the tree would meet two
    // or three nodes that each claim the focus.
    QAccessible::State state() const override
    {
        QAccessible::State state = m_quick->state();
        if (state.focused && m_item && m_item->window() && m_item->window()->activeFocusItem() != m_item)
            state.focused = false;
        // Under a popup that keeps the keyboard (a dialog, a sheet, an alert) the page is
        // out of a reader's reach, as it is out of the keyboard's. A notice is not the page:
        // what arrives while a popup is up (a meal analysed under the streak's award) is
        // still told.
        if (m_item && !state.invisible && m_quick->role() != QAccessible::Notification
            && FocusTrap::beneathActivePopup(m_item))
            state.invisible = true;
        return state;
    }
    QColor foregroundColor() const override { return m_quick->foregroundColor(); }
    QColor backgroundColor() const override { return m_quick->backgroundColor(); }
    void virtual_hook(int id, void *data) override { m_quick->virtual_hook(id, data); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        if (type == QAccessible::ValueInterface && (role() == QAccessible::ProgressBar || picks()))
            return static_cast<QAccessibleValueInterface *>(this);
        return m_quick->interface_cast(type);
    }

    // Each action once, those the control's kind stands for among them.
    QStringList actionNames() const override
    {
        QStringList names;
        if (QAccessibleActionInterface *quick = m_quick->actionInterface())
            names = quick->actionNames();
        switch (m_item ? kindOf(m_item, role()) : Kind::None) {
        case Kind::Choice:
            names.prepend(toggleAction());
            names.prepend(pressAction());
            break;
        case Kind::Button:
            names.prepend(pressAction());
            break;
        case Kind::Stepped:
            names.prepend(decreaseAction());
            names.prepend(increaseAction());
            break;
        case Kind::None:
            break;
        }
        names.removeDuplicates();
        return names;
    }
    void doAction(const QString &name) override
    {
        const Kind kind = m_item ? kindOf(m_item, role()) : Kind::None;
        const bool pressed = name == pressAction() || (name == toggleAction() && kind == Kind::Choice);
        if ((kind == Kind::Button || kind == Kind::Choice) && pressed) {
            click(Qt::Key_Space, QStringLiteral(" "));
        } else if (kind == Kind::Stepped && (name == increaseAction() || name == decreaseAction())) {
            click(stepKey(name == increaseAction()), {});
        } else if (QAccessibleActionInterface *quick = m_quick->actionInterface()) {
            quick->doAction(name);
        }
    }
    QStringList keyBindingsForAction(const QString &name) const override
    {
        QAccessibleActionInterface *quick = m_quick->actionInterface();
        return quick ? quick->keyBindingsForAction(name) : QStringList();
    }

    // A progress bar's figure, or a value control's value. A value set from outside goes
    // to the control's pick(), the way every other input enters it, so the page hears it
    // as it hears a key or a drag, and a value it refuses is not shown as taken. A progress
    // bar takes none.
    QVariant currentValue() const override { return m_item ? m_item->property("value") : QVariant(); }
    void setCurrentValue(const QVariant &value) override
    {
        if (picks() && m_item->isEnabled() && m_item->isVisible())
            QMetaObject::invokeMethod(m_item, "pick", Q_ARG(QVariant, value));
    }
    QVariant maximumValue() const override { return m_item ? m_item->property("maximumValue") : QVariant(); }
    QVariant minimumValue() const override { return m_item ? m_item->property("minimumValue") : QVariant(); }
    QVariant minimumStepSize() const override { return picks() ? m_item->property("stepSize") : QVariant(); }

private:
    // Whether the item is a value control that takes its values through pick().
    bool picks() const
    {
        return m_item && isStepped(m_quick->role())
            && m_item->metaObject()->indexOfMethod("pick(QVariant)") >= 0;
    }

    // The key that moves the control up or down a step: a horizontal slider's arrows run
    // along it (the other way round where the layout is mirrored), every other stepped
    // control goes up with Up.
    int stepKey(bool up) const
    {
        if (m_item->inherits("QQuickSlider") && m_item->property("horizontal").toBool()) {
            const bool mirrored = m_item->property("mirrored").toBool();
            return up != mirrored ? Qt::Key_Right : Qt::Key_Left;
        }
        return up ? Qt::Key_Up : Qt::Key_Down;
    }

    // The key's press and release, straight to the control as if it had the keyboard: its
    // own key handling (the button's click, the slider's step) does the rest.
    void click(int key, const QString &text)
    {
        if (!m_item || !m_item->isEnabled() || !m_item->isVisible())
            return;
        const QPointer<QQuickItem> item = m_item;
        // While it acts, and after it until the keyboard moves, it is the control that opens
        // what opens (a page that, closed, gives the keyboard back to it), as the focused
        // control is for a key.
        InputRouter *router = InputRouter::of(QCoreApplication::instance());
        QQuickWindow *window = m_item->window();
        const QPointer<QQuickItem> focusBefore = window ? window->activeFocusItem() : nullptr;
        if (router)
            router->setReaderActing(item);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        static_cast<QObject *>(item.data())->event(&press);
        // The press may have closed what held the control.
        if (item) {
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
            static_cast<QObject *>(item.data())->event(&release);
        }
        if (router)
            router->readerActed(item, focusBefore);
    }

    QPointer<QQuickItem> m_item;
    QAccessibleInterface *m_quick;
    QAccessible::Id m_quickId;
};

// Set while Qt Quick makes its own interface for the item asked for.
bool makingQuickInterface = false;

// Asked, before Qt Quick's own factory, for every object a reader is about to be shown:
// for an item, Qt Quick makes its interface and this one goes over it.
QAccessibleInterface *readerInterface(const QString &, QObject *object)
{
    if (makingQuickInterface || !object || !object->isQuickItemType())
        return nullptr;
    makingQuickInterface = true;
    QAccessibleInterface *quick = QAccessible::queryAccessibleInterface(object);
    makingQuickInterface = false;
    // No interface: the item is no node of the reader's tree (nothing accessible in it).
    if (!quick)
        return nullptr;
    return new ReaderInterface(static_cast<QQuickItem *>(object), quick);
}

} // namespace

void ReaderActions::install()
{
    QAccessible::installFactory(&readerInterface);
}
