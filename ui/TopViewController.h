#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

// Finds the item on top of the screen, for presenters that need something to show a
// dialog over (the share sheet, the mail composer). Walks from a window (or a given
// item) through open popups and StackViews to the page the user actually sees.
class TopViewController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TopViewController(QObject *parent = nullptr);

    // From the given item, or from the app's first visible Quick window when none is
    // given; nullptr when there is no window.
    static QQuickItem *find(QQuickItem *controller = nullptr);
    static QQuickItem *findInWindow(QQuickWindow *window);

    Q_INVOKABLE QQuickItem *topViewController(QQuickItem *controller = nullptr) const;
};
