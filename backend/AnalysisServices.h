#pragma once

#include "model/Exercise.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

struct Food;

// Where the analysis queue stores what an analysis produced: foods (with photo and cloud
// copy), corrected foods, exercises and the streak day of a food logged for today.
// Every call is made on the main thread and every completion runs there.
class AnalysisStore
{
public:
    virtual ~AnalysisStore() = default;
    // Saves the photo (when not null) under the food's image name, starts the cloud copy,
    // inserts the food; done runs once it is inserted, refused (with the store's reason)
    // instead when the store would not take it.
    virtual void addFood(const Food &food, const QImage &photo, std::function<void()> done,
        std::function<void(const QString &)> refused)
        = 0;
    // A food an analysis answered with, handed to addFood once its card's bar settled:
    // noted so that a process killed before then names it at the next start, and
    // forgotten when it will not be stored (its account ended). A store that keeps nothing
    // across runs notes nothing.
    virtual void noteFoodInHand(const Food &food) { Q_UNUSED(food) }
    virtual void forgetFoodInHand(const QUuid &id) { Q_UNUSED(id) }
    // A correction (its own id) of the stored food existing that an analysis answered with,
    // handed to updateFoodFixed once its card's bar settled: noted with what it writes
    // (corrected), so that a process killed before then names it at the next start when the
    // food does not hold it; forgetFoodInHand(correction) once it is stored, refused or
    // dropped.
    virtual void noteCorrectionInHand(const QUuid &correction, const Food &existing, const Food &corrected)
    {
        Q_UNUSED(correction)
        Q_UNUSED(existing)
        Q_UNUSED(corrected)
    }
    // Overwrites the stored food with food.id and records a fix-food edit with the issue;
    // the error's description when the store refused (nothing of it is stored then).
    virtual std::optional<QString> updateFoodFixed(const Food &food, const QString &issue) = 0;
    // Exercise rows; the error's description when the store refused.
    virtual std::optional<QString> addExercise(const Exercise &exercise) = 0;
    virtual std::optional<QString> updateExercise(const Exercise &exercise) = 0;
    // Whether an exercise with the id is stored (a re-described one is then replaced).
    virtual bool hasExercise(const QUuid &id) = 0;
    // Records the date's day as a logged streak day; done runs once it is recorded.
    virtual void recordLoggedDay(const QDateTime &date, std::function<void()> done) = 0;
};

// A local notice: title and body only, shown after a non-repeating interval.
struct AnalysisNotice
{
    QString identifier;
    QString title;
    QString body;
    double triggerSeconds = 1.0;

    bool operator==(const AnalysisNotice &) const = default;
};

// Posts the queue's local notices. The default records them and reports success;
// the app replaces it with the notification centre.
class AnalysisNotifier
{
public:
    using Completion = std::function<void(const std::optional<QString> &errorDescription)>;
    virtual ~AnalysisNotifier() = default;
    virtual void add(const AnalysisNotice &notice, Completion completion);

    const QList<AnalysisNotice> &posted() const { return m_posted; }
    void clear() { m_posted.clear(); }

private:
    QList<AnalysisNotice> m_posted;
};

// Work the app asks to finish even when it leaves the foreground, named per analysis
// ("food-<id>", "exercise-<id>"). The desktop keeps running anyway, so this only keeps
// the register of what is in flight.
class BackgroundTasks
{
public:
    using TaskId = quint64;
    virtual ~BackgroundTasks() = default;
    virtual TaskId begin(const QString &name);
    virtual void end(TaskId id);
    QStringList activeNames() const;
    // Every name ever begun, in order.
    const QStringList &history() const { return m_history; }

private:
    QHash<TaskId, QString> m_active;
    QStringList m_history;
    TaskId m_next = 1;
};

class QCoreApplication;

// Announces that the app is about to terminate (the application's quit), so work in
// flight can warn the user. Tests emit willTerminate on their own instance.
class AppTermination : public QObject
{
    Q_OBJECT
public:
    // app: whose quit is announced; none for an instance that only announces by hand.
    explicit AppTermination(QCoreApplication *app = nullptr, QObject *parent = nullptr);

signals:
    void willTerminate();
};
