/*
 * Turns PCM sound into text with pocketsphinx on a worker thread. Recognizer calls and audio
 * signals become jobs that post queues for the one SpeechDecoder, and deliver brings its answers
 * back as result or failed. Jobs run in the order they were posted, so a begin precedes its feeds
 * and its finish. Sound that arrives outside a recognition is discarded, so startRecognition has
 * to come before the samples that matter. Each recognition has a generation number, handed to the
 * jobs by value, by which answers from an earlier one are dropped.
 */
#include "capture/media/PocketSphinxRecognizer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <pocketsphinx.h>

#include <vector>

#ifndef BRIVO_POCKETSPHINX_MODEL_DIR
// Must be a string literal, because the language folder is joined to it at compile time.
#define BRIVO_POCKETSPHINX_MODEL_DIR "/usr/share/pocketsphinx/model"
#endif

SpeechModel SpeechModel::installedUsEnglish()
{
    return inFolder(QStringLiteral(BRIVO_POCKETSPHINX_MODEL_DIR "/en-us"));
}

// The language name appears twice: for the folder model/en-us, the acoustic model is the directory
// model/en-us/en-us, with the dictionary and the language model as files beside it.
SpeechModel SpeechModel::inFolder(const QString &dir)
{
    const QDir folder(dir);
    return { folder.filePath(QStringLiteral("en-us")), folder.filePath(QStringLiteral("cmudict-en-us.dict")),
        folder.filePath(QStringLiteral("en-us.lm.bin")) };
}

// Checks that the files exist but does not look into them, so a damaged model passes here and
// fails later, in load.
bool SpeechModel::isPresent() const
{
    const QDir acoustic(acousticModel);
    for (const char *name : { "mdef", "means", "variances", "transition_matrices" }) {
        if (!QFileInfo(acoustic.filePath(QLatin1String(name))).isFile())
            return false;
    }
    return QFileInfo(dictionary).isFile() && QFileInfo(languageModel).isFile();
}

// What one step of the decoder has to say.
struct DecoderOutcome
{
    // With nothing as the default, a plain return {} means that there is no news to deliver.
    enum class Kind { nothing, partial, final, error } kind = Kind::nothing;
    QString text;
};

// One pocketsphinx decoder; used only on the worker thread.
class SpeechDecoder
{
public:
    explicit SpeechDecoder(SpeechModel model)
        : m_model(std::move(model))
    {
    }
    ~SpeechDecoder()
    {
        // ps_init takes its own reference to the configuration, so the one held here is released
        // separately.
        if (m_decoder)
            ps_free(m_decoder);
        if (m_config)
            cmd_ln_free_r(m_config);
    }
    // A copy would free the same decoder and configuration twice.
    SpeechDecoder(const SpeechDecoder &) = delete;
    SpeechDecoder &operator=(const SpeechDecoder &) = delete;

    DecoderOutcome begin(quint64 generation)
    {
        // pocketsphinx refuses to start an utterance while another is open.
        abort();
        if (!load())
            return error(QStringLiteral("The speech model could not be loaded"));
        if (ps_start_utt(m_decoder) < 0)
            return error(QStringLiteral("Recognition could not start"));
        m_generation = generation;
        m_inUtterance = true;
        m_lastText.clear();
        return {};
    }

    DecoderOutcome feed(quint64 generation, const QByteArray &pcm)
    {
        // Skips sound still queued after a failed begin or an abort; under two bytes there is not
        // one whole sample.
        if (!m_inUtterance || generation != m_generation || pcm.size() < 2)
            return {};
        // The length counts 16-bit samples, so 3200 bytes are passed as 1600. The two FALSE flags
        // ask for the search to run as sound comes in and say that this is not the whole
        // utterance.
        if (ps_process_raw(m_decoder, reinterpret_cast<const int16 *>(pcm.constData()),
                size_t(pcm.size() / 2), FALSE, FALSE)
            < 0) {
            abort();
            return error(QStringLiteral("The sound could not be recognised"));
        }
        const QString text = hypothesis();
        // Most pieces of sound leave the text as it was; only a change is worth a signal.
        if (text.isEmpty() || text == m_lastText)
            return {};
        m_lastText = text;
        return { DecoderOutcome::Kind::partial, text };
    }

