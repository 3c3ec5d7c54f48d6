/*
 * Turns each result callback into two lines for one sink: a fixed text, then a format whose "%@"
 * is filled with the result as JSON. The callbacks differ only in their texts and all go through
 * write().
 */
#include "services/AttributionSystemDelegate.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <syslog.h>

namespace {

void writeToSystemLog(const QString &line)
{
    // The static's initialiser runs once, at the first line written, so a delegate with its own
    // sink never opens the system log.
    static const bool opened = [] {
        openlog("brivo", LOG_PID, LOG_USER);
        return true;
    }();
    Q_UNUSED(opened);
    // The line goes in as an argument, not as the format, so a percent sign in the JSON is printed
    // as it is.
    syslog(LOG_INFO, "%s", line.toUtf8().constData());
}

} // namespace

// An empty sink is replaced here because write() calls m_sink untested, and calling an empty
// std::function throws.
AdjustSystemDelegate::AdjustSystemDelegate(LogSink sink)
    : m_sink(sink ? std::move(sink) : LogSink(writeToSystemLog))
{
}

QString AdjustSystemDelegate::describe(const std::optional<QVariantMap> &result)
{
    // No result gives "", while a present but empty map gives "{}".
    if (!result)
        return {};
    return QString::fromUtf8(
        QJsonDocument(QJsonObject::fromVariantMap(*result)).toJson(QJsonDocument::Compact));
}

void AdjustSystemDelegate::write(
    const QString &first, const QString &format, const std::optional<QVariantMap> &result)
{
    m_sink(first);
    QString second = format;
    second.replace(QStringLiteral("%@"), describe(result));
    m_sink(second);
}

void AdjustSystemDelegate::attributionChanged(const std::optional<QVariantMap> &attribution)
{
    write(QStringLiteral("Attribution callback called!"), QStringLiteral("Attribution: %@"), attribution);
}

void AdjustSystemDelegate::eventTrackingSucceeded(const std::optional<QVariantMap> &data)
{
    write(QStringLiteral("Event success callback called!"), QStringLiteral("Event success data: %@"), data);
}

void AdjustSystemDelegate::eventTrackingFailed(const std::optional<QVariantMap> &data)
{
    write(QStringLiteral("Event failure callback called!"), QStringLiteral("Event failure data: %@"), data);
}

void AdjustSystemDelegate::sessionTrackingSucceeded(const std::optional<QVariantMap> &data)
{
    write(
        QStringLiteral("Session success callback called!"), QStringLiteral("Session success data: %@"), data);
}

void AdjustSystemDelegate::sessionTrackingFailed(const std::optional<QVariantMap> &data)
{
    write(
        QStringLiteral("Session failure callback called!"), QStringLiteral("Session failure data: %@"), data);
}
