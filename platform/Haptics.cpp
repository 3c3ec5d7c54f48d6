/*
 * Turns impact and notification requests into entries of one list of given feedback. The two entry
 * points map their own enums onto Feedback and hand the result to the virtual perform, which
 * appends it before it emits any signal, so a listener already finds the new entry in the list.
 */
#include "platform/Haptics.h"

#include "platform/Shared.h"

#include <QJSEngine>

Haptics::Haptics(QObject *parent)
    : QObject(parent)
{
}

Haptics &Haptics::shared()
{
    return Shared<Haptics>::get();
}

Haptics *HapticsForeign::create(QQmlEngine *, QJSEngine *)
{
    Haptics *haptics = &Haptics::shared();
    // Without this the QML engine would take the singleton as its own and delete it, although C++
    // code still uses it.
    QJSEngine::setObjectOwnership(haptics, QJSEngine::CppOwnership);
    return haptics;
}

void Haptics::impact(ImpactStyle style)
{
    switch (style) {
    case Light:
        perform(LightImpact);
        return;
    case Medium:
        perform(MediumImpact);
        return;
    case Heavy:
        perform(HeavyImpact);
        return;
    case Soft:
        perform(SoftImpact);
        return;
    case Rigid:
        perform(RigidImpact);
        return;
    }
}

void Haptics::notify(NotificationType type)
{
    switch (type) {
    case Success:
        perform(SuccessNotification);
        return;
    case Warning:
        perform(WarningNotification);
        return;
    case Error:
        perform(ErrorNotification);
        return;
    }
}

void Haptics::clear()
{
    if (m_feedbacks.isEmpty())
        return;
    m_feedbacks.clear();
    emit countChanged();
}

void Haptics::perform(Feedback feedback)
{
    m_feedbacks.append(feedback);
    emit feedbackGiven(feedback);
    emit countChanged();
}