    DecoderOutcome finish(quint64 generation)
    {
        if (!m_inUtterance || generation != m_generation)
            return {};
        // Cleared before the call, so that a failed end is not followed by a second one from
        // abort.
        m_inUtterance = false;
        if (ps_end_utt(m_decoder) < 0)
            return error(QStringLiteral("The sound could not be recognised"));
        const QString text = hypothesis();
        if (text.isEmpty())
            return error(QStringLiteral("No speech detected"));
        return { DecoderOutcome::Kind::final, text };
    }

    void abort()
    {
        if (m_inUtterance)
            ps_end_utt(m_decoder);
        m_inUtterance = false;
    }

private:
    static DecoderOutcome error(const QString &why) { return { DecoderOutcome::Kind::error, why }; }

    // First reached from begin, so the slow reading of the model happens on the worker thread and
    // not in the constructor.
    bool load()
    {
        if (m_decoder)
            return true;
        const QByteArray hmm = QFile::encodeName(m_model.acousticModel);
        const QByteArray lm = QFile::encodeName(m_model.languageModel);
        const QByteArray dict = QFile::encodeName(m_model.dictionary);
        // The decoder's own progress log is long and of no use to the user.
        QList<QByteArray> arguments { "-hmm", hmm, "-lm", lm, "-dict", dict, "-logfn", "/dev/null" };
        for (const QString &option : PocketSphinxRecognizer::tuning())
            arguments.append(option.toUtf8());
        // argv points into the byte arrays of arguments, which must stay alive and unchanged until
        // the parse returns.
        std::vector<char *> argv;
        for (QByteArray &argument : arguments)
            argv.push_back(argument.data());
        // TRUE makes the parse strict: an unknown or repeated option fails it, so tuning must not
        // repeat an option set above.
        m_config = cmd_ln_parse_r(nullptr, ps_args(), int32(argv.size()), argv.data(), TRUE);
        if (!m_config)
            return false;
        m_decoder = ps_init(m_config);
        return m_decoder != nullptr;
    }

    QString hypothesis() const
    {
        int32 score = 0;
        // Null while nothing has been recognised, which callers see as empty text.
        const char *hyp = ps_get_hyp(m_decoder, &score);
        return hyp ? QString::fromUtf8(hyp).simplified() : QString();
    }

    SpeechModel m_model;
    cmd_ln_t *m_config = nullptr;
    ps_decoder_t *m_decoder = nullptr;
    // True from a successful ps_start_utt until the utterance is ended; ps_end_utt is called only
    // while it is set.
    bool m_inUtterance = false;
    quint64 m_generation = 0;
    QString m_lastText;
};

// Names and values alternate, because load appends the list as it stands to the decoder's
// arguments.
QStringList PocketSphinxRecognizer::tuning()
{
    // One forward pass with a short phone lookahead and a cap on active models: on the
    // packaged model this gives the same words as the default three passes on clear
    // speech in about half the time, and the final text no longer waits for a second
    // pass over the whole utterance.
    return { QStringLiteral("-fwdflat"), QStringLiteral("no"), QStringLiteral("-pl_window"),
        QStringLiteral("5"), QStringLiteral("-maxhmmpf"), QStringLiteral("3000") };
}

// The model files are looked for once, here, and m_available keeps the answer.
PocketSphinxRecognizer::PocketSphinxRecognizer(SpeechModel model, SourceFactory makeSource, QObject *parent)
    : SpeechRecognizer(parent)
    , m_model(std::move(model))
    , m_available(m_model.isPresent())
    , m_makeSource(std::move(makeSource))
    , m_workerContext(new QObject)
    , m_decoder(std::make_unique<SpeechDecoder>(m_model))
{
    m_thread.setObjectName(QStringLiteral("speech"));
    // Jobs sent to this object run on m_thread. It has no parent, since an object with one cannot
    // be moved to another thread.
    m_workerContext->moveToThread(&m_thread);
}

PocketSphinxRecognizer::~PocketSphinxRecognizer()
{
    if (m_source)
        m_source->stop();
    // Work still queued for the decoder is dropped; a step under way finishes first.
    m_thread.quit();
    // The worker must have ended before its context and the decoder go, as jobs hold a plain
    // pointer to the decoder.
    m_thread.wait();
    delete m_workerContext;
}

