/*
 * Turns a WAV file into speech samples and plays them out on a timer. readWav() walks the file's
 * chunks, takes the sample layout from the format chunk and converts the first data chunk into the
 * form the constructor takes. start() rewinds and sets the timer, and each timeout sends one chunk
 * until the samples run out, when ended() follows. The offset, the playing flag and the run number
 * tie start(), stop() and deliverNext() together.
 */
#include "capture/media/RecordedAudioSource.h"

#include "capture/media/AudioConverter.h"

#include <QFile>
#include <QtEndian>

namespace {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// The sample layout in a WAV "fmt " chunk.
bool readFormat(const QByteArray &fmt, QAudioFormat *format, QString *error)
{
    // The last field read from the basic block, the bits per sample, ends at byte 16.
    if (fmt.size() < 16)
        return fail(error, QStringLiteral("The WAV format block is too short"));
    const char *p = fmt.constData();
    quint16 tag = qFromLittleEndian<quint16>(p);
    const quint16 channels = qFromLittleEndian<quint16>(p + 2);
    const quint32 rate = qFromLittleEndian<quint32>(p + 4);
    const quint16 bits = qFromLittleEndian<quint16>(p + 14);
    constexpr quint16 pcm = 1, ieeeFloat = 3, extensible = 0xFFFE;
    if (tag == extensible) {
        if (fmt.size() < 26)
            return fail(error, QStringLiteral("The WAV format block is too short"));
        tag = qFromLittleEndian<quint16>(p + 24); // first two bytes of the sub-format
    }
    QAudioFormat::SampleFormat sample = QAudioFormat::Unknown;
    if (tag == pcm && bits == 8)
        sample = QAudioFormat::UInt8;
    else if (tag == pcm && bits == 16)
        sample = QAudioFormat::Int16;
    else if (tag == pcm && bits == 32)
        sample = QAudioFormat::Int32;
    else if (tag == ieeeFloat && bits == 32)
        sample = QAudioFormat::Float;
    // The upper bound on the rate also keeps it within an int for the cast below.
    if (sample == QAudioFormat::Unknown || channels == 0 || rate == 0 || rate > 384000)
        return fail(error, QStringLiteral("The WAV file's sample format is not supported"));
    format->setSampleFormat(sample);
    format->setChannelCount(channels);
    format->setSampleRate(int(rate));
    return true;
}

} // namespace

RecordedAudioSource::RecordedAudioSource(QByteArray pcm, QObject *parent)
    : AudioSource(parent)
    , m_pcm(std::move(pcm))
{
    // A sample is two bytes, so an odd last byte is dropped: 5 bytes become 4.
    m_pcm.truncate(m_pcm.size() / 2 * 2);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &RecordedAudioSource::deliverNext);
}

std::optional<QByteArray> RecordedAudioSource::readWav(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, file.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
        fail(error, QStringLiteral("Not a WAV file"));
        return std::nullopt;
    }
    QAudioFormat format;
    bool haveFormat = false;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        const qsizetype body = at + 8;
        const qsizetype available = bytes.size() - body;
        if (id == "fmt ") {
            if (size > quint64(available)) {
                fail(error, QStringLiteral("The WAV file is cut short"));
                return std::nullopt;
            }
            if (!readFormat(bytes.mid(body, size), &format, error))
                return std::nullopt;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                fail(error, QStringLiteral("The WAV file has no format before its sound"));
                return std::nullopt;
            }
            // A recorder that stopped early may leave a larger size than it wrote: read
            // what is there.
            const qsizetype length = qsizetype(qMin<quint64>(size, quint64(available)));
            AudioConverter converter(format);
            return converter.convert(bytes.mid(body, length));
        }
        // An odd size skips its pad byte too: a 5-byte body at 20 puts the next chunk at 26.
        at = body + qsizetype(size) + (size & 1); // chunks are padded to even sizes
    }
    fail(error, QStringLiteral("The WAV file holds no sound"));
    return std::nullopt;
}

bool RecordedAudioSource::start()
{
    if (m_pcm.isEmpty())
        return false;
    m_offset = 0;
    m_playing = true;
    // A new number lets deliverNext() notice that a receiver restarted the source during its
    // signal.
    ++m_run;
    // 1024 samples give 64 ms between chunks. The interval is worked out here, so a pace set while
    // playing waits for the next start().
    const int chunkMs = m_chunkSamples * 1000 / speechRate;
    m_timer.start(m_pace == Pace::realTime ? chunkMs : 0);
    return true;
}

void RecordedAudioSource::stop()
{
    // The offset stays, so deliveredSamples() still tells how far the playing got; ended() is not
    // sent.
    m_playing = false;
    m_timer.stop();
}

void RecordedAudioSource::deliverNext()
{
    if (!m_playing)
        return;
    // The last chunk may be shorter: at 1024 samples a chunk, 5000 bytes go out as 2048, 2048 and
    // 904.
    const qsizetype length = qMin<qsizetype>(qsizetype(m_chunkSamples) * 2, m_pcm.size() - m_offset);
    const QByteArray chunk = m_pcm.mid(m_offset, length);
    // Moved on before the signal, so a receiver finds this chunk counted, and a start() made by
    // the receiver keeps its zero offset.
    m_offset += length;
    const bool last = m_offset >= m_pcm.size();
    const quint64 run = m_run;
    emit samples(chunk);
    // A receiver may have stopped or restarted the source on these samples; then this
    // playing did not reach its end.
    if (last && m_playing && run == m_run) {
        m_playing = false;
        m_timer.stop();
        emit ended();
    }
}
