#pragma once

#include "app/WarningWatch.h"

#include <QStringList>

// What the self-test ends with: it passes only when the page tour found nothing wrong, the
// QML engine printed no error or warning, and every page view reached the analytics. A
// page that was given no analytics loses its views without breaking, saying so in a
// warning; the verdict counts those warnings from its making on.
class SelfTestVerdict
{
public:
    SelfTestVerdict();

    int unreportedPageViews() const { return m_unreported.count(); }
    // 0 when all is well, else 1. A failure is said on standard error, last, under the line
    // "The self-test failed:": each thing the tour found on a line of its own under one
    // that counts them (a finding names its page, its control's name or text and its
    // object), each error or warning of the QML engine whole (its file, line and what it
    // is about, a binding loop's property), once with how often it came, and the count of
    // lost page views. What came long before the end stays findable without scrolling back.
    int exitCode(const QStringList &tourFindings, const QStringList &qmlWarnings) const;

private:
    WarningWatch m_unreported;
};
