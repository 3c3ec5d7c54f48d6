#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Whether the user works the app with the keyboard or with a pointer at the moment: a
// key press turns `keyboard` on, a mouse, touch or pen press or a mouse wheel turn turns
// it off. Focus rings follow it, so a control that took the focus from a click or a drag
// shows no ring, and one reached or worked by keys does.
class InputMode : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool keyboard READ keyboard NOTIFY keyboardChanged)

public:
    explicit InputMode(QObject *parent = nullptr);
    ~InputMode() override;

    bool keyboard() const { return m_keyboard; }

signals:
    void keyboardChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setKeyboard(bool keyboard);

    bool m_keyboard = false;
};
