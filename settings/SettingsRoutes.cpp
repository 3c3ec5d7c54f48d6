#include "settings/SettingsRoutes.h"

#include "services/Preferences.h"
#include "settings/SettingsServices.h"
#include "ui/PathModel.h"
#include "ui/RouteTable.h"

#include <QJSEngine>
#include <QPointer>
#include <QtQml/qqml.h>

void HeightWeightDetailsPageLink::submit(const QVariantMap &height, const QVariantMap &weight) const
{
    if (!onSubmit)
        return;
    const UnitHeight h = height.contains(QStringLiteral("cm"))
        ? UnitHeight::metric(height.value(QStringLiteral("cm")).toLongLong())
        : UnitHeight::imperial(
            height.value(QStringLiteral("ft")).toLongLong(), height.value(QStringLiteral("in")).toLongLong());
    const UnitWeight w = weight.contains(QStringLiteral("kg"))
        ? UnitWeight::metric(weight.value(QStringLiteral("kg")).toLongLong())
        : UnitWeight::imperial(weight.value(QStringLiteral("lb")).toLongLong());
    onSubmit(h, w);
}

void GenderDetailsPageLink::submit(const QString &gender) const
{
    if (const auto value = fromRaw<Gender>(gender); value && onSubmit)
        onSubmit(*value);
}

QVariant SettingsRoutes::heightWeightDetailsPageLink(bool showHeight, const QJSValue &onSubmit) const
{
    HeightWeightDetailsPageLink link { .showHeight = showHeight };
    if (auto call = RouteCallbacks::fromJs(onSubmit, this)) {
        link.onSubmit = [call](UnitHeight h, UnitWeight w) {
            const QVariantMap height = h.isMetric()
                ? QVariantMap { { QStringLiteral("cm"), h.cm() } }
                : QVariantMap { { QStringLiteral("ft"), h.ft() }, { QStringLiteral("in"), h.in() } };
            const QVariantMap weight = w.isMetric() ? QVariantMap { { QStringLiteral("kg"), w.kg() } }
                                                    : QVariantMap { { QStringLiteral("lb"), w.lb() } };
            call({ height, weight });
        };
    }
    return routeVariant(link);
}

QVariant SettingsRoutes::birthdayDetailsPageLink(const QJSValue &onSubmit) const
{
    BirthdayDetailsPageLink link;
    if (auto call = RouteCallbacks::fromJs(onSubmit, this))
        link.onSubmit = [call](QDateTime date) { call({ date }); };
    return routeVariant(link);
}

QVariant SettingsRoutes::updateGoalPageLink(const QJSValue &onSubmit) const
{
    UpdateGoalPageLink link;
    if (auto call = RouteCallbacks::fromJs(onSubmit, this))
        link.onSubmit = [call](qint64 goal) { call({ goal }); };
    return routeVariant(link);
}

QVariant SettingsRoutes::genderDetailsPageLink(const QJSValue &onSubmit) const
{
    GenderDetailsPageLink link;
    if (auto call = RouteCallbacks::fromJs(onSubmit, this))
        link.onSubmit = [call](Gender gender) { call({ rawValue(gender) }); };
    return routeVariant(link);
}

QVariant SettingsRoutes::editPlanMacroPageLink(QObject *owner, const QString &property, const QColor &color,
    const QString &macroLabel, const QString &imageName) const
{
    return routeVariant(
        EditPlanMacroPageLink { RouteCallbacks::intProperty(owner, property), color, macroLabel, imageName });
}

SettingsServices *SettingsRoutes::services(QObject *preferences) const
{
    return SettingsServices::fromApp(qobject_cast<Preferences *>(preferences), qjsEngine(this));
}

namespace {
QUrl page(const char *file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Brivo/Settings/") + QLatin1String(file));
}

// An edit page gets the value that opened it (its action goes with it) and the
// collaborators its view model works with.
template<class Link> QVariantMap editPage(const Link &link, const PageEnvironment &env)
{
    QPointer<PathModel> path(env.pathModel);
    return QVariantMap {
        { QStringLiteral("link"), QVariant::fromValue(link) },
        { QStringLiteral("pathModel"), QVariant::fromValue(env.pathModel) },
        { QStringLiteral("dismissAction"), QVariant::fromValue(env.function([path](const QVariantList &) {
             if (path)
                 path->popTop();
         })) },
        // Without an engine nobody would own the services; only a page that is shown needs them.
        { QStringLiteral("services"),
            QVariant::fromValue(
                env.engine ? SettingsServices::fromApp(env.preferences, env.engine) : nullptr) },
    };
}
} // namespace

void SettingsRoutes::addPages(RouteTable &table)
{
    table.add<HeightWeightDetailsPageLink>({
        .page = page("HeightWeightDetailsPage.qml"),
        .properties = editPage<HeightWeightDetailsPageLink>,
        .vibrates = [](const HeightWeightDetailsPageLink &) { return false; },
        .samples = { HeightWeightDetailsPageLink { .showHeight = true }, HeightWeightDetailsPageLink {} },
    });
    table.add<PersonalDetailsPageLink>({
        .page = page("PersonalDetailsPage.qml"),
        .properties = editPage<PersonalDetailsPageLink>,
        .vibrates = [](const PersonalDetailsPageLink &) { return false; },
        .samples = { PersonalDetailsPageLink {} },
    });
    table.add<BirthdayDetailsPageLink>({
        .page = page("BirthdayDetailsPage.qml"),
        .properties = editPage<BirthdayDetailsPageLink>,
        .vibrates = [](const BirthdayDetailsPageLink &) { return false; },
        .samples = { BirthdayDetailsPageLink {} },
    });
    table.add<UpdateGoalPageLink>({
        .page = page("UpdateGoalPage.qml"),
        .properties = editPage<UpdateGoalPageLink>,
        .samples = { UpdateGoalPageLink {} },
    });
    table.add<GenderDetailsPageLink>({
        .page = page("GenderDetailsPage.qml"),
        .properties = editPage<GenderDetailsPageLink>,
        .vibrates = [](const GenderDetailsPageLink &) { return false; },
        .samples = { GenderDetailsPageLink {} },
    });
    table.add<AdjustGoalsPageLink>({
        .page = page("AdjustGoalsPage.qml"),
        .properties = editPage<AdjustGoalsPageLink>,
        .samples = { AdjustGoalsPageLink {} },
    });
    table.add<EditPlanMacroPageLink>({
        .page = page("EditPlanMacroPage.qml"),
        .properties = editPage<EditPlanMacroPageLink>,
        .vibrates = [](const EditPlanMacroPageLink &) { return false; },
        .samples = { EditPlanMacroPageLink { .color = QColor(QStringLiteral("#E25B5F")),
                         .macroLabel = QStringLiteral("Protein"),
                         .imageName = QStringLiteral("Protein") },
            EditPlanMacroPageLink { .color = QColor(Qt::black),
                .macroLabel = QStringLiteral("Calories"),
                .imageName = QStringLiteral("Calorie") } },
    });
}
