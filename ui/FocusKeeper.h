#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Keeps the keyboard on something drawn: a control that has the focus and is then hidden
// (a bar that fades out under it, a page that hides it) hands the focus to the page or
// popup it is on, under its name, once the change has settled, so the keyboard never rests
// on what the user cannot see and a screen reader hears where it went. Put one anywhere in
// the window.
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

    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_focused;
    QMetaObject::Connection m_focusChanged;
    QMetaObject::Connection m_visibleChanged;
    bool m_settling = false;
};
