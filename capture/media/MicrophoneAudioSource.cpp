/*
 * Captures sound from the default input and emits it as converted PCM. start opens the device and
 * connects its signals, readAvailable converts and emits what has arrived, and stop undoes it all.
 * m_input owns the open stream and m_device only points into it, so the two are set and cleared
 * together.
 */
#include "capture/media/MicrophoneAudioSource.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QMediaDevices>

MicrophoneAudioSource::MicrophoneAudioSource(QObject *parent)
    : AudioSource(parent)
{
}

MicrophoneAudioSource::~MicrophoneAudioSource()
{
    stop();
}

bool MicrophoneAudioSource::start()
{
    // A second start reopens the input, which also picks up a changed default device.
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        return false;
    QAudioFormat format = speechFormat();
    if (!device.isFormatSupported(format))
        format = device.preferredFormat();
    m_converter = AudioConverter(format);
    if (!m_converter.isValid())
        return false;
    m_input = std::make_unique<QAudioSource>(device, format);
    // About a tenth of a second per read keeps partial results coming while speaking.
    m_input->setBufferSize(format.bytesForDuration(100000));
    m_device = m_input->start();
    if (!m_device || m_input->error() != QAudio::NoError) {
        m_input.reset();
        m_device = nullptr;
        return false;
    }
    // Connected only once the start has succeeded, so a failure to open is reported by the return
    // value and not by failed as well.
    connect(m_device, &QIODevice::readyRead, this, &MicrophoneAudioSource::readAvailable);
    connect(m_input.get(), &QAudioSource::stateChanged, this, [this](QAudio::State state) {
        if (state != QAudio::StoppedState || !m_input || m_input->error() == QAudio::NoError)
            return;
        // Worded before stop, which empties m_input.
        const QString error = m_input->error() == QAudio::OpenError
            ? QStringLiteral("The microphone could not be opened")
            : QStringLiteral("The microphone stopped delivering sound");
        stop();
        emit failed(error);
    });
    return true;
}

void MicrophoneAudioSource::readAvailable()
{
    if (!m_device)
        return;
    const QByteArray pcm = m_converter.convert(m_device->readAll());
    if (!pcm.isEmpty())
        emit samples(pcm);
}

void MicrophoneAudioSource::stop()
{
    if (!m_input)
        return;
    // Taken out first: stopping emits a state change that must not read as a failure.
    const auto input = std::move(m_input);
    m_device = nullptr;
    input->disconnect(this);
    input->stop();
}
