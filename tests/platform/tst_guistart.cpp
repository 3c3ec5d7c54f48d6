#include "Displays.h"
#include "platform/GuiStart.h"

#include <QLocalServer>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

// Sets the environment variables for the life of a scope (an empty value removes one),
// and puts back what was there.
class ScopedEnvironment
{
public:
    explicit ScopedEnvironment(const QList<std::pair<const char *, QString>> &values)
    {
        for (const auto &[name, value] : values) {
            m_previous.append({ name, qEnvironmentVariableIsSet(name), qgetenv(name) });
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, value.toLocal8Bit());
        }
    }
    ~ScopedEnvironment()
    {
        for (const Previous &previous : m_previous) {
            if (previous.set)
                qputenv(previous.name, previous.value);
            else
                qunsetenv(previous.name);
        }
    }

private:
    struct Previous
    {
        const char *name;
        bool set;
        QByteArray value;
    };
    QList<Previous> m_previous;
};

// Every variable that decides which platform Qt starts and where it shows.
QList<std::pair<const char *, QString>> environment(const QString &platform = {}, const QString &display = {},
    const QString &wayland = {}, const QString &session = {}, const QString &desktop = {})
{
    return { { "QT_QPA_PLATFORM", platform }, { "DISPLAY", display }, { "WAYLAND_DISPLAY", wayland },
        { "XDG_SESSION_TYPE", session }, { "XDG_CURRENT_DESKTOP", desktop }, { "XDG_SESSION_DESKTOP", {} } };
}

} // namespace

