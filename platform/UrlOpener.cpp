#include "platform/UrlOpener.h"

#include "platform/Shared.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QJSEngine>

UrlOpener::UrlOpener(QObject *parent)
    : QObject(parent)
{
}

UrlOpener &UrlOpener::shared()
{
    return Shared<UrlOpener>::get();
}

UrlOpener *UrlOpenerForeign::create(QQmlEngine *, QJSEngine *)
{
    UrlOpener *opener = &UrlOpener::shared();
    QJSEngine::setObjectOwnership(opener, QJSEngine::CppOwnership);
    return opener;
}

bool UrlOpener::openUrl(const QUrl &url)
{
    // A relative or malformed URL has no handler; refusing it early keeps the
    // desktop from guessing at it as a local path.
    if (!url.isValid() || url.isRelative())
        return false;
    m_requested.append(url);
    emit urlRequested(url);
    return launch(url);
}

bool UrlOpener::launch(const QUrl &url)
{
    // Offscreen (tests, page renders) there is no desktop session to hand a URL to;
    // starting a browser from there would only leak out of the sandboxed run.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return false;
    return QDesktopServices::openUrl(url);
}
