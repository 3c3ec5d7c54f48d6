#include "MainWindowFixture.h"
#include "food/FoodRoutes.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

// What a share says once the share sheet has closed, in the real main window: "Copy"
// shows "Copied" with the card on the clipboard, "Other" shows "Saved to <file>" and opens
// nothing. Shared twice from the same page, it says so both times.
class TestShareNotices : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    QByteArray m_realHome;
    QList<QUrl> m_opened;

public slots:
    // Stands in for the desktop's handler of local files, so nothing is launched.
    void openFile(const QUrl &url) { m_opened.append(url); }

private:
    QQuickItem *shown(const char *name) const
    {
        QQuickItem *item = child(name);
        return item && item->isVisible() && item->opacity() > 0 ? item : nullptr;
    }

private slots:
    void init()
    {
        m_realHome = qgetenv("HOME");
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("HOME", QFile::encodeName(m_home->path()));
        m_opened.clear();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openFile");
        openMainWindow(true);
    }
    void cleanup()
    {
        closeMainWindow();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        qputenv("HOME", m_realHome);
        m_home.reset();
    }

    void shareSaysWhatItDid_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("Copy") << QStringLiteral("share_copy");
        QTest::newRow("Other") << QStringLiteral("share_native");
    }
    void shareSaysWhatItDid()
    {
        QFETCH(QString, target);
        path()->append(SetLogPageLink { .food = mealNow(QStringLiteral("Oat porridge"), 320) });
        QTRY_COMPARE(depth(), 2);
        const QString saved
            = QDir(m_home->filePath(QStringLiteral("Pictures"))).filePath(QStringLiteral("Oat porridge.png"));
        for (int round = 1; round <= 2; ++round) {
            QGuiApplication::clipboard()->setText(QStringLiteral("before"));
            QFile::remove(saved);
            QQuickItem *share = nullptr;
            QTRY_VERIFY((share = shown("shareButton")) && reachable(share));
            clickAt(share);
            QQuickItem *button = nullptr;
            QTRY_VERIFY((button = shown(target.toLatin1().constData())) && reachable(button));
            // No notice of an earlier share lingers while the sheet is open.
            QVERIFY(!shown("shareNotice"));
            clickAt(button);
            QString expected = QStringLiteral("Copied");
            if (target == QLatin1String("share_native")) {
                QQuickItem *save = nullptr;
                QTRY_VERIFY((save = shown("chooserAcceptButton")) && reachable(save));
                clickAt(save);
                QTRY_VERIFY(QFileInfo::exists(saved));
                expected = QStringLiteral("Saved to ") + QDir::toNativeSeparators(saved);
            } else {
                const QMimeData *data = nullptr;
                QTRY_VERIFY((data = QGuiApplication::clipboard()->mimeData())
                    && data->hasFormat(QStringLiteral("image/png")));
                QCOMPARE(QImage::fromData(data->data(QStringLiteral("image/png")), "PNG").size(),
                    QSize(800, 1500));
            }
            QTRY_VERIFY2(
                !shown(target.toLatin1().constData()), qPrintable(QStringLiteral("round %1").arg(round)));
            QQuickItem *notice = nullptr;
            QTRY_VERIFY2((notice = shown("shareNotice")), qPrintable(QStringLiteral("round %1").arg(round)));
            QCOMPARE(notice->property("text").toString(), expected);
            // The notice lies on the page, over its foot, within the window.
            const QRectF rect = sceneRect(notice);
            QVERIFY(rect.top() >= 0 && rect.bottom() <= m_window->height());
            QVERIFY(rect.left() >= 0 && rect.right() <= m_window->width());
            QVERIFY(m_opened.isEmpty());
            // Put away, so the second share must show it again.
            notice->setProperty("text", QString());
            QTRY_VERIFY(!shown("shareNotice"));
        }
    }
};

QTEST_MAIN(TestShareNotices)
#include "tst_sharenotices.moc"
