#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqml.h>

#include <functional>
#include <memory>

Q_MOC_INCLUDE("capture/CameraOpenStatusViewModel.h")

class CameraOpenStatusViewModel;
class CameraPermission;
class CaptureDevice;
class MicrophoneAccess;
class Preferences;
class SpeechRecognizer;
class QQmlEngine;
class QJSEngine;

// What the capture pages work with of their own, handed to them by the composition root:
// camera access and the camera itself, the camera-open state, the count of foods logged,
// the preferences, where the camera's settings are, the microphone and the speech engine.
// The app-wide objects (haptics, the scheduler, the link opener, analytics, the file
// chooser) come with each page's environment. Tests fill their own.
class CaptureServices : public QObject
{
    Q_OBJECT
    // Which logging entry point is up, and the mode the camera starts in.
    Q_PROPERTY(CameraOpenStatusViewModel *camera MEMBER camera CONSTANT)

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
    CameraOpenStatusViewModel *camera = nullptr;
    // Where "Open settings" leads: the desktop's privacy settings for the camera.
    QUrl settingsUrl;
    std::function<std::unique_ptr<SpeechRecognizer>()> makeRecognizer;
    MicrophoneAccess *microphone = nullptr;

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
