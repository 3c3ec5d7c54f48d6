#include "ui/FocusTrap.h"

#include "ui/InputRouter.h"
#include "ui/KeyboardRest.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickWindow>

#include <memory>

namespace {

// A walk of the window's focus chain ends long before this; it only guards against a
// chain that never comes back to where it started.
constexpr int kChainLimit = 100000;

// Alt+Left, the desktop's other "back" key, closes the popup as Esc does.
bool isBackKey(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Escape
               && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        || (key->key() == Qt::Key_Left && mods == Qt::AltModifier) || key->key() == Qt::Key_Back;
}

bool isTrapKey(const QKeyEvent *key)
{
    if (isBackKey(key))
        return true;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
}

// Whether a is drawn over b: at the first item where their ancestries part, the child
// of higher z, or of equal z the later one, is drawn last. An item is drawn over its
// ancestors.
bool paintsAbove(QQuickItem *a, QQuickItem *b)
{
    QList<QQuickItem *> up, down;
    for (QQuickItem *i = a; i; i = i->parentItem())
        up.prepend(i);
    for (QQuickItem *i = b; i; i = i->parentItem())
        down.prepend(i);
    qsizetype n = 0;
    while (n < up.size() && n < down.size() && up.at(n) == down.at(n))
        ++n;
    if (n == down.size())
        return n < up.size(); // b holds a
    if (n == up.size() || n == 0)
        return false; // a holds b, or they share no root
    QQuickItem *mine = up.at(n);
    QQuickItem *theirs = down.at(n);
    if (mine->z() != theirs->z())
        return mine->z() > theirs->z();
    const QList<QQuickItem *> siblings = up.at(n - 1)->childItems();
    return siblings.indexOf(mine) > siblings.indexOf(theirs);
}

// The open popup (Qt Quick Controls' own) that holds item, if any.
QQuickItem *popupAround(QQuickItem *item)
{
    for (QQuickItem *up = item; up; up = up->parentItem()) {
        if (up->inherits("QQuickPopupItem"))
            return up->isVisible() ? up : nullptr;
    }
    return nullptr;
}

} // namespace

bool FocusTrap::beneathActivePopup(const QQuickItem *item)
{
    InputRouter *router = item && item->window() ? InputRouter::of(qApp) : nullptr;
    if (!router)
        return false;
    const QList<QPointer<FocusTrap>> &traps = router->traps();
    for (auto it = traps.crbegin(); it != traps.crend(); ++it) {
        const FocusTrap *trap = *it;
        QQuickItem *guarded = trap && trap->m_engaged && !trap->m_handingOver ? trap->parentItem() : nullptr;
        if (!guarded || guarded->window() != item->window() || !guarded->isVisible())
            continue;
        // The newest popup on show in the window: what it holds and what holds it stay.
        if (guarded == item || guarded->isAncestorOf(item) || item->isAncestorOf(guarded))
            return false;
        return paintsAbove(guarded, const_cast<QQuickItem *>(item));
    }
    return false;
}

void FocusTrap::controlsMoved(const QList<QQuickItem *> &from, const QList<QQuickItem *> &to)
{
    InputRouter *router = InputRouter::of(qApp);
    if (!router)
        return;
    // Each remembered control moves once, by the whole list: a control that moved into the
    // place of another is not moved on again.
    const auto moved = [&](QPointer<QQuickItem> &item) {
        const qsizetype at = item ? from.indexOf(item.data()) : -1;
        if (at >= 0 && at < to.size())
            item = to.at(at);
    };
    for (const QPointer<FocusTrap> &trap : router->traps()) {
        if (!trap)
            continue;
        moved(trap->m_focusBefore);
        moved(trap->m_focusBeforeCover);
        moved(trap->m_openerBefore);
    }
}

FocusTrap::FocusTrap(QQuickItem *parent)
    : QQuickItem(parent)
{
}

