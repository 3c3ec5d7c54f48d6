/*
 * Joins three results into one exit code: the tour's findings and the QML warnings handed in, and
 * the count its own watch has kept since construction. The object must exist before the pages
 * open, as earlier warnings are not counted. A failure is logged in sections, and an empty section
 * is left out.
 */
#include "app/SelfTestVerdict.h"

#include "app/AppLog.h"

SelfTestVerdict::SelfTestVerdict()
    : m_unreported(QStringLiteral("No analytics to report"))
{
}

int SelfTestVerdict::exitCode(const QStringList &tourFindings, const QStringList &qmlWarnings) const
{
    if (tourFindings.isEmpty() && qmlWarnings.isEmpty() && unreportedPageViews() == 0)
        return 0;
    const auto plural = [](qsizetype count) { return count == 1 ? QString() : QStringLiteral("s"); };
    // The lines logged from here on start with other text than the watch's prefix, so the report
    // does not raise the count it prints at its end.
    qCWarning(lcApp).noquote() << QStringLiteral("The self-test failed:");
    if (!tourFindings.isEmpty()) {
        qCWarning(lcApp).noquote() << QStringLiteral("The page tour found %1 thing%2 wrong:")
                                          .arg(tourFindings.size())
                                          .arg(plural(tourFindings.size()));
        for (const QString &finding : tourFindings)
            qCWarning(lcApp).noquote() << QStringLiteral("  ") + finding;
    }
    if (!qmlWarnings.isEmpty()) {
        // A warning of a page that opens several times comes as often: said once, counted.
        QStringList distinct = qmlWarnings;
        distinct.removeDuplicates();
        // One arg() call fills both %2 marks: 3 gives "3 errors or warnings", 1 gives "1 error or
        // warning".
        qCWarning(lcApp).noquote() << QStringLiteral("The QML engine gave %1 error%2 or warning%2:")
                                          .arg(qmlWarnings.size())
                                          .arg(plural(qmlWarnings.size()));
        for (const QString &warning : std::as_const(distinct)) {
            // Counted in the full list: for a, a, b the heading says 3, then come "a (2 times)"
            // and "b".
            const qsizetype times = qmlWarnings.count(warning);
            qCWarning(lcApp).noquote() << QStringLiteral("  ") + warning
                    + (times > 1 ? QStringLiteral(" (%1 times)").arg(times) : QString());
        }
    }
    if (unreportedPageViews() > 0)
        qCWarning(lcApp).noquote() << QStringLiteral("%1 page view%2 went unreported")
                                          .arg(unreportedPageViews())
                                          .arg(plural(unreportedPageViews()));
    return 1;
}
