/*
 * Turns QML arguments into a route value for the meal-description page, and registers how that
 * value becomes the page's URL and properties. Submitted text travels back from submitAction
 * through the link's submit() to the JavaScript callback.
 */
#include "capture/CaptureRoutes.h"

#include "capture/CaptureServices.h"
#include "services/AppEnvironment.h"
#include "ui/PathModel.h"
#include "ui/RouteTable.h"

QVariant CaptureRoutes::logWithTextPageLink(const QVariant &initialText, const QJSValue &onSubmit) const
{
    LogWithTextPageLink link;
    // Only a real string sets the optional: undefined or a number leaves it unset, while "" still
    // counts as a given text.
    if (initialText.metaType() == QMetaType::fromType<QString>())
        link.initialText = initialText.toString();
    if (auto call = RouteCallbacks::fromJs(onSubmit, this))
        link.onSubmit = [call](QString text) { call({ text }); };
    return routeVariant(link);
}

void CaptureRoutes::addPages(RouteTable &table)
{
    table.add<LogWithTextPageLink>({
        .page = QUrl(QStringLiteral("qrc:/qt/qml/Brivo/Capture/LogWithTextPage.qml")),
        .properties =
            [](const LogWithTextPageLink &link, const PageEnvironment &env) {
                // The dismiss closure can outlive the path model; QPointer then turns null and the
                // default dismissal does nothing.
                QPointer<PathModel> path(env.pathModel);
                std::function<void()> dismiss = link.onDismiss;
                if (!dismiss)
                    dismiss = [path] {
                        if (path)
                            path->removeLast(1);
                    };
                // The closures capture link and dismiss by value because the link reference need
                // not outlast this call. Calling submitAction without arguments submits an empty
                // string, since value(0) then yields an invalid QVariant.
                return QVariantMap {
                    { QStringLiteral("initialText"), link.initialTextVariant() },
                    { QStringLiteral("submitAction"),
                        QVariant::fromValue(env.function(
                            [link](const QVariantList &args) { link.submit(args.value(0).toString()); })) },
                    { QStringLiteral("dismissAction"),
                        QVariant::fromValue(env.function([dismiss](const QVariantList &) { dismiss(); })) },
                    { QStringLiteral("services"), QVariant::fromValue<QObject *>(env.captureServices) },
                    { QStringLiteral("environment"), QVariant::fromValue<QObject *>(env.app) },
                };
            },
        .vibrates = [](const LogWithTextPageLink &) { return false; },
        .samples = { LogWithTextPageLink { .initialText = QStringLiteral("Two eggs and toast") } },
    });
}
