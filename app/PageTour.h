#pragma once

#include <QString>

class QQmlApplicationEngine;
class AppContext;

// Walks the loaded app through every screen and page: onboarding, sign-up, the three
// tabs, the popup, the camera, the description page and every route value (pushed,
// then popped by the back swipe). With a folder, each step is saved there as a PNG.
// Answers false when a step did not show what it should.
class PageTour
{
public:
    static bool run(QQmlApplicationEngine &engine, AppContext &context, const QString &pngFolder);
};
