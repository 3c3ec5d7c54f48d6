/*
 * Implements the places a meal card can go and the desktop services they rely on. Each target
 * first answers whether it can work here, using the checks in ShareDesktop, and later encodes the
 * image as PNG and hands it over by clipboard, URL, mail tool or file. Failures come back as a
 * ShareOutcome with a line for the user. Mail shares leave a folder in the cache which the
 * ShareDesktop constructor clears, so a desktop has to be made before the run's first mail share,
 * not after it.
 */
#include "engagement/ShareTargets.h"

#include "platform/Clipboard.h"
#include "platform/FileWriting.h"
#include "platform/Shared.h"
#include "store/FoodImageUtil.h"
#include "ui/FileChooserModel.h"

#include <QBuffer>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QUrlQuery>
#include <QtDebug>

namespace {

// Whether a mimeapps.list or mimeinfo.cache in one of dirs names a handler for type.
bool declaresHandler(const QStringList &files, const QString &type)
{
    // The "=" is part of the key so that a search for x-scheme-handler/instagram does not match a
    // line for x-scheme-handler/instagram-stories.
    const QByteArray key = type.toUtf8() + '=';
    for (const QString &path : files) {
        QFile file(path);
        // Many of the candidate paths need not exist, so a file that cannot be opened is passed
        // over.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            // A key with nothing after the "=" names no application and does not count.
            if (line.startsWith(key) && line.size() > key.size())
                return true;
        }
    }
    return false;
}

} // namespace

// The analytics client is a plain pointer that must outlive this object, while the clipboard is
// held in a QPointer and reads as null once it is destroyed.
ShareDesktop::ShareDesktop(AnalyticsClient *analytics, Clipboard *clipboard, QObject *parent)
    : QObject(parent)
    , m_analytics(analytics)
    , m_clipboard(clipboard)
{
    removeLeftoverCards();
}

