#pragma once

#include <QString>
#include <QtGlobal>

// Counts the warnings whose text starts with a given text while it lives, passing every
// message on to the handler installed before it. The self-test holds one for the warnings
// that mean a page lost what it should have reported, which print but break nothing.
class WarningWatch
{
public:
    explicit WarningWatch(QString prefix);
    ~WarningWatch();
    WarningWatch(const WarningWatch &) = delete;
    WarningWatch &operator=(const WarningWatch &) = delete;

    int count() const { return m_count; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QString m_prefix;
    int m_count = 0;
    QtMessageHandler m_previous = nullptr;
    WarningWatch *m_outer = nullptr;
};
