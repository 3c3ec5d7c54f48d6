#pragma once

#include "platform/Clipboard.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqml.h>

#include <memory>

Q_MOC_INCLUDE("platform/PortalFileChooser.h")

class AnalyticsClient;
class PortalFileChooser;
class QQmlEngine;
class QJSEngine;

// What this desktop offers for sharing a card: the checks behind each target's
// availability and the hand-offs the targets use. Tests replace the checks and record the
// hand-offs (URLs, mail, files), and hand in a clipboard of their own.
class ShareDesktop : public QObject
{
    Q_OBJECT
    // The desktop's own file chooser, asked before the app's own where the card is saved.
    Q_PROPERTY(PortalFileChooser *fileChooser READ fileChooser CONSTANT)

public:
    explicit ShareDesktop(
        AnalyticsClient *analytics = nullptr, Clipboard *clipboard = nullptr, QObject *parent = nullptr);

    // Whether an installed application declares itself the handler of scheme.
    virtual bool hasSchemeHandler(const QString &scheme) const;
    // Whether the desktop's mail hand-off (xdg-email) is installed.
    virtual bool hasMailHandoff() const;

    virtual bool openUrl(const QUrl &url);
    // Opens a mail draft with the file attached.
    virtual bool composeMail(const QString &attachmentPath);
    // The folder the save dialog starts in: the pictures folder, made when it is missing
    // (the home folder when it cannot be).
    virtual QString picturesFolder() const;

    AnalyticsClient *analytics() const { return m_analytics; }
    PortalFileChooser *fileChooser() const { return m_fileChooser; }
    void setFileChooser(PortalFileChooser *chooser) { m_fileChooser = chooser; }
    // The clipboard cards are copied to; null where there is none (targets that need it
    // fail).
    Clipboard *clipboard() const { return m_clipboard; }
    void setClipboard(Clipboard *clipboard) { m_clipboard = clipboard; }

    // Removes the card folders ("share-<ms>" under the cache) that mail shares of earlier
    // runs left for the mail program; the app's desktop does so when it is made at start.
    static void removeLeftoverCards();

private:
    AnalyticsClient *m_analytics;
    QPointer<Clipboard> m_clipboard;
    PortalFileChooser *m_fileChooser = nullptr;
};

struct ShareDesktopForeign
{
    Q_GADGET
    QML_FOREIGN(ShareDesktop)
    QML_NAMED_ELEMENT(ShareDesktop)
    QML_SINGLETON

public:
    static ShareDesktop *create(QQmlEngine *, QJSEngine *);
};

// What a target answers: whether the card went where the user asked, and a line for the
// user (a failure's reason, or where a saved card went).
struct ShareOutcome
{
    bool shared = false;
    QString message;
};

// One place a card can be shared to.
class ShareablePlatform
{
public:
    virtual ~ShareablePlatform() = default;
    // Whether the target can be used here now; when not, why (shown to the user).
    virtual bool isAvailable(const ShareDesktop &desktop, QString *whyNot = nullptr) const = 0;
    virtual ShareOutcome share(const QImage &image, ShareDesktop &desktop) = 0;
    // Whether the user first picks the file the card goes to; such a target shares through
    // shareToFile() once a file has been chosen.
    virtual bool savesToChosenFile() const { return false; }
    virtual ShareOutcome shareToFile(const QImage &image, const QString &path, ShareDesktop &desktop);
    virtual QString icon() const = 0;
    virtual QString name() const = 0;
    // Sent as "platform" with the "food_shared" event.
    virtual QString id() const = 0;
};

class Snapchat : public ShareablePlatform
{
public:
    bool isAvailable(const ShareDesktop &, QString *whyNot) const override;
    ShareOutcome share(const QImage &, ShareDesktop &) override;
    QString icon() const override { return {}; }
    QString name() const override { return QStringLiteral("Snapchat"); }
    QString id() const override { return QStringLiteral("snapchat"); }
};

// The story of the other app: the card goes on the clipboard as its sticker, then the
// story URL opens that app, which reads the sticker.
class InstagramStory : public ShareablePlatform
{
public:
    static const QString sourceApplication;
    static const QString stickerImageType;
    static const QString topColorType;
    static const QString bottomColorType;
    // How long the sticker stays on the clipboard.
    static constexpr int stickerLifetimeMs = 300 * 1000;

    bool isAvailable(const ShareDesktop &desktop, QString *whyNot) const override;
    ShareOutcome share(const QImage &image, ShareDesktop &desktop) override;
    QString icon() const override { return QStringLiteral("InstagramLogo"); }
    QString name() const override { return QStringLiteral("Instagram"); }
    QString id() const override { return QStringLiteral("instagram_story"); }
};

// A mail draft with the card attached as "image.png".
class MessagesApp : public ShareablePlatform
{
public:
    bool isAvailable(const ShareDesktop &desktop, QString *whyNot) const override;
    ShareOutcome share(const QImage &image, ShareDesktop &desktop) override;
    QString icon() const override { return QStringLiteral("MessagesLogo"); }
    QString name() const override { return QStringLiteral("Messages"); }
    QString id() const override { return QStringLiteral("messages"); }
};

// The card as the clipboard's one PNG.
class CopyToClipboard : public ShareablePlatform
{
public:
    bool isAvailable(const ShareDesktop &, QString *) const override { return true; }
    ShareOutcome share(const QImage &image, ShareDesktop &desktop) override;
    QString icon() const override { return QStringLiteral("CopyShareLogo"); }
    QString name() const override { return QStringLiteral("Copy"); }
    QString id() const override { return QStringLiteral("copy"); }
};

// The desktop's own way: the card saved as a PNG where the user chooses in the save
// dialog, from where the user takes it on; nothing is opened.
class NativeShare : public ShareablePlatform
{
public:
    // The file name the save dialog offers: the meal's name, without characters that file
    // systems refuse, or a general name.
    static QString suggestedFileName(const QString &mealName);
    // The chosen path with the ".png" suffix the saved bytes need.
    static QString pngPath(const QString &path);

    bool isAvailable(const ShareDesktop &, QString *) const override { return true; }
    // Nothing is saved before a file has been chosen.
    ShareOutcome share(const QImage &image, ShareDesktop &desktop) override;
    bool savesToChosenFile() const override { return true; }
    ShareOutcome shareToFile(const QImage &image, const QString &path, ShareDesktop &desktop) override;
    QString icon() const override { return QStringLiteral("OtherShareLogo"); }
    QString name() const override { return QStringLiteral("Other"); }
    QString id() const override { return QStringLiteral("native"); }
};

class ShareablePlatformUtility
{
public:
    ShareablePlatformUtility() = delete;

    // Every target in the fixed order Snapchat, Instagram, Messages, Copy, Other.
    static std::vector<std::unique_ptr<ShareablePlatform>> allPlatforms();
    // The targets usable here, in that order; asks the desktop again on every call.
    static std::vector<std::unique_ptr<ShareablePlatform>> availablePlatforms(const ShareDesktop &desktop);
};
