/*
 * Checks sound against a sine tone whose every sample can be calculated. The tone is generated as
 * raw bytes in many device formats, then either goes straight through AudioConverter or is wrapped
 * by the chunk helpers into a WAV file for RecordedAudioSource::readWav. Both must yield 16-bit
 * mono at 16 kHz, judged by length and level. The playback tests compare the bytes a source emits
 * with those it was given, and watch when its end is signalled.
 */
#include "capture/media/AudioConverter.h"
#include "capture/media/AudioSource.h"
#include "capture/media/RecordedAudioSource.h"

#include "DrainEvents.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <cstring>

// Lets the enum travel through the test data table as a column type; it has to stand at global
// scope.
Q_DECLARE_METATYPE(QAudioFormat::SampleFormat)

namespace {

// Far below half of 8000 Hz, the lowest rate tested, so every format can carry the tone.
constexpr double toneHz = 300;
constexpr double toneLevel = 0.5;

QAudioFormat format(QAudioFormat::SampleFormat sample, int channels, int rate)
{
    QAudioFormat f;
    f.setSampleFormat(sample);
    f.setChannelCount(channels);
    f.setSampleRate(rate);
    return f;
}

// A tone on every channel, little-endian, as a sound card or a WAV file holds it.
QByteArray tone(const QAudioFormat &f, double seconds)
{
    // Rounded to whole frames: 0.25 s at 22050 Hz is 5512.5, which becomes 5513. Lengths are
    // therefore compared with a small tolerance later.
    const int frames = int(std::lround(seconds * f.sampleRate()));
    QByteArray bytes(qsizetype(frames) * f.bytesPerFrame(), Qt::Uninitialized);
    char *at = bytes.data();
    for (int i = 0; i < frames; ++i) {
        const double v = toneLevel * std::sin(2 * M_PI * toneHz * i / f.sampleRate());
        for (int c = 0; c < f.channelCount(); ++c) {
            switch (f.sampleFormat()) {
            // Unsigned samples have their silence at 128, so -0.5 becomes 64.
            case QAudioFormat::UInt8:
                *at = char(std::lround(v * 127) + 128);
                break;
            case QAudioFormat::Int16:
                qToLittleEndian<qint16>(qint16(std::lround(v * 32767)), at);
                break;
            case QAudioFormat::Int32:
                qToLittleEndian<qint32>(qint32(std::lround(v * 2147483647.0)), at);
                break;
            case QAudioFormat::Float: {
                const float x = float(v);
                // Copies the float's bit pattern unchanged, so that its bytes can be put in
                // little-endian order like an integer's.
                quint32 b;
                std::memcpy(&b, &x, sizeof b);
                qToLittleEndian<quint32>(b, at);
                break;
            }
            default:
                break;
            }
            // Moves on by one sample, not one frame: channels are interleaved, and each gets the
            // same value, so averaging them keeps the level.
            at += f.bytesPerSample();
        }
    }
    return bytes;
}

// The index counts samples, not bytes, and must stay below half the size of pcm.
qint16 sampleAt(const QByteArray &pcm, qsizetype i)
{
    return qFromLittleEndian<qint16>(pcm.constData() + i * 2);
}

QByteArray le16(quint16 v)
{
    QByteArray b(2, 0);
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray le32(quint32 v)
{
    QByteArray b(4, 0);
    qToLittleEndian(v, b.data());
    return b;
}

// A declaredSize of zero or more replaces the true size in the header, to imitate damaged files.
// The padding byte after an odd body is not counted: "abc" is declared as 3 but takes 12 bytes
// with its header.
QByteArray chunk(const QByteArray &id, const QByteArray &body, qint64 declaredSize = -1)
{
    QByteArray c = id + le32(quint32(declaredSize < 0 ? body.size() : declaredSize)) + body;
    if (body.size() % 2)
        c += '\0';
    return c;
}

// Gives 16 bytes for a plain tag and 40 for the extensible one. Float stereo at 48 kHz has 8 bytes
// a frame and so 384000 bytes a second.
QByteArray fmtBody(quint16 tag, int channels, int rate, int bits, quint16 subTag = 0)
{
    const int blockAlign = channels * bits / 8;
    QByteArray b = le16(tag) + le16(quint16(channels)) + le32(quint32(rate))
        + le32(quint32(rate * blockAlign)) + le16(quint16(blockAlign)) + le16(quint16(bits));
    // The 22 counts the bytes that follow it: 2 + 4 + 2 + 14. The real format is in subTag, the
    // start of a 16-byte identifier whose rest is filler here.
    if (tag == 0xFFFE)
        b += le16(22) + le16(quint16(bits)) + le32(0) + le16(subTag) + QByteArray(14, 'g');
    return b;
}

// The size covers "WAVE" and the bytes actually present, so it stays true even when a chunk inside
// declares a false size.
QByteArray riff(const QByteArray &chunks)
{
    return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

} // namespace

// Sound on its way to the recognizer: device formats converted to 16 kHz mono 16-bit,
// WAV recordings read, and a recording played as a source.
class TestAudioSource : public QObject
{
    Q_OBJECT

private slots:
    // The rates cover no resampling, whole ratios, fractional ones such as 44100 to 16000, and 8
    // kHz, which has to be doubled.
    void convertsToTheSpeechFormat_data()
    {
        QTest::addColumn<QAudioFormat::SampleFormat>("sample");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("rate");
        QTest::newRow("already 16 kHz mono 16-bit") << QAudioFormat::Int16 << 1 << 16000;
        QTest::newRow("float stereo at 48 kHz") << QAudioFormat::Float << 2 << 48000;
        QTest::newRow("16-bit stereo at 44.1 kHz") << QAudioFormat::Int16 << 2 << 44100;
        QTest::newRow("32-bit mono at 32 kHz") << QAudioFormat::Int32 << 1 << 32000;
        QTest::newRow("float mono at 22.05 kHz") << QAudioFormat::Float << 1 << 22050;
        QTest::newRow("8-bit mono at 8 kHz") << QAudioFormat::UInt8 << 1 << 8000;
    }
    void convertsToTheSpeechFormat()
    {
        QFETCH(QAudioFormat::SampleFormat, sample);
        QFETCH(int, channels);
        QFETCH(int, rate);
        const QAudioFormat input = format(sample, channels, rate);
        const QByteArray sound = tone(input, 0.25);

        AudioConverter whole(input);
        QVERIFY(whole.isValid());
        const QByteArray out = whole.convert(sound);
        const qsizetype samples = out.size() / 2;
        // 0.25 s at 16 kHz is 4000 samples; two either way are allowed for rounding at the edges.
        QVERIFY2(qAbs(samples - 4000) <= 2, qPrintable(QString::number(samples)));
        // The same tone, sample for sample, at 16 kHz.
        for (qsizetype i = 0; i < samples; ++i) {
            // The tolerance of about 655 also catches delay: a shift by one sample would change
            // the steepest parts of the tone by about 1930.
            const double expected = toneLevel * std::sin(2 * M_PI * toneHz * double(i) / 16000) * 32768;
            QVERIFY2(std::abs(sampleAt(out, i) - expected) <= 0.02 * 32768,
                qPrintable(
                    QStringLiteral("sample %1: %2, expected %3").arg(i).arg(sampleAt(out, i)).arg(expected)));
        }

        // Chunks cut anywhere, through frames and samples, give the same sound.
        AudioConverter pieces(input);
        // 1001 bytes never end on a sample boundary of the wider formats: for float stereo that is
        // 125 frames and one byte. The converter has to carry both the leftover bytes and its
        // resampling position into the next call.
        QByteArray joined;
        for (qsizetype at = 0; at < sound.size(); at += 1001)
            joined += pieces.convert(sound.mid(at, 1001));
        // Checked before the loop, which reads joined at every index of out.
        QCOMPARE(joined.size(), out.size());
        for (qsizetype i = 0; i < samples; ++i)
            QVERIFY2(qAbs(sampleAt(joined, i) - sampleAt(out, i)) <= 1, qPrintable(QString::number(i)));
    }

    void readsWavFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        // Counted after conversion, so 0.1 s is 1600 whatever the file's own rate.
        QTest::addColumn<int>("samples"); // -1: refused
        const auto mono16 = tone(format(QAudioFormat::Int16, 1, 16000), 0.1);
        const auto stereoFloat = tone(format(QAudioFormat::Float, 2, 48000), 0.1);
        const auto int32 = tone(format(QAudioFormat::Int32, 1, 32000), 0.1);
        QTest::newRow("16-bit mono at 16 kHz")
            << riff(chunk("fmt ", fmtBody(1, 1, 16000, 16)) + chunk("data", mono16)) << 1600;
        QTest::newRow("float stereo at 48 kHz")
            << riff(chunk("fmt ", fmtBody(3, 2, 48000, 32)) + chunk("data", stereoFloat)) << 1600;
        QTest::newRow("extensible 32-bit at 32 kHz")
            << riff(chunk("fmt ", fmtBody(0xFFFE, 1, 32000, 32, 1)) + chunk("data", int32)) << 1600;
        // The three-byte chunk is followed by a padding byte; a reader that did not skip it would
        // look for the next chunk one byte early.
        QTest::newRow("odd-sized chunk before the sound")
            << riff(chunk("fmt ", fmtBody(1, 1, 16000, 16)) + chunk("LIST", "abc") + chunk("data", mono16))
            << 1600;
        // The header promises 3200 bytes but 1600 follow; what is there is kept, giving 800
        // samples.
        QTest::newRow("recording cut short")
            << riff(chunk("fmt ", fmtBody(1, 1, 16000, 16)) + chunk("data", mono16.left(1600), mono16.size()))
            << 800;
        QTest::newRow("not a WAV file") << QByteArray("hello, this is text") << -1;
        // 300 bytes are exactly 100 frames of 24 bits, so the length gives no reason to refuse the
        // file.
        QTest::newRow("24-bit samples")
            << riff(chunk("fmt ", fmtBody(1, 1, 16000, 24)) + chunk("data", QByteArray(300, '\1'))) << -1;
        QTest::newRow("compressed sound")
            << riff(chunk("fmt ", fmtBody(0x55, 1, 16000, 16)) + chunk("data", mono16)) << -1;
        QTest::newRow("no sound") << riff(chunk("fmt ", fmtBody(1, 1, 16000, 16))) << -1;
        QTest::newRow("sound before its format")
            << riff(chunk("data", mono16) + chunk("fmt ", fmtBody(1, 1, 16000, 16))) << -1;
        // Here the size field itself says 10, less than the 16 bytes of a plain format block; in
        // the next row the size is 4000 and runs past the end of the file.
        QTest::newRow("format block cut short")
            << riff(chunk("fmt ", fmtBody(1, 1, 16000, 16).left(10))) + QByteArray(4, '\0') << -1;
        QTest::newRow("format larger than the file")
            << riff(chunk("fmt ", fmtBody(1, 1, 16000, 16), 4000)) << -1;
        QTest::newRow("missing file") << QByteArray() << -1;
    }
    void readsWavFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, samples);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sound.wav"));
        // An empty row writes nothing, so the path does not exist. Otherwise the end of this block
        // closes the file, which puts its bytes on disk before readWav opens it.
        if (!file.isEmpty()) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(file);
        }
        QString error;
        const auto pcm = RecordedAudioSource::readWav(path, &error);
        if (samples < 0) {
            QVERIFY(!pcm);
            QVERIFY(!error.isEmpty());
            return;
        }
        QVERIFY2(pcm, qPrintable(error));
        QVERIFY2(qAbs(pcm->size() / 2 - samples) <= 2, qPrintable(QString::number(pcm->size() / 2)));
        // Read in the right sample format, the tone keeps its level.
        qint16 peak = 0;
        for (qsizetype i = 0; i < pcm->size() / 2; ++i)
            peak = qMax<qint16>(peak, qAbs(sampleAt(*pcm, i)));
        // Half of full scale is 16384, give or take 983. Samples read in a wrong format could
        // still have the right count, but would miss this level.
        QVERIFY2(qAbs(peak - toneLevel * 32768) <= 0.03 * 32768, qPrintable(QString::number(peak)));
    }

    void aRecordingPlaysInOrderToItsEnd()
    {
        const QByteArray pcm = tone(AudioSource::speechFormat(), 0.3);
        RecordedAudioSource source(pcm);
        // Avoids waiting out the 0.3 s of sound in real time.
        source.setPace(RecordedAudioSource::Pace::asFastAsPossible);
        QByteArray heard;
        int ends = 0;
        qsizetype heardAtEnd = -1;
        connect(&source, &AudioSource::samples, this, [&](const QByteArray &chunk) { heard += chunk; });
        connect(&source, &AudioSource::ended, this, [&] {
            ++ends;
            // Noted at the moment of the signal, as samples arriving after it would still make
            // heard complete by the time it is compared.
            heardAtEnd = heard.size();
        });
        QVERIFY(source.start());
        QVERIFY(drainUntil([&] { return ends > 0; }));
        // Goes on processing events after the first end, so that a second one would be counted.
        drainEvents(20);
        QCOMPARE(ends, 1);
        QCOMPARE(heard, pcm);
        QCOMPARE(heardAtEnd, pcm.size()); // the end comes after the last samples
        QVERIFY(!source.isPlaying());

        // Started again, it plays from the beginning.
        heard.clear();
        ends = 0;
        QVERIFY(source.start());
        QVERIFY(drainUntil([&] { return ends > 0; }));
        QCOMPARE(heard, pcm);
    }

    void aStoppedRecordingDoesNotEnd()
    {
        const QByteArray pcm = tone(AudioSource::speechFormat(), 0.3);
        RecordedAudioSource source(pcm);
        source.setPace(RecordedAudioSource::Pace::asFastAsPossible);
        bool ended = false;
        // Stops the source from within its own samples signal, so the stop takes effect while the
        // first chunk is being delivered.
        connect(&source, &AudioSource::samples, &source, &RecordedAudioSource::stop);
        connect(&source, &AudioSource::ended, this, [&] { ended = true; });
        QVERIFY(source.start());
        drainEvents(20);
        QVERIFY(!ended);
        // The chunk that triggered the stop still counts: 1024 of 4800 samples went out, and none
        // after them.
        QCOMPARE(source.deliveredSamples(), 1024);
        // An empty recording refuses to start instead of starting and ending at once.
        QVERIFY(!RecordedAudioSource(QByteArray()).start());
    }
};

QTEST_MAIN(TestAudioSource)
#include "tst_audiosource.moc"
