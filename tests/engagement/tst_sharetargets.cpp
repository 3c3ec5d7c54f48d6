/*
 * Checks which share targets a desktop offers and what each one does with a finished card.
 * StubDesktop answers the availability questions from plain fields and records URLs and mail
 * attachments instead of launching anything, so a test sets the fields, shares, and reads the
 * records back. Some tests call a target directly; others go through ShareSheetViewModel, which
 * needs setDesktop and loadPlatforms before share. Saving to a file takes two steps: share asks
 * for a file and keeps the card waiting, then saveTo or cancelSave settles it.
 */
#include "engagement/ShareSheetViewModel.h"
#include "engagement/ShareTargets.h"
#include "platform/AnalyticsClient.h"
#include "platform/Clipboard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

class ShareTargetsEventRecorder : public AnalyticsClient
{
public:
    void track(const QString &event, const QVariantMap &properties) override
    {
        // Keeps the whole property map, so a test can require that an event carries the platform
        // and nothing else.
        events.append({ event, properties });
    }
    QList<QPair<QString, QVariantMap>> events;
};

// The desktop with its checks answered by the test; hand-offs that would launch a
// program are recorded instead.
class StubDesktop : public ShareDesktop
{
public:
    explicit StubDesktop(AnalyticsClient *analytics = nullptr, bool withClipboard = true)
        : ShareDesktop(analytics)
    {
        // Without a clipboard the base class is never given one, yet the member still holds the
        // "before" text, so tests can read it in either case.
        if (withClipboard)
            setClipboard(&copied);
        // What was on the clipboard before the share.
        auto *before = new QMimeData;
        before->setText(QStringLiteral("before"));
        copied.setMimeData(before);
    }
    bool hasSchemeHandler(const QString &scheme) const override { return schemes.contains(scheme); }
    bool hasMailHandoff() const override { return mail; }
    bool openUrl(const QUrl &url) override
    {
        // Recorded before answering, so a refused URL also shows up in the list. An empty list
        // therefore means that no opening was even tried.
        opened.append(url);
        return opens;
    }
    bool composeMail(const QString &path) override
    {
        // Only the path is kept, not the image. The tests read the file itself afterwards, which
        // works because the card stays on disk after the share.
        attachments.append(path);
        return true;
    }
    QString picturesFolder() const override { return pictures; }

    QStringList schemes;
    bool mail = false;
    bool opens = true;
    QString pictures;
    QList<QUrl> opened;
    QStringList attachments;
    MemoryClipboard copied;
};

// A card of exactly the size the share step accepts, 800 by 1500. The tests also use its size as
// the reference for telling a proper render from a failed one.
QImage card()
{
    QImage image(ShareSheetViewModel::CardWidth, ShareSheetViewModel::CardHeight, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    return image;
}

// Reads the display names in list order, so comparing the result checks the order of the targets
// as well as their presence.
QStringList names(const ShareSheetViewModel &vm)
{
    QStringList list;
    for (const QVariant &platform : vm.platforms())
        list.append(platform.toMap().value(QStringLiteral("name")).toString());
    return list;
}

} // namespace

// The share targets usable on a desktop, and the share step's rules.
class TestShareTargets : public QObject
{
    Q_OBJECT

private slots:
    void availability_data()
    {
        QTest::addColumn<QStringList>("schemes");
        QTest::addColumn<bool>("mail");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("bare desktop")
            << QStringList {} << false << QStringList { QStringLiteral("Copy"), QStringLiteral("Other") };
        QTest::newRow("mail only") << QStringList {} << true
                                   << QStringList { QStringLiteral("Messages"), QStringLiteral("Copy"),
                                          QStringLiteral("Other") };
        QTest::newRow("story app only")
            << QStringList { QStringLiteral("instagram") } << false
            << QStringList { QStringLiteral("Instagram"), QStringLiteral("Copy"), QStringLiteral("Other") };
        // Both schemes and mail are present, yet the list has four entries: a handler for snapchat
        // does not make Snapchat a usable target.
        QTest::newRow("everything") << QStringList { QStringLiteral("instagram"), QStringLiteral("snapchat") }
                                    << true
                                    << QStringList { QStringLiteral("Instagram"), QStringLiteral("Messages"),
                                           QStringLiteral("Copy"), QStringLiteral("Other") };
        // The story URL is opened with the instagram-stories scheme, but availability hangs on
        // instagram: this row has only the former and gets no Instagram entry.
        QTest::newRow("another scheme is not the story app")
            << QStringList { QStringLiteral("instagram-stories") } << false
            << QStringList { QStringLiteral("Copy"), QStringLiteral("Other") };
    }

