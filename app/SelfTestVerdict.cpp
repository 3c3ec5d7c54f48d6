#include "app/SelfTestVerdict.h"

#include "app/AppLog.h"

SelfTestVerdict::SelfTestVerdict()
    : m_unreported(QStringLiteral("No analytics to report"))
{
}

int SelfTestVerdict::exitCode(const QStringList &tourFindings, int qmlWarnings) const
{
    if (!tourFindings.isEmpty()) {
        qCWarning(lcApp).noquote() << QStringLiteral("The page tour found %1 thing%2 wrong:")
                                          .arg(tourFindings.size())
                                          .arg(tourFindings.size() == 1 ? QString() : QStringLiteral("s"));
        for (const QString &finding : tourFindings)
            qCWarning(lcApp).noquote() << QStringLiteral("  ") + finding;
    }
    if (qmlWarnings > 0)
        qCWarning(lcApp) << qmlWarnings << "QML errors or warnings (printed above)";
    if (unreportedPageViews() > 0)
        qCWarning(lcApp) << unreportedPageViews() << "page views went unreported";
    return tourFindings.isEmpty() && qmlWarnings == 0 && unreportedPageViews() == 0 ? 0 : 1;
}
