/*
 * Builds the route values that open the settings pages and registers the page behind each link
 * type. A QML caller passes a JavaScript function; the factory wraps it in the link's typed
 * onSubmit. When the edit page calls submit, its QML values are converted to model types, handed
 * to onSubmit, and converted back for the JavaScript function. For height and weight, and for the
 * goal, the function's answer returns to the page as a refusal text. addPages supplies the other
 * half: the QML file and initial properties for each link.
 */
#include "settings/SettingsRoutes.h"

#include "services/AppEnvironment.h"
#include "services/Preferences.h"
#include "settings/SettingsServices.h"
#include "ui/PathModel.h"
#include "ui/RouteTable.h"

#include <QJSEngine>
#include <QPointer>
#include <QtQml/qqml.h>

namespace {
// What a JavaScript opener returned for a submission: its text, or nothing (undefined,
// null, an empty text) when the value was kept.
SaveRefusal refusalOf(const QVariant &answer)
{
    // The type is tested first because QVariant::toString would also turn true or 5 into text, and
    // a plain return value would then read as a refusal.
    return answer.metaType() == QMetaType::fromType<QString>() ? answer.toString() : SaveRefusal();
}
} // namespace

SaveRefusal HeightWeightDetailsPageLink::submit(
    const QVariantMap &height, const QVariantMap &weight, const QVariantMap &picks) const
{
    // A link can exist without a save operation, as the samples in addPages do, and calling an
    // empty std::function throws.
    if (!onSubmit)
        return {};
    return onSubmit(BodyMeasures::heightFromVariant(height), BodyMeasures::weightFromVariant(weight),
        BodyMeasures::picksFromVariant(picks));
}

void GenderDetailsPageLink::submit(const QString &gender) const
{
    // Both conditions are needed: the text must name a Gender, and there must be an operation to
    // receive it.
    if (const auto value = fromRaw<Gender>(gender); value && onSubmit)
        onSubmit(*value);
}

QVariant SettingsRoutes::heightWeightDetailsPageLink(bool showHeight, const QJSValue &onSubmit) const
{
    HeightWeightDetailsPageLink link { .showHeight = showHeight };
    // Without a usable function, onSubmit stays empty, which submit checks for. The lambda holds
    // its own copy of the callback because the link outlives this method.
    if (auto call = RouteCallbacks::fromJs(onSubmit, this)) {
        // The function's answer is the refusal: a text, or nothing once kept.
        link.onSubmit = [call](UnitHeight h, UnitWeight w, const BodyMeasures::Picks &picks) {
            return refusalOf(call(
                { BodyMeasures::toVariant(h), BodyMeasures::toVariant(w), BodyMeasures::toVariant(picks) }));
        };
    }
    return routeVariant(link);
}

QVariant SettingsRoutes::birthdayDetailsPageLink(const QJSValue &onSubmit) const
{
    BirthdayDetailsPageLink link;
    // The function's answer is dropped here, as this link's onSubmit returns nothing; a refused
    // birthday has to be reported some other way.
    if (auto call = RouteCallbacks::fromJs(onSubmit, this))
        link.onSubmit = [call](QDateTime date) { call({ date }); };
    return routeVariant(link);
}

QVariant SettingsRoutes::updateGoalPageLink(const QJSValue &onSubmit) const
{
    UpdateGoalPageLink link;
    if (auto call = RouteCallbacks::fromJs(onSubmit, this))
        link.onSubmit = [call](qint64 goal) { return refusalOf(call({ goal })); };
    return routeVariant(link);
}

QVariant SettingsRoutes::genderDetailsPageLink(const QJSValue &onSubmit) const
{
    GenderDetailsPageLink link;
    // The gender crosses into JavaScript as its raw text, the same form
    // GenderDetailsPageLink::submit parses.
    if (auto call = RouteCallbacks::fromJs(onSubmit, this))
        link.onSubmit = [call](Gender gender) { call({ rawValue(gender) }); };
    return routeVariant(link);
}

QVariant SettingsRoutes::editPlanMacroPageLink(QObject *owner, const QString &property, const QColor &color,
    const QString &macroLabel, const QString &imageName) const
{
    // The values are matched by position, so they must follow the field order of
    // EditPlanMacroPageLink. Swapping the label and the image name would still compile, as both
    // are QString.
    return routeVariant(
        EditPlanMacroPageLink { RouteCallbacks::intProperty(owner, property), color, macroLabel, imageName });
}

