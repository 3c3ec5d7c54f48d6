#include "FakePortal.h"
#include "platform/PortalFileChooser.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTest>

// The desktop's file chooser reached through the desktop portal on a session bus of the
// test's own, with a stand-in portal: what a request puts on the bus, and how each answer
// (a file, a cancel, a failure, no portal at all) comes back as one signal.
class TestPortalFileChooser : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrivateSessionBus> m_bus;

    static FileChooserRequest saveRequest()
    {
        return { .title = QStringLiteral("Save the meal card"),
            .saveMode = true,
            .acceptLabel = QStringLiteral("Save"),
            .nameFilters = { QStringLiteral("*.png") },
            .filterLabel = QStringLiteral("PNG pictures"),
            .fileName = QStringLiteral("Oat porridge.png"),
            .folder = QStringLiteral("/home/someone/Pictures") };
    }
    static FileChooserRequest openRequest()
    {
        return { .title = QStringLiteral("Choose a photo of your meal"),
            .saveMode = false,
            .acceptLabel = QStringLiteral("Open"),
            .nameFilters = { QStringLiteral("*.png"), QStringLiteral("*.jpg") },
            .filterLabel = QStringLiteral("Pictures"),
            .fileName = {},
            .folder = {} };
    }
    // One signal of the three, for the request: "chosen <file>", "cancelled" or "unavailable".
    static QString answerOf(int id, QSignalSpy &chosen, QSignalSpy &cancelled, QSignalSpy &unavailable)
    {
        QStringList answers;
        for (const auto &args : std::as_const(chosen))
            answers << QStringLiteral("chosen %1 %2")
                           .arg(args.at(0).toInt() == id)
                           .arg(args.at(1).toUrl().toLocalFile());
        for (const auto &args : std::as_const(cancelled))
            answers << QStringLiteral("cancelled %1").arg(args.at(0).toInt() == id);
        for (const auto &args : std::as_const(unavailable))
            answers << QStringLiteral("unavailable %1").arg(args.at(0).toInt() == id);
        return answers.join(u'|');
    }

