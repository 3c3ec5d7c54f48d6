#pragma once

#include <memory>

#include <QDateTime>
#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

Q_MOC_INCLUDE("store/Persistence.h")

class PersistenceController;

// Sample histories for looking at the progress tab (the app's page tour and page
// renders): one weight entry, or five years of daily weights with two weeks of meals.
class ProgressSamples : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ProgressSamples(QObject *parent = nullptr);
    ~ProgressSamples() override;

    // One entry of 165 lb, yesterday.
    static void addOneWeight(PersistenceController &store, const QDateTime &now);
    // About 1,800 entries, one a day for five years up to now, drifting from 190 lb to
    // 160 lb; and three meals a day for this week and the one before.
    static void addFiveYears(PersistenceController &store, const QDateTime &now);

    // "one" or "fiveYears", up to the store's current time.
    Q_INVOKABLE void fill(PersistenceController *store, const QString &state) const;
    // A private in-memory store of the samples' own, for views looked at without the app.
    Q_INVOKABLE PersistenceController *sampleStore() const;

private:
    mutable std::unique_ptr<PersistenceController> m_ownStore;
};
