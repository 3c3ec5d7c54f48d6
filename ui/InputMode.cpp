/*
 * Passes the application's input router on to QML, keeping no state of its own beyond a guarded
 * pointer to it. Without a router, as when no application object exists, it reports no keyboard,
 * no held pointer and a count of zero.
 */
#include "ui/InputMode.h"

#include "ui/InputRouter.h"

#include <QCoreApplication>

InputMode::InputMode(QObject *parent)
    : QObject(parent)
    , m_router(InputRouter::of(QCoreApplication::instance()))
{
    if (m_router) {
        connect(m_router, &InputRouter::keyboardChanged, this, &InputMode::keyboardChanged);
        connect(m_router, &InputRouter::pointerMovesChanged, this, &InputMode::pointerMovesChanged);
    }
}

bool InputMode::keyboard() const
{
    return m_router && m_router->keyboard();
}

bool InputMode::pointerHeld() const
{
    return m_router && m_router->pointerHeld();
}

QQuickItem *InputMode::opener(QQuickItem *focused) const
{
    QQuickItem *acting = m_router ? m_router->readerActing() : nullptr;
    return acting ? acting : focused;
}

double InputMode::pointerMoves() const
{
    return m_router ? double(m_router->pointerMoves()) : 0.0;
}