FocusTrap::~FocusTrap()
{
    if (m_router)
        m_router->removeTrap(this);
}

void FocusTrap::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
    update();
}

void FocusTrap::setInitialItem(QQuickItem *item)
{
    if (m_initialItem == item)
        return;
    m_initialItem = item;
    emit initialItemChanged();
}

void FocusTrap::componentComplete()
{
    QQuickItem::componentComplete();
    update();
}

void FocusTrap::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemParentHasChanged)
        update();
}

void FocusTrap::update()
{
    const bool wanted = m_active && isComponentComplete() && window() && parentItem();
    if (wanted && !m_engaged && !m_waiting)
        engage();
    else if (!wanted && (m_engaged || m_waiting))
        release();
}

void FocusTrap::engage()
{
    // Opened again before it was hidden: the keyboard it let go is its own again.
    QObject::disconnect(m_hiddenWatch);
    m_restingUntilHidden = false;
    m_window = window();
    m_router = InputRouter::of(qApp);
    QObject::disconnect(m_focusWatch);
    QObject::disconnect(m_activeWatch);
    m_focusWatch = connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &FocusTrap::focusMoved);
    // What took the keyboard while the window was not the active one gives it back once it is.
    m_activeWatch = connect(m_window, &QWindow::activeChanged, this, &FocusTrap::focusMoved);
    FocusTrap *cover = nullptr;
    if (coveredAt(m_window->activeFocusItem(), &cover)) {
        m_waiting = true;
        m_focusBeforeCover = cover ? cover->m_focusBefore : nullptr;
        return;
    }
    takeKeyboard();
}

bool FocusTrap::coveredAt(QQuickItem *item, FocusTrap **cover) const
{
    QQuickItem *guarded = parentItem();
    if (!item || !guarded || guarded == item || guarded->isAncestorOf(item))
        return false;
    if (QQuickItem *popup = popupAround(item); popup && paintsAbove(popup, guarded))
        return true;
    // The keyboard resting for a popup drawn over this one that is still on show: that
    // popup has not gone yet.
    if (KeyboardRest::isRest(item)) {
        auto *other = qobject_cast<FocusTrap *>(KeyboardRest::holder(item->window()));
        QQuickItem *theirs = other && other != this ? other->parentItem() : nullptr;
        if (theirs && theirs->isVisible() && paintsAbove(theirs, guarded)) {
            if (cover)
                *cover = other;
            return true;
        }
        return false;
    }
    if (!m_router)
        return false;
    for (const QPointer<FocusTrap> &other : m_router->traps()) {
        QQuickItem *theirs = other && other != this ? other->parentItem() : nullptr;
        if (theirs && (theirs == item || theirs->isAncestorOf(item)) && paintsAbove(theirs, guarded)) {
            if (cover)
                *cover = other;
            return true;
        }
    }
    return false;
}

void FocusTrap::focusMoved()
{
    if (!m_window)
        return;
    if (m_awaitingWindow) {
        awaitWindow();
        return;
    }
    QQuickItem *focused = m_window->activeFocusItem();
    if (m_waiting) {
        // What lay over the popup lets the keyboard go: once it has handed it back, the
        // popup takes it.
        if (!coveredAt(focused))
            QMetaObject::invokeMethod(this, &FocusTrap::takeKeyboardOnceUncovered, Qt::QueuedConnection);
        return;
    }
    if (!m_engaged)
        return;
    QQuickItem *guarded = parentItem();
    if (focused && guarded && (focused == guarded || guarded->isAncestorOf(focused))) {
        m_lastInside = focused;
        return;
    }
    if (coveredAt(focused) || m_reclaiming || m_handingOver || lostWithTheWindow())
        return;
    // Not from inside this change of focus: what took the keyboard finishes first.
    m_reclaiming = true;
    QMetaObject::invokeMethod(this, &FocusTrap::reclaim, Qt::QueuedConnection);
}

