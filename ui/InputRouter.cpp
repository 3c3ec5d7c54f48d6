#include "ui/InputRouter.h"

#include "ui/FocusTrap.h"
#include "ui/ReaderActions.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

bool isReturnKey(const QKeyEvent *key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// Space in place of a Return or Enter key, held or repeated as that key was.
QKeyEvent spaceFor(const QKeyEvent *key)
{
    return QKeyEvent(key->type(), Qt::Key_Space, key->modifiers() & ~Qt::KeypadModifier, QStringLiteral(" "),
        key->isAutoRepeat(), key->count());
}

// Every app that shows this module's controls routes its input from the start, so Return
// presses a button even in a window with no ring or trap in it yet, and a screen reader's
// actions take the keyboard's path from the first control it meets.
void startInputRouter()
{
    InputRouter::of(QCoreApplication::instance());
    ReaderActions::install();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startInputRouter)

InputRouter *InputRouter::of(QCoreApplication *app)
{
    if (!app)
        return nullptr;
    if (auto *router = app->findChild<InputRouter *>(QString(), Qt::FindDirectChildrenOnly))
        return router;
    return new InputRouter(app);
}

InputRouter::InputRouter(QCoreApplication *app)
    : QObject(app)
{
    app->installEventFilter(this);
}

void InputRouter::addTrap(FocusTrap *trap)
{
    removeTrap(trap);
    m_traps.append(trap);
}

void InputRouter::removeTrap(FocusTrap *trap)
{
    m_traps.removeIf([trap](const QPointer<FocusTrap> &held) { return !held || held == trap; });
}

QQuickItem *InputRouter::readerActing() const
{
    return m_readerActing;
}

void InputRouter::setReaderActing(QQuickItem *item)
{
    QObject::disconnect(m_readerWatch);
    m_readerActing = item;
}

void InputRouter::readerActed(QQuickItem *item, QQuickItem *focusBefore)
{
    QObject::disconnect(m_readerWatch);
    QQuickWindow *window = item ? item->window() : nullptr;
    if (!window || window->activeFocusItem() != focusBefore || !item->isVisible()) {
        m_readerActing = nullptr;
        return;
    }
    m_readerActing = item;
    m_readerWatch = connect(window, &QQuickWindow::activeFocusItemChanged, this, [this] {
        QObject::disconnect(m_readerWatch);
        m_readerActing = nullptr;
    });
}

void InputRouter::setKeyboard(bool keyboard)
{
    if (m_keyboard == keyboard)
        return;
    m_keyboard = keyboard;
    emit keyboardChanged();
}

bool InputRouter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        setKeyboard(true);
        if (watched->isWindowType())
            setReaderActing(nullptr);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        if (watched->isWindowType()) {
            m_pointerHeld = true;
            setReaderActing(nullptr);
        }
        setKeyboard(false);
        break;
    case QEvent::Wheel:
        setKeyboard(false);
        break;
    case QEvent::MouseButtonRelease:
        if (watched->isWindowType() && static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton)
            m_pointerHeld = false;
        break;
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletRelease:
        if (watched->isWindowType())
            m_pointerHeld = false;
        break;
    case QEvent::MouseMove:
        // Only what reaches a window from the pointer itself counts; the hover Qt Quick
        // makes up for an item that comes to lie under a pointer at rest goes to items.
        if (watched->isWindowType()) {
            const QPointF at = static_cast<QMouseEvent *>(event)->globalPosition();
            if (at != m_pointerAt) {
                m_pointerAt = at;
                ++m_pointerMoves;
                emit pointerMovesChanged();
            }
        }
        break;
    default:
        break;
    }

    // A trap may close itself (and so leave the list) while it handles the event.
    const QList<QPointer<FocusTrap>> traps = m_traps;
    for (auto it = traps.crbegin(); it != traps.crend(); ++it) {
        if (*it && (*it)->routeEvent(watched, event))
            return true;
    }

    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        if (auto *window = qobject_cast<QQuickWindow *>(watched))
            return pressesButton(window, static_cast<QKeyEvent *>(event));
    }
    return false;
}

bool InputRouter::pressesButton(QQuickWindow *window, QKeyEvent *key)
{
    if (!isReturnKey(key))
        return false;
    QQuickItem *focused = window->activeFocusItem();
    if (key->type() == QEvent::KeyPress) {
        if (!focused || !focused->inherits("QQuickAbstractButton") || !focused->isEnabled()
            || !focused->isVisible())
            return false;
        m_returnPressed = focused;
    } else {
        // Only the release of a Return that pressed this very button lets it go; one whose
        // press went elsewhere (a field, a button the focus has left since) is Return's own.
        if (!m_returnPressed || m_returnPressed != focused)
            return false;
        if (!key->isAutoRepeat())
            m_returnPressed = nullptr;
    }
    QKeyEvent space = spaceFor(key);
    QCoreApplication::sendEvent(window, &space);
    key->accept();
    return true;
}
