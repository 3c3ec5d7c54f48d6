#include "ui/KeyboardRest.h"

#include "ui/InputRouter.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QQuickWindow>

#include <memory>

namespace {

KeyboardRestItem *restOf(const QQuickWindow *window)
{
    if (!window || !window->contentItem())
        return nullptr;
    return window->contentItem()->findChild<KeyboardRestItem *>(QString(), Qt::FindDirectChildrenOnly);
}

// The rest while the keyboard is on it.
KeyboardRestItem *restingIn(const QQuickWindow *window)
{
    KeyboardRestItem *rest = restOf(window);
    return rest && window->activeFocusItem() == rest ? rest : nullptr;
}

} // namespace

KeyboardRestItem::KeyboardRestItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    // The window's own item holds it, and nothing around it is known to a reader.
    setObjectName(QStringLiteral("keyboardRest"));
}

void KeyboardRestItem::focusOutEvent(QFocusEvent *event)
{
    QQuickItem::focusOutEvent(event);
    // The window going to the background, or becoming active (which hands the keyboard
    // out and back again), leaves it where it rests.
    if (event->reason() == Qt::ActiveWindowFocusReason)
        return;
    holder = nullptr;
    returnTo = nullptr;
    everyKey = false;
}

bool KeyboardRestItem::event(QEvent *event)
{
    // A shortcut is asked first whether the item with the keyboard wants the key.
    if (event->type() == QEvent::ShortcutOverride && everyKey && holder) {
        event->accept();
        return true;
    }
    return QQuickItem::event(event);
}

void KeyboardRestItem::keyPressEvent(QKeyEvent *event)
{
    if (everyKey && holder)
        event->accept();
    else
        QQuickItem::keyPressEvent(event);
}

void KeyboardRestItem::keyReleaseEvent(QKeyEvent *event)
{
    if (everyKey && holder)
        event->accept();
    else
        QQuickItem::keyReleaseEvent(event);
}

void KeyboardRest::hold(QQuickWindow *window, QObject *holder, QQuickItem *returnTo)
{
    if (!window || !window->contentItem())
        return;
    KeyboardRestItem *rest = restOf(window);
    if (!rest)
        rest = new KeyboardRestItem(window->contentItem());
    // Known before the keyboard arrives: what watches the focus asks at once.
    rest->holder = holder;
    rest->returnTo = returnTo;
    // A rest asked for anew is an ordinary one, even where a held one still has the keyboard.
    rest->everyKey = false;
    rest->forceActiveFocus(Qt::OtherFocusReason);
}

void KeyboardRest::holdEveryKey(QQuickItem *holder)
{
    QQuickWindow *window = holder ? holder->window() : nullptr;
    if (!window)
        return;
    // What the keyboard would have gone back to stays known: what follows the work (an
    // alert that it failed) can give it back there.
    KeyboardRestItem *resting = restingIn(window);
    QQuickItem *back = resting ? resting->returnTo.data() : window->activeFocusItem();
    hold(window, holder, back);
    if (KeyboardRestItem *rest = restingIn(window))
        rest->everyKey = true;
}

bool KeyboardRest::isRest(const QQuickItem *item)
{
    return qobject_cast<const KeyboardRestItem *>(item) != nullptr;
}

QObject *KeyboardRest::holder(const QQuickWindow *window)
{
    KeyboardRestItem *rest = restingIn(window);
    return rest ? rest->holder.data() : nullptr;
}

QQuickItem *KeyboardRest::returnTo(QQuickItem *item)
{
    KeyboardRestItem *rest = item ? restingIn(item->window()) : nullptr;
    return rest ? rest->returnTo.data() : nullptr;
}

void KeyboardRest::untilHidden(QQuickItem *going, QQuickItem *returnTo)
{
    QQuickWindow *window = going ? going->window() : nullptr;
    if (!window || !going->isVisible()) {
        if (returnTo)
            returnTo->forceActiveFocus(Qt::OtherFocusReason);
        return;
    }
    hold(window, going, returnTo);
    KeyboardRestItem *rest = restOf(window);
    const QPointer<QQuickItem> watched = going;
    auto gone = std::make_shared<QMetaObject::Connection>();
    *gone = QObject::connect(going, &QQuickItem::visibleChanged, rest, [=] {
        if (watched && watched->isVisible())
            return;
        QObject::disconnect(*gone);
        KeyboardRestItem *resting = restingIn(window);
        if (!resting || resting->holder != watched.data())
            return;
        QQuickItem *back = resting->returnTo;
        const InputRouter *router = InputRouter::of(QCoreApplication::instance());
        if (back && back->isVisible() && back->isEnabled())
            back->forceActiveFocus(
                router && router->keyboard() ? Qt::ShortcutFocusReason : Qt::OtherFocusReason);
    });
}