bool FocusTrap::lostWithTheWindow() const
{
    // A window that lost the keyboard to another one (a second Brivo's alert) lets it go:
    // taking it back would tell a screen reader of a focus no key can reach. Active again,
    // the window gives it back to the control inside that had it. Something in the window
    // that takes it meanwhile (a page as it comes on) gives it back all the same.
    QQuickItem *focused = m_window->activeFocusItem();
    return !m_window->isActive() && (!focused || focused == m_window->contentItem());
}

void FocusTrap::reclaim()
{
    m_reclaiming = false;
    QQuickItem *guarded = parentItem();
    if (!m_engaged || m_awaitingWindow || m_handingOver || !m_window || !guarded || lostWithTheWindow())
        return;
    QQuickItem *focused = m_window->activeFocusItem();
    if ((focused && (focused == guarded || guarded->isAncestorOf(focused))) || coveredAt(focused))
        return;
    const auto usable = [guarded](QQuickItem *item) {
        return item && item->isVisible() && item->isEnabled() && guarded->isAncestorOf(item);
    };
    QQuickItem *target = usable(m_lastInside) ? m_lastInside.data() : nullptr;
    if (!target && usable(m_initialItem))
        target = m_initialItem;
    if (!target) {
        const QList<QQuickItem *> items = controls();
        if (items.isEmpty())
            return; // nothing inside takes the keyboard
        target = items.constFirst();
    }
    target->forceActiveFocus(
        m_router && m_router->keyboard() ? Qt::ShortcutFocusReason : Qt::OtherFocusReason);
}

void FocusTrap::takeKeyboardOnceUncovered()
{
    if (!m_waiting || !m_window || coveredAt(m_window->activeFocusItem()))
        return;
    m_waiting = false;
    takeKeyboard();
}

void FocusTrap::takeKeyboard()
{
    m_engaged = true;
    m_router = InputRouter::of(qApp);
    QQuickItem *focused = m_window->activeFocusItem();
    m_focusBefore = focused && !parentItem()->isAncestorOf(focused) ? focused : nullptr;
    // Opened by a screen reader's Press: that control is what opened it, as the focused
    // one is for a key.
    if (QQuickItem *acting = m_router ? m_router->readerActing() : nullptr;
        acting && acting->window() == m_window && !parentItem()->isAncestorOf(acting))
        m_focusBefore = acting;
    // The keyboard resting while what had it went (the log-food popup a card was chosen
    // in): it goes back to what that was to give it back to.
    if (KeyboardRest::isRest(m_focusBefore))
        m_focusBefore = KeyboardRest::returnTo(m_focusBefore);
    // Taking over from a popup that lay over it: what that one gave the keyboard back to,
    // or failing that what it would have.
    if ((!m_focusBefore || m_focusBefore == m_window->contentItem()) && m_focusBeforeCover)
        m_focusBefore = m_focusBeforeCover;
    m_focusBeforeCover = nullptr;
    // Opened from inside another popup: when that one has gone by the time this one ends
    // (the log-food popup the camera was chosen in), the control that opened it has the
    // keyboard again.
    m_openerBefore = nullptr;
    const QList<QPointer<FocusTrap>> engaged = m_router ? m_router->traps() : QList<QPointer<FocusTrap>>();
    for (const QPointer<FocusTrap> &other : engaged) {
        if (other && other != this && other->parentItem() && focused
            && other->parentItem()->isAncestorOf(focused))
            m_openerBefore = other->m_focusBefore ? other->m_focusBefore : other->m_openerBefore;
    }
    if (m_router)
        m_router->addTrap(this);
    m_holder = parentItem()->parentItem();
    if (!m_window->isActive()) {
        // A window not active yet (the first frame) or in the background: a screen reader
        // would hear the control take the keyboard now, and again once the window is
        // active. The keyboard rests unheard until then, and the popup takes it once.
        m_awaitingWindow = true;
        KeyboardRest::hold(m_window, this, m_focusBefore);
        return;
    }
    focusFirst();
}

