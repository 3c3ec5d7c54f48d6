#include "widget/WidgetDataLoader.h"

#include "model/DayFigures.h"
#include "model/WalkingCalories.h"
#include "platform/Clock.h"
#include "platform/KeyValueSuite.h"
#include "platform/Sandbox.h"
#include "services/AccountEnding.h"
#include "services/AppConfig.h"
#include "services/BodyMeasures.h"
#include "services/Preferences.h"
#include "widget/DataManager.h"
#include "widget/WidgetHealth.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

WidgetSources WidgetSources::defaults()
{
    const QString group = AppConfig::appGroupIdentifier();
    WidgetSources sources;
    sources.suitePath = Sandbox::appGroupContainer(group) + QStringLiteral("/Library/Preferences/") + group
        + QStringLiteral(".json");
    sources.storePath = CoreDataManager::defaultStorePath();
    sources.accountEndPath = AccountEnding::recordPathIn(Sandbox::appGroupContainer(group));
    sources.healthPath = WidgetHealth::defaultFilePath();
    return sources;
}

WidgetDataLoader::WidgetDataLoader(WidgetSources sources)
    : m_sources(std::move(sources))
{
}

const Clock &WidgetDataLoader::clock() const
{
    return m_sources.clock ? *m_sources.clock : Clock::system();
}

qint64 WidgetDataLoader::burnedCalories(qint64 steps, MeasurementType unit, qint64 weight, qint64 height)
{
    return WalkingCalories::fromSteps(steps, unit, weight, height);
}

namespace {

// True when the suite file exists but does not hold a JSON object, or is too large to be
// read: its values cannot be told from defaults, so the widget must not claim the user is
// not set up.
bool suiteIsCorrupt(const QString &path)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    if (file.size() > KeyValueSuite::maximumFileSize)
        return true;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    return error.error != QJsonParseError::NoError || !document.isObject();
}

} // namespace

WidgetState<GeneralInfoData> WidgetDataLoader::loadGeneralInfo() const
{
    return load();
}

WidgetState<DetailInfoWidgetData> WidgetDataLoader::loadDetailInfo() const
{
    return load();
}

bool WidgetDataLoader::accountEnding() const
{
    if (m_sources.accountEndPath.isEmpty())
        return false;
    const QFileInfo record(m_sources.accountEndPath);
    return record.exists() || record.isSymLink();
}

WidgetState<DayFigures> WidgetDataLoader::load() const
{
    using State = WidgetState<DayFigures>;
    // The suite is never written here: a read-only handle of the app's file, which is
    // parsed again whenever the app replaced it.
    if (suiteIsCorrupt(m_sources.suitePath)) {
        qWarning().noquote() << "The shared preferences could not be read; showing the placeholder";
        return State::makePlaceholder();
    }
    const auto suite = KeyValueSuite::atPath(m_sources.suitePath);
    const Preferences preferences(suite);
    if (!preferences.onboarded() || accountEnding())
        return State::makeNotOnboarded();

    const bool addBurned = preferences.isBurnedCalories();
    const DayGoals goals = preferences.dayGoals();

    const std::optional<CoreDataManager::TodayRows> rows
        = CoreDataManager(m_sources.storePath).fetchToday(clock());
    if (!rows)
        return State::makePlaceholder();
    const WidgetHealth::Today health = WidgetHealth(m_sources.healthPath).readToday(clock());

    // The body as the user gave it, as the home page counts it: a switch of units alone
    // changes no figure.
    const qint64 stepsCalories
        = WalkingCalories::fromSteps(health.steps, BodyMeasures::body(preferences).walking());
    // The day's figures as home counts them, the stored exercises before the health data's
    // workouts; burned calories go back into the budget as the preference says.
    const SummaryData totals
        = DayFigures::totals(rows->foods, rows->exercises + health.workouts, stepsCalories);
    return State::makeActive(DayFigures::of(goals, totals, burnedCaloriesAsPreferenceSays(addBurned)));
}
