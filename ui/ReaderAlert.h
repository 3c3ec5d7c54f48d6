#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

// Has a screen reader hear an alert drawn inside the window that came up before a reader
// could hear it, as it hears an alert window: the desktop's accessibility bus connects after
// the window shows, so an alert opened with the window (a notice at the start, the prompt
// of a new version) is told to no one as it shows. Once a reader is there, the item it
// knows as the alert (its title as the name, its message as the description) shows and
// alerts; and where the control inside has the keyboard already (taken while no reader
// heard it), that is told again after it, so the reader says the alert before the button.
// An alert that comes up while a reader is there is told as it shows, by the item itself,
// and nothing more is said: each alert is heard once.
//
//     ReaderAlert { alert: popup.contentItem; shown: popup.visible }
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
    // A reader heard it come on show.
    bool m_told = false;
    std::unique_ptr<ReaderWatch> m_readerWatch;
};