void FocusTrap::focusFirst()
{
    QQuickItem *first = m_initialItem;
    if (!first) {
        const QList<QQuickItem *> items = controls();
        first = items.isEmpty() ? nullptr : items.constFirst();
    }
    if (first)
        first->forceActiveFocus(Qt::TabFocusReason);
    QQuickItem *now = m_window->activeFocusItem();
    m_lastInside = now && parentItem()->isAncestorOf(now) ? now : first;
}

void FocusTrap::awaitWindow()
{
    QQuickItem *focused = m_window->activeFocusItem();
    QQuickItem *guarded = parentItem();
    if (m_window->isActive()) {
        // After the window's own return of the keyboard to where it rested, which is
        // unheard.
        if (!m_arriving) {
            m_arriving = true;
            QMetaObject::invokeMethod(this, &FocusTrap::arrive, Qt::QueuedConnection);
        }
        return;
    }
    // Something behind the popup took the keyboard meanwhile (a page as it comes on): it
    // rests again, so the window does not give it back there as it becomes active.
    if (focused && !KeyboardRest::isRest(focused) && guarded && focused != guarded
        && !guarded->isAncestorOf(focused) && !coveredAt(focused))
        KeyboardRest::hold(m_window, this, m_focusBefore);
}

void FocusTrap::arrive()
{
    m_arriving = false;
    if (!m_awaitingWindow || !m_engaged || !m_window || !m_window->isActive())
        return;
    m_awaitingWindow = false;
    QQuickItem *focused = m_window->activeFocusItem();
    // What lies over the popup has the keyboard by now: it takes it back once that goes.
    if (coveredAt(focused))
        return;
    focusFirst();
}

void FocusTrap::handOver()
{
    if (!m_engaged)
        return;
    m_handingOver = true;
    if (m_window && keyboardWithin())
        KeyboardRest::hold(m_window, this, opener());
}

void FocusTrap::rest()
{
    if (m_engaged && !m_handingOver && m_window && keyboardWithin() && KeyboardRest::holder(m_window) != this)
        KeyboardRest::hold(m_window, this, opener());
}

QQuickItem *FocusTrap::opener() const
{
    QQuickItem *opener = m_focusBefore;
    if ((!opener || !opener->isVisible()) && m_openerBefore)
        opener = m_openerBefore;
    return opener;
}

void FocusTrap::giveBack()
{
    if (m_waiting)
        release();
    if (!m_engaged) {
        // Handed over, and nothing took the keyboard (the step called off): it goes back.
        if (m_window && KeyboardRest::holder(m_window) == this && !m_restingUntilHidden)
            restUntilHidden();
        return;
    }
    QQuickItem *guarded = parentItem();
    if (m_window && guarded && guarded->isVisible() && keyboardWithin()) {
        disengage();
        restUntilHidden();
        return;
    }
    handBack();
    release();
}

bool FocusTrap::keyboardWithin() const
{
    if (!m_window)
        return false;
    QQuickItem *focused = m_window->activeFocusItem();
    QQuickItem *guarded = parentItem();
    return (focused && guarded && (focused == guarded || guarded->isAncestorOf(focused)))
        || KeyboardRest::holder(m_window) == this;
}

void FocusTrap::disengage()
{
    QObject::disconnect(m_focusWatch);
    QObject::disconnect(m_activeWatch);
    m_lastInside = nullptr;
    m_awaitingWindow = false;
    m_engaged = false;
    m_handingOver = false;
    if (m_router)
        m_router->removeTrap(this);
}

void FocusTrap::restUntilHidden()
{
    QQuickItem *guarded = parentItem();
    if (!m_window || !guarded || !guarded->isVisible()) {
        hiddenFromShow();
        return;
    }
    if (KeyboardRest::holder(m_window) != this)
        KeyboardRest::hold(m_window, this, opener());
    QObject::disconnect(m_hiddenWatch);
    m_restingUntilHidden = true;
    m_hiddenWatch = connect(guarded, &QQuickItem::visibleChanged, this, &FocusTrap::hiddenFromShow);
}

