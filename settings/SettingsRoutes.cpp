#include "settings/SettingsRoutes.h"

#include "services/Preferences.h"
#include "ui/RouteTable.h"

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

namespace {
QUrl page(const char *file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Brivo/Settings/") + QLatin1String(file));
}
} // namespace

void SettingsRoutes::addPages(RouteTable &table)
{
    table.add<HeightWeightDetailsPageLink>({
        .page = page("HeightWeightDetailsPage.qml"),
        .properties =
            [](const HeightWeightDetailsPageLink &link, const PageEnvironment &env) {
                return QVariantMap {
                    { QStringLiteral("showHeight"), link.showHeight },
                    { QStringLiteral("submitAction"),
                        QVariant::fromValue(env.function([link](const QVariantList &args) {
                            link.submit(args.value(0).toMap(), args.value(1).toMap());
                        })) },
                };
            },
        .samples = { HeightWeightDetailsPageLink { .showHeight = true } },
    });
    table.add<PersonalDetailsPageLink>({
        .page = page("PersonalDetailsPage.qml"),
        .properties = [](const PersonalDetailsPageLink &, const PageEnvironment &) { return QVariantMap(); },
        .samples = { PersonalDetailsPageLink {} },
    });
    table.add<BirthdayDetailsPageLink>({
        .page = page("BirthdayDetailsPage.qml"),
        .properties =
            [](const BirthdayDetailsPageLink &link, const PageEnvironment &env) {
                return QVariantMap { { QStringLiteral("submitAction"),
                    QVariant::fromValue(env.function(
                        [link](const QVariantList &args) { link.submit(args.value(0).toDateTime()); })) } };
            },
        .samples = { BirthdayDetailsPageLink {} },
    });
    table.add<UpdateGoalPageLink>({
        .page = page("UpdateGoalPage.qml"),
        .properties =
            [](const UpdateGoalPageLink &link, const PageEnvironment &env) {
                return QVariantMap { { QStringLiteral("submitAction"),
                    QVariant::fromValue(env.function(
                        [link](const QVariantList &args) { link.submit(args.value(0).toLongLong()); })) } };
            },
        .samples = { UpdateGoalPageLink {} },
    });
    table.add<GenderDetailsPageLink>({
        .page = page("GenderDetailsPage.qml"),
        .properties =
            [](const GenderDetailsPageLink &link, const PageEnvironment &env) {
                return QVariantMap {
                    { QStringLiteral("submitAction"),
                        QVariant::fromValue(env.function(
                            [link](const QVariantList &args) { link.submit(args.value(0).toString()); })) },
                    { QStringLiteral("gender"),
                        env.preferences ? env.preferences->property("gender") : QVariant() },
                };
            },
        .samples = { GenderDetailsPageLink {} },
    });
    table.add<AdjustGoalsPageLink>({
        .page = page("AdjustGoalsPage.qml"),
        .properties = [](const AdjustGoalsPageLink &, const PageEnvironment &) { return QVariantMap(); },
        .samples = { AdjustGoalsPageLink {} },
    });
}
