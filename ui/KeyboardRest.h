#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

// Where the keyboard waits, unheard, while what had it goes and what is to take it is not
// there yet: an item of the window that nothing a screen reader knows holds, so a reader
// hears the keyboard land once, where it lands, and never on something still going (a
// popup that fades out, a chosen card whose page comes a moment later). The rest knows
// what let the keyboard go there and what it goes back to should nothing take it.
class KeyboardRest : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The window's rest takes the keyboard for `holder`, to go back to `returnTo`.
    static void hold(QQuickWindow *window, QObject *holder, QQuickItem *returnTo);
    // Whether item is a window's rest.
    Q_INVOKABLE static bool isRest(const QQuickItem *item);
    // What let the keyboard rest in window, while it rests there; else null.
    static QObject *holder(const QQuickWindow *window);
    // What the keyboard resting in item's window goes back to (item: the rest, or any item
    // of its window), while it rests there; else null.
    Q_INVOKABLE static QQuickItem *returnTo(QQuickItem *item);
    // The keyboard rests until `going` is hidden (a menu fading out), then goes back to
    // `returnTo`, unless it has moved on meanwhile.
    Q_INVOKABLE static void untilHidden(QQuickItem *going, QQuickItem *returnTo);
    // The keyboard rests for `holder` (work under way that nothing may interrupt, shown by
    // holder), and the rest takes every key meanwhile, Tab and the pages' shortcuts among
    // them: nothing below is pressed, and the moment is not heard. It ends when holder goes
    // or something takes the keyboard itself (the screen that comes next).
    Q_INVOKABLE static void holdEveryKey(QQuickItem *holder);
};

// The rest itself, one per window, made the first time the window's keyboard rests.
class KeyboardRestItem : public QQuickItem
{
    Q_OBJECT

public:
    explicit KeyboardRestItem(QQuickItem *parent);

    QPointer<QObject> holder;
    QPointer<QQuickItem> returnTo;
    // Whether every key stops here while holder is there.
    bool everyKey = false;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    // Once the keyboard moves on within the window, the rest holds nothing for anyone.
    void focusOutEvent(QFocusEvent *event) override;
};
