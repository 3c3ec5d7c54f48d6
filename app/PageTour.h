#pragma once

#include <QString>
#include <QStringList>

class QQmlApplicationEngine;
class AppContext;

// Walks the loaded app through every screen and page: onboarding, sign-up, the three
// tabs, the popup, the camera, the description page and every route value (pushed,
// then popped by the back swipe). With a folder, each step is saved there as a PNG.
// Answers what a user would meet wrong, one line each: a step that did not show what it
// should ("the tour stopped: ..."), and each control without a name and each text or
// control not drawn where a user sees and reaches it, naming its page, its name or text
// and its object ("on 05-ProfilePage: the control "Log Out" (Button "logOut" in
// ProfilePage.qml) is covered at its centre by ..."). Nothing when all is well.
class PageTour
{
public:
    static QStringList run(QQmlApplicationEngine &engine, AppContext &context, const QString &pngFolder);
};
