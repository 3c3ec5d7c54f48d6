#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

// The clipboard pages copy to: the desktop's, through Qt's, and one of the process's own
// that tests hand the app. Both keep exactly what was copied, every format of it, and say
// when it changed.
class TestClipboard : public QObject
{
    Q_OBJECT

    static QMimeData *card()
    {
        auto *data = new QMimeData;
        data->setData(QStringLiteral("image/png"), QByteArray("\x89PNG not really", 15));
        return data;
    }
    static QMimeData *text(const QString &words)
    {
        auto *data = new QMimeData;
        data->setText(words);
        return data;
    }

private slots:
    // What was copied is what it holds, replacing what was there, until it is cleared; each
    // change is told once.
    void holdsWhatWasCopied_data()
    {
        QTest::addColumn<bool>("desktop");
        QTest::newRow("the desktop's") << true;
        QTest::newRow("the process's own") << false;
    }
    void holdsWhatWasCopied()
    {
        QFETCH(bool, desktop);
        DesktopClipboard system(QGuiApplication::clipboard());
        MemoryClipboard own;
        Clipboard &clipboard = desktop ? static_cast<Clipboard &>(system) : own;
        QVERIFY(clipboard.isAvailable());
        QSignalSpy changed(&clipboard, &Clipboard::changed);

        QVERIFY(clipboard.setMimeData(text(QStringLiteral("before\nafter"))));
        QTRY_COMPARE(changed.size(), 1);
        QCOMPARE(clipboard.describe(), QStringList { QStringLiteral("text/plain before\\nafter") });

        QVERIFY(clipboard.setMimeData(card()));
        QTRY_COMPARE(changed.size(), 2);
        QCOMPARE(clipboard.mimeData()->formats(), QStringList { QStringLiteral("image/png") });
        const QStringList described = clipboard.describe();
        QCOMPARE(described.size(), 1);
        QVERIFY2(described.constFirst().startsWith(QStringLiteral("image/png 15 bytes ")),
            qPrintable(described.constFirst()));
        // A different picture reads differently.
        auto *other = card();
        other->setData(QStringLiteral("image/png"), QByteArray("\x89PNG another one", 16));
        clipboard.setMimeData(other);
        QVERIFY(clipboard.describe() != described);

        clipboard.clear();
        QTRY_VERIFY(!clipboard.mimeData() || clipboard.mimeData()->formats().isEmpty());
        QCOMPARE(clipboard.describe(), QStringList());
    }

    // The desktop's holds what Qt's clipboard holds, what another program put there included;
    // the process's own never touches it.
    void theProcesssOwnLeavesTheDesktopsAlone()
    {
        DesktopClipboard system(QGuiApplication::clipboard());
        QSignalSpy told(&system, &Clipboard::changed);
        QGuiApplication::clipboard()->setText(QStringLiteral("from another program"));
        QTRY_VERIFY(!told.isEmpty());
        QCOMPARE(system.mimeData()->text(), QStringLiteral("from another program"));

        MemoryClipboard own;
        own.setMimeData(card());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("from another program"));
        QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/png")));
    }

    // Without a clipboard (no GUI application) nothing is copied, and what was handed over
    // is not kept.
    void withoutAClipboardNothingIsCopied()
    {
        DesktopClipboard none(nullptr);
        QVERIFY(!none.isAvailable());
        QPointer<QMimeData> data = card();
        QVERIFY(!none.setMimeData(data));
        QVERIFY(data.isNull());
        QCOMPARE(none.mimeData(), nullptr);
        QCOMPARE(none.describe(), QStringList());
        none.clear();
    }
};

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
