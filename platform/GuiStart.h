#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What a program with windows finds out before its GUI application object exists. Qt ends
// the process with an abort when its platform cannot start (no display, a display that
// does not answer, a platform that is not installed); the programs read their options
// first, look at the display, and end with one sentence and a status instead.
namespace GuiStart {

// The command line in two parts: the program's own arguments (the program first), for its
// own parser, and the options Qt's GUI application takes (-platform, -display, -reverse,
// ...), each with its value, which are left to Qt.
struct Arguments
{
    QStringList own;
    QStringList qt;
};
Arguments split(const QStringList &arguments);
QStringList fromArgv(int argc, char *argv[]);

// The platforms Qt will try, in order: -platform, else QT_QPA_PLATFORM, else the one of
// the desktop session, else X11 ("xcb"). Each is a plugin key, without its options.
QStringList platforms(const QStringList &qtArguments);

// Why no window can be opened here, as the end of a sentence ("the display :99 does not
// answer"); empty when one of the platforms Qt will try needs no display, or its display
// answers. X11 displays are asked the way Qt asks them (a connection through libxcb);
// a Wayland display is asked at its socket.
QString whyNoWindow(const QStringList &qtArguments);

// Makes Qt start its offscreen platform, for work that draws but shows nothing: any
// -platform on the command line is dropped (argc shrinks) and QT_QPA_PLATFORM is set.
void useOffscreen(int &argc, char **argv);

// While it lives, a platform that Qt cannot start (one not installed, a display that went
// away) ends the process with "<program>: <why>" on standard error and status 2, in place
// of Qt's abort; Qt's own lines about the start are held back until it has started. Made
// just before the GUI application object, dropped right after it.
class StartGuard
{
public:
    StartGuard(QString program, QStringList platforms);
    ~StartGuard();
    StartGuard(const StartGuard &) = delete;
    StartGuard &operator=(const StartGuard &) = delete;

    // The sentence a failed start ends with, from Qt's own message.
    static QString sentence(const QStringList &platforms, const QString &qtMessage);
};

} // namespace GuiStart