// What the programs find out before their GUI application object exists: which of their
// arguments are Qt's, which platform Qt will start, and whether a window can be opened.
class TestGuiStart : public QObject
{
    Q_OBJECT

private slots:
    // Qt's options, with their values, go to Qt; everything else, the program's own options
    // included, stays with the program, in order.
    void splitsQtsOptionsFromTheProgramsOwn_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("own");
        QTest::addColumn<QStringList>("qt");
        QTest::newRow("none of Qt's") << QStringList { "brivo", "--render", "out", "link" }
                                      << QStringList { "brivo", "--render", "out", "link" } << QStringList {};
        QTest::newRow("-platform and its value")
            << QStringList { "brivo", "-platform", "offscreen", "--self-test" }
            << QStringList { "brivo", "--self-test" } << QStringList { "-platform", "offscreen" };
        QTest::newRow("--platform, two dashes")
            << QStringList { "brivo", "--platform", "xcb", "--bogus" } << QStringList { "brivo", "--bogus" }
            << QStringList { "--platform", "xcb" };
        QTest::newRow("-display of X11")
            << QStringList { "brivo-widget", "--kind", "small", "-display", ":3" }
            << QStringList { "brivo-widget", "--kind", "small" } << QStringList { "-display", ":3" };
        QTest::newRow("flags take no value")
            << QStringList { "brivo", "-reverse", "--help" } << QStringList { "brivo", "--help" }
            << QStringList { "-reverse" };
        QTest::newRow("values after =")
            << QStringList { "brivo", "-qmljsdebugger=port:5555", "-style=fusion" } << QStringList { "brivo" }
            << QStringList { "-qmljsdebugger=port:5555", "-style=fusion" };
        QTest::newRow("-platform last, without its value")
            << QStringList { "brivo", "--version", "-platform" } << QStringList { "brivo", "--version" }
            << QStringList { "-platform" };
        QTest::newRow("a value that looks like an option of Qt's") << QStringList { "brivo", "-platform",
            "-reverse" } << QStringList { "brivo" } << QStringList { "-platform", "-reverse" };
        QTest::newRow("the program's name is never Qt's")
            << QStringList { "-platform" } << QStringList { "-platform" } << QStringList {};
    }
    void splitsQtsOptionsFromTheProgramsOwn()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, own);
        QFETCH(QStringList, qt);
        const GuiStart::Arguments split = GuiStart::split(arguments);
        QCOMPARE(split.own, own);
        QCOMPARE(split.qt, qt);
    }

    // The platforms Qt will try, as Qt picks them: -platform, else QT_QPA_PLATFORM, else the
    // desktop session's, else X11; each without its options.
    void picksThePlatformsAsQtDoes_data()
    {
        QTest::addColumn<QStringList>("qt");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QStringList>("platforms");
        QTest::newRow("nothing chosen") << QStringList {} << ""
                                        << ""
                                        << "" << QStringList { "xcb" };
        QTest::newRow("the variable") << QStringList {} << "offscreen"
                                      << ""
                                      << "" << QStringList { "offscreen" };
        QTest::newRow("-platform over the variable") << QStringList { "-platform", "minimal" } << "offscreen"
                                                     << ""
                                                     << "" << QStringList { "minimal" };
        QTest::newRow("the last -platform")
            << QStringList { "-platform", "minimal", "-platform", "xcb" } << ""
            << ""
            << "" << QStringList { "xcb" };
        QTest::newRow("a list with options") << QStringList {} << "wayland;xcb:nograb"
                                             << ""
                                             << "" << QStringList { "wayland", "xcb" };
        QTest::newRow("a Wayland session") << QStringList {} << ""
                                           << "wayland"
                                           << "KDE" << QStringList { "wayland" };
        QTest::newRow("a Wayland session of GNOME") << QStringList {} << ""
                                                    << "wayland"
                                                    << "ubuntu:GNOME" << QStringList { "xcb" };
        QTest::newRow("an X11 session") << QStringList {} << ""
                                        << "x11"
                                        << "" << QStringList { "xcb" };
        QTest::newRow("the variable over the session") << QStringList {} << "offscreen"
                                                       << "wayland"
                                                       << "KDE" << QStringList { "offscreen" };
    }
    void picksThePlatformsAsQtDoes()
    {
        QFETCH(QStringList, qt);
        QFETCH(QString, variable);
        QFETCH(QString, session);
        QFETCH(QString, desktop);
        QFETCH(QStringList, platforms);
        const ScopedEnvironment env(environment(variable, {}, {}, session, desktop));
        QCOMPARE(GuiStart::platforms(qt), platforms);
    }

    // Whether a window can be opened: a platform that needs no display always can; X11 needs
    // a display named (DISPLAY or -display) whose server answers; Wayland a compositor that
    // answers at its socket. Of several platforms, one that can is enough. The sentence
    // names what is missing.
    void findsWhetherAWindowCanOpen_data()
    {
        QTest::addColumn<QStringList>("qt");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("display"); // "silent" stands for a display no server answers on
        QTest::addColumn<QString>("wayland"); // "listening" for a socket that answers
        QTest::addColumn<QString>("why"); // a part of the sentence; empty: a window can open
        QTest::newRow("offscreen") << QStringList {} << "offscreen"
                                   << ""
                                   << ""
                                   << "";
        QTest::newRow("no display at all")
            << QStringList {} << ""
            << ""
            << ""
            << "no display to open a window on (set DISPLAY or WAYLAND_DISPLAY)";
        QTest::newRow("X11 chosen, no display") << QStringList {} << "xcb"
                                                << ""
                                                << ""
                                                << "no display";
        QTest::newRow("a display that does not answer") << QStringList {} << ""
                                                        << "silent"
                                                        << ""
                                                        << "does not answer";
        QTest::newRow("-display that does not answer") << QStringList { "-display", "silent" } << ""
                                                       << ""
                                                       << ""
                                                       << "does not answer";
        QTest::newRow("not a display name") << QStringList {} << ""
                                            << "no colon here"
                                            << ""
                                            << "is not the name of a display";
        QTest::newRow("only a Wayland display, X11 picked") << QStringList {} << ""
                                                            << ""
                                                            << "listening"
                                                            << "set QT_QPA_PLATFORM=wayland";
        QTest::newRow("Wayland that answers") << QStringList {} << "wayland"
                                              << ""
                                              << "listening"
                                              << "";
        QTest::newRow("Wayland that does not answer") << QStringList {} << "wayland"
                                                      << ""
                                                      << "wayland-gone"
                                                      << "does not answer";
        QTest::newRow("Wayland silent, then offscreen") << QStringList {} << "wayland;offscreen"
                                                        << ""
                                                        << "wayland-gone"
                                                        << "";
        QTest::newRow("-platform offscreen, no display") << QStringList { "-platform", "offscreen" } << "xcb"
                                                         << ""
                                                         << ""
                                                         << "";
        // Qt's own start says what is wrong with a platform it does not have.
        QTest::newRow("a platform not installed") << QStringList {} << "bogus"
                                                  << ""
                                                  << ""
                                                  << "";
    }
    void findsWhetherAWindowCanOpen()
    {
        QFETCH(QStringList, qt);
        QFETCH(QString, platform);
        QFETCH(QString, display);
        QFETCH(QString, wayland);
        QFETCH(QString, why);
        const QString silent = Displays::silentName();
        qt.replaceInStrings(QStringLiteral("silent"), silent);
        if (display == QLatin1String("silent"))
            display = silent;
        QTemporaryDir runtime;
        QLocalServer compositor;
        if (wayland == QLatin1String("listening")) {
            QVERIFY(compositor.listen(runtime.filePath(QStringLiteral("wayland-test"))));
            wayland = QStringLiteral("wayland-test");
        }
        const ScopedEnvironment env(environment(platform, display, wayland));
        const ScopedEnvironment folder({ { "XDG_RUNTIME_DIR", runtime.path() } });
        const QString found = GuiStart::whyNoWindow(qt);
        if (why.isEmpty())
            QVERIFY2(found.isEmpty(), qPrintable(found));
        else
            QVERIFY2(found.contains(why), qPrintable(found));
    }

    // A display whose X server answers lets the window open, every time it is asked: the
    // server here has no other client, so it resets whenever its last connection goes, and a
    // connection made in that moment is dropped. Asking must not be what makes the next ask,
    // or Qt's own connection after it, fail.
    void aLiveDisplayAnswers()
    {
        Displays::Live display;
        if (!display.isValid())
            QSKIP("needs Xvfb (scripts/install-deps.sh)");
        const ScopedEnvironment env(environment({}, display.name()));
        for (int ask = 0; ask < 200; ++ask) {
            QCOMPARE(GuiStart::whyNoWindow({}), QString());
            QCOMPARE(GuiStart::whyNoWindow({ QStringLiteral("-display"), display.name() }), QString());
        }
    }

    // The offscreen platform replaces any -platform of the command line, which keeps the
    // rest in order.
    void drawsOffscreen()
    {
        const ScopedEnvironment env(environment(QStringLiteral("xcb")));
        QList<QByteArray> words { "brivo", "-platform", "xcb", "--render", "out", "--platform", "wayland",
            "-reverse" };
        std::vector<char *> argv;
        for (QByteArray &word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        int argc = int(words.size());
        GuiStart::useOffscreen(argc, argv.data());
        QCOMPARE(
            GuiStart::fromArgv(argc, argv.data()), QStringList({ "brivo", "--render", "out", "-reverse" }));
        QCOMPARE(argv.at(size_t(argc)), nullptr);
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("offscreen"));
    }

    // What a start Qt could not make says: the platform tried, and those this machine has.
    void saysWhichPlatformCouldNotStart()
    {
        const QString qtSaid = QStringLiteral(
            "This application failed to start because no Qt platform plugin could be initialized. "
            "Reinstalling the application may fix this problem.\n\nAvailable platform plugins are: "
            "eglfs, minimal, offscreen, xcb.\n");
        QCOMPARE(GuiStart::StartGuard::sentence({ QStringLiteral("bogus") }, qtSaid),
            QStringLiteral("no window can be opened: the platform bogus could not be started (this machine "
                           "has eglfs, minimal, offscreen, xcb)"));
        QCOMPARE(GuiStart::StartGuard::sentence({ QStringLiteral("wayland"), QStringLiteral("xcb") },
                     QStringLiteral("Something else\nmore")),
            QStringLiteral(
                "no window can be opened: the platform wayland, xcb could not be started (Something "
                "else)"));
    }
};

QTEST_GUILESS_MAIN(TestGuiStart)
#include "tst_guistart.moc"
