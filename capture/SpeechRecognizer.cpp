#include "capture/SpeechRecognizer.h"

#include "capture/MediaModule.h"

#include <QMetaObject>
#include <QPointer>

void UnavailableSpeechRecognizer::requestAuthorization(std::function<void(Authorization)> answer)
{
    // No engine is installed, so recognition is out of reach on this machine.
    m_status = Authorization::restricted;
    QPointer<UnavailableSpeechRecognizer> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, answer = std::move(answer)] {
            if (self && answer)
                answer(self->m_status);
        },
        Qt::QueuedConnection);
}

MicrophoneAccess::Status DesktopMicrophoneAccess::status() const
{
    // The audio inputs are known to the media module; without it nothing can record.
    const MediaBackend *media = MediaModule::backend();
    return media ? media->microphoneStatus() : Status::denied;
}
