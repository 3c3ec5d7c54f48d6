/*
 * Decodes raw device sound into mono floats and resamples them into PCM bytes. convert appends
 * what sampleAt reads to m_mono, walks m_position over it in steps of m_step, then trims what
 * later outputs no longer need. m_partialFrame, m_mono and m_position link one chunk to the next,
 * so the chunks of a stream must go in order through the same converter.
 */
#include "capture/media/AudioConverter.h"

#include "capture/media/AudioSource.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

AudioConverter::AudioConverter(const QAudioFormat &input)
    : m_input(input)
{
    // An unreadable format leaves m_bytesPerFrame at 0, and convert returns before dividing by it.
    // A 48 kHz input gives a step of 3, an 8 kHz one 0.5.
    if (isValid()) {
        m_bytesPerFrame = input.bytesPerFrame();
        m_step = double(input.sampleRate()) / AudioSource::speechRate;
    }
}

bool AudioConverter::isValid() const
{
    // The positive rate also keeps m_step above 0; the loops in convert would not advance
    // otherwise.
    return m_input.isValid() && m_input.sampleFormat() != QAudioFormat::Unknown && m_input.channelCount() > 0
        && m_input.sampleRate() > 0;
}

float AudioConverter::sampleAt(const char *frame, int channel) const
{
    const char *at = frame + channel * m_input.bytesPerSample();
    switch (m_input.sampleFormat()) {
    case QAudioFormat::UInt8:
        return (static_cast<unsigned char>(*at) - 128) / 128.0f;
    case QAudioFormat::Int16:
        return qFromLittleEndian<qint16>(at) / 32768.0f;
    case QAudioFormat::Int32:
        return float(qFromLittleEndian<qint32>(at) / 2147483648.0);
    case QAudioFormat::Float: {
        const quint32 bits = qFromLittleEndian<quint32>(at);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    default:
        return 0;
    }
}

QByteArray AudioConverter::convert(const QByteArray &chunk)
{
    if (!isValid() || chunk.isEmpty())
        return {};

    // Whole frames only; a frame cut by the chunk's end waits for the next chunk.
    QByteArray bytes = m_partialFrame + chunk;
    // Stereo 16-bit sound has 4 bytes a frame, so 10 bytes give 2 frames and leave 2 bytes over.
    const qsizetype frames = bytes.size() / m_bytesPerFrame;
    m_partialFrame = bytes.mid(frames * m_bytesPerFrame);
    const int channels = m_input.channelCount();
    m_mono.reserve(m_mono.size() + frames);
    for (qsizetype f = 0; f < frames; ++f) {
        const char *frame = bytes.constData() + f * m_bytesPerFrame;
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += sampleAt(frame, c);
        m_mono.push_back(sum / channels);
    }

    std::vector<qint16> out;
    const auto size = qsizetype(m_mono.size());
    // The upper limit stops 1.0 from becoming 32768, one more than a qint16 holds.
    const auto toPcm
        = [](float v) { return qint16(std::lround(std::clamp(v, -1.0f, 32767.0f / 32768) * 32768)); };
    if (m_step == 1.0) {
        for (float v : m_mono)
            out.push_back(toPcm(v));
        m_mono.clear();
    } else if (m_step < 1.0) {
        // Raising the rate: straight lines between neighbouring input samples.
        while (qsizetype(m_position) + 1 < size) {
            // The loop's condition guarantees i + 1; the newest sample waits until a neighbour
            // follows.
            const auto i = qsizetype(m_position);
            const double t = m_position - i;
            out.push_back(toPcm(float(m_mono[i] * (1 - t) + m_mono[i + 1] * t)));
            m_position += m_step;
        }
    } else {
        // Lowering the rate: each output sample is the mean of the input it spans, which
        // keeps tones above the new rate's limit from folding back into speech.
        const double half = m_step / 2;
        while (true) {
            // At 48 kHz half is 1.5: position 0 averages samples 0 and 1, position 3 samples 2 to
            // 4. A span that ends past the buffer waits for more input.
            const auto last = qsizetype(std::floor(m_position + half));
            if (last >= size)
                break;
            const auto first = std::max<qsizetype>(0, qsizetype(std::ceil(m_position - half)));
            float sum = 0;
            for (qsizetype i = first; i <= last; ++i)
                sum += m_mono[i];
            out.push_back(toPcm(sum / float(last - first + 1)));
            m_position += m_step;
        }
    }
    if (m_step != 1.0) {
        // Keep what the next output samples still reach back to.
        const auto keepFrom = std::clamp<qsizetype>(qsizetype(std::floor(m_position - m_step)) - 1, 0, size);
        m_mono.erase(m_mono.begin(), m_mono.begin() + keepFrom);
        // Position and buffer shift together: at step 3 with 5 samples, position 6 gives keepFrom
        // 2 and becomes 4.
        m_position -= double(keepFrom);
    }

    QByteArray pcm(qsizetype(out.size() * sizeof(qint16)), Qt::Uninitialized);
    for (size_t i = 0; i < out.size(); ++i)
        qToLittleEndian<qint16>(out[i], pcm.data() + i * sizeof(qint16));
    return pcm;
}
