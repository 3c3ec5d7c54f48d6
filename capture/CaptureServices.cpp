#include "capture/CaptureServices.h"

#include "capture/CaptureDevice.h"
#include "capture/MicrophoneAudioSource.h"
#include "capture/PocketSphinxRecognizer.h"
#include "capture/QtCaptureDevice.h"
#include "capture/SpeechRecognizer.h"
#include "platform/Shared.h"

#include <QJSEngine>

CaptureServices::CaptureServices(QObject *parent)
    : QObject(parent)
{
}

CaptureServices::~CaptureServices() = default;

void CaptureServices::useDesktopDevices()
{
    makeDevice = [] { return std::make_unique<QtCaptureDevice>(); };
    // US English on pocketsphinx, listening to the default microphone; without the
    // model's files it reports itself unavailable and nothing is transcribed.
    makeRecognizer = [] {
        return std::make_unique<PocketSphinxRecognizer>(
            SpeechModel::installedUsEnglish(), [] { return std::make_unique<MicrophoneAudioSource>(); });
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
