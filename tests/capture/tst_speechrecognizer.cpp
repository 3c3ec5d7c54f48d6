/*
 * Runs the voice holder with the pocketsphinx recognizer on recorded phrases and checks the text,
 * the end of the task and the failure cases. manager() reads a recording, wraps it in an audio
 * source made on demand, and notes every result and error in the order reported. Recognition goes
 * on while the event loop runs, so the tests wait for a final result or an error with generous
 * limits. The checks look for telling words, not for a whole sentence.
 */
#include "capture/LogWithVoiceManager.h"
#include "capture/media/PocketSphinxRecognizer.h"
#include "capture/media/RecordedAudioSource.h"

#include "DrainEvents.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Always granted, so the outcome of these tests depends only on the recognizer and its model.
class GrantedMicrophone : public MicrophoneAccess
{
public:
    Status status() const override { return Status::granted; }
};

// The folder macro is a string literal, joined to the rest of the path at compile time.
QString fixture(const QString &name)
{
    return QStringLiteral(BRIVO_TEST_DATA_DIR "/speech/") + name;
}

// Compares whole words, so that "eggs" is not found inside a longer word. Doubled spaces give no
// empty words.
QStringList wordsOf(const QString &text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// What the recognizer reported, in order.
struct Heard
{
    QString text;
    bool isFinal = false;
};

} // namespace

// The voice holder with the real pocketsphinx recognizer and the packaged US English
// model, fed recorded phrases through the audio source the microphone would fill.
// The recordings in tests/data/speech are synthetic speech (flite's "rms" voice for the
// eggs, "awb" for the others) brought to 16 kHz mono 16-bit with sox; the two sentences
// of rice-then-coffee.wav have 1.2 s of silence between them.
class TestSpeechRecognizer : public QObject
{
    Q_OBJECT

private:
    GrantedMicrophone m_microphone;
    // Owned by the manager made last; the tests reach the audio source through it.
    PocketSphinxRecognizer *m_recognizer = nullptr;
    QList<Heard> m_heard;
    QStringList m_errors;

    // Returns null when the recording cannot be read, so each test checks the result first. Old
    // results and errors are cleared, as the fixture is shared by all tests.
    std::unique_ptr<LogWithVoiceManager> manager(const QString &recording, const SpeechModel &model,
        RecordedAudioSource::Pace pace = RecordedAudioSource::Pace::asFastAsPossible)
    {
        m_heard.clear();
        m_errors.clear();
        const auto pcm = RecordedAudioSource::readWav(fixture(recording));
        if (!pcm)
            return nullptr;
        // The samples are captured by value, because the recognizer calls this function after
        // manager() has returned.
        auto recognizer = std::make_unique<PocketSphinxRecognizer>(model, [pcm, pace] {
            auto source = std::make_unique<RecordedAudioSource>(*pcm);
            source->setPace(pace);
            return source;
        });
        m_recognizer = recognizer.get();
        // Connected before the recognizer is handed over, so nothing it reports under the manager
        // can be missed.
        connect(m_recognizer, &SpeechRecognizer::result, this, [this](const QString &text, bool isFinal) {
            m_heard.append({ text, isFinal });
        });
        connect(m_recognizer, &SpeechRecognizer::failed, this,
            [this](const QString &error) { m_errors << error; });
        return std::make_unique<LogWithVoiceManager>(std::move(recognizer), &m_microphone);
    }

    // Only the last result is looked at, since a final result is expected to close the list.
    bool finalHeard() const { return !m_heard.isEmpty() && m_heard.last().isFinal; }

private slots:
    void initTestCase()
    {
        // When this fails, Qt Test runs none of the tests, so a missing model gives one clear
        // message and not a row of timeouts.
        QVERIFY2(SpeechModel::installedUsEnglish().isPresent(),
            "the US English pocketsphinx model is missing: run scripts/install-deps.sh");
    }

    void transcribesWhatWasSaid_data()
    {
        QTest::addColumn<QString>("recording");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("two eggs and toast") << QStringLiteral(
            "two-eggs-and-toast.wav") << QStringList { QStringLiteral("eggs"), QStringLiteral("toast") };
        QTest::newRow("a bowl of chicken soup") << QStringLiteral(
            "chicken-soup.wav") << QStringList { QStringLiteral("chicken"), QStringLiteral("soup") };
    }
    void transcribesWhatWasSaid()
    {
        QFETCH(QString, recording);
        QFETCH(QStringList, words);
        auto voice = manager(recording, SpeechModel::installedUsEnglish());
        QVERIFY(voice);
        QVERIFY(voice->available());
        voice->setPrompt(QStringLiteral("typed before"));
        voice->startTranscription();
        QVERIFY(voice->isRecording());
        // An error ends the wait as well, and the next line then shows its text where a bare
        // timeout would say nothing.
        QTRY_VERIFY_WITH_TIMEOUT(finalHeard() || !m_errors.isEmpty(), 60000);
        QCOMPARE(m_errors, QStringList());

        // Partial guesses come first, each replacing the text, and one final result ends.
        QVERIFY2(m_heard.size() >= 2, "no partial result came before the final one");
        // Covers all results but the last: with three of them, it checks 0 and 1. None may be
        // final or empty, as an empty one would wipe the prompt.
        for (qsizetype i = 0; i + 1 < m_heard.size(); ++i) {
            QVERIFY(!m_heard[i].isFinal);
            QVERIFY(!m_heard[i].text.isEmpty());
        }
        const QString final = m_heard.last().text;
        QCOMPARE(voice->prompt(), final);
        for (const QString &word : words)
            QVERIFY2(wordsOf(final).contains(word), qPrintable(word + QStringLiteral(" not in: ") + final));

        // The end of the recording ends the task, not the recording flag.
        QVERIFY(!voice->hasTask());
        QVERIFY(voice->isRecording());
        voice->stopTranscription();
        QVERIFY(!voice->isRecording());
        // Stopping after the final result must not change the text.
        QCOMPARE(voice->prompt(), final);
    }

