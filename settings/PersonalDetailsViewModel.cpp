/*
 * Shows the stored profile as text and hands out links whose actions write edits back. The text
 * getters read the preferences on each call, and preferenceChanged is passed on as profileChanged
 * so that views read them again. The link actions hold a QPointer to this object, so one that runs
 * after its destruction finds null instead of a dangling pointer. The outcome of a save lands in
 * m_saveError, which the goal and height-and-weight actions return and the other two announce
 * through notSaved.
 */
#include "settings/PersonalDetailsViewModel.h"

#include "platform/Clock.h"
#include "services/BodyMeasures.h"
#include "services/Preferences.h"
#include "settings/ProfileTexts.h"
#include "settings/SettingsRoutes.h"
#include "ui/Formatting.h"

#include <QLocale>

namespace {
// The page that would have saved is gone: nothing was kept.
QString goneRefusal()
{
    return QStringLiteral("the page that saves it has closed");
}
} // namespace

PersonalDetailsViewModel::PersonalDetailsViewModel(QObject *parent)
    : QObject(parent)
{
}

void PersonalDetailsViewModel::setServices(SettingsServices *services)
{
    if (m_services == services)
        return;
    // Dropping the old connection first keeps the previous preferences from still triggering
    // profileChanged.
    disconnect(m_connection);
    m_services = services;
    if (Preferences *p = prefs())
        m_connection
            = connect(p, &Preferences::preferenceChanged, this, &PersonalDetailsViewModel::profileChanged);
    emit servicesChanged();
    emit profileChanged();
}

void PersonalDetailsViewModel::setEnvironment(AppEnvironment *environment)
{
    if (m_environment == environment)
        return;
    m_environment = environment;
    // The birthday text depends on the environment's time zone, so the texts must be read again.
    emit profileChanged();
    emit environmentChanged();
}

Preferences *PersonalDetailsViewModel::prefs() const
{
    return m_services ? m_services->preferences() : nullptr;
}

QString PersonalDetailsViewModel::goalText() const
{
    Preferences *p = prefs();
    return p ? ProfileTexts::shownText(*p, BodyMeasures::Quantity::goal) : QString();
}

QString PersonalDetailsViewModel::weightText() const
{
    Preferences *p = prefs();
    return p ? ProfileTexts::shownText(*p, BodyMeasures::Quantity::weight) : QString();
}

QString PersonalDetailsViewModel::heightText() const
{
    Preferences *p = prefs();
    return p ? ProfileTexts::shownText(*p, BodyMeasures::Quantity::height) : QString();
}

QString PersonalDetailsViewModel::birthdayText() const
{
    Preferences *p = prefs();
    if (!p)
        return {};
    // The zone is applied before the date is taken, because one instant can fall on two dates:
    // 23:30 UTC is already 00:30 of the next day at UTC+1.
    const QTimeZone zone = AppEnvironment::timeZone(m_environment);
    return Formatting::numericDate(p->birthday().toTimeZone(zone).date());
}

QString PersonalDetailsViewModel::genderText() const
{
    Preferences *p = prefs();
    return p ? rawValue(p->gender()) : QString();
}

QVariant PersonalDetailsViewModel::goalLink()
{
    QPointer<PersonalDetailsViewModel> self(this);
    // The action answers with a refusal text; an empty one means the goal was kept.
    return routeVariant(
        UpdateGoalPageLink { [self](qint64 goal) { return self ? self->saveGoal(goal) : goneRefusal(); } });
}

QVariant PersonalDetailsViewModel::heightWeightLink()
{
    QPointer<PersonalDetailsViewModel> self(this);
    HeightWeightDetailsPageLink link;
    link.showHeight = true;
    link.onSubmit = [self](UnitHeight height, UnitWeight weight, const BodyMeasures::Picks &picks) {
        return self ? self->saveHeightAndWeight(height, weight, picks) : goneRefusal();
    };
    return routeVariant(link);
}

QVariant PersonalDetailsViewModel::birthdayLink()
{
    QPointer<PersonalDetailsViewModel> self(this);
    // This action returns nothing, so a refusal cannot travel back through the link;
    // saveBirthday() reports it by signal instead.
    return routeVariant(BirthdayDetailsPageLink { [self](QDateTime date) {
        if (self)
            self->saveBirthday(date);
    } });
}

QVariant PersonalDetailsViewModel::genderLink()
{
    QPointer<PersonalDetailsViewModel> self(this);
    return routeVariant(GenderDetailsPageLink { [self](Gender gender) {
        if (self)
            self->saveGender(gender);
    } });
}

QString PersonalDetailsViewModel::saveGoal(qint64 goal)
{
    Preferences *p = prefs();
    if (!p)
        return goneRefusal();
    savePreferences([&] { BodyMeasures::setGoal(*p, goal); });
    return m_saveError;
}

// Callers check prefs() first, since it is dereferenced here. A save without a refusal gives an
// empty text, which also clears the error of an earlier attempt.
void PersonalDetailsViewModel::savePreferences(const std::function<void()> &writes)
{
    // What the preferences file could not take is not kept, and the page says why.
    setSaveError(prefs()->saveTogether(writes).value_or(QString()));
}

QString PersonalDetailsViewModel::saveHeightAndWeight(
    const UnitHeight &height, const UnitWeight &weight, const BodyMeasures::Picks &picks)
{
    Preferences *p = prefs();
    if (!p)
        return goneRefusal();
    QString error;
    BodyMeasures::RecordWeight record;
    // Without an updateWeight function, record stays empty and is passed on that way.
    if (m_services->updateWeight) {
        // The lambda writes to the local error by reference, so it must not be called after this
        // function returns.
        record = [this, &error](qint64 value, MeasurementType unit) {
            error = m_services->updateWeight(value, unit);
            return error.isEmpty();
        };
    }
    // A weight the store refuses leaves everything as it was; what the preferences file
    // could not take is not kept. Either way the page says why.
    const BodyMeasures::Outcome outcome = BodyMeasures::save(*p, height, weight, picks, record);
    // A refused weight is explained by the text the lambda caught; otherwise the preferences' own
    // reason counts, or an empty text when there is none.
    setSaveError(outcome.weightRefused ? error : outcome.unsaved.value_or(QString()));
    return m_saveError;
}

void PersonalDetailsViewModel::setSaveError(const QString &error)
{
    // The same refusal twice in a row gives one saveErrorChanged, while sayIfRefused() emits
    // notSaved for each refused attempt.
    if (m_saveError == error)
        return;
    m_saveError = error;
    emit saveErrorChanged();
}

void PersonalDetailsViewModel::saveBirthday(const QDateTime &date)
{
    Preferences *p = prefs();
    // An invalid date or one later than the environment's current time is dropped without a
    // message, and m_saveError keeps its earlier text.
    if (!p || !date.isValid() || date > AppEnvironment::now(m_environment))
        return;
    savePreferences([&] { p->setBirthday(date); });
    sayIfRefused();
}

void PersonalDetailsViewModel::saveGender(Gender gender)
{
    if (Preferences *p = prefs()) {
        savePreferences([&] { p->setGender(gender); });
        // This must follow the save, as it reads the m_saveError that savePreferences() has just
        // set.
        sayIfRefused();
    }
}

void PersonalDetailsViewModel::sayIfRefused()
{
    if (!m_saveError.isEmpty())
        emit notSaved(QStringLiteral("Not saved: ") + m_saveError);
}
