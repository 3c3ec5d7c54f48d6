/*
 * Edits one bound number through a text field. appear copies the bound value into the text,
 * setText follows the typing, and done parses the text and writes it back; FoodInput holds the
 * rules for a valid number. Until done succeeds, the binding is not written.
 */
#include "food/FixMacroViewModel.h"

#include "food/FoodInput.h"

FixMacroViewModel::FixMacroViewModel(QObject *parent)
    : QObject(parent)
{
}

void FixMacroViewModel::setEnvironment(AppEnvironment *environment)
{
    if (m_environment == environment)
        return;
    m_environment = environment;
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
    // The message of a refused done goes once the text really changes.
    m_error.clear();
    emit changed();
}

QString FixMacroViewModel::valueLine() const
{
    // Reads the binding and not the field, so typing does not alter this line.
    return FoodInput::macroValueText(m_macroLabel, m_macroVal.value());
}

QString FixMacroViewModel::outOfLine() const
{
    return QStringLiteral("Out of %1 left today").arg(m_outOf);
}

void FixMacroViewModel::appear()
{
    // Set directly, since the early return in setText would keep an old error when the text is the
    // same.
    m_text = QString::number(m_macroVal.value());
    m_error.clear();
    emit changed();
}

void FixMacroViewModel::revert()
{
    AppEnvironment::tap(m_environment);
    appear();
}

bool FixMacroViewModel::done()
{
    AppEnvironment::tap(m_environment);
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
