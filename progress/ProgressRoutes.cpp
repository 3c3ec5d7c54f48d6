#include "progress/ProgressRoutes.h"

#include "ui/RouteCallbacks.h"
#include "ui/RouteTable.h"

QVariant ProgressRoutes::logWeightPageLink(qint64 existing, const QJSValue &onSubmit) const
{
    LogWeightPageLink link { .existing = existing };
    if (auto call = RouteCallbacks::fromJs(onSubmit, this))
        link.onSubmit = [call](qint64 weight) { call({ weight }); };
    return routeVariant(link);
}

void ProgressRoutes::addPages(RouteTable &table)
{
    table.add<LogWeightPageLink>({
        .page = QUrl(QStringLiteral("qrc:/qt/qml/Brivo/Progress/LogWeightPage.qml")),
        .properties =
            [](const LogWeightPageLink &link, const PageEnvironment &env) {
                return QVariantMap {
                    { QStringLiteral("existing"), link.existing },
                    { QStringLiteral("submitAction"),
                        QVariant::fromValue(env.function(
                            [link](const QVariantList &args) { link.submit(args.value(0).toLongLong()); })) },
                };
            },
        .samples = { LogWeightPageLink { .existing = 72 } },
    });
}
