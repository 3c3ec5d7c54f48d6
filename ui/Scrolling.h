#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// Scrolling for the keyboard, written once for every page: a control that takes the focus
// is brought into view in each scrolling view around it, and the scroll keys (Up, Down,
// Page Up, Page Down, Home, End) move a page's scrolling view when no control took them,
// so content without a control is reached too. `bottomCover` is how much of the window's
// foot lies under something drawn over the page (the tab bar), `topCover` how much of its
// top (a page's floating top bar): what lies there does not count as in view.
class Scrolling : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Brings item into view in each scrolling view it lies in, nearest first.
    Q_INVOKABLE static void reveal(QQuickItem *item, qreal bottomCover = 0, qreal topCover = 0);
    // Moves the main scrolling view of area (the largest one shown that can move) for a
    // scroll key; answers whether the key was one.
    Q_INVOKABLE static bool scrollByKey(QQuickItem *area, int key, qreal bottomCover = 0);
};
