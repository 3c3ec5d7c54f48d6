#include "settings/PersonalDetailsViewModel.h"

#include "model/Numbers.h"
#include "platform/Clock.h"
#include "services/Preferences.h"
#include "settings/ProfileTexts.h"
#include "settings/SettingsRoutes.h"
#include "ui/Formatting.h"

#include <QLocale>

namespace UnitRounding {

namespace {
constexpr double kInchesPerCentimetre = 0.393701;
}

qint64 convertWeight(qint64 weight, MeasurementType from, MeasurementType to)
{
    if (from == to)
        return weight;
    if (to == MeasurementType::metric)
        return Numbers::roundToInt64(double(weight) / UnitWeight::poundsPerKilogram);
    return Numbers::roundToInt64(double(weight) * UnitWeight::poundsPerKilogram);
}

qint64 inchesFromCentimetres(qint64 cm)
{
    return Numbers::roundToInt64(double(cm) * kInchesPerCentimetre);
}

qint64 centimetresFromInches(qint64 inches)
{
    return Numbers::roundToInt64(double(inches) / kInchesPerCentimetre);
}

} // namespace UnitRounding

PersonalDetailsViewModel::PersonalDetailsViewModel(QObject *parent)
    : QObject(parent)
{
}

void PersonalDetailsViewModel::setServices(SettingsServices *services)
{
    if (m_services == services)
        return;
    disconnect(m_connection);
    m_services = services;
    if (Preferences *p = prefs())
        m_connection
            = connect(p, &Preferences::preferenceChanged, this, &PersonalDetailsViewModel::profileChanged);
    emit servicesChanged();
    emit profileChanged();
}

Preferences *PersonalDetailsViewModel::prefs() const
{
    return m_services ? m_services->preferences() : nullptr;
}

QString PersonalDetailsViewModel::goalText() const
{
    Preferences *p = prefs();
    return p ? ProfileTexts::weightText(p->measurementType(), p->goal()) : QString();
}

QString PersonalDetailsViewModel::weightText() const
{
    Preferences *p = prefs();
    return p ? ProfileTexts::weightText(p->measurementType(), p->weight()) : QString();
}

QString PersonalDetailsViewModel::heightText() const
{
    Preferences *p = prefs();
    return p ? ::heightText(p->measurementType(), p->height()) : QString();
}

QString PersonalDetailsViewModel::birthdayText() const
{
    Preferences *p = prefs();
    if (!p)
        return {};
    const QTimeZone zone = m_services->timeZone();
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
    return routeVariant(UpdateGoalPageLink { [self](qint64 goal) {
        if (self)
            self->saveGoal(goal);
    } });
}

QVariant PersonalDetailsViewModel::heightWeightLink()
{
    QPointer<PersonalDetailsViewModel> self(this);
    HeightWeightDetailsPageLink link;
    link.showHeight = true;
    link.onSubmit = [self](UnitHeight height, UnitWeight weight) {
        if (self)
            self->saveHeightAndWeight(height, weight);
    };
    return routeVariant(link);
}

QVariant PersonalDetailsViewModel::birthdayLink()
{
    QPointer<PersonalDetailsViewModel> self(this);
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

void PersonalDetailsViewModel::saveGoal(qint64 goal)
{
    if (Preferences *p = prefs())
        savePreferences([&] { p->setGoal(goal); });
}

void PersonalDetailsViewModel::savePreferences(const std::function<void()> &writes)
{
    // What the preferences file could not take is not kept, and the page says why.
    setSaveError(prefs()->saveTogether(writes).value_or(QString()));
}

void PersonalDetailsViewModel::saveHeightAndWeight(const UnitHeight &height, const UnitWeight &weight)
{
    Preferences *p = prefs();
    if (!p)
        return;
    const MeasurementType previous = p->measurementType();
    const MeasurementType chosen = height.isMetric() ? MeasurementType::metric : MeasurementType::imperial;

    // Values the user did not change come back exactly after any number of switches.
    UnitSwitches &switches = p->unitSwitches();
    const qint64 goal = switches.convert(UnitSwitches::Quantity::goal, p->goal(), previous, chosen);
    const qint64 unchanged = switches.convert(UnitSwitches::Quantity::weight, p->weight(), previous, chosen);
    const MeasurementType weightUnit
        = weight.isMetric() ? MeasurementType::metric : MeasurementType::imperial;
    const qint64 given
        = UnitSwitches::nearest(UnitSwitches::Quantity::weight, weight.value(), weightUnit, chosen);
    const bool changed = given != unchanged;

    // Only a changed weight is logged, and first: when the store refuses it nothing of
    // this save is written and the page says why.
    if (changed && m_services->updateWeight) {
        const QString error = m_services->updateWeight(given, chosen);
        setSaveError(error);
        if (!error.isEmpty())
            return;
    }
    savePreferences([&] {
        p->setMeasurementType(chosen);
        p->setHeight(height.isMetric() ? height.cm() : height.ft() * 12 + height.in());
        if (previous != chosen)
            p->setGoal(goal);
        p->setWeight(changed ? given : unchanged);
    });
}

void PersonalDetailsViewModel::setSaveError(const QString &error)
{
    if (m_saveError == error)
        return;
    m_saveError = error;
    emit saveErrorChanged();
}

void PersonalDetailsViewModel::saveBirthday(const QDateTime &date)
{
    Preferences *p = prefs();
    if (!p || !date.isValid() || date > m_services->now())
        return;
    savePreferences([&] { p->setBirthday(date); });
}

void PersonalDetailsViewModel::saveGender(Gender gender)
{
    if (Preferences *p = prefs())
        savePreferences([&] { p->setGender(gender); });
}