namespace {
QUrl page(const char *file)
{
    // page("GenderDetailsPage.qml") gives qrc:/qt/qml/Brivo/Settings/GenderDetailsPage.qml, so the
    // argument is a bare file name inside this module.
    return QUrl(QStringLiteral("qrc:/qt/qml/Brivo/Settings/") + QLatin1String(file));
}

// An edit page gets the value that opened it (its action goes with it) and the
// collaborators its view model works with: the settings' own and the app-wide environment.
template<class Link>
QVariantMap editPage(const Link &link, const PageEnvironment &env, const QPointer<SettingsServices> &services)
{
    // The dismiss action can outlive the path model; the guarded pointer makes a late call do
    // nothing instead of reaching a deleted object.
    QPointer<PathModel> path(env.pathModel);
    return QVariantMap {
        { QStringLiteral("link"), QVariant::fromValue(link) },
        { QStringLiteral("pathModel"), QVariant::fromValue(env.pathModel) },
        { QStringLiteral("dismissAction"), QVariant::fromValue(env.function([path](const QVariantList &) {
             if (path)
                 path->popTop();
         })) },
        { QStringLiteral("services"), QVariant::fromValue(services.data()) },
        { QStringLiteral("environment"), QVariant::fromValue(env.app) },
    };
}

template<class Link> auto pageWith(SettingsServices *services)
{
    // The returned function is kept in the route table and runs later, so it holds the services
    // weakly. If they are gone by then, the page receives null for them.
    QPointer<SettingsServices> held(services);
    return [held](const Link &link, const PageEnvironment &env) { return editPage<Link>(link, env, held); };
}
} // namespace

// Each link type needs its own entry here to have a page. The type is named twice, in add and in
// pageWith, and the two must agree.
void SettingsRoutes::addPages(RouteTable &table, SettingsServices *services)
{
    // The samples cover both values of showHeight, the one field that varies this page.
    table.add<HeightWeightDetailsPageLink>({
        .page = page("HeightWeightDetailsPage.qml"),
        .properties = pageWith<HeightWeightDetailsPageLink>(services),
        .samples = { HeightWeightDetailsPageLink { .showHeight = true }, HeightWeightDetailsPageLink {} },
    });
    table.add<PersonalDetailsPageLink>({
        .page = page("PersonalDetailsPage.qml"),
        .properties = pageWith<PersonalDetailsPageLink>(services),
        .samples = { PersonalDetailsPageLink {} },
    });
    table.add<BirthdayDetailsPageLink>({
        .page = page("BirthdayDetailsPage.qml"),
        .properties = pageWith<BirthdayDetailsPageLink>(services),
        .samples = { BirthdayDetailsPageLink {} },
    });
    table.add<UpdateGoalPageLink>({
        .page = page("UpdateGoalPage.qml"),
        .properties = pageWith<UpdateGoalPageLink>(services),
        .samples = { UpdateGoalPageLink {} },
    });
    table.add<GenderDetailsPageLink>({
        .page = page("GenderDetailsPage.qml"),
        .properties = pageWith<GenderDetailsPageLink>(services),
        .samples = { GenderDetailsPageLink {} },
    });
    table.add<AdjustGoalsPageLink>({
        .page = page("AdjustGoalsPage.qml"),
        .properties = pageWith<AdjustGoalsPageLink>(services),
        .samples = { AdjustGoalsPageLink {} },
    });
    // The samples cover both label cases of ProfileTexts::planValueText: "Protein" figures carry a
    // "g", "Calories" figures don't. vibrates answers false for every link of this type.
    table.add<EditPlanMacroPageLink>({
        .page = page("EditPlanMacroPage.qml"),
        .properties = pageWith<EditPlanMacroPageLink>(services),
        .vibrates = [](const EditPlanMacroPageLink &) { return false; },
        .samples = { EditPlanMacroPageLink { .color = QColor(QStringLiteral("#E25B5F")),
                         .macroLabel = QStringLiteral("Protein"),
                         .imageName = QStringLiteral("Protein") },
            EditPlanMacroPageLink { .color = QColor(Qt::black),
                .macroLabel = QStringLiteral("Calories"),
                .imageName = QStringLiteral("Calorie") } },
    });
}