void FocusTrap::hiddenFromShow()
{
    QQuickItem *guarded = parentItem();
    if (m_engaged || (guarded && guarded->isVisible() && m_window))
        return;
    QObject::disconnect(m_hiddenWatch);
    m_restingUntilHidden = false;
    if (m_window && KeyboardRest::holder(m_window) == this) {
        handBack();
        // Nothing to go back to: the page beneath has it, under its name.
        if (m_window && KeyboardRest::isRest(m_window->activeFocusItem()))
            if (QQuickItem *page = namedPageAround(guarded))
                page->forceActiveFocus(Qt::OtherFocusReason);
    }
    m_focusBefore = nullptr;
    m_openerBefore = nullptr;
    m_holder = nullptr;
    m_window = nullptr;
}

void FocusTrap::handBack()
{
    QQuickItem *opener = m_focusBefore;
    if ((!opener || !opener->isVisible()) && m_openerBefore)
        opener = m_openerBefore;
    if (opener && opener->isVisible()) {
        const Qt::FocusReason reason
            = m_router && m_router->keyboard() ? Qt::ShortcutFocusReason : Qt::OtherFocusReason;
        if (opener->isEnabled()) {
            opener->forceActiveFocus(reason);
        } else {
            // Meanwhile the page it is on has the keyboard, under its name.
            if (QQuickItem *page = namedPageAround(opener))
                page->forceActiveFocus(Qt::OtherFocusReason);
            giveBackWhenEnabled(opener, reason);
        }
    }
    m_focusBefore = nullptr;
    m_openerBefore = nullptr;
}

void FocusTrap::release()
{
    QObject::disconnect(m_focusWatch);
    QObject::disconnect(m_activeWatch);
    m_lastInside = nullptr;
    if (m_waiting) {
        // It never had the keyboard: nothing to give back.
        m_waiting = false;
        m_focusBeforeCover = nullptr;
        m_window = nullptr;
        return;
    }
    const bool handingOver = m_handingOver;
    m_awaitingWindow = false;
    m_engaged = false;
    m_handingOver = false;
    if (m_router)
        m_router->removeTrap(this);
    // Handed over: what the popup opens takes the keyboard from the rest, or giveBack()
    // hands it back; what opened the popup is kept for either.
    if (handingOver && m_window && KeyboardRest::holder(m_window) == this)
        return;
    QQuickItem *focused = m_window ? m_window->activeFocusItem() : nullptr;
    // The focus is still inside, or it fell out to nothing, to the window's root, to what
    // holds the popup or to what holds the control it came from (a hidden, disabled or
    // removed popup drops it onto its surroundings; a closed Popup is taken out of the
    // window before it lets the focus go): it goes back where it was. Closed by a key, it
    // comes back as keyboard focus, ring and all.
    QQuickItem *guarded = parentItem();
    const bool focusInside = !focused || (m_window && focused == m_window->contentItem())
        || (guarded && guarded->isAncestorOf(focused))
        || (m_holder && (focused == m_holder || focused->isAncestorOf(m_holder)))
        || (m_focusBefore && focused->isAncestorOf(m_focusBefore))
        || (m_openerBefore && focused->isAncestorOf(m_openerBefore))
        || (m_window && KeyboardRest::holder(m_window) == this);
    if (focusInside) {
        // Let go while still on show (disabled as it fades out): it goes back once hidden.
        if (m_window && guarded && guarded->isVisible()) {
            restUntilHidden();
            return;
        }
        handBack();
    }
    m_focusBefore = nullptr;
    m_openerBefore = nullptr;
    m_holder = nullptr;
    m_window = nullptr;
}

