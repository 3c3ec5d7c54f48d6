/*
 * Makes the links that open the weight entry and BMI pages and registers both pages with the route
 * table. QML receives a link as a QVariant; when its page is opened, the function registered in
 * addPages turns the link's fields into page properties. A callback given in QML travels inside
 * the link and reaches the page as submitAction.
 */
#include "progress/ProgressRoutes.h"

#include "services/Preferences.h"
#include "ui/PathModel.h"
#include "ui/RouteCallbacks.h"
#include "ui/RouteTable.h"

#include <cmath>

QVariant ProgressRoutes::logWeightPageLink(qint64 existing, const QJSValue &onSubmit) const
{
    LogWeightPageLink link { .existing = existing };
    // When fromJs yields nothing callable, onSubmit stays empty and submit() does nothing.
    if (auto call = RouteCallbacks::fromJs(onSubmit, this))
        link.onSubmit = [call](qint64 weight) { call({ weight }); };
    return routeVariant(link);
}

QVariant ProgressRoutes::bmiPageLink(const QVariant &bmiValue) const
{
    bool number = false;
    // Null and undefined leave number false and so end in the link without a value, as do text
    // that is no number, NaN and infinity.
    const double value = bmiValue.isNull() ? 0 : bmiValue.toDouble(&number);
    if (!number || !std::isfinite(value))
        return routeVariant(BMIPageLink { .hasValue = false });
    return routeVariant(BMIPageLink { .bmiValue = value });
}

void ProgressRoutes::addPages(RouteTable &table)
{
    table.add<LogWeightPageLink>({
        .page = QUrl(QStringLiteral("qrc:/qt/qml/Brivo/Progress/LogWeightPage.qml")),
        .properties =
            [](const LogWeightPageLink &link, const PageEnvironment &env) {
                // If the page calls submitAction without an argument, args.value(0) is an invalid
                // variant, which toLongLong reads as 0.
                return QVariantMap {
                    { QStringLiteral("existing"), link.existing },
                    { QStringLiteral("pathModel"), QVariant::fromValue(env.pathModel) },
                    { QStringLiteral("preferences"), QVariant::fromValue(env.preferences) },
                    { QStringLiteral("submitAction"),
                        QVariant::fromValue(env.function(
                            [link](const QVariantList &args) { link.submit(args.value(0).toLongLong()); })) },
                };
            },
        .samples = { LogWeightPageLink { .existing = 72 } },
    });
    table.add<BMIPageLink>({
        .page = QUrl(QStringLiteral("qrc:/qt/qml/Brivo/Progress/BMI.qml")),
        .properties =
            [](const BMIPageLink &link, const PageEnvironment &env) {
                return QVariantMap {
                    { QStringLiteral("bmiValue"), link.bmiValue },
                    { QStringLiteral("hasValue"), link.hasValue },
                    { QStringLiteral("pathModel"), QVariant::fromValue(env.pathModel) },
                };
            },
        .vibrates = [](const BMIPageLink &) { return false; },
        .samples = { BMIPageLink { 22.9 }, BMIPageLink { .hasValue = false } },
    });
}
