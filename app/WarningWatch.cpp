/*
 * Counts warnings from inside Qt's message handler. A handler is a plain function without an
 * object, so a file-wide pointer leads it to the watch; it counts first, then passes the message
 * on or prints it.
 */
#include "app/WarningWatch.h"

#include <cstdio>

namespace {
WarningWatch *active = nullptr;
}

WarningWatch::WarningWatch(QString prefix)
    : m_prefix(std::move(prefix))
    , m_outer(active)
{
    active = this;
    m_previous = qInstallMessageHandler(&WarningWatch::handle);
}

WarningWatch::~WarningWatch()
{
    // The handler goes before the pointer changes, since handle() drops messages when it finds no
    // watch.
    qInstallMessageHandler(m_previous);
    active = m_outer;
}

void WarningWatch::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    WarningWatch *watch = active;
    if (!watch)
        return;
    if (type == QtWarningMsg && message.startsWith(watch->m_prefix))
        ++watch->m_count;
    if (watch->m_previous) {
        watch->m_previous(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
        std::fflush(stderr);
    }
}
