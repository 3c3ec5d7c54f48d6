// Speech to text on the packaged US English model: the real-time factor (decoding time
// over the sound's length) of the recognizer fed as fast as it takes the sound, and the
// time from the end of the sound to the final text with the sound played at the pace of
// speech; each against the bare pocketsphinx C API decoding the same recording in the
// same chunks with the same options, in the same run. Medians of alternating runs.
//
// Usage: bench_speech [runs]          (default 3; with BRIVO_BENCH_QUICK=1, one run of the
// first recording)
#include "bench/BenchMode.h"
#include "capture/media/PocketSphinxRecognizer.h"
#include "capture/media/RecordedAudioSource.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <pocketsphinx.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kChunkSamples = 1024;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The reference: one decoder driven directly.
class BareDecoder
{
public:
    explicit BareDecoder(const SpeechModel &model)
    {
        QList<QByteArray> arguments { "-hmm", QFile::encodeName(model.acousticModel), "-lm",
            QFile::encodeName(model.languageModel), "-dict", QFile::encodeName(model.dictionary), "-logfn",
            "/dev/null" };
        for (const QString &option : PocketSphinxRecognizer::tuning())
            arguments.append(option.toUtf8());
        std::vector<char *> argv;
        for (QByteArray &a : arguments)
            argv.push_back(a.data());
        m_config = cmd_ln_parse_r(nullptr, ps_args(), int32(argv.size()), argv.data(), TRUE);
        m_decoder = m_config ? ps_init(m_config) : nullptr;
    }
    ~BareDecoder()
    {
        if (m_decoder)
            ps_free(m_decoder);
        if (m_config)
            cmd_ln_free_r(m_config);
    }
    bool isLoaded() const { return m_decoder; }

    // The whole recording in chunks with the best guess after each, as a live decoder
    // reports it; returns the milliseconds in all, and in *tailMs those from the last
    // chunk on to the final text.
    double decode(const QByteArray &pcm, double *tailMs, QString *text)
    {
        QElapsedTimer clock;
        clock.start();
        ps_start_utt(m_decoder);
        const auto *samples = reinterpret_cast<const int16 *>(pcm.constData());
        const qsizetype count = pcm.size() / 2;
        qint64 tailFrom = 0;
        int32 score = 0;
        for (qsizetype at = 0; at < count; at += kChunkSamples) {
            const qsizetype n = std::min<qsizetype>(kChunkSamples, count - at);
            if (at + n >= count)
                tailFrom = clock.nsecsElapsed();
            ps_process_raw(m_decoder, samples + at, size_t(n), FALSE, FALSE);
            ps_get_hyp(m_decoder, &score);
        }
        ps_end_utt(m_decoder);
        const char *hyp = ps_get_hyp(m_decoder, &score);
        const qint64 end = clock.nsecsElapsed();
        *text = QString::fromUtf8(hyp ? hyp : "").simplified();
        *tailMs = (end - tailFrom) / 1e6;
        return end / 1e6;
    }

private:
    cmd_ln_t *m_config = nullptr;
    ps_decoder_t *m_decoder = nullptr;
};

struct Heard
{
    double totalMs = -1; // from the start to the final text
    double tailMs = -1; // from the end of the sound to the final text
    QString text;
};

