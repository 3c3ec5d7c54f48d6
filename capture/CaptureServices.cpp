#include "capture/CaptureServices.h"

#include "capture/CaptureDevice.h"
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
    // No speech engine is packaged for this desktop: the recognizer says so.
    makeRecognizer = [] { return std::make_unique<UnavailableSpeechRecognizer>(); };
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
