/*
 * Serves configuration values from an activated set with registered defaults beneath it, and
 * refreshes that set from a local file or an HTTP source. A fetch picks the reader by the source's
 * scheme, parses the bytes into a map and parks it in m_pending; activate() moves it to m_active,
 * where the typed reads look first through value(). Both steps save the state to one file that the
 * constructor loads, so the fetch throttle spans restarts too. Completions run from the event
 * loop, so the client's thread needs one.
 */
#include "platform/RemoteConfigClient.h"

#include "platform/AppSettings.h"
#include "platform/Clock.h"
#include "platform/FileWriting.h"
#include "platform/Sandbox.h"
#include "platform/Shared.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

namespace {
const QString settingKey = QStringLiteral("remoteConfigSource");
constexpr int networkTimeoutMs = 30 * 1000;

QString noSourceError()
{
    return QStringLiteral("No remote configuration source is configured");
}
} // namespace

// Loading here makes the set activated in an earlier run readable before the first fetch.
RemoteConfigClient::RemoteConfigClient(QObject *parent)
    : QObject(parent)
{
    load();
}

RemoteConfigClient::~RemoteConfigClient() = default;

RemoteConfigClient &RemoteConfigClient::shared()
{
    return Shared<RemoteConfigClient>::get();
}

// Defaults are not saved with the other sets, so each run has to register them again.
void RemoteConfigClient::setDefaults(const QVariantMap &defaults)
{
    m_defaults = defaults;
}

void RemoteConfigClient::fetch(std::chrono::seconds expiration, FetchCompletion completion)
{
    const QDateTime now = m_clock->now();
    // An expiration of 0 forces a read, and so does a last success that lies in the future, as
    // after the clock was set back. With 43200 seconds, a success 43199 seconds old still counts
    // as fresh and one 43200 seconds old does not.
    if (m_lastSuccess.isValid() && expiration.count() > 0 && m_lastSuccess.secsTo(now) >= 0
        && m_lastSuccess.secsTo(now) < expiration.count()) {
        // Values fetched recently enough are taken as fresh; the source is not read.
        finishLater([this, completion = std::move(completion)]() {
            m_lastStatus = FetchStatus::Success;
            if (completion)
                completion(FetchStatus::Success, std::nullopt);
        });
        return;
    }
    readSource(
        [this, completion = std::move(completion)](std::optional<QVariantMap> values, const QString &error) {
            if (values) {
                // Replaces a set still waiting from an earlier fetch; m_active stays as it is, so
                // reads do not change until activate().
                m_pending = std::move(values);
                m_lastSuccess = m_clock->now();
                m_lastStatus = FetchStatus::Success;
                save();
                if (completion)
                    completion(FetchStatus::Success, std::nullopt);
            } else {
                // m_pending and m_lastSuccess keep their values: a failure neither drops a waiting
                // set nor delays the next attempt.
                m_lastStatus = FetchStatus::Failure;
                if (completion)
                    completion(FetchStatus::Failure, error);
            }
        });
}

void RemoteConfigClient::activate()
{
    if (!m_pending)
        return;
    // The new set replaces the old one whole, so a key it lacks falls back to its default. The
    // exchange empties m_pending, which makes a second call do nothing.
    m_active = *std::exchange(m_pending, std::nullopt);
    save();
}

void RemoteConfigClient::fetchAndActivate(FetchCompletion completion)
{
    fetch(m_minimumFetchInterval,
        [this, completion = std::move(completion)](FetchStatus status, const std::optional<QString> &error) {
            // Activation comes before the completion, so the caller already reads the new values
            // there. A throttled Success also gets here and activates a set left pending earlier,
            // even by a previous run.
            if (status == FetchStatus::Success)
                activate();
            if (completion)
                completion(status, error);
        });
}

QVariant RemoteConfigClient::value(const QString &key) const
{
    // Looks for the key, not for a usable value: an active entry holding JSON null still hides the
    // default.
    const auto active = m_active.constFind(key);
    if (active != m_active.constEnd())
        return *active;
    return m_defaults.value(key);
}

QString RemoteConfigClient::stringValue(const QString &key) const
{
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // QVariant gives no text for a map or a list, so these are returned as compact JSON.
    if (v.typeId() == QMetaType::QVariantMap || v.typeId() == QMetaType::QVariantList)
        return QString::fromUtf8(QJsonDocument::fromVariant(v).toJson(QJsonDocument::Compact));
    return v.toString();
}

bool RemoteConfigClient::boolValue(const QString &key) const
{
    const QVariant v = value(key);
    // QVariant would take almost any non-empty text as true. Here " Yes " is true, while "on" and
    // "no" are false.
    if (v.typeId() == QMetaType::QString) {
        const QString text = v.toString().trimmed().toLower();
        return text == QLatin1String("true") || text == QLatin1String("yes") || text == QLatin1String("1");
    }
    return v.toBool();
}

double RemoteConfigClient::numberValue(const QString &key) const
{
    bool ok = false;
    // Text that holds a number converts as well: "2.5" gives 2.5, "abc" gives 0.
    const double number = value(key).toDouble(&ok);
    return ok ? number : 0.0;
}

