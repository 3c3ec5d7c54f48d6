#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Gives the keyboard back to a control that comes back. A row the keyboard left for a page
// above it can be gone when that page closes (a food being corrected is hidden until its
// correction ends): the stop after it takes the focus meanwhile, and when a row of the
// same key shows again while the keyboard still waits there, the row has it again.
class FocusReturn : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The control of `key` is awaited while `waiting` keeps the focus.
    Q_INVOKABLE void await(const QString &key, QQuickItem *waiting);
    // A control of `key` has been made: it takes the focus if it is awaited.
    Q_INVOKABLE void arrived(QQuickItem *item, const QString &key);
    // The page or popup around `item` takes the focus, under its name (a control about to
    // go that must not hand it on to a neighbour, which would be scrolled into view).
    Q_INVOKABLE void toPage(QQuickItem *item);
    // Controls that moved (lists of items of the same length): what a popup gives the
    // keyboard back to as it closes follows them (FocusTrap::controlsMoved).
    Q_INVOKABLE void controlsMoved(const QVariantList &from, const QVariantList &to);

private:
    QString m_key;
    QPointer<QQuickItem> m_waiting;
};
