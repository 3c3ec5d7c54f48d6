#pragma once

#include "platform/Clock.h"

#include <QDateTime>
#include <QObject>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;

// Stand-in for the hosted remote-configuration service. Values come from three layers:
// the activated set (what reads answer), else the registered defaults, else nothing.
// A fetch reads a flat JSON object of key -> value from the source named by the
// "remoteConfigSource" setting (a file path, a file: URL or an http(s) URL); activate()
// makes the last fetched object the active set. Fetched and active sets survive restarts
// in a file under the data root. Completions arrive later on the client's thread, never
// inside the call that started them. The source is a deployment setting: it is never
// printed, not even inside an error text.
class RemoteConfigClient : public QObject
{
    Q_OBJECT
public:
    enum class FetchStatus { NoFetchYet, Success, Failure, Throttled };
    // error is set when the status is Failure (or Throttled).
    using FetchCompletion = std::function<void(FetchStatus status, const std::optional<QString> &error)>;

    explicit RemoteConfigClient(QObject *parent = nullptr);
    ~RemoteConfigClient() override;

    // Replaces the registered defaults.
    virtual void setDefaults(const QVariantMap &defaults);
    // Fetches unless a fetch younger than expiration already succeeded (then it answers
    // Success without reading the source). Fetched values wait for activate().
    virtual void fetch(std::chrono::seconds expiration, FetchCompletion completion);
    // Makes the last fetched values the active ones; nothing happens if none are pending.
    virtual void activate();
    // fetch() with minimumFetchInterval(), then activate() on success; the completion
    // receives Success, or Failure with the error.
    virtual void fetchAndActivate(FetchCompletion completion);

    // The active value of key, else its default, else an invalid QVariant.
    virtual QVariant value(const QString &key) const;
    // Typed reads; an absent key gives the empty text, false or 0.
    QString stringValue(const QString &key) const;
    bool boolValue(const QString &key) const;
    double numberValue(const QString &key) const;

    FetchStatus lastFetchStatus() const { return m_lastStatus; }
    std::chrono::seconds minimumFetchInterval() const { return m_minimumFetchInterval; }
    void setMinimumFetchInterval(std::chrono::seconds interval) { m_minimumFetchInterval = interval; }

    // Largest source accepted, in bytes.
    static constexpr qint64 maxSourceSize = 1024 * 1024;

    static RemoteConfigClient &shared();

public:
    // The clock for the fetch throttle; the system clock unless the composition root or a test
    // hands in another.
    void setClock(const Clock &clock) { m_clock = &clock; }

private:
    using SourceCompletion = std::function<void(std::optional<QVariantMap> values, const QString &error)>;
    void readSource(SourceCompletion completion);
    void readFile(const QString &path, const SourceCompletion &completion);
    void finishLater(std::function<void()> work);
    static std::optional<QVariantMap> parse(const QByteArray &bytes, QString *error);
    void load();
    void save() const;
    QString storagePath() const;

    QVariantMap m_defaults;
    QVariantMap m_active;
    std::optional<QVariantMap> m_pending;
    QDateTime m_lastSuccess;
    FetchStatus m_lastStatus = FetchStatus::NoFetchYet;
    std::chrono::seconds m_minimumFetchInterval { 12 * 60 * 60 };
    QNetworkAccessManager *m_network = nullptr;
    const Clock *m_clock = &Clock::system();
};
