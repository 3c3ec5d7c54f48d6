#pragma once

#include "backend/APIRoute.h"
#include "backend/ErrorResponse.h"
#include "backend/WireJson.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

// The backend client role. A request never throws, never retries and keeps no state;
// its outcome is delivered once, on the thread of the context object, unless the context
// has been destroyed meanwhile (a request may then end at once, unanswered).
class APIClient
{
public:
    // What the transport got back, before the route's records are decoded.
    struct Transfer
    {
        enum class Outcome { answered, network, invalidDataFormat, responseFetchError };
        Outcome outcome = Outcome::network;
        QByteArray body; // for answered
        // Why nothing was sent, in words for the user (a backend that is not set up); empty
        // otherwise.
        QString reason;
    };
    using TransferHandler = std::function<void(const Transfer &)>;

    virtual ~APIClient() = default;

    // Sends one envelope for path/method with the encoded input (none: it could not be
    // encoded, which is an invalidDataFormat without any traffic).
    virtual void send(const QString &path, HTTPMethod method, const std::optional<QJsonObject> &input,
        QObject *context, TransferHandler done)
        = 0;

    template<class Route> using Result = ApiResult<typename Route::ResponseType, typename Route::ErrorType>;

    template<class Route>
    void request(const Route &route, QObject *context, std::function<void(const Result<Route> &)> done)
    {
        send(route.path, route.method, route.input.toJson(), context,
            [done](const Transfer &transfer) { done(decode<Route>(transfer)); });
    }

    // Turns a transfer into the route's result: the response envelope with a boolean
    // "success", then "data" as the route's record or "error" as one of its error texts.
    template<class Route> static Result<Route> decode(const Transfer &transfer)
    {
        using Error = ErrorResponse<typename Route::ErrorType>;
        switch (transfer.outcome) {
        case Transfer::Outcome::network:
            return Error::network();
        case Transfer::Outcome::invalidDataFormat:
            return Error::invalidDataFormat();
        case Transfer::Outcome::responseFetchError:
            return Error::responseFetchError(transfer.reason);
        case Transfer::Outcome::answered:
            break;
        }
        if (!WireJson::isStrictJson(transfer.body))
            return Error::invalidDataFormat();
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(transfer.body, &parseError);
        if (parseError.error != QJsonParseError::NoError || !document.isObject())
            return Error::invalidDataFormat();
        const QJsonObject envelope = document.object();
        const QJsonValue success = envelope.value(QStringLiteral("success"));
        if (!success.isBool())
            return Error::invalidDataFormat();
        if (success.toBool()) {
            if (auto data = Route::ResponseType::fromJson(envelope.value(QStringLiteral("data"))))
                return *data;
            return Error::invalidDataFormat();
        }
        const QJsonValue errorText = envelope.value(QStringLiteral("error"));
        if (!errorText.isString())
            return Error::invalidDataFormat();
        if (auto error = fromRaw<typename Route::ErrorType>(errorText.toString()))
            return Error::server(*error);
        return Error::invalidDataFormat();
    }
};
