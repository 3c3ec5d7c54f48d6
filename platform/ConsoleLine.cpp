/*
 * Prints a line to standard output, flushed as it is written.
 */
#include "platform/ConsoleLine.h"

#include <QTextStream>

void printLine(const QString &line)
{
    QTextStream(stdout) << line << Qt::endl;
}
