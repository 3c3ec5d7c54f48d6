#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A loader lets go of its item before destroying it, and a destroyed item lets go of its
// children: each item then stands without a parent, and one that is still visible itself
// counts as shown again, which a screen reader is told (an alert heard once more as it
// closes). An item about to be unloaded is hidden first, itself and everything in it, so
// nothing in it is ever told as shown again on the way out.
class Unloading : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Hides item and every item in it, for good: to call just before it is unloaded.
    Q_INVOKABLE static void hide(QQuickItem *item);
};
