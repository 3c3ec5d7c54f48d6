#pragma once

#include "app/WarningWatch.h"

// What the self-test ends with: it passes only when every step of the page tour showed
// what it should, the QML engine printed no error or warning, and every page view reached
// the analytics. A page that was given no analytics loses its views without breaking,
// saying so in a warning; the verdict counts those warnings from its making on.
class SelfTestVerdict
{
public:
    SelfTestVerdict();

    int unreportedPageViews() const { return m_unreported.count(); }
    // 0 when the tour passed, else 1 (with a line on standard error for lost page views).
    int exitCode(bool tourPassed, int qmlWarnings) const;

private:
    WarningWatch m_unreported;
};
