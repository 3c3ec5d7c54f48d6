#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqml.h>

#include <functional>
#include <memory>

Q_MOC_INCLUDE("services/Analytics.h")
Q_MOC_INCLUDE("capture/CameraOpenStatusViewModel.h")
Q_MOC_INCLUDE("platform/Haptics.h")
Q_MOC_INCLUDE("platform/PortalFileChooser.h")

class Analytics;
class CameraOpenStatusViewModel;
class CameraPermission;
class CaptureDevice;
class Haptics;
class MicrophoneAccess;
class PortalFileChooser;
class Preferences;
class Scheduler;
class SpeechRecognizer;
class UrlOpener;
class QQmlEngine;
class QJSEngine;

// What the capture pages need of the rest of the app, handed to them by the composition
// root: camera access and the camera itself, the camera-open state, the count of foods
// logged, the preferences, haptics, the scheduler, the settings opener and the speech
// engine. Tests fill their own.
class CaptureServices : public QObject
{
    Q_OBJECT
    // Where the pages report that they were shown.
    Q_PROPERTY(Analytics *analytics MEMBER analytics CONSTANT)
    // Which logging entry point is up, and the mode the camera starts in.
    Q_PROPERTY(CameraOpenStatusViewModel *camera MEMBER camera CONSTANT)
    Q_PROPERTY(Haptics *haptics MEMBER haptics CONSTANT)
    // The desktop's own file chooser, asked before the app's own for a photo.
    Q_PROPERTY(PortalFileChooser *fileChooser MEMBER fileChooser CONSTANT)

public:
    // Inert: no camera access, no device, no speech engine.
    explicit CaptureServices(QObject *parent = nullptr);
    ~CaptureServices() override;

    // The desktop's real ones: the camera through Qt Multimedia, the microphone check and
    // the speech recognizer on the installed model, all from the module Brivo.Media, which
    // is loaded on the first call of one of them (see MediaModule.h).
    void useDesktopDevices();

    CameraPermission *permission = nullptr;
    std::function<std::unique_ptr<CaptureDevice>()> makeDevice;
    std::function<qint64()> foodsLoggedCount;
    Preferences *preferences = nullptr;
    Haptics *haptics = nullptr;
    CameraOpenStatusViewModel *camera = nullptr;
    // Delayed steps (the popup's card acts after its fade).
    Scheduler *scheduler = nullptr;
    UrlOpener *urlOpener = nullptr;
    // Where "Open settings" leads: the desktop's privacy settings for the camera.
    QUrl settingsUrl;
    std::function<std::unique_ptr<SpeechRecognizer>()> makeRecognizer;
    MicrophoneAccess *microphone = nullptr;
    Analytics *analytics = nullptr;
    PortalFileChooser *fileChooser = nullptr;

private:
    std::unique_ptr<MicrophoneAccess> m_ownMicrophone;
};

// Makes the composition root's instance the QML singleton CaptureServices, for the views
// that the main view places without handing theirs in.
struct CaptureServicesForeign
{
    Q_GADGET
    QML_FOREIGN(CaptureServices)
    QML_NAMED_ELEMENT(CaptureServices)
    QML_SINGLETON

public:
    static CaptureServices *create(QQmlEngine *, QJSEngine *);
};
