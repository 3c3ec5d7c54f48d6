#pragma once

#include <QString>

// Writes one line of the app's console output to standard output, as the diagnostic
// lines that other tools read are printed.
void printLine(const QString &line);
