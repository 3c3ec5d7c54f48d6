#pragma once

// Recording stand-ins for what the analysis queue talks to besides the network: the store,
// the analytics client and a backend client whose answers a test hands over by hand.
// Header-only; included by the queue tests.

#include "backend/APIClient.h"
#include "backend/AnalysisServices.h"
#include "model/Food.h"
#include "platform/AnalyticsClient.h"

#include <QHash>
#include <QJsonDocument>
#include <QSet>

#include <functional>

// Keeps every write instead of storing it; can be told to refuse exercise writes and
// corrections.
class RecordingAnalysisStore : public AnalysisStore
{
public:
    void addFood(const Food &food, const QImage &photo, std::function<void()> done,
        std::function<void(const QString &)>) override
    {
        addedFoods.append(food);
        addedWithPhoto.append(!photo.isNull());
        if (onAddFood)
            onAddFood(food);
        done();
    }
    void noteFoodInHand(const Food &food) override { inHand.insert(food.id, food); }
    void forgetFoodInHand(const QUuid &id) override { inHand.remove(id); }
    void noteCorrectionInHand(const QUuid &correction, const Food &existing, const Food &corrected) override
    {
        Q_UNUSED(existing)
        inHand.insert(correction, corrected);
    }
    std::optional<QString> updateFoodFixed(const Food &food, const QString &issue) override
    {
        if (fixFailure)
            return fixFailure;
        fixedFoods.append({ food, issue });
        return std::nullopt;
    }
    std::optional<QString> addExercise(const Exercise &exercise) override
    {
        if (exerciseFailure)
            return exerciseFailure;
        addedExercises.append(exercise);
        return std::nullopt;
    }
    std::optional<QString> updateExercise(const Exercise &exercise) override
    {
        if (exerciseFailure)
            return exerciseFailure;
        updatedExercises.append(exercise);
        return std::nullopt;
    }
    bool hasExercise(const QUuid &id) override { return storedExercises.contains(id); }
    void recordLoggedDay(const QDateTime &date, std::function<void()> done) override
    {
        streakDays.append(date);
        done();
    }

    // What is noted as in hand and not forgotten yet, by the id it was noted under: the
    // food, or what a correction writes.
    QHash<QUuid, Food> inHand;
    QList<Food> addedFoods;
    QList<bool> addedWithPhoto;
    QList<std::pair<Food, QString>> fixedFoods;
    QList<Exercise> addedExercises;
    QList<Exercise> updatedExercises;
    QSet<QUuid> storedExercises; // what hasExercise() finds
    QList<QDateTime> streakDays;
    std::optional<QString> exerciseFailure;
    std::optional<QString> fixFailure;
    std::function<void(const Food &)> onAddFood;
};

// Keeps every tracked event.
class RecordingAnalytics : public AnalyticsClient
{
public:
    struct Event
    {
        QString name;
        QVariantMap properties;
    };
    void track(const QString &event, const QVariantMap &properties) override
    {
        events.append({ event, properties });
    }
    QStringList names() const
    {
        QStringList out;
        for (const Event &e : events)
            out.append(e.name);
        return out;
    }
    QList<Event> events;
};

// A backend client that answers only when the test says so.
class ControlledClient : public APIClient
{
public:
    struct Sent
    {
        QString path;
        std::optional<QJsonObject> input;
        TransferHandler done;
        bool answered = false;
    };

    void send(const QString &path, HTTPMethod, const std::optional<QJsonObject> &input, QObject *,
        TransferHandler done) override
    {
        sent.append({ path, input, std::move(done) });
    }

    // Answers request index with a body (or a transport outcome).
    void answer(int index, const QByteArray &body)
    {
        Sent &s = sent[index];
        s.answered = true;
        s.done({ Transfer::Outcome::answered, body });
    }
    void fail(int index, Transfer::Outcome outcome = Transfer::Outcome::network)
    {
        Sent &s = sent[index];
        s.answered = true;
        s.done({ outcome, {} });
    }

    static QByteArray success(const QJsonObject &data)
    {
        return QJsonDocument(QJsonObject { { "success", true }, { "data", data } })
            .toJson(QJsonDocument::Compact);
    }
    static QByteArray refusal(const QString &error)
    {
        return QJsonDocument(QJsonObject { { "success", false }, { "error", error } })
            .toJson(QJsonDocument::Compact);
    }

    QList<Sent> sent;
};