void PocketSphinxRecognizer::requestAuthorization(std::function<void(Authorization)> answer)
{
    // There is nothing to ask the user, yet the answer is queued so that it comes after this call
    // has returned, never inside it.
    QMetaObject::invokeMethod(
        this,
        [answer = std::move(answer)] {
            if (answer)
                answer(Authorization::authorized);
        },
        Qt::QueuedConnection);
}

bool PocketSphinxRecognizer::startAudio()
{
    // The source is made once and kept, so later starts do not connect its signals a second time.
    if (!m_source) {
        m_source = m_makeSource ? m_makeSource() : nullptr;
        if (!m_source)
            return false;
        connect(m_source.get(), &AudioSource::samples, this, &PocketSphinxRecognizer::onSamples);
        connect(m_source.get(), &AudioSource::ended, this, &PocketSphinxRecognizer::finishRecognition);
        connect(m_source.get(), &AudioSource::failed, this, &PocketSphinxRecognizer::onSourceFailed);
    }
    return m_source->start();
}

// Stops the sound only; a recognition under way stays open until finishRecognition.
void PocketSphinxRecognizer::stopAudio()
{
    if (m_source)
        m_source->stop();
}

void PocketSphinxRecognizer::startRecognition()
{
    if (!m_available)
        return;
    const quint64 generation = ++m_generation;
    m_listening = true;
    post([this, generation](SpeechDecoder &decoder) {
        const DecoderOutcome outcome = decoder.begin(generation);
        // begin returns either nothing or an error, so the text here is an error message.
        if (outcome.kind != DecoderOutcome::Kind::nothing)
            deliver(generation, {}, false, outcome.text);
    });
}

void PocketSphinxRecognizer::finishRecognition()
{
    if (!m_listening)
        return;
    // Cleared at once, so later samples are ignored and a second call, such as one from ended
    // after an explicit finish, posts nothing. The generation stays as it is, or deliver would
    // drop the final text.
    m_listening = false;
    const quint64 generation = m_generation;
    post([this, generation](SpeechDecoder &decoder) {
        const DecoderOutcome outcome = decoder.finish(generation);
        if (outcome.kind == DecoderOutcome::Kind::final)
            deliver(generation, outcome.text, true, {});
        else if (outcome.kind == DecoderOutcome::Kind::error)
            deliver(generation, {}, false, outcome.text);
    });
}

void PocketSphinxRecognizer::onSamples(const QByteArray &pcm)
{
    if (!m_listening)
        return;
    const quint64 generation = m_generation;
    // pcm is captured by value because the job runs after the signal has returned.
    post([this, generation, pcm](SpeechDecoder &decoder) {
        const DecoderOutcome outcome = decoder.feed(generation, pcm);
        if (outcome.kind == DecoderOutcome::Kind::partial)
            deliver(generation, outcome.text, false, {});
        else if (outcome.kind == DecoderOutcome::Kind::error)
            deliver(generation, {}, false, outcome.text);
    });
}

void PocketSphinxRecognizer::onSourceFailed(const QString &error)
{
    if (!m_listening)
        return;
    m_listening = false;
    // What the decoder still has queued for this recognition no longer counts.
    ++m_generation;
    post([](SpeechDecoder &decoder) { decoder.abort(); });
    // Emitted last: a slot that starts again at once finds the state settled, and its begin queues
    // behind the abort.
    emit failed(error);
}

void PocketSphinxRecognizer::post(std::function<void(SpeechDecoder &)> work)
{
    // The thread starts with the first job, so a recognizer that is never used costs none.
    if (!m_thread.isRunning())
        m_thread.start();
    QMetaObject::invokeMethod(
        m_workerContext, [decoder = m_decoder.get(), work = std::move(work)] { work(*decoder); },
        Qt::QueuedConnection);
}

void PocketSphinxRecognizer::deliver(
    quint64 generation, const QString &text, bool isFinal, const QString &error)
{
    // Called on the worker thread: the answer crosses to the GUI thread, where a newer
    // recognition makes it stale.
    QMetaObject::invokeMethod(
        this,
        [this, generation, text, isFinal, error] {
            // After two starts, an answer numbered 1 meets m_generation 2 and is dropped.
            if (generation != m_generation)
                return;
            if (!error.isEmpty()) {
                // By now the decoder has closed the utterance or never opened it, so further
                // samples would be of no use.
                m_listening = false;
                emit failed(error);
                return;
            }
            if (isFinal)
                m_listening = false;
            emit result(text, isFinal);
        },
        Qt::QueuedConnection);
}
