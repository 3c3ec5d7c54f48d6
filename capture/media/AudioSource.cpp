/*
 * Builds the PCM format of the recognizer, at the rate AudioConverter resamples to.
 */
#include "capture/media/AudioSource.h"

QAudioFormat AudioSource::speechFormat()
{
    QAudioFormat format;
    format.setSampleRate(speechRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}
