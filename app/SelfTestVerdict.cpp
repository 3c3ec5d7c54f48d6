#include "app/SelfTestVerdict.h"

#include "app/AppLog.h"

SelfTestVerdict::SelfTestVerdict()
    : m_unreported(QStringLiteral("No analytics to report"))
{
}

int SelfTestVerdict::exitCode(bool tourPassed, int qmlWarnings) const
{
    if (unreportedPageViews() > 0)
        qCWarning(lcApp) << unreportedPageViews() << "page views went unreported";
    return tourPassed && qmlWarnings == 0 && unreportedPageViews() == 0 ? 0 : 1;
}
