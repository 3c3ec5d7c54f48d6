/*
 * Keeps the preferences, announcing them only when the pointer really changes, and wraps a
 * weight-log model in the updateWeight callback.
 */
#include "settings/SettingsServices.h"

#include "progress/DefaultWeightLogsViewModel.h"
#include "services/Preferences.h"

void SettingsServices::setPreferences(Preferences *preferences)
{
    if (m_preferences == preferences)
        return;
    m_preferences = preferences;
    emit preferencesChanged();
}

void SettingsServices::setWeightLogs(DefaultWeightLogsViewModel *weightLogs)
{
    // The lambda captures a guarded pointer, which turns null when the model is destroyed.
    QPointer<DefaultWeightLogsViewModel> model(weightLogs);
    updateWeight = [model](qint64 weight, MeasurementType unit) {
        if (!model)
            return QString();
        return model->recordWeight(weight, unit) ? QString() : model->saveError();
    };
}
