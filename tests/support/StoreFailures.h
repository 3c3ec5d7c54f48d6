#pragma once

// What the store's failure path reached in a test: a handler that records each failure
// (what went wrong, the diagnostic line, what a person reads) and leaves by throwing, so
// the test gets control back where the app would end; and the check that what a person
// reads reads as words, not as the diagnostic line. Header-only.

#include "store/Persistence.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// Thrown by the test's failure handler, so the test gets control back where the app
// would end.
struct StoreFailed
{
    QString message;
};

using StoreFailure = PersistenceController::Failure;

// Installs a handler that records what went wrong and the message, and leaves by
// throwing, for the life of a scope.
class RecordingFailureHandler
{
public:
    RecordingFailureHandler()
        : m_previous(PersistenceController::setLoadFailureHandler(
            [this](StoreFailure failure, const QString &message, const QString &explanation) {
                m_failures.append(failure);
                m_messages.append(message);
                m_explanations.append(explanation);
                throw StoreFailed { message };
            }))
    {
    }
    ~RecordingFailureHandler() { PersistenceController::setLoadFailureHandler(std::move(m_previous)); }
    const QStringList &messages() const { return m_messages; }
    const QList<StoreFailure> &failures() const { return m_failures; }
    // What the user was given to read of each failure.
    const QStringList &explanations() const { return m_explanations; }

private:
    QStringList m_messages;
    QStringList m_explanations;
    QList<StoreFailure> m_failures;
    PersistenceController::LoadFailureHandler m_previous;
};

// What a person reads of a failure: sentences that end as sentences, each path on a
// line of its own, and none of the diagnostic line's form (its prefix, its braces, its
// symbols). Empty when it reads so; otherwise what is wrong.
inline QString personWordsFault(const QString &explanation, const QStringList &paths)
{
    if (explanation.contains(QStringLiteral("Unresolved")) || explanation.contains(QStringLiteral("{store")))
        return QStringLiteral("the diagnostic line: ") + explanation;
    for (const QChar c : explanation)
        if (c.isSurrogate() || c.category() == QChar::Symbol_Other)
            return QStringLiteral("a symbol: ") + explanation;
    const QStringList lines = explanation.split(QLatin1Char('\n'));
    if (!lines.constFirst().endsWith(QLatin1Char('.')) || lines.constFirst().size() < 40)
        return QStringLiteral("no sentence first: ") + explanation;
    for (const QString &path : paths)
        if (!lines.contains(path))
            return QStringLiteral("no line of its own for ") + path + QStringLiteral(": ") + explanation;
    return {};
}