// One recording through the recognizer, the source at the given pace.
Heard listen(PocketSphinxRecognizer &recognizer, RecordedAudioSource::Pace pace)
{
    Heard heard;
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 endedAt = -1;
    if (auto *source = qobject_cast<RecordedAudioSource *>(recognizer.audioSource()))
        source->setPace(pace);
    QObject context;
    QObject::connect(
        &recognizer, &SpeechRecognizer::result, &context, [&](const QString &text, bool isFinal) {
            if (!isFinal)
                return;
            const qint64 now = clock.nsecsElapsed();
            heard.totalMs = now / 1e6;
            heard.tailMs = endedAt >= 0 ? (now - endedAt) / 1e6 : -1;
            heard.text = text;
            loop.quit();
        });
    QObject::connect(&recognizer, &SpeechRecognizer::failed, &context, [&](const QString &error) {
        std::fprintf(stderr, "recognition failed: %s\n", qPrintable(error));
        loop.quit();
    });
    clock.start();
    if (!recognizer.startAudio())
        return heard;
    auto *source = recognizer.audioSource();
    QObject::connect(source, &AudioSource::ended, &context, [&] { endedAt = clock.nsecsElapsed(); });
    recognizer.startRecognition();
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    recognizer.stopAudio();
    return heard;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : BenchSupport::scaled(3);
    const SpeechModel model = SpeechModel::installedUsEnglish();
    if (!model.isPresent()) {
        std::fprintf(stderr, "the US English pocketsphinx model is missing: run scripts/install-deps.sh\n");
        return 1;
    }
    BareDecoder bare(model);
    if (!bare.isLoaded()) {
        std::fprintf(stderr, "the model does not load\n");
        return 1;
    }

    const char *recordings[][2] = {
        { "two-eggs-and-toast.wav", "two eggs and toast" },
        { "chicken-soup.wav", "a bowl of chicken soup" },
        { "rice-then-coffee.wav", "grilled chicken with rice ... one banana and a cup of coffee" },
    };
    std::vector<double> oursRtf, bareRtf, oursTail, bareTail;
    const int recordingCount = BenchSupport::scaled(int(std::size(recordings)));
    for (int r = 0; r < recordingCount; ++r) {
        const auto &recording = recordings[r];
        QString error;
        const auto pcm = RecordedAudioSource::readWav(
            QStringLiteral(BRIVO_SPEECH_SAMPLES_DIR "/") + recording[0], &error);
        if (!pcm) {
            std::fprintf(stderr, "%s: %s\n", recording[0], qPrintable(error));
            return 1;
        }
        const double seconds = double(pcm->size() / 2) / AudioSource::speechRate;
        PocketSphinxRecognizer recognizer(model, [pcm] {
            auto source = std::make_unique<RecordedAudioSource>(*pcm);
            source->setChunkSamples(kChunkSamples);
            source->setPace(RecordedAudioSource::Pace::asFastAsPossible);
            return source;
        });
        // The first recognition loads the model; it is not counted.
        const Heard warm = listen(recognizer, RecordedAudioSource::Pace::asFastAsPossible);
        QString bareText;
        QString later;
        for (int run = 0; run < runs; ++run) {
            double tail = 0;
            bareRtf.push_back(bare.decode(*pcm, &tail, &bareText) / 1000 / seconds);
            bareTail.push_back(tail);
            const Heard fast = listen(recognizer, RecordedAudioSource::Pace::asFastAsPossible);
            oursRtf.push_back(fast.totalMs / 1000 / seconds);
            const Heard paced = listen(recognizer, RecordedAudioSource::Pace::realTime);
            oursTail.push_back(paced.tailMs);
            if (fast.text.isEmpty() || paced.text.isEmpty()) {
                std::fprintf(stderr, "%s: no final text\n", recording[0]);
                return 1;
            }
            later = paced.text;
        }
        // The decoder adapts its level normalisation from one utterance to the next, so a
        // first recognition can differ from later ones.
        std::printf("%-24s %.2f s  said \"%s\"\n", recording[0], seconds, recording[1]);
        std::printf("%-33sfirst heard \"%s\", later \"%s\", bare API \"%s\"\n", "", qPrintable(warm.text),
            qPrintable(later), qPrintable(bareText));
    }
    const double rtf = median(oursRtf), rtfRef = median(bareRtf);
    const double tail = median(oursTail), tailRef = median(bareTail);
    std::printf(
        "real-time factor:            recognizer %.3f   bare API %.3f   ratio %.2f   goal < 0.5: %s\n", rtf,
        rtfRef, rtf / rtfRef, rtf < 0.5 ? "met" : "NOT met");
    std::printf("end of sound to final text:  recognizer %.1f ms   bare API %.1f ms   ratio %.2f   goal < "
                "300 ms: %s\n",
        tail, tailRef, tail / tailRef, tail < 300 ? "met" : "NOT met");
    return 0;
}
