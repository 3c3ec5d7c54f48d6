#pragma once

#include "backend/LogError.h"

#include <optional>
#include <variant>

namespace RouteError {

// A route's refusal seen through the card role: its recovery and texts are the functions
// declared beside its type, found by the type itself wherever the route is declared (a
// page's own route comes after this header).
template<class E> LogErrorRecoveryAction recoveryActionOf(E error)
{
    return recoveryAction(error);
}
template<class E> LogErrorTexts displayTextsOf(E error)
{
    return displayTexts(error);
}

} // namespace RouteError

// The failure of one backend request, generic over the route's own refusal type.
template<class E> class ErrorResponse final : public LogErrorCompatible
{
public:
    enum class Kind {
        server, // the backend refused; carries the route's error
        network, // the transfer failed or timed out
        invalidDataFormat, // the request could not be encoded or the answer decoded
        responseFetchError, // no URL could be formed or the answer was not HTTP
    };

    static ErrorResponse server(E error) { return ErrorResponse(Kind::server, error); }
    static ErrorResponse network() { return ErrorResponse(Kind::network); }
    static ErrorResponse invalidDataFormat() { return ErrorResponse(Kind::invalidDataFormat); }
    // reason: why no request could be made, said on the card in place of the usual advice.
    static ErrorResponse responseFetchError(const QString &reason = {})
    {
        ErrorResponse error(Kind::responseFetchError);
        error.m_reason = reason;
        return error;
    }

    Kind kind() const { return m_kind; }
    // The route's error; present only for server.
    std::optional<E> serverError() const { return m_error; }

    LogErrorRecoveryAction recoveryAction() const override
    {
        return m_kind == Kind::server ? RouteError::recoveryActionOf(*m_error)
                                      : LogErrorRecoveryAction::retry;
    }

    LogErrorTexts displayTexts() const override
    {
        switch (m_kind) {
        case Kind::server:
            return RouteError::displayTextsOf(*m_error);
        case Kind::network:
            // Any failed connection (no network, no answer, a refused or timed-out one).
            return { QStringLiteral("Connection failed"),
                QStringLiteral("Please check your connection and try again"), QStringLiteral("Retry") };
        case Kind::invalidDataFormat:
            return { QStringLiteral("Error processing food"),
                QStringLiteral("Please check your connection and try again"), QStringLiteral("Retry") };
        case Kind::responseFetchError:
            break;
        }
        return { QStringLiteral("Error contacting servers"),
            m_reason.isEmpty() ? QStringLiteral("Please check your internet connection and try again")
                               : m_reason,
            QStringLiteral("Retry") };
    }

    QString description() const override
    {
        switch (m_kind) {
        case Kind::server:
            return QStringLiteral("server(%1)").arg(rawValue(*m_error));
        case Kind::network:
            return QStringLiteral("network");
        case Kind::invalidDataFormat:
            return QStringLiteral("invalidDataFormat");
        case Kind::responseFetchError:
            break;
        }
        return QStringLiteral("responseFetchError");
    }

    bool operator==(const ErrorResponse &other) const
    {
        return m_kind == other.m_kind && m_error == other.m_error;
    }

private:
    explicit ErrorResponse(Kind kind, std::optional<E> error = std::nullopt)
        : m_kind(kind)
        , m_error(error)
    {
    }

    Kind m_kind;
    std::optional<E> m_error;
    QString m_reason;
};

// Either the route's decoded answer or its failure; never both.
template<class T, class E> class ApiResult
{
public:
    ApiResult(T value)
        : m_value(std::move(value))
    {
    }
    ApiResult(ErrorResponse<E> error)
        : m_value(std::move(error))
    {
    }

    bool isSuccess() const { return std::holds_alternative<T>(m_value); }
    const T &value() const { return std::get<T>(m_value); }
    const ErrorResponse<E> &error() const { return std::get<ErrorResponse<E>>(m_value); }

private:
    std::variant<T, ErrorResponse<E>> m_value;
};
