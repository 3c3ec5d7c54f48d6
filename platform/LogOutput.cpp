/*
 * Routes Qt messages through one handler that renames the app's own categories to "default" and
 * passes the rest on unchanged. Output goes to the handler that was there before, or to stderr
 * when there was none.
 */
#include "platform/LogOutput.h"

#include <QtGlobal>

#include <cstdio>
#include <cstring>

namespace {

QtMessageHandler previous = nullptr;

void printPlain(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const char *category = context.category;
    // The 6 is the length of "brivo.", dot included, so "brivo" alone does not match.
    if (category && std::strncmp(category, "brivo.", 6) == 0) {
        // Printed as if it came without a category.
        const QMessageLogContext plain(context.file, context.line, context.function, "default");
        if (previous) {
            previous(type, plain, message);
        } else {
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, plain, message)));
            std::fflush(stderr);
        }
        return;
    }
    if (previous) {
        previous(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
        std::fflush(stderr);
    }
}

} // namespace

void LogOutput::install()
{
    // A second installation would store printPlain as its own predecessor, and each message would
    // then recurse without end.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    previous = qInstallMessageHandler(&printPlain);
}