void RemoteConfigClient::readSource(SourceCompletion completion)
{
    const QString source = AppSettings::value(settingKey).trimmed();
    if (source.isEmpty()) {
        finishLater([completion]() { completion(std::nullopt, noSourceError()); });
        return;
    }
    const QUrl url(source);
    const QString scheme = url.scheme().toLower();
    // Without a scheme the setting is taken as a plain file path.
    if (scheme.isEmpty()) {
        readFile(source, completion);
        return;
    }
    if (scheme == QLatin1String("file")) {
        readFile(url.toLocalFile(), completion);
        return;
    }
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) {
        finishLater([completion]() {
            completion(
                std::nullopt, QStringLiteral("The remote configuration source has an unsupported scheme"));
        });
        return;
    }
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    // Limits the time without any data moving, not the length of the whole download.
    request.setTransferTimeout(networkTimeoutMs);
    request.setRawHeader("Accept", "application/json");
    QNetworkReply *reply = m_network->get(request);
    // Stops an oversized download while it is still arriving. abort() makes the reply finish with
    // an error, so the completion still runs, through the handler below.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > maxSourceSize)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [reply, completion]() {
        // The reply is still emitting its signal here, so its deletion has to wait for the event
        // loop.
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            // errorString() names the address, which is a setting: report only the code.
            completion(std::nullopt,
                QStringLiteral("The remote configuration request failed (network error %1)")
                    .arg(int(reply->error())));
            return;
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status < 200 || status >= 300) {
            completion(std::nullopt,
                QStringLiteral("The remote configuration request failed (HTTP status %1)").arg(status));
            return;
        }
        // One byte beyond the limit is enough to tell a body that just fits (1048576 bytes) from
        // one that is too large.
        const QByteArray body = reply->read(maxSourceSize + 1);
        QString error;
        auto values = body.size() > maxSourceSize ? std::nullopt : parse(body, &error);
        if (body.size() > maxSourceSize)
            error = QStringLiteral("The remote configuration source is too large");
        completion(std::move(values), error);
    });
}

// Reads the file at once but hands over the result through finishLater(), so the completion does
// not run inside fetch().
void RemoteConfigClient::readFile(const QString &path, const SourceCompletion &completion)
{
    QFile file(path);
    std::optional<QVariantMap> values;
    QString error;
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("The remote configuration source could not be read");
    } else if (file.size() > maxSourceSize) {
        error = QStringLiteral("The remote configuration source is too large");
    } else {
        values = parse(file.read(maxSourceSize + 1), &error);
    }
    finishLater([completion, values = std::move(values), error]() { completion(values, error); });
}

void RemoteConfigClient::finishLater(std::function<void()> work)
{
    // With this as the context, work still waiting is dropped when the client is destroyed.
    QTimer::singleShot(0, this, std::move(work));
}

// Writes to error only on failure, and error must not be null. An array at the top level is
// refused; "{}" is accepted and, once activated, leaves every read to the defaults.
std::optional<QVariantMap> RemoteConfigClient::parse(const QByteArray &bytes, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        *error = QStringLiteral("The remote configuration source is not a JSON object");
        return std::nullopt;
    }
    return doc.object().toVariantMap();
}

QString RemoteConfigClient::storagePath() const
{
    return Sandbox::applicationSupportDirectory() + QStringLiteral("/RemoteConfig.json");
}

void RemoteConfigClient::load()
{
    QFile file(storagePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The file can hold two sets, hence a limit above that of a single source. Content that does
    // not parse gives an empty object, and the client starts without stored values.
    const QJsonObject root = QJsonDocument::fromJson(file.read(4 * maxSourceSize)).object();
    m_active = root.value(QStringLiteral("active")).toObject().toVariantMap();
    // Keeps an absent set apart from an empty one: activate() ignores the first but applies the
    // second.
    if (root.value(QStringLiteral("pending")).isObject())
        m_pending = root.value(QStringLiteral("pending")).toObject().toVariantMap();
    const QString fetched = root.value(QStringLiteral("lastSuccess")).toString();
    // A text that is not a date gives an invalid time, which makes the next fetch read the source.
    if (!fetched.isEmpty())
        m_lastSuccess = QDateTime::fromString(fetched, Qt::ISODateWithMs);
}

void RemoteConfigClient::save() const
{
    QJsonObject root { { QStringLiteral("active"), QJsonObject::fromVariantMap(m_active) } };
    if (m_pending)
        root.insert(QStringLiteral("pending"), QJsonObject::fromVariantMap(*m_pending));
    // Stored in UTC, so the time read back is the same instant even if the time zone has changed.
    if (m_lastSuccess.isValid())
        root.insert(QStringLiteral("lastSuccess"), m_lastSuccess.toUTC().toString(Qt::ISODateWithMs));
    // A cache: a write that fails keeps the values of the last one.
    FileWriting::replaceFile(storagePath(), QJsonDocument(root).toJson(QJsonDocument::Compact));
}