QQuickItem *FocusTrap::namedPageAround(QQuickItem *item)
{
    for (QQuickItem *up = item ? item->parentItem() : nullptr; up; up = up->parentItem()) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(up);
        if (iface && (iface->role() == QAccessible::Pane || iface->role() == QAccessible::Dialog)
            && !iface->text(QAccessible::Name).isEmpty() && up->isVisible() && up->isEnabled())
            return up;
    }
    return nullptr;
}

void FocusTrap::giveBackWhenEnabled(QQuickItem *control, Qt::FocusReason reason)
{
    // The control is busy with what the popup started (goals being worked out): it takes
    // the keyboard once it is enabled again, if the keyboard has gone nowhere else by then.
    // The control holds the wait, as the popup may be gone by then.
    const QPointer<QQuickItem> opener = control;
    const QPointer<QQuickWindow> window = m_window;
    const QPointer<QQuickItem> fallen = m_window ? m_window->activeFocusItem() : nullptr;
    auto wait = std::make_shared<QMetaObject::Connection>();
    *wait = connect(control, &QQuickItem::enabledChanged, control, [=] {
        if (!opener->isEnabled())
            return;
        QObject::disconnect(*wait);
        if (window && window->activeFocusItem() == fallen && opener->isVisible())
            opener->forceActiveFocus(reason);
    });
}

QList<QQuickItem *> FocusTrap::controls() const
{
    QList<QQuickItem *> items;
    QQuickItem *root = parentItem();
    if (!root || !root->isVisible() || !root->isEnabled())
        return items;
    // The chain walks the window's items in tree order, so the guarded item's controls
    // come one after the other: collect them until the walk leaves it again.
    QQuickItem *firstVisited = nullptr;
    QQuickItem *item = root;
    for (int i = 0; i < kChainLimit; ++i) {
        item = item->nextItemInFocusChain(true);
        if (!item || item == root || item == firstVisited)
            break;
        if (!firstVisited)
            firstVisited = item;
        if (root->isAncestorOf(item)) {
            if (items.contains(item))
                break;
            items.append(item);
        } else if (!items.isEmpty()) {
            break;
        }
    }
    return items;
}

bool FocusTrap::ownsEvent(QObject *watched) const
{
    if (!m_window)
        return false;
    if (watched == m_window)
        return true;
    auto *item = qobject_cast<QQuickItem *>(watched);
    return item && item->window() == m_window;
}

bool FocusTrap::routeEvent(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress && watched == m_window) {
        // The mouse's back button closes the popup too, never the page behind it.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::BackButton) {
            emit escapePressed();
            return true;
        }
        return false;
    }
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || !ownsEvent(watched))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (!isTrapKey(key))
        return false;
    if (type == QEvent::ShortcutOverride) {
        // The key is the popup's: no shortcut of the page behind it may take it.
        event->accept();
        return true;
    }
    if (watched != m_window)
        return false; // the window hands the key on to its items; it was handled there
    if (isBackKey(key)) {
        emit escapePressed();
    } else {
        const bool backwards = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
        moveFocus(!backwards);
    }
    event->accept();
    return true;
}

void FocusTrap::moveFocus(bool forward)
{
    const QList<QQuickItem *> items = controls();
    if (items.isEmpty())
        return;
    QQuickItem *focused = m_window->activeFocusItem();
    qsizetype index = -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i) == focused || items.at(i)->isAncestorOf(focused))
            index = i;
    }
    // From a part of the popup that is no stop (a step's page under its name): on to the
    // stop that follows it in the popup, or back to the one before it.
    if (index < 0 && focused && parentItem()->isAncestorOf(focused)) {
        QQuickItem *stop = focused->nextItemInFocusChain(forward);
        if (stop && items.contains(stop)) {
            stop->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
    const qsizetype count = items.size();
    const qsizetype next
        = index < 0 ? (forward ? 0 : count - 1) : (index + (forward ? 1 : count - 1)) % count;
    items.at(next)->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}
