#include "capture/CaptureServices.h"

#include "capture/MediaModule.h"
#include "capture/SpeechRecognizer.h"
#include "capture/media/CaptureDevice.h"
#include "platform/Shared.h"

#include <QJSEngine>

CaptureServices::CaptureServices(QObject *parent)
    : QObject(parent)
{
}

CaptureServices::~CaptureServices() = default;

void CaptureServices::useDesktopDevices()
{
    // Both come from the media module, loaded on the first call. Without it the camera
    // finds no device (the page shows its no-camera state) and speech is unavailable.
    makeDevice = []() -> std::unique_ptr<CaptureDevice> {
        MediaBackend *media = MediaModule::backend();
        return media ? media->makeCamera() : std::unique_ptr<CaptureDevice>();
    };
    // US English on pocketsphinx, listening to the default microphone; without the
    // model's files it reports itself unavailable and nothing is transcribed.
    makeRecognizer = []() -> std::unique_ptr<SpeechRecognizer> {
        MediaBackend *media = MediaModule::backend();
        return media ? media->makeRecognizer() : std::make_unique<UnavailableSpeechRecognizer>();
    };
    m_ownMicrophone = std::make_unique<DesktopMicrophoneAccess>();
    // The desktop's privacy settings, where camera access is granted.
    settingsUrl = QUrl(QStringLiteral("settings://privacy/camera"));
    microphone = m_ownMicrophone.get();
}

CaptureServices *CaptureServicesForeign::create(QQmlEngine *, QJSEngine *)
{
    CaptureServices *services = &Shared<CaptureServices>::get();
    QJSEngine::setObjectOwnership(services, QJSEngine::CppOwnership);
    return services;
}
