#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>

class FocusTrap;
class QCoreApplication;
class QKeyEvent;
class QQuickItem;
class QQuickWindow;

// The app's one event filter for input, on the application object. What must see a key or
// a press before the window's items do is done here, in one fixed order, so none of it
// depends on who installed a filter last:
// 1. whether the keyboard or a pointer was used last (InputMode shows it, rings follow it);
// 2. the focus traps of the open popups, sheets and overlays, the newest first;
// 3. Return and Enter on a focused button press it as Space does: the window gets Space's
//    press and release in their place, so the button (and its own key handlers) cannot
//    tell them apart. Text fields and other controls keep Return for themselves.
class InputRouter : public QObject
{
    Q_OBJECT

public:
    // The application's router, made the first time it is asked for.
    static InputRouter *of(QCoreApplication *app);

    bool keyboard() const { return m_keyboard; }
    // A mouse button or a touch is down: what takes the keyboard meanwhile was clicked.
    bool pointerHeld() const { return m_pointerHeld; }
    // How many times a pointer has moved over a window of the app: a count that changes
    // only when the user moves it, never when something moves under a pointer at rest.
    quint64 pointerMoves() const { return m_pointerMoves; }

    // An engaged trap sees the window's keys and presses before the page does, the last
    // one added first.
    void addTrap(FocusTrap *trap);
    void removeTrap(FocusTrap *trap);
    // The engaged traps, the oldest first.
    const QList<QPointer<FocusTrap>> &traps() const { return m_traps; }

    // The control a screen reader's action (Press, Toggle) reached: the control that
    // opened what opens meanwhile, as the focused one is for a key. What a Press opens can
    // come a moment later (a popup built on demand, a card's page after its popup went):
    // unless the Press itself moved the keyboard, the control stands for it until the
    // keyboard next moves in its window, or the user presses a key or a pointer.
    QQuickItem *readerActing() const;
    void setReaderActing(QQuickItem *item);
    // The action on item is over; focusBefore had the keyboard of its window as it began.
    void readerActed(QQuickItem *item, QQuickItem *focusBefore);

signals:
    void keyboardChanged();
    void pointerMovesChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit InputRouter(QCoreApplication *app);
    void setKeyboard(bool keyboard);
    bool pressesButton(QQuickWindow *window, QKeyEvent *key);

    bool m_keyboard = false;
    bool m_pointerHeld = false;
    quint64 m_pointerMoves = 0;
    QPointF m_pointerAt { -1, -1 };
    QList<QPointer<FocusTrap>> m_traps;
    // The button a Return press went to as Space; its release follows it there.
    QPointer<QQuickItem> m_returnPressed;
    QPointer<QQuickItem> m_readerActing;
    QMetaObject::Connection m_readerWatch;
};
