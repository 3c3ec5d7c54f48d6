#pragma once

#include "capture/media/AudioConverter.h"
#include "capture/media/AudioSource.h"

#include <memory>

class QAudioSource;
class QIODevice;

// The default audio input through Qt Multimedia, opened at the recognizer's format when
// the device takes it and otherwise at the device's own, converted as it arrives.
class MicrophoneAudioSource : public AudioSource
{
    Q_OBJECT

public:
    explicit MicrophoneAudioSource(QObject *parent = nullptr);
    ~MicrophoneAudioSource() override;

    bool start() override;
    void stop() override;

private:
    void readAvailable();

    std::unique_ptr<QAudioSource> m_input;
    QIODevice *m_device = nullptr;
    AudioConverter m_converter;
};
