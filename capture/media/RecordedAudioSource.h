#pragma once

#include "capture/media/AudioSource.h"

#include <QTimer>

#include <optional>

// A recording played to the recognizer as if the microphone heard it: read from a WAV
// file (integer or float PCM, any rate and channel count), converted once, then handed
// out in chunks, either at the pace of speech or as fast as the event loop turns.
class RecordedAudioSource : public AudioSource
{
    Q_OBJECT

public:
    enum class Pace { realTime, asFastAsPossible };

    // Samples already in speechFormat().
    explicit RecordedAudioSource(QByteArray pcm, QObject *parent = nullptr);

    // The file's sound in speechFormat(); absent (with the reason in *error) when the file
    // cannot be read or is not PCM WAV.
    static std::optional<QByteArray> readWav(const QString &path, QString *error = nullptr);

    void setPace(Pace pace) { m_pace = pace; }
    // Samples per chunk; 1024 (64 ms) unless set.
    void setChunkSamples(int samples) { m_chunkSamples = qMax(1, samples); }

    // Plays from the beginning; false when there is nothing to play.
    bool start() override;
    void stop() override;

    bool isPlaying() const { return m_playing; }
    qint64 totalSamples() const { return m_pcm.size() / 2; }
    // Samples handed out since the last start().
    qint64 deliveredSamples() const { return m_offset / 2; }

private:
    void deliverNext();

    QByteArray m_pcm;
    qsizetype m_offset = 0;
    bool m_playing = false;
    quint64 m_run = 0;
    Pace m_pace = Pace::realTime;
    int m_chunkSamples = 1024;
    QTimer m_timer;
};
