#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class InputRouter;

// Keeps the keyboard inside a popup, sheet or overlay while it is active: the first
// control (or `initialItem`) takes the focus when it becomes active, Tab and Shift+Tab go
// round the popup's own controls only, and Esc, Alt+Left and the mouse's back button ask
// for it to close (escapePressed) and reach nothing behind it. When it ends, the focus
// goes back to where it was (the control that opened it), if that is still there. Put one
// inside the popup's root item; that item is what it guards. A popup opened from another
// one (the camera from the log-food popup) gives the focus back to the control that
// opened the first.
//
// While it is active the keyboard stays inside, whatever happens behind it: a page that
// takes the focus as it arrives or loads (the main view's first appearance, step data
// coming in) gives it back at once to the control inside that had it. A popup opened over
// it (a menu, an alert, a chooser) may take the keyboard; one that comes up beneath it (the
// streak popup behind an alert) waits, and takes the keyboard when the one above has gone.
//
// A popup takes the keyboard in an active window only. Opened as the window first shows (a
// notice at the start), or while it is in the background, the keyboard rests unheard
// (KeyboardRest) until the window is active, and the popup takes it then: a screen reader
// hears it land once, on the popup's control, after the window is active, never before
// and again as the window comes up.
//
// Disabled or unloaded, a popup drops the focus onto the page behind it before the trap can
// hand it on, which a screen reader would meet as an unnamed pane: where a popup closes,
// giveBack() first takes the keyboard out of it. A popup still on show as it lets the
// keyboard go (it closes next, or fades out) is gone for a reader before the keyboard
// lands: meanwhile the keyboard rests where a reader hears nothing (KeyboardRest), and it
// goes back to what opened the popup once the popup is hidden.
//
//     FocusTrap { id: trap; active: popup.visible && popup.enabled
//                 onEscapePressed: { trap.giveBack(); popup.close() } }
class FocusTrap : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QQuickItem *initialItem READ initialItem WRITE setInitialItem NOTIFY initialItemChanged)

public:
    explicit FocusTrap(QQuickItem *parent = nullptr);
    ~FocusTrap() override;

    bool active() const { return m_active; }
    void setActive(bool active);
    QQuickItem *initialItem() const { return m_initialItem; }
    void setInitialItem(QQuickItem *item);

    // The guarded item's controls in Tab order.
    Q_INVOKABLE QList<QQuickItem *> controls() const;
    // The page or dialog around item that a screen reader names, on show, or null.
    static QQuickItem *namedPageAround(QQuickItem *item);
    // Whether item lies beneath the popup that has the keyboard now: a screen reader is
    // told it is not on show, as a modal dialog hides the page under it.
    static bool beneathActivePopup(const QQuickItem *item);
    // The popup goes: the keyboard goes back to the control that opened it, or, while
    // that control is busy (disabled), to the page that holds it until it can take it;
    // once the popup is hidden, resting unheard until then.
    Q_INVOKABLE void giveBack();
    // The popup goes, and what it opens takes the keyboard (the page a card of the log-food
    // popup pushes a moment later): the keyboard rests unheard until then, nothing in the
    // popup keeps it, and it moves once, to what comes. What comes learns what opened the
    // popup; if nothing comes, giveBack() hands the keyboard back to that.
    Q_INVOKABLE void handOver();
    // The part of the popup that has the keyboard is about to go while the popup stays (a
    // step of a questionnaire replaced by the one before, buttons covered by tips): the
    // keyboard rests unheard until what comes takes it, so a reader never hears it fall on
    // the popup itself on the way. Should nothing take it, the popup takes it back as it
    // does from anything behind it.
    Q_INVOKABLE void rest();
    // The control the popup gives the keyboard back to as it goes (what opened it, or what
    // opened the popup it was opened from), or null.
    Q_INVOKABLE QQuickItem *opener() const;
    // Controls that moved: the keyboard a popup is to give back to from[i] goes to to[i]
    // instead (a day of the week strip, whose date sits in another cell once the date
    // turned while a popup was up).
    static void controlsMoved(const QList<QQuickItem *> &from, const QList<QQuickItem *> &to);

signals:
    void activeChanged();
    void initialItemChanged();
    void escapePressed();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    friend class InputRouter;
    // The application's input router hands every event here while the trap is engaged,
    // after it has noted which input was used; true when the trap took the event.
    bool routeEvent(QObject *watched, QEvent *event);

    void update();
    void engage();
    void takeKeyboard();
    // Gives the keyboard to the popup's first control (or initialItem).
    void focusFirst();
    // While the window is not active: keeps the keyboard resting; once it is, the popup
    // takes it (arrive()).
    void awaitWindow();
    void arrive();
    void release();
    // Whether item lies in a popup or in another trap's popup drawn over this one; the
    // trap of that popup, if it has one.
    bool coveredAt(QQuickItem *item, FocusTrap **cover = nullptr) const;
    void takeKeyboardOnceUncovered();
    void focusMoved();
    // Brings the keyboard back inside after something behind the popup took it.
    void reclaim();
    bool lostWithTheWindow() const;
    bool ownsEvent(QObject *watched) const;
    void moveFocus(bool forward);
    // Gives the keyboard to the control that opened the popup, as giveBack() says.
    void handBack();
    void giveBackWhenEnabled(QQuickItem *control, Qt::FocusReason reason);
    // The keyboard is inside the popup, or rests for it.
    bool keyboardWithin() const;
    // Lets the keyboard rest until the popup on show is hidden, then hands it back.
    void restUntilHidden();
    void hiddenFromShow();
    // Stops guarding; what opened the popup is kept for handing the keyboard back.
    void disengage();

    bool m_active = false;
    bool m_engaged = false;
    // Active while something drawn over it has the keyboard: it takes it once that goes.
    bool m_waiting = false;
    // Engaged in a window that is not active: the keyboard rests until it is.
    bool m_awaitingWindow = false;
    bool m_arriving = false;
    bool m_reclaiming = false;
    // Handing the keyboard over to what the popup opens (handOver()).
    bool m_handingOver = false;
    // The keyboard rests for the popup, to go back once the popup is hidden.
    bool m_restingUntilHidden = false;
    QMetaObject::Connection m_hiddenWatch;
    // What the popup over it will give the keyboard back to as it goes.
    QPointer<QQuickItem> m_focusBeforeCover;
    QPointer<QQuickItem> m_lastInside;
    QMetaObject::Connection m_focusWatch;
    QMetaObject::Connection m_activeWatch;
    QPointer<InputRouter> m_router;
    QPointer<QQuickItem> m_initialItem;
    QPointer<QQuickItem> m_focusBefore;
    // The control that opened the popup this one was opened from.
    QPointer<QQuickItem> m_openerBefore;
    // What holds the guarded item, where the focus lands when the popup lets it go.
    QPointer<QQuickItem> m_holder;
    QPointer<QQuickWindow> m_window;
};
