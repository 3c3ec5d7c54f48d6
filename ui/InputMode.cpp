#include "ui/InputMode.h"

#include "ui/InputRouter.h"

#include <QCoreApplication>

InputMode::InputMode(QObject *parent)
    : QObject(parent)
    , m_router(InputRouter::of(QCoreApplication::instance()))
{
    if (m_router)
        connect(m_router, &InputRouter::keyboardChanged, this, &InputMode::keyboardChanged);
}

bool InputMode::keyboard() const
{
    return m_router && m_router->keyboard();
}