    // The result arrives after the stop: the recording flag falls at once, while the recognizer
    // still works through what it has heard.
    void stoppingMidRecordingKeepsWhatWasHeard()
    {
        // Two sentences with a pause between them; the middle of the recording falls in
        // the pause.
        auto voice = manager(QStringLiteral("rice-then-coffee.wav"), SpeechModel::installedUsEnglish());
        QVERIFY(voice);
        voice->startTranscription();
        auto *source = qobject_cast<RecordedAudioSource *>(m_recognizer->audioSource());
        QVERIFY(source);
        bool stopped = false;
        // Stops from inside the source's own signal, at the first block that reaches the middle.
        // The 1.2 s pause is 19200 samples at 16 kHz, which leaves room for a block to overshoot
        // without reaching the second sentence.
        connect(source, &AudioSource::samples, this, [&] {
            if (!stopped && source->deliveredSamples() >= source->totalSamples() / 2) {
                // Set before the call, so a further block arriving during the stop cannot stop it
                // a second time.
                stopped = true;
                voice->stopTranscription();
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(stopped, 30000);
        QVERIFY(!voice->isRecording());
        QTRY_VERIFY_WITH_TIMEOUT(finalHeard() || !m_errors.isEmpty(), 60000);
        QCOMPARE(m_errors, QStringList());

        const QString final = m_heard.last().text;
        QCOMPARE(voice->prompt(), final);
        const QStringList heard = wordsOf(final);
        // The first sentence must be there and nothing of the second, which shows that the stop
        // neither lost heard speech nor let later speech in.
        QVERIFY2(heard.contains(QStringLiteral("chicken")) && heard.contains(QStringLiteral("rice")),
            qPrintable(final));
        QVERIFY2(!heard.contains(QStringLiteral("banana")) && !heard.contains(QStringLiteral("coffee")),
            qPrintable(final));
        // The source was really halted; it did not just play on unheard to the end.
        QVERIFY(source->deliveredSamples() < source->totalSamples());
        QVERIFY(!voice->isRecording());
    }

    void aMissingModelTranscribesNothing()
    {
        QTemporaryDir empty;
        // An empty folder gives a model whose files are absent, which is known before anything is
        // loaded.
        auto voice = manager(QStringLiteral("two-eggs-and-toast.wav"), SpeechModel::inFolder(empty.path()));
        QVERIFY(voice);
        QVERIFY(!voice->available());
        voice->setPrompt(QStringLiteral("typed"));
        voice->updatePrompt();
        QCOMPARE(voice->message(), LogWithVoiceManager::pressAndHoldMessage());
        voice->startTranscription();
        QVERIFY(!voice->isRecording());
        QVERIFY(!voice->hasTask());
        auto *source = qobject_cast<RecordedAudioSource *>(m_recognizer->audioSource());
        QVERIFY(source);
        // The recording plays, but no recognition listens to it.
        QVERIFY(drainUntil([&] { return source->deliveredSamples() == source->totalSamples(); }));
        // Gives a late result or error the chance to arrive before the lists are checked for being
        // empty.
        drainEvents();
        QVERIFY(m_heard.isEmpty());
        QVERIFY(m_errors.isEmpty());
        QCOMPARE(voice->prompt(), QStringLiteral("typed"));
        voice->stopTranscription();
        QVERIFY(!voice->isRecording());
    }

    // All the files exist here, so the recognizer counts as available and the fault shows only
    // once the model is loaded.
    void aModelThatDoesNotLoadFailsWithoutText()
    {
        // The acoustic model and dictionary are the packaged ones; the language model is
        // not one.
        QTemporaryDir dir;
        const SpeechModel installed = SpeechModel::installedUsEnglish();
        const SpeechModel broken = SpeechModel::inFolder(dir.path());
        QVERIFY(QFile::link(installed.acousticModel, broken.acousticModel));
        QVERIFY(QFile::link(installed.dictionary, broken.dictionary));
        QFile lm(broken.languageModel);
        QVERIFY(lm.open(QIODevice::WriteOnly));
        // Plain filler of 4096 bytes. The file is closed afterwards, so its content is on disk
        // before the recognizer opens it.
        lm.write(QByteArray(4096, 'x'));
        lm.close();

        // Played at the pace of real speech. At full speed the recording could run out before the
        // load fails, and the last check could not tell that the failure stopped it.
        auto voice
            = manager(QStringLiteral("two-eggs-and-toast.wav"), broken, RecordedAudioSource::Pace::realTime);
        QVERIFY(voice);
        QVERIFY(voice->available());
        voice->setPrompt(QStringLiteral("typed"));
        voice->startTranscription();
        // The whole list is compared, so the failure must be reported once and nothing else with
        // it.
        QTRY_COMPARE_WITH_TIMEOUT(
            m_errors, QStringList { QStringLiteral("The speech model could not be loaded") }, 30000);
        drainEvents();
        QVERIFY(m_heard.isEmpty());
        QCOMPARE(voice->prompt(), QStringLiteral("typed"));
        // The failure ends the task and closes the microphone.
        QVERIFY(!voice->hasTask());
        auto *source = qobject_cast<RecordedAudioSource *>(m_recognizer->audioSource());
        QVERIFY(source);
        QVERIFY(!source->isPlaying());
    }
};

QTEST_MAIN(TestSpeechRecognizer)
#include "tst_speechrecognizer.moc"
