#pragma once

#include <QSqlError>
#include <QString>

#include <exception>

// The error a store operation throws: a domain, a code and a readable description.
class StoreError : public std::exception
{
public:
    StoreError(QString domain, int code, QString description)
        : m_domain(std::move(domain))
        , m_code(code)
        , m_description(std::move(description))
        , m_what(m_description.toUtf8())
    {
    }

    static StoreError fromSql(const QSqlError &error)
    {
        bool ok = false;
        const int code = error.nativeErrorCode().toInt(&ok);
        return StoreError(QStringLiteral("SQLite"), ok ? code : 1, error.text());
    }

    const QString &domain() const { return m_domain; }
    int code() const { return m_code; }
    const QString &localizedDescription() const { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_domain;
    int m_code = 0;
    QString m_description;
    QByteArray m_what;
};