void ShareDesktop::removeLeftoverCards()
{
    // Cards attached to mail by an earlier run: the mail program has long read them.
    static const QRegularExpression cardFolder(QStringLiteral("^share-[0-9]+$"));
    const QDir cache(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
    // Links are left out, and the whole name must fit the pattern: share-1700000000000 is removed,
    // share-old stays.
    for (const QString &name : cache.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        if (cardFolder.match(name).hasMatch())
            QDir(cache.filePath(name)).removeRecursively();
}

// Application folders are searched for both the generated cache and the association list,
// configuration folders for the list alone. The files are read anew on each call, so a newly
// installed handler is seen without a restart.
bool ShareDesktop::hasSchemeHandler(const QString &scheme) const
{
    QStringList files;
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
        files << dir + QStringLiteral("/mimeinfo.cache") << dir + QStringLiteral("/mimeapps.list");
    for (const QString &dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        files << dir + QStringLiteral("/mimeapps.list");
    return declaresHandler(files, QStringLiteral("x-scheme-handler/") + scheme);
}

bool ShareDesktop::hasMailHandoff() const
{
    // Looks for the tool on the PATH; it does not tell whether a mail account is set up.
    return !QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty();
}

bool ShareDesktop::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

// True means that xdg-email was started, not that a draft was opened or sent. The arguments go as
// a list without a shell, so spaces in the path need no quoting.
bool ShareDesktop::composeMail(const QString &attachmentPath)
{
    return QProcess::startDetached(
        QStringLiteral("xdg-email"), { QStringLiteral("--attach"), attachmentPath });
}

QString ShareDesktop::picturesFolder() const
{
    return FileChooserModel::startFolder();
}

ShareDesktop *ShareDesktopForeign::create(QQmlEngine *, QJSEngine *)
{
    // The app installs its own; a QML test without one gets a clipboard of its own.
    if (!Shared<ShareDesktop>::isSet()) {
        auto *desktop = new ShareDesktop;
        // The desktop is the clipboard's parent, so the two are destroyed together.
        auto *clipboard = new MemoryClipboard(desktop);
        desktop->setClipboard(clipboard);
        Shared<ShareDesktop>::set(desktop);
    }
    ShareDesktop *desktop = &Shared<ShareDesktop>::get();
    // Without this the QML engine would take the singleton as its own and delete it, leaving
    // Shared with a dangling pointer.
    QJSEngine::setObjectOwnership(desktop, QJSEngine::CppOwnership);
    return desktop;
}

// Answers no on every desktop, so the sheet lists this target only among the unavailable ones,
// with this reason.
bool Snapchat::isAvailable(const ShareDesktop &, QString *whyNot) const
{
    if (whyNot)
        *whyNot = QStringLiteral("Snapchat has no way to take a card from this computer.");
    return false;
}

// The answer for targets that share directly; one whose savesToChosenFile() is true has to
// override it.
ShareOutcome ShareablePlatform::shareToFile(const QImage &, const QString &, ShareDesktop &)
{
    return { false, QStringLiteral("This way of sharing does not save files.") };
}

ShareOutcome Snapchat::share(const QImage &, ShareDesktop &)
{
    return { false, QStringLiteral("Snapchat has no way to take a card from this computer.") };
}

// These strings form the hand-off: the first goes into the story URL, the others are the clipboard
// formats that carry the sticker and the two background colours.
const QString InstagramStory::sourceApplication = QStringLiteral("com.ostrel.Brivo");
const QString InstagramStory::stickerImageType = QStringLiteral("com.instagram.sharedSticker.stickerImage");
const QString InstagramStory::topColorType = QStringLiteral("com.instagram.sharedSticker.backgroundTopColor");
const QString InstagramStory::bottomColorType
    = QStringLiteral("com.instagram.sharedSticker.backgroundBottomColor");

bool InstagramStory::isAvailable(const ShareDesktop &desktop, QString *whyNot) const
{
    const bool available = desktop.hasSchemeHandler(QStringLiteral("instagram"));
    if (!available && whyNot)
        *whyNot = QStringLiteral("Instagram is not installed on this computer.");
    return available;
}

// Runs in a fixed order: check the handler, encode the card, fill the clipboard, then open the
// story URL. The sticker must be in place before the URL opens the app that reads it.
ShareOutcome InstagramStory::share(const QImage &image, ShareDesktop &desktop)
{
    const QUrl story(QStringLiteral("instagram-stories://share?source_application=") + sourceApplication);
    // Checks the scheme of the story URL itself, before the clipboard is touched, so a missing
    // handler leaves the user's copied content alone.
    if (!desktop.hasSchemeHandler(story.scheme())) {
        qInfo().noquote() << QStringLiteral("Sorry the application is not installed");
        return { false, QStringLiteral("Instagram is not installed on this computer.") };
    }
    const QByteArray png = FoodImageUtil::pngData(image);
    Clipboard *clipboard = desktop.clipboard();
    if (png.isEmpty() || !clipboard || !clipboard->isAvailable())
        return { false, QStringLiteral("The card could not be handed to Instagram.") };
    auto *sticker = new QMimeData;
    sticker->setData(stickerImageType, png);
    sticker->setData(topColorType, QByteArrayLiteral("#c9bcb0"));
    sticker->setData(bottomColorType, QByteArrayLiteral("#f5dddd"));
    clipboard->setMimeData(sticker);
    // The sticker leaves the clipboard after its lifetime, unless something else has
    // replaced it by then.
    QTimer::singleShot(stickerLifetimeMs, clipboard, [clipboard] {
        // The clipboard is also the timer's context object, so if it is destroyed within the
        // 300,000 ms the call is dropped and this pointer is not used.
        const QMimeData *current = clipboard->mimeData();
        if (current && current->hasFormat(stickerImageType))
            clipboard->clear();
    });
    if (!desktop.openUrl(story))
        return { false, QStringLiteral("Instagram could not be opened.") };
    return { true, {} };
}

bool MessagesApp::isAvailable(const ShareDesktop &desktop, QString *whyNot) const
{
    const bool available = desktop.hasMailHandoff();
    if (!available && whyNot)
        *whyNot = QStringLiteral("No mail program is set up to send the card.");
    return available;
}

ShareOutcome MessagesApp::share(const QImage &image, ShareDesktop &desktop)
{
    const QByteArray png = FoodImageUtil::pngData(image);
    // The mail program reads the attachment after this returns, so the file stays in a
    // folder of its own under the cache until the app's next start removes it.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // The name must keep fitting the pattern in removeLeftoverCards(), or the folders would pile
    // up in the cache.
    const QString folder
        = cache + QStringLiteral("/share-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    const QString path = folder + QStringLiteral("/image.png");
    // The empty check comes first, so a card that cannot be encoded leaves no folder behind.
    if (png.isEmpty() || !QDir().mkpath(folder))
        return { false, QStringLiteral("The card could not be attached.") };
    // replaceFile() gives a value that tests true when the write failed.
    if (FileWriting::replaceFile(path, png))
        return { false, QStringLiteral("The card could not be attached.") };
    if (!desktop.composeMail(path))
        return { false, QStringLiteral("The mail program could not be opened.") };
    return { true, {} };
}

ShareOutcome CopyToClipboard::share(const QImage &image, ShareDesktop &desktop)
{
    const QByteArray png = FoodImageUtil::pngData(image);
    Clipboard *clipboard = desktop.clipboard();
    // Everything that can fail is checked before the clipboard is changed, so a failed copy keeps
    // what was there.
    if (png.isEmpty() || !clipboard || !clipboard->isAvailable()) {
        qInfo().noquote() << QStringLiteral("Failed to convert image to data");
        return { false, QStringLiteral("The card could not be copied.") };
    }
    auto *data = new QMimeData;
    data->setData(QStringLiteral("image/png"), png);
    clipboard->setMimeData(data);
    return { true, QStringLiteral("Copied") };
}

QString NativeShare::suggestedFileName(const QString &mealName)
{
    static const QRegularExpression refused(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    QString name = mealName;
    name.replace(refused, QStringLiteral(" "));
    // Collapses the spaces left by refused characters: "Soup: beans/rice" ends as "Soup beans
    // rice.png".
    name = name.simplified();
    // A name of dots alone would be no name, or a hidden file.
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    // Trimmed again because the cut at 80 can end on a space, and removing dots can leave one in
    // front, as in "... soup".
    name = name.left(80).trimmed();
    // Reached for an empty name and for one made only of dots or refused characters, such as
    // "///".
    if (name.isEmpty())
        name = QStringLiteral("Brivo meal");
    return name + QStringLiteral(".png");
}

// The suffix is added, not exchanged: "card.PNG" stays, "card.jpg" becomes "card.jpg.png" and
// "card" becomes "card.png".
QString NativeShare::pngPath(const QString &path)
{
    if (QFileInfo(path).suffix().compare(QStringLiteral("png"), Qt::CaseInsensitive) == 0)
        return path;
    return path + QStringLiteral(".png");
}

// Only an answer for a caller that skips savesToChosenFile(); the view model asks that first and
// goes through shareToFile().
ShareOutcome NativeShare::share(const QImage &, ShareDesktop &)
{
    return { false, QStringLiteral("Choose where to save the card.") };
}

ShareOutcome NativeShare::shareToFile(const QImage &image, const QString &chosenPath, ShareDesktop &desktop)
{
    // Has to come before pngPath(), which would turn an empty path into a file called ".png".
    if (chosenPath.isEmpty())
        return { false, QStringLiteral("The card was not saved.") };
    const QString path = pngPath(chosenPath);
    const QByteArray png = FoodImageUtil::pngData(image);
    // Written beside the target and renamed over it when complete: a failed write leaves
    // a file that was there before untouched.
    if (png.isEmpty() || FileWriting::replaceFile(path, png, FileWriting::Access::userFile))
        return { false, QStringLiteral("The card could not be saved to ") + QDir::toNativeSeparators(path) };
    // Saved is shared: the user takes the file on from where they put it.
    return { true, QStringLiteral("Saved to ") + QDir::toNativeSeparators(path) };
}

std::vector<std::unique_ptr<ShareablePlatform>> ShareablePlatformUtility::allPlatforms()
{
    // Each call makes new objects that the caller owns. Their order here is the order in which the
    // sheet shows them.
    std::vector<std::unique_ptr<ShareablePlatform>> all;
    all.push_back(std::make_unique<Snapchat>());
    all.push_back(std::make_unique<InstagramStory>());
    all.push_back(std::make_unique<MessagesApp>());
    all.push_back(std::make_unique<CopyToClipboard>());
    all.push_back(std::make_unique<NativeShare>());
    return all;
}

std::vector<std::unique_ptr<ShareablePlatform>> ShareablePlatformUtility::availablePlatforms(
    const ShareDesktop &desktop)
{
    std::vector<std::unique_ptr<ShareablePlatform>> available;
    for (auto &platform : allPlatforms())
        if (platform->isAvailable(desktop))
            available.push_back(std::move(platform));
    return available;
}