    void availability()
    {
        QFETCH(QStringList, schemes);
        QFETCH(bool, mail);
        QFETCH(QStringList, expected);

        StubDesktop desktop;
        desktop.schemes = schemes;
        desktop.mail = mail;
        QStringList utility;
        // The list is checked twice, here straight from the utility and below through the view
        // model, so a filter or reordering added in only one of them shows up.
        for (const auto &platform : ShareablePlatformUtility::availablePlatforms(desktop))
            utility.append(platform->name());
        QCOMPARE(utility, expected);

        ShareSheetViewModel vm;
        vm.setDesktop(&desktop);
        vm.loadPlatforms();
        QCOMPARE(names(vm), expected);
        // Every target left out says why, Snapchat always among them.
        QCOMPARE(vm.unavailable().size(), 5 - expected.size());
        QVERIFY(vm.unavailable().first().contains(QStringLiteral("Snapchat")));

        // Asked again each time: a desktop that changed gives a new list.
        desktop.mail = !mail;
        vm.loadPlatforms();
        QCOMPARE(names(vm).contains(QStringLiteral("Messages")), !mail);
    }

    // Only a share that worked is reported and closes the sheet; the event names the
    // target by its id.
    void shareStep_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QImage>("image");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("clipboard");
        QTest::addColumn<bool>("expectShared");

