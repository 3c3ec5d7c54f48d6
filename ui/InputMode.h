#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class InputRouter;

// Whether the user works the app with the keyboard or with a pointer at the moment: a
// key press turns `keyboard` on, a mouse, touch or pen press or a mouse wheel turn turns
// it off. Focus rings follow it, so a control that took the focus from a click or a drag
// shows no ring, and one reached or worked by keys does. The application's input router
// watches the events, before any popup's focus trap takes a key for itself.
class InputMode : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool keyboard READ keyboard NOTIFY keyboardChanged)
    // Changes each time the user moves a pointer over a window of the app (see InputRouter).
    Q_PROPERTY(double pointerMoves READ pointerMoves NOTIFY pointerMovesChanged)

public:
    explicit InputMode(QObject *parent = nullptr);

    bool keyboard() const;
    double pointerMoves() const;
    // A mouse button or a touch is down (what takes the keyboard meanwhile was clicked).
    Q_INVOKABLE bool pointerHeld() const;
    // The control that opens what opens now: the one a screen reader's action reaches
    // while it acts, else the one with the keyboard.
    Q_INVOKABLE QQuickItem *opener(QQuickItem *focused) const;

signals:
    void keyboardChanged();
    void pointerMovesChanged();

private:
    QPointer<InputRouter> m_router;
};