private slots:
    void initTestCase()
    {
        m_bus = std::make_unique<PrivateSessionBus>();
        QVERIFY2(!m_bus->address().isEmpty(), "dbus-daemon could not be started");
    }
    void cleanupTestCase() { m_bus.reset(); }

    // What a request says to the portal: the call, its title, the token that names its
    // request object, the filters in the portal's form, the name and folder offered.
    void requestReachesThePortal_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("save the card") << true;
        QTest::newRow("open a photo") << false;
    }
    void requestReachesThePortal()
    {
        QFETCH(bool, save);
        FakeFileChooserPortal portal;
        portal.file = QStringLiteral("/home/someone/Pictures/lunch.png");
        QVERIFY(portal.publish(m_bus->connect(QStringLiteral("portal-request"))));
        PortalFileChooser chooser;
        const QDBusConnection client = m_bus->connect(QStringLiteral("client-request"));
        chooser.setBus(client);
        QSignalSpy chosen(&chooser, &PortalFileChooser::chosen);

        const FileChooserRequest request = save ? saveRequest() : openRequest();
        const int id = chooser.ask(request);
        QTRY_COMPARE(portal.calls.size(), 1);
        const FakeFileChooserPortal::Call call = portal.calls.constFirst();
        QCOMPARE(call.method, save ? QStringLiteral("SaveFile") : QStringLiteral("OpenFile"));
        QCOMPARE(call.parentWindow, QString());
        QCOMPARE(call.title, request.title);
        const QString token = call.options.value(QStringLiteral("handle_token")).toString();
        QVERIFY(!token.isEmpty());
        QCOMPARE(call.handle.section(u'/', -2, -2), client.baseService().mid(1).replace(u'.', u'_'));
        QCOMPARE(call.options.value(QStringLiteral("accept_label")).toString(), request.acceptLabel);
        QCOMPARE(call.options.value(QStringLiteral("modal")).toBool(), true);
        QCOMPARE(call.filtersSignature, QStringLiteral("a(sa(us))"));
        QCOMPARE(call.filters.size(), 1);
        QCOMPARE(call.filters.constFirst().first, request.filterLabel);
        QList<QPair<uint, QString>> rules;
        for (const QString &glob : request.nameFilters)
            rules << qMakePair(0u, glob) << qMakePair(0u, glob.toUpper());
        QCOMPARE(call.filters.constFirst().second, rules);
        if (save) {
            QCOMPARE(call.options.value(QStringLiteral("current_name")).toString(), request.fileName);
            QCOMPARE(call.options.value(QStringLiteral("current_folder")).toByteArray(),
                QByteArray("/home/someone/Pictures\0", 23));
        } else {
            QCOMPARE(call.options.value(QStringLiteral("multiple")).toBool(), false);
            QVERIFY(!call.options.contains(QStringLiteral("current_name")));
            QVERIFY(!call.options.contains(QStringLiteral("current_folder")));
        }
        QTRY_COMPARE(chosen.size(), 1);
        QCOMPARE(chosen.constFirst().at(0).toInt(), id);
        QCOMPARE(chosen.constFirst().at(1).toUrl(), QUrl::fromLocalFile(portal.file));
    }

    // Each request ends in exactly one answer: the file, a cancel (nothing to do), or
    // unavailable (the caller then opens its own chooser) where there is no portal, no
    // file chooser in it, or the portal failed.
    void everyRequestIsAnsweredOnce_data()
    {
        QTest::addColumn<QString>("portal");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("expected");
        using Answer = FakeFileChooserPortal::Answer;
        QTest::newRow("file chosen") << "chooser" << int(Answer::File) << "chosen 1 /tmp/card.png";
        QTest::newRow("cancelled") << "chooser" << int(Answer::Cancel) << "cancelled 1";
        QTest::newRow("the dialog failed") << "chooser" << int(Answer::Fail) << "unavailable 1";
        QTest::newRow("the call was refused") << "chooser" << int(Answer::ErrorReply) << "unavailable 1";
        QTest::newRow("a portal without a file chooser") << "other" << int(Answer::File) << "unavailable 1";
        QTest::newRow("no portal on the bus") << "none" << int(Answer::File) << "unavailable 1";
        QTest::newRow("no session bus") << "no bus" << int(Answer::File) << "unavailable 1";
    }
    void everyRequestIsAnsweredOnce()
    {
        QFETCH(QString, portal);
        QFETCH(int, answer);
        QFETCH(QString, expected);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        FakeFileChooserPortal stand;
        stand.answer = FakeFileChooserPortal::Answer(answer);
        stand.file = QStringLiteral("/tmp/card.png");
        if (portal != QLatin1String("none") && portal != QLatin1String("no bus"))
            QVERIFY(stand.publish(
                m_bus->connect(QStringLiteral("portal ") + tag), portal == QLatin1String("chooser")));
        PortalFileChooser chooser;
        // Without a bus handed in, the chooser looks for the session bus, which this test
        // process has none of.
        if (portal != QLatin1String("no bus"))
            chooser.setBus(m_bus->connect(QStringLiteral("client ") + tag));
        QSignalSpy chosen(&chooser, &PortalFileChooser::chosen);
        QSignalSpy cancelled(&chooser, &PortalFileChooser::cancelled);
        QSignalSpy unavailable(&chooser, &PortalFileChooser::unavailable);

        const int id = chooser.ask(saveRequest());
        // Never before the caller has the request's number.
        QCOMPARE(chosen.size() + cancelled.size() + unavailable.size(), 0);
        QTRY_COMPARE(chosen.size() + cancelled.size() + unavailable.size(), 1);
        QCOMPARE(answerOf(id, chosen, cancelled, unavailable), expected);
        QCOMPARE(stand.calls.size(), portal == QLatin1String("chooser") ? 1 : 0);

        // The same chooser asked again answers again, once.
        const int second = chooser.ask(saveRequest());
        QVERIFY(second != id);
        QTRY_COMPARE(chosen.size() + cancelled.size() + unavailable.size(), 2);
    }

    // A request given up while its dialog is open closes the dialog, and its late answer
    // is dropped.
    void withdrawnRequestClosesItsDialog()
    {
        FakeFileChooserPortal portal;
        portal.answer = FakeFileChooserPortal::Answer::Hold;
        QVERIFY(portal.publish(m_bus->connect(QStringLiteral("portal-withdraw"))));
        PortalFileChooser chooser;
        chooser.setBus(m_bus->connect(QStringLiteral("client-withdraw")));
        QSignalSpy chosen(&chooser, &PortalFileChooser::chosen);
        QSignalSpy cancelled(&chooser, &PortalFileChooser::cancelled);
        QSignalSpy unavailable(&chooser, &PortalFileChooser::unavailable);

        const int id = chooser.ask(openRequest());
        QTRY_COMPARE(portal.calls.size(), 1);
        const QString handle = portal.calls.constFirst().handle;
        chooser.withdraw(id);
        QTRY_COMPARE(portal.closed, QStringList { handle });
        portal.respond(handle, 0, QStringLiteral("/tmp/late.png"));
        // A request asked after it is answered as usual, so the late answer had its chance.
        portal.answer = FakeFileChooserPortal::Answer::Cancel;
        chooser.ask(openRequest());
        QTRY_COMPARE(cancelled.size(), 1);
        QCOMPARE(chosen.size(), 0);
        QCOMPARE(unavailable.size(), 0);
    }
};

QTEST_MAIN(TestPortalFileChooser)
#include "tst_portalfilechooser.moc"
