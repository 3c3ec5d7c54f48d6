/*
 * Holds the gender choice between the stored value and the opener's submit action. Setting the
 * services loads the stored gender, setting the link takes the action, and a selection stays in
 * memory until saveChanges() passes it on. Nothing here writes the preferences.
 */
#include "settings/GenderDetailsViewModel.h"

#include "services/Preferences.h"
#include "settings/SettingsRoutes.h"

GenderDetailsViewModel::GenderDetailsViewModel(QObject *parent)
    : QObject(parent)
{
}

void GenderDetailsViewModel::setServices(SettingsServices *services)
{
    if (m_services == services)
        return;
    m_services = services;
    // Without services or preferences the earlier selection stays, yet both signals below still go
    // out.
    if (Preferences *p = services ? services->preferences() : nullptr)
        m_gender = p->gender();
    emit servicesChanged();
    emit genderChanged();
}

void GenderDetailsViewModel::setEnvironment(AppEnvironment *environment)
{
    if (m_environment == environment)
        return;
    m_environment = environment;
    emit environmentChanged();
}

void GenderDetailsViewModel::setLink(const QVariant &link)
{
    m_link = link;
    // When the link yields no value of this type, the earlier action stays in place.
    if (const auto value = linkValue<GenderDetailsPageLink>(link))
        m_onSubmit = value->onSubmit;
    emit linkChanged();
}

QStringList GenderDetailsViewModel::options() const
{
    QStringList texts;
    for (Gender g : allGenders())
        texts.append(rawValue(g));
    return texts;
}

void GenderDetailsViewModel::select(const QString &option)
{
    const auto value = fromRaw<Gender>(option);
    if (!value)
        return;
    AppEnvironment::tap(m_environment);
    m_gender = *value;
    emit genderChanged();
}

void GenderDetailsViewModel::saveChanges()
{
    AppEnvironment::tap(m_environment);
    if (m_onSubmit)
        m_onSubmit(m_gender);
}
