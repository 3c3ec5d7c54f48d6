#include "food/FixMacroViewModel.h"

#include "food/FoodInput.h"

FixMacroViewModel::FixMacroViewModel(QObject *parent)
    : QObject(parent)
{
}

void FixMacroViewModel::setServices(FoodServices *services)
{
    if (m_services == services)
        return;
    m_services = services;
    emit changed();
}

void FixMacroViewModel::setMacroVal(const IntBinding &binding)
{
    m_macroVal = binding;
    emit changed();
}

void FixMacroViewModel::setMacroValVariant(const QVariant &binding)
{
    setMacroVal(binding.metaType() == QMetaType::fromType<IntBinding>() ? binding.value<IntBinding>()
                                                                        : IntBinding {});
}

void FixMacroViewModel::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    m_error.clear();
    emit changed();
}

QString FixMacroViewModel::valueLine() const
{
    return FoodInput::macroValueText(m_macroLabel, m_macroVal.value());
}

QString FixMacroViewModel::outOfLine() const
{
    return QStringLiteral("Out of %1 left today").arg(m_outOf);
}

void FixMacroViewModel::appear()
{
    m_text = QString::number(m_macroVal.value());
    m_error.clear();
    emit changed();
}

void FixMacroViewModel::revert()
{
    FoodServices::tap(m_services);
    appear();
}

bool FixMacroViewModel::done()
{
    FoodServices::tap(m_services);
    const auto value = FoodInput::parseNutrient(m_text);
    if (!value) {
        m_error = FoodInput::nutrientError(m_text);
        emit changed();
        return false;
    }
    m_macroVal.setValue(*value);
    emit changed();
    return true;
}
