/*
 * Feeds the settings tab from the stored preferences, the app environment and the day summary
 * handed in. The profile texts and switches are read from their source at each call, so a change
 * only needs profileChanged to make QML ask again. The widget figures are cached instead:
 * updateFigures recomputes them when the services, a preference or the summary changes. Refused
 * switch changes and links that don't open are reported through signals.
 */
#include "settings/ProfileViewModel.h"

#include "model/Age.h"
#include "model/DayFigures.h"
#include "platform/AnalyticsClient.h"
#include "platform/Clock.h"
#include "platform/UrlOpener.h"
#include "progress/ring/DetailInfoCaloriesModel.h"
#include "services/AppVersion.h"
#include "services/Preferences.h"
#include "settings/ImportantDocuments.h"
#include "settings/ProfileTexts.h"

// The figures object exists from the start, so figures() and updateFigures() can dereference it
// without a null check.
ProfileViewModel::ProfileViewModel(QObject *parent)
    : QObject(parent)
    , m_figures(std::make_unique<DayFigures>())
{
}

// Defined here because the header only forward-declares DayFigures, and unique_ptr needs the
// complete type to delete it.
ProfileViewModel::~ProfileViewModel() = default;

const DayFigures &ProfileViewModel::figures() const
{
    return *m_figures;
}

void ProfileViewModel::setServices(SettingsServices *services)
{
    if (m_services == services)
        return;
    // Without this, changes in the previous services' preferences would still reach this model. On
    // the first call the handle is empty and nothing happens.
    disconnect(m_connection);
    m_services = services;
    if (services && services->preferences()) {
        m_connection = connect(services->preferences(), &Preferences::preferenceChanged, this, [this] {
            emit profileChanged();
            updateFigures();
        });
    }
    emit servicesChanged();
    emit profileChanged();
    updateFigures();
}

void ProfileViewModel::setEnvironment(AppEnvironment *environment)
{
    if (m_environment == environment)
        return;
    m_environment = environment;
    // The age text depends on the environment's clock and time zone, so the profile texts are
    // announced too.
    emit profileChanged();
    emit environmentChanged();
}

namespace {
Preferences *prefs(const QPointer<SettingsServices> &services)
{
    return services ? services->preferences() : nullptr;
}
} // namespace

QString ProfileViewModel::ageText() const
{
    Preferences *p = prefs(m_services);
    if (!p)
        return QStringLiteral("0");
    // The zone decides which calendar day an instant falls on, so it can shift the age by a year
    // around a birthday.
    const QTimeZone zone = AppEnvironment::timeZone(m_environment);
    return QString::number(Age::inWholeYears(p->birthday(), AppEnvironment::now(m_environment), zone));
}

QString ProfileViewModel::heightText() const
{
    Preferences *p = prefs(m_services);
    return p ? ProfileTexts::shownText(*p, BodyMeasures::Quantity::height) : QString();
}

QString ProfileViewModel::weightText() const
{
    Preferences *p = prefs(m_services);
    return p ? ProfileTexts::shownText(*p, BodyMeasures::Quantity::weight) : QString();
}

bool ProfileViewModel::isBurnedCalories() const
{
    Preferences *p = prefs(m_services);
    return p && p->isBurnedCalories();
}

void ProfileViewModel::setIsBurnedCalories(bool on)
{
    Preferences *p = prefs(m_services);
    if (!p || p->isBurnedCalories() == on)
        return;
    // Nothing is emitted here on success; the preferenceChanged connection made in setServices
    // passes on the stored change.
    if (const std::optional<QString> reason = p->saveTogether([p, on] { p->setIsBurnedCalories(on); })) {
        // The switch goes back to what the file holds, and says why.
        emit profileChanged();
        emit notSaved(*reason);
    }
}

bool ProfileViewModel::remindersEnabled() const
{
    return m_services && m_services->remindersEnabled && m_services->remindersEnabled();
}

void ProfileViewModel::setRemindersEnabled(bool on)
{
    // Both hooks are optional and tested before use, since calling an empty one would fail.
    if (!m_services || !m_services->setRemindersEnabled || remindersEnabled() == on)
        return;
    m_services->setRemindersEnabled(on);
    // The switch then asks the services again through remindersEnabled(), so it shows the state
    // they report, not the one requested.
    emit profileChanged();
}

void ProfileViewModel::setSummary(const std::optional<SummaryData> &summary)
{
    if (summary == m_summary)
        return;
    m_summary = summary;
    updateFigures();
}

QVariant ProfileViewModel::summaryValue() const
{
    return m_summary ? QVariant::fromValue(*m_summary) : QVariant();
}

void ProfileViewModel::setSummaryValue(const QVariant &summary)
{
    setSummary(SummaryData::fromQml(summary));
}

void ProfileViewModel::updateFigures()
{
    Preferences *p = prefs(m_services);
    const DayGoals goals = p ? p->dayGoals() : DayGoals {};
    const DayFigures figures
        = DayFigures::of(goals, m_summary.value_or(SummaryData {}), BurnedCalories::added);
    // This runs on every preference change, many of which leave the figures alone; stopping here
    // spares QML a needless update.
    if (figures == *m_figures)
        return;
    *m_figures = figures;
    emit figuresChanged();
}

QString ProfileViewModel::caloriesLeftText() const
{
    return DetailInfoCaloriesModel::caloriesText(m_figures->caloriesLeft);
}

QString ProfileViewModel::versionText() const
{
    return QStringLiteral("VERSION ") + AppVersion::shortVersion();
}

QUrl ProfileViewModel::termsUrl() const
{
    return ImportantDocuments::termsAndConditions();
}

QUrl ProfileViewModel::privacyUrl() const
{
    return ImportantDocuments::privacyPolicy();
}

QUrl ProfileViewModel::supportUrl() const
{
    return ImportantDocuments::supportEmail();
}

bool ProfileViewModel::openLink(const QUrl &url, const QString &label)
{
    // Checked before the opener, so a missing address gets its own message: label "Terms" gives
    // "Terms: no address is set up for this link."
    if (url.isEmpty()) {
        setLinkError(label + QStringLiteral(": no address is set up for this link."));
        return false;
    }
    UrlOpener *opener = m_environment ? m_environment->urlOpener : nullptr;
    // A missing environment or opener counts as a failed open and gets the same message, worded by
    // the URL's scheme.
    if (!opener || !opener->openUrl(url)) {
        setLinkError(label
            + (url.scheme() == QLatin1String("mailto")
                    ? QStringLiteral(": no mail application could open the address.")
                    : QStringLiteral(": no browser could open the page.")));
        return false;
    }
    // Clears the message of an earlier failure, which would otherwise stay on the page after a
    // link that worked.
    setLinkError({});
    return true;
}

void ProfileViewModel::appeared()
{
    if (m_environment && m_environment->analytics)
        m_environment->analytics->logScreenView(QStringLiteral("ProfilePage"));
}

void ProfileViewModel::setLinkError(const QString &error)
{
    // The same failure twice in a row signals once, because the text did not change.
    if (m_linkError == error)
        return;
    m_linkError = error;
    emit linkErrorChanged();
}
