#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

// Has a screen reader hear an alert drawn inside the window as it comes up, as it hears
// an alert window: the item it knows as the alert (its title as the name, its message as
// the description) shows and alerts, and then the control inside it that has the keyboard
// is focused again, so the reader says the alert before the button. A reader that comes
// in while the alert is up (the desktop's accessibility bus connects after the window
// shows) is told then.
//
//     ReaderAlert { alert: popup.contentItem; shown: popup.opened }
class ReaderAlert : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *alert READ alert WRITE setAlert NOTIFY alertChanged)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

public:
    explicit ReaderAlert(QObject *parent = nullptr);
    ~ReaderAlert() override;

    QQuickItem *alert() const { return m_alert; }
    void setAlert(QQuickItem *alert);
    bool shown() const { return m_shown; }
    void setShown(bool shown);

signals:
    void alertChanged();
    void shownChanged();

private:
    class ReaderWatch;
    void announce();
    void readerCameIn();

    QPointer<QQuickItem> m_alert;
    bool m_shown = false;
    std::unique_ptr<ReaderWatch> m_readerWatch;
};
