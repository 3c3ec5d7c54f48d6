#include "capture/MediaModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcMedia, "brivo.capture.media")

const QString moduleFolder = QStringLiteral("/Brivo/Media");

bool holdsModule(const QString &importPath)
{
    return !importPath.isEmpty() && QFileInfo::exists(importPath + moduleFolder + QStringLiteral("/qmldir"));
}
} // namespace

namespace MediaModule {

QString importPath()
{
    // The installed layout first, so a build tree left behind never shadows the installed
    // program's own module.
    if (QCoreApplication::instance()) {
        const QString installed = QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/')
            + QStringLiteral(BRIVO_MEDIA_INSTALLED_IMPORT_PATH));
        if (holdsModule(installed))
            return installed;
    }
    const QString built = QStringLiteral(BRIVO_MEDIA_BUILD_IMPORT_PATH);
    return holdsModule(built) ? built : QString();
}

QString libraryPath()
{
    const QString folder = importPath();
    if (folder.isEmpty())
        return {};
    const QString path = folder + moduleFolder + QLatin1Char('/') + QStringLiteral(BRIVO_MEDIA_LIBRARY);
    return QFileInfo::exists(path) ? path : QString();
}

MediaBackend *backend()
{
    // Loaded once; a library that failed to load is not tried again, so the reason is
    // logged once.
    static MediaBackend *const loaded = []() -> MediaBackend * {
        const QString path = libraryPath();
        if (path.isEmpty()) {
            qCWarning(lcMedia).noquote()
                << "brivo: the camera and dictation are unavailable: the module Brivo.Media was not found";
            return nullptr;
        }
        // Every symbol is bound now: a library that does not fit this program fails here,
        // not at its first call. It stays loaded for the life of the process.
        QLibrary library(path);
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        const auto make
            = reinterpret_cast<BrivoMediaBackendFunction>(library.resolve(BRIVO_MEDIA_BACKEND_SYMBOL));
        MediaBackend *backend = make ? make() : nullptr;
        if (!backend)
            qCWarning(lcMedia).noquote()
                << "brivo: the camera and dictation are unavailable:" << library.errorString();
        return backend;
    }();
    return loaded;
}

} // namespace MediaModule