        QTest::newRow("copy") << QStringLiteral("copy") << card() << true << true << true;
        QTest::newRow("instagram") << QStringLiteral("instagram_story") << card() << true << true << true;
        QTest::newRow("messages") << QStringLiteral("messages") << card() << true << true << true;
        QTest::newRow("card not drawn") << QStringLiteral("copy") << QImage() << true << true << false;
        // Half the card's width and height, as a render at another pixel ratio could produce. It
        // must be refused, not scaled up.
        QTest::newRow("card drawn at screen scale")
            << QStringLiteral("copy") << card().scaled(400, 750) << true << true << false;
        QTest::newRow("story app refuses the URL")
            << QStringLiteral("instagram_story") << card() << false << true << false;
        // Snapchat is never in the loaded list, so asking for it by id has to fail with a message
        // even though the card is fine.
        QTest::newRow("target not listed") << QStringLiteral("snapchat") << card() << true << true << false;
        QTest::newRow("copy without a clipboard")
            << QStringLiteral("copy") << card() << true << false << false;
        QTest::newRow("story without a clipboard")
            << QStringLiteral("instagram_story") << card() << true << false << false;
        // Nothing is shared before the user has chosen a file.
        QTest::newRow("other before a file is chosen")
            << QStringLiteral("native") << card() << true << true << false;
    }

    void shareStep()
    {
        QFETCH(QString, platform);
        QFETCH(QImage, image);
        QFETCH(bool, opens);
        QFETCH(bool, clipboard);
        QFETCH(bool, expectShared);

        QTemporaryDir pictures;
        ShareTargetsEventRecorder analytics;
        StubDesktop desktop(&analytics, clipboard);
        // The first scheme makes Instagram available and the second is the one its story URL uses.
        // With mail also on, each row's target is listed except Snapchat, so the other failures
        // come from the card, the clipboard, the refused URL or the pending file choice.
        desktop.schemes = { QStringLiteral("instagram"), QStringLiteral("instagram-stories") };
        desktop.mail = true;
        desktop.opens = opens;
        desktop.pictures = pictures.path();

        ShareSheetViewModel vm;
        vm.setDesktop(&desktop);
        vm.loadPlatforms();
        // Created after loading and before sharing, so it counts only what the share itself asks
        // for.
        QSignalSpy close(&vm, &ShareSheetViewModel::closeRequested);

        QCOMPARE(vm.share(platform, image), expectShared);
        QCOMPARE(close.size(), expectShared ? 1 : 0);
        if (expectShared) {
            QCOMPARE(analytics.events.size(), 1);
            QCOMPARE(analytics.events.first().first, QStringLiteral("food_shared"));
            QCOMPARE(
                analytics.events.first().second, (QVariantMap { { QStringLiteral("platform"), platform } }));
        } else {
            QVERIFY(analytics.events.isEmpty());
            // A share that returns false must leave the user something to go on: either a file
            // choice is pending, as for native, or a message explains the failure.
            QVERIFY(vm.choosingFile() || !vm.message().isEmpty());
            // A failed render hands nothing to any target.
            if (image.size() != card().size()) {
                QCOMPARE(desktop.copied.mimeData()->text(), QStringLiteral("before"));
                QVERIFY(desktop.opened.isEmpty());
            }
        }
    }

    void copyLeavesOnePng()
    {
        StubDesktop desktop;
        CopyToClipboard copy;
        QVERIFY(copy.share(card(), desktop).shared);
        const QMimeData *data = desktop.copied.mimeData();
        QVERIFY(data);
        // Exactly one format: the old text must not survive beside the image, and no second image
        // format may be added.
        QCOMPARE(data->formats(), QStringList { QStringLiteral("image/png") });
        const QImage back = QImage::fromData(data->data(QStringLiteral("image/png")), "PNG");
        QCOMPARE(back.size(), QSize(800, 1500));
    }

    void storyPutsStickerAndOpensStoryUrl()
    {
        StubDesktop desktop;
        desktop.schemes = { QStringLiteral("instagram"), QStringLiteral("instagram-stories") };
        InstagramStory story;
        QVERIFY(story.share(card(), desktop).shared);
        const QMimeData *data = desktop.copied.mimeData();
        QVERIFY(data);
        // The story travels on the clipboard as three entries, two colours written as "#rrggbb"
        // text and the sticker as PNG bytes. The URL opened afterwards carries only the source
        // application, so the clipboard has to be filled for the story to have any content.
        QCOMPARE(data->data(InstagramStory::topColorType), QByteArray("#c9bcb0"));
        QCOMPARE(data->data(InstagramStory::bottomColorType), QByteArray("#f5dddd"));
        QCOMPARE(
            QImage::fromData(data->data(InstagramStory::stickerImageType), "PNG").size(), QSize(800, 1500));
        QCOMPARE(desktop.opened,
            QList<QUrl> { QUrl(QStringLiteral("instagram-stories://share?source_application=")
                + InstagramStory::sourceApplication) });
    }

    void messagesAttachesImagePng()
    {
        StubDesktop desktop;
        desktop.mail = true;
        MessagesApp messages;
        QVERIFY(messages.share(card(), desktop).shared);
        QCOMPARE(desktop.attachments.size(), 1);
        const QString path = desktop.attachments.first();
        // Only the file name is fixed; the folder before it is left open, and
        // mailCardsGoAtTheNextStart expects that folder to be cleared away too.
        QVERIFY(path.endsWith(QStringLiteral("/image.png")));
        QCOMPARE(QImage(path).size(), QSize(800, 1500));
        // The share leaves the file for the mail program, so the test deletes it itself.
        QFile::remove(path);
    }

    // The card handed to the mail program stays for it to read; the next start removes
    // what earlier runs left, and nothing else in the cache.
    void mailCardsGoAtTheNextStart()
    {
        // The neighbour file goes into the same cache location before any card exists, so a
        // clean-up that emptied the whole cache would take it along and fail the last check.
        const QDir cache(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
        QVERIFY(cache.mkpath(QStringLiteral("keep")));
        QFile kept(cache.filePath(QStringLiteral("keep/note.txt")));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("kept");
        kept.close();

        QString path;
        {
            // The block ends this desktop's life, standing for the first run of the application.
            // The card must outlast it, because a mail program may read the attachment after the
            // application has closed.
            StubDesktop desktop;
            desktop.mail = true;
            MessagesApp messages;
            QVERIFY(messages.share(card(), desktop).shared);
            path = desktop.attachments.constFirst();
            QVERIFY(QFile::exists(path)); // the mail program has yet to read it
        }
        QVERIFY(QFile::exists(path));

        // Constructing a desktop is the whole "next start": the clean-up happens in the
        // constructor, so no further call is needed before the checks. Giving two desktops to one
        // running application would therefore remove a card that is still waiting to be read.
        StubDesktop nextStart;
        QVERIFY(!QFile::exists(path));
        QVERIFY(!QFileInfo::exists(QFileInfo(path).path()));
        QVERIFY(QFile::exists(kept.fileName()));
    }

    // "Other" asks for a file, then saves the card there and opens it with the image
    // application; only a saved card counts as shared. A test answers in place of the dialog.
    void otherSavesToTheChosenFile_data()
    {
        QTest::addColumn<QString>("chosen"); // relative to a temporary folder; empty: cancelled
        QTest::addColumn<QString>("saved");
        QTest::addColumn<bool>("viewer");
        QTest::addColumn<bool>("expectShared");

        QTest::newRow("png chosen") << QStringLiteral("card.png") << QStringLiteral("card.png") << true
                                    << true;
        QTest::newRow("suffix added") << QStringLiteral("card") << QStringLiteral("card.png") << true << true;
        QTest::newRow("upper-case suffix kept")
            << QStringLiteral("card.PNG") << QStringLiteral("card.PNG") << true << true;
        // Whether the desktop has an image viewer or not, the saved file is not opened.
        QTest::newRow("no image viewer")
            << QStringLiteral("card.png") << QStringLiteral("card.png") << false << true;
        QTest::newRow("cancelled") << QString() << QString() << true << false;
        // The missing folder is not created for the user; the save fails and nothing is shared.
        QTest::newRow("folder missing") << QStringLiteral("gone/card.png") << QString() << true << false;
        QTest::newRow("not on this computer")
            << QStringLiteral("https://example.com/card.png") << QString() << true << false;
    }

    void otherSavesToTheChosenFile()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, saved);
        QFETCH(bool, viewer);
        QFETCH(bool, expectShared);

        QTemporaryDir folder;
        ShareTargetsEventRecorder analytics;
        StubDesktop desktop(&analytics);
        desktop.opens = viewer;
        desktop.pictures = folder.path();
        ShareSheetViewModel vm;
        // The slash in the name is deliberate: used as it is, it would read as a folder separator
        // in the file name. The suggestion asked for below has a space in its place.
        vm.setPreview({ { QStringLiteral("name"), QStringLiteral("Soup/Stew") } });
        vm.setDesktop(&desktop);
        vm.loadPlatforms();
        QSignalSpy asked(&vm, &ShareSheetViewModel::fileRequested);
        QSignalSpy close(&vm, &ShareSheetViewModel::closeRequested);

        // False here means "not yet", not "failed": the card is now waiting and the view model has
        // asked for a file, passing the suggested name and the starting folder.
        QVERIFY(!vm.share(QStringLiteral("native"), card()));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().at(0).toString(), QStringLiteral("Soup Stew.png"));
        QCOMPARE(asked.first().at(1).toUrl(), QUrl::fromLocalFile(folder.path()));
        QVERIFY(vm.choosingFile());
        QVERIFY(desktop.opened.isEmpty());

        if (chosen.isEmpty()) {
            vm.cancelSave();
        } else {
            // Entries with a scheme are used as they stand, to test a URL that is not a local
            // file; the others are placed in the temporary folder, so "card" becomes a path inside
            // it.
            const QUrl url = chosen.contains(QStringLiteral("://"))
                ? QUrl(chosen)
                : QUrl::fromLocalFile(folder.filePath(chosen));
            QCOMPARE(vm.saveTo(url), expectShared);
        }
        QVERIFY(!vm.choosingFile());
        QCOMPARE(close.size(), expectShared ? 1 : 0);
        // Every outcome leaves a message, a cancelled choice included, while only a successful
        // save closes the sheet and is reported.
        QVERIFY(!vm.message().isEmpty());
        if (expectShared) {
            const QString path = folder.filePath(saved);
            QCOMPARE(QImage(path).size(), QSize(800, 1500));
            QVERIFY(desktop.opened.isEmpty());
            QCOMPARE(vm.message(), QStringLiteral("Saved to ") + QDir::toNativeSeparators(path));
            QCOMPARE(analytics.events.size(), 1);
            QCOMPARE(
                analytics.events.first().second.value(QStringLiteral("platform")), QStringLiteral("native"));
        } else {
            QVERIFY(analytics.events.isEmpty());
            QVERIFY(desktop.opened.isEmpty());
            // A failed or cancelled save must not leave a partial or empty file behind in the
            // chosen folder.
            QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList {});
        }
        // The waiting card is gone: a late answer shares nothing.
        QVERIFY(!vm.saveTo(QUrl::fromLocalFile(folder.filePath(QStringLiteral("late.png")))));
        QCOMPARE(analytics.events.size(), expectShared ? 1 : 0);
    }

    void suggestedFileName_data()
    {
        QTest::addColumn<QString>("meal");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QStringLiteral("Oats") << QStringLiteral("Oats.png");
        // A run of refused characters becomes a single space: the star and the backslash between c
        // and d together give one, not two.
        QTest::newRow("refused characters") << QStringLiteral("a/b:c*\\d") << QStringLiteral("a b c d.png");
        QTest::newRow("hidden-file dots") << QStringLiteral("..rc") << QStringLiteral("rc.png");
        // A name of spaces alone leaves nothing to build on, so a fixed name is used.
        QTest::newRow("no name") << QStringLiteral("  ") << QStringLiteral("Brivo meal.png");
    }

    void suggestedFileName()
    {
        QFETCH(QString, meal);
        QFETCH(QString, expected);
        QCOMPARE(NativeShare::suggestedFileName(meal), expected);
    }

    void snapchatDoesNothing()
    {
        StubDesktop desktop;
        // The scheme is registered on purpose, so the refusal comes from the target itself and not
        // from a missing handler.
        desktop.schemes = { QStringLiteral("snapchat") };
        Snapchat snapchat;
        QVERIFY(!snapchat.isAvailable(desktop, nullptr));
        QVERIFY(!snapchat.share(card(), desktop).shared);
        QCOMPARE(desktop.copied.mimeData()->text(), QStringLiteral("before"));
        QVERIFY(desktop.opened.isEmpty());
    }

    void cardTexts_data()
    {
        QTest::addColumn<QVariantMap>("preview");
        QTest::addColumn<QString>("servings");
        QTest::addColumn<bool>("hasScore");

        const QVariantMap base { { QStringLiteral("name"), QStringLiteral("Oats") },
            { QStringLiteral("calories"), 300 }, { QStringLiteral("quantity"), 1.0 },
            { QStringLiteral("healthScore"), 7 } };
        QVariantMap two = base;
        two.insert(QStringLiteral("quantity"), 2.0);
        QVariantMap half = base;
        half.insert(QStringLiteral("quantity"), 0.5);
        QVariantMap noScore = base;
        // The key stays in the map with a null value, so hasHealthScore has to look at the value
        // and not just at whether the key exists.
        noScore.insert(QStringLiteral("healthScore"), QVariant::fromValue(nullptr));
        // A single serving shows no count at all; other quantities get an "x" followed by the
        // count, with 0.5 written as the half character.
        QTest::newRow("one serving") << base << QString() << true;
        QTest::newRow("two servings") << two << QStringLiteral("x2") << true;
        QTest::newRow("half a serving") << half << QStringLiteral("x\u00BD") << true;
        QTest::newRow("no health score") << noScore << QString() << false;
    }

    void cardTexts()
    {
        QFETCH(QVariantMap, preview);
        QFETCH(QString, servings);
        QFETCH(bool, hasScore);

        ShareSheetViewModel vm;
        vm.setPreview(preview);
        QCOMPARE(vm.name(), QStringLiteral("Oats"));
        QCOMPARE(vm.servingsText(), servings);
        QCOMPARE(vm.hasHealthScore(), hasScore);
        // No photo named: the card shows the placeholder.
        QVERIFY(vm.photoUrl().isEmpty());
    }
};

// A GUI application is needed here for the clipboard data and images, unlike a test of plain text
// functions.
QTEST_MAIN(TestShareTargets)
#include "tst_sharetargets.moc"
