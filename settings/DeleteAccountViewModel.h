/*
 * Holds one flag, off at first, that QML reads and writes to show or hide a confirmation; it
 * deletes nothing itself.
 */
#pragma once

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

// Whether the delete-account confirmation is asked for.
class DeleteAccountViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showingOverlay READ showingOverlay WRITE setShowingOverlay NOTIFY showingOverlayChanged)

public:
    explicit DeleteAccountViewModel(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    bool showingOverlay() const { return m_showingOverlay; }
    void setShowingOverlay(bool showing)
    {
        m_showingOverlay = showing;
        // Emitted on every write, even of the same value, so a handler must not write the flag
        // back unconditionally.
        emit showingOverlayChanged();
    }

signals:
    void showingOverlayChanged();

private:
    bool m_showingOverlay = false;
};
