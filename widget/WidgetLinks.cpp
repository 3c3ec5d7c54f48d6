#include "widget/WidgetLinks.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace WidgetLinks {

QString appProgram()
{
    const QString here = QCoreApplication::applicationDirPath();
    // Installed beside the widget, or the app's place in the build tree.
    for (const QString &candidate :
        { here + QStringLiteral("/brivo"), here + QStringLiteral("/../../app/main/brivo") }) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return info.canonicalFilePath();
    }
    return QStandardPaths::findExecutable(QStringLiteral("brivo"));
}

bool launchApp(const QUrl &link)
{
    const QString program = appProgram();
    if (!program.isEmpty()) {
        // Only the fixed links of the widgets are ever passed: nothing from outside reaches
        // the command line.
        const QStringList arguments = link.isEmpty() ? QStringList() : QStringList { link.toString() };
        return QProcess::startDetached(program, arguments);
    }
    return !link.isEmpty() && QDesktopServices::openUrl(link);
}

} // namespace WidgetLinks
