/*
 * Holds the state behind the logging entry points as plain flags plus a start mode, and signals
 * each write so bindings read it again. C++ and QML share one instance, which the QML factory
 * takes from Shared.
 */
#include "capture/CameraOpenStatusViewModel.h"

#include "platform/Shared.h"

#include <QJSEngine>

CameraOpenStatusViewModel::CameraOpenStatusViewModel(QObject *parent)
    : QObject(parent)
{
}

void CameraOpenStatusViewModel::setOpen(bool open)
{
    m_open = open;
    emit openChanged();
}

void CameraOpenStatusViewModel::setShowPopup(bool show)
{
    m_showPopup = show;
    emit showPopupChanged();
}

void CameraOpenStatusViewModel::setShowLogWithText(bool show)
{
    m_showLogWithText = show;
    emit showLogWithTextChanged();
}

void CameraOpenStatusViewModel::setInitialOption(CameraOption option)
{
    m_initialOption = option;
    emit initialOptionChanged();
}

void CameraOpenStatusViewModel::openLabelScanner()
{
    // The mode is set before the flag, so a directly connected openChanged handler already reads
    // label, not the previous mode.
    setInitialOption(CameraOption::label);
    setOpen(true);
}

CameraOpenStatusViewModel *CameraOpenStatusViewModelForeign::create(QQmlEngine *, QJSEngine *)
{
    CameraOpenStatusViewModel *model = &Shared<CameraOpenStatusViewModel>::get();
    // The composition root owns the instance; QML must not delete it.
    QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
    return model;
}
