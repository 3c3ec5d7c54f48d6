#include "capture/SpeechRecognizer.h"

#include <QAudioDevice>
#include <QMediaDevices>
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
    return QMediaDevices::audioInputs().isEmpty() ? Status::denied : Status::granted;
}
