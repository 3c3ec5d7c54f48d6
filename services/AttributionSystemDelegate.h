#pragma once

#include "platform/AttributionClient.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// Receives the attribution client's results and writes them to the system log (not the
// console): a fixed line, then the result's description. The composition root keeps the
// one instance, which outlives the attribution client's use of it.
class AdjustSystemDelegate : public AttributionDelegate
{
public:
    using LogSink = std::function<void(const QString &line)>;
    using DeepLinkHandler = std::function<bool(const std::optional<QUrl> &url)>;

    // sink receives each log line; the default writes to the system log (syslog).
    explicit AdjustSystemDelegate(LogSink sink = {});

    // Stored by the start-up sequence; none of the callbacks calls it.
    DeepLinkHandler onDeepLinkResponse;

    void attributionChanged(const std::optional<QVariantMap> &attribution) override;
    void eventTrackingSucceeded(const std::optional<QVariantMap> &data) override;
    void eventTrackingFailed(const std::optional<QVariantMap> &data) override;
    void sessionTrackingSucceeded(const std::optional<QVariantMap> &data) override;
    void sessionTrackingFailed(const std::optional<QVariantMap> &data) override;

    // The text a result object stands for in "%@": compact JSON, or "" without one.
    static QString describe(const std::optional<QVariantMap> &result);

private:
    void write(const QString &first, const QString &format, const std::optional<QVariantMap> &result);
    LogSink m_sink;
};
