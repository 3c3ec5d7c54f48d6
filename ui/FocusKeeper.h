#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Keeps the keyboard on something drawn: a control that has the focus and is then hidden
// (a bar that fades out under it, a page that hides it) hands the focus to the page or
// popup it is on, under its name, once the change has settled, so the keyboard never rests
// on what the user cannot see and a screen reader hears where it went. Put one anywhere in
// the window.
//
// It also tells a screen reader where the keyboard is at start: the first page takes the
// focus while it is built, before the window is on screen, when no reader can hear it; once
// the first frame is up and the window active, what has the focus is told once (unless the
// focus has moved since, which a reader heard).
class FocusKeeper : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FocusKeeper(QQuickItem *parent = nullptr);

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void watchWindow(QQuickWindow *window);
    void watchFocus();
    void settle();
    void announceStart();

    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_focused;
    QMetaObject::Connection m_focusChanged;
    QMetaObject::Connection m_visibleChanged;
    bool m_settling = false;
    QMetaObject::Connection m_frameSwapped;
    QMetaObject::Connection m_activeChanged;
    bool m_framed = false;
    bool m_startTold = false;
};
