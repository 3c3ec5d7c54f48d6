#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// An item that goes lets go of its children as it is destroyed (and a loader or a page
// stack lets go of the item itself first): each of them then stands without a parent, and
// one that is still visible itself counts as shown again, which a screen reader is told
// (the last page's field and button, a sheet's file chooser, heard once more after the
// keyboard had moved on). A popup's items are the popup's, not its owner's: they go when
// it goes, and the same way. So whatever goes is hidden first, itself and everything in
// it, its popups' items too, so nothing in it is ever told as shown again on the way out:
// every item the event loop destroys is hidden just before (a page popped off its stack,
// a loader's item, a delegate), and hide() does it at once for what goes in place.
class Unloading : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Hides item and every item in it, its popups' included, for good: to call just
    // before it goes.
    Q_INVOKABLE static void hide(QQuickItem *item);
    // Hides every item that the event loop is about to destroy, from now on; once per
    // process, at start-up.
    static void watch();
};
