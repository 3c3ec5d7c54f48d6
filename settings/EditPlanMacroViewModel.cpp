/*
 * Edits one whole number as a draft over a binding. setLink or setBinding copies the bound value
 * into m_current, the setters change only that copy, done() writes it back when it is above 0, and
 * revert() returns to the bound value.
 */
#include "settings/EditPlanMacroViewModel.h"

#include "settings/ProfileTexts.h"
#include "settings/SettingsRoutes.h"
#include "ui/Formatting.h"

#include <QLocale>

EditPlanMacroViewModel::EditPlanMacroViewModel(QObject *parent)
    : QObject(parent)
{
}

void EditPlanMacroViewModel::setLink(const QVariant &link)
{
    m_link = link;
    if (const auto value = linkValue<EditPlanMacroPageLink>(link))
        setBinding(value->macroVal, value->macroLabel, value->color, value->imageName);
    emit linkChanged();
}

void EditPlanMacroViewModel::setBinding(
    IntBinding binding, const QString &label, const QColor &color, const QString &imageName)
{
    m_binding = std::move(binding);
    m_label = label;
    m_color = color;
    m_image = imageName;
    // Read through the member because the parameter has been moved from by now.
    m_current = m_binding.value();
    emit linkChanged();
    emit valuesChanged();
}

void EditPlanMacroViewModel::setCurrentVal(qint64 value)
{
    if (m_current == value)
        return;
    m_current = value;
    // Changing the draft drops the last refusal, which is why done() need not clear it: a refused
    // value must change before it can pass.
    setError({});
    emit valuesChanged();
}

QString EditPlanMacroViewModel::valueText() const
{
    return ProfileTexts::planValueText(m_label, macroVal());
}

QString EditPlanMacroViewModel::currentText() const
{
    return QLocale().toString(m_current);
}

void EditPlanMacroViewModel::setCurrentText(const QString &text)
{
    // Grouping typed in any place counts; a text without a number leaves the value.
    if (const auto value = Formatting::parseWholeNumber(text))
        setCurrentVal(*value);
}

void EditPlanMacroViewModel::revert()
{
    AppEnvironment::tap(m_environment);
    setCurrentVal(macroVal());
}

bool EditPlanMacroViewModel::done()
{
    AppEnvironment::tap(m_environment);
    if (m_current <= 0) {
        setError(m_label + QStringLiteral(" must be more than 0."));
        return false;
    }
    m_binding.setValue(m_current);
    // The draft is unchanged here, but the bound value behind valueText may have moved.
    emit valuesChanged();
    return true;
}

void EditPlanMacroViewModel::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    emit errorMessageChanged();
}
