#pragma once

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

// The streak state the main view shows: whether the streak popup is up.
class StreakViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showPopup READ showPopup WRITE setShowPopup NOTIFY showPopupChanged)

public:
    explicit StreakViewModel(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    bool showPopup() const { return m_showPopup; }
    void setShowPopup(bool show)
    {
        m_showPopup = show;
        emit showPopupChanged();
    }

signals:
    void showPopupChanged();

private:
    bool m_showPopup = false;
};
