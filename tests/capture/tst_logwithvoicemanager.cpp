/*
 * Tests the holder of the food description: which hint it shows, when recording starts, and how
 * recognised text reaches the prompt. manager() builds it around a fake recognizer and a fake
 * microphone and keeps a pointer to the recognizer, through which a test sets answers, reports
 * results and reads counters. The fakes answer within the call, so most checks need no event loop.
 * The recognition task and the recording flag end separately, and several tests watch them side by
 * side.
 */
#include "capture/LogWithVoiceManager.h"

#include <QTest>

// Both enums are used as column types in the data tables below.
Q_DECLARE_METATYPE(MicrophoneAccess::Status)
Q_DECLARE_METATYPE(SpeechRecognizer::Authorization)

namespace {

// A recognizer the test answers for: its authorisation, whether it can run, and the
// results it reports.
class FakeRecognizer : public SpeechRecognizer
{
public:
    Authorization status = Authorization::notDetermined;
    // The status that a request for permission will lead to; until then the recognizer reports
    // "status".
    Authorization answer = Authorization::authorized;
    bool availableNow = true;
    // Whether opening the audio will succeed, while audioOpen tells whether it is open now.
    bool audioOpens = true;
    bool audioOpen = false;
    int recognitions = 0;
    int finishes = 0;
    int authorizationRequests = 0;

    Authorization authorizationStatus() const override { return status; }
    // The status is changed before the callback runs, so code that asks for it again inside the
    // callback already sees the answer.
    void requestAuthorization(std::function<void(Authorization)> done) override
    {
        ++authorizationRequests;
        status = answer;
        done(answer);
    }
    bool isAvailable() const override { return availableNow; }
    // Assigns and returns in one step: when opening is set to fail, the audio stays closed and the
    // caller gets false.
    bool startAudio() override { return audioOpen = audioOpens; }
    void stopAudio() override { audioOpen = false; }
    void startRecognition() override { ++recognitions; }
    // Only counts. No final result follows by itself; a test that wants one calls hear().
    void finishRecognition() override { ++finishes; }

    void hear(const QString &text, bool isFinal) { emit result(text, isFinal); }
    void fail() { emit failed(QStringLiteral("lost")); }
};

// Its status changes only when a test sets it, so "undetermined" stays so during a recording
// attempt.
class FakeMicrophone : public MicrophoneAccess
{
public:
    Status value = Status::granted;
    Status status() const override { return value; }
};

} // namespace

// The description holder with its voice-input hint and the recording that fills it.
class TestLogWithVoiceManager : public QObject
{
    Q_OBJECT

private:
    FakeMicrophone m_microphone;
    // Owned by the manager made last, and valid only as long as that manager lives.
    FakeRecognizer *m_recognizer = nullptr;

    // Both permissions are set before the manager is built, so it sees the same values from its
    // constructor on. Answers such as "answer" or "audioOpens" are set by the test afterwards,
    // before it starts transcribing.
    std::unique_ptr<LogWithVoiceManager> manager(
        MicrophoneAccess::Status microphone, SpeechRecognizer::Authorization speech)
    {
        auto recognizer = std::make_unique<FakeRecognizer>();
        recognizer->status = speech;
        // Taken before the move below, which leaves the local pointer empty.
        m_recognizer = recognizer.get();
        m_microphone.value = microphone;
        return std::make_unique<LogWithVoiceManager>(std::move(recognizer), &m_microphone);
    }

private slots:
    // A denied microphone comes first, even when speech is denied too. Denied speech comes next,
    // also with an undetermined microphone. All other combinations invite the user to press and
    // hold, including restricted speech.
    void hintFollowsThePermissions_data()
    {
        QTest::addColumn<MicrophoneAccess::Status>("microphone");
        QTest::addColumn<SpeechRecognizer::Authorization>("speech");
        QTest::addColumn<QString>("message");
        using M = MicrophoneAccess::Status;
        using A = SpeechRecognizer::Authorization;
        const QString mic = LogWithVoiceManager::microphoneDeniedMessage();
        const QString speech = LogWithVoiceManager::speechDeniedMessage();
        const QString hold = LogWithVoiceManager::pressAndHoldMessage();
        QTest::newRow("microphone denied, speech authorised") << M::denied << A::authorized << mic;
        QTest::newRow("microphone denied, speech denied") << M::denied << A::denied << mic;
        QTest::newRow("microphone granted, speech denied") << M::granted << A::denied << speech;
        QTest::newRow("microphone undetermined, speech denied") << M::undetermined << A::denied << speech;
        QTest::newRow("speech restricted") << M::granted << A::restricted << hold;
        QTest::newRow("speech not determined") << M::undetermined << A::notDetermined << hold;
        QTest::newRow("all granted") << M::granted << A::authorized << hold;
    }
    void hintFollowsThePermissions()
    {
        QFETCH(MicrophoneAccess::Status, microphone);
        QFETCH(SpeechRecognizer::Authorization, speech);
        QFETCH(QString, message);
        auto voice = manager(microphone, speech);
        // A new holder has no hint at all; it is worked out only when updatePrompt() is called.
        QVERIFY(voice->message().isEmpty());
        voice->updatePrompt();
        QCOMPARE(voice->message(), message);
    }

    void transcriptionReplacesTypedText()
    {
        auto voice = manager(MicrophoneAccess::Status::granted, SpeechRecognizer::Authorization::authorized);
        voice->setPrompt(QStringLiteral("typed before"));
        voice->startTranscription();
        QVERIFY(voice->isRecording());
        QVERIFY(m_recognizer->audioOpen);
        // Each result carries the whole text so far. "two" replaces the typed text, and "two eggs"
        // then replaces "two" and is not added to it.
        m_recognizer->hear(QStringLiteral("two"), false);
        QCOMPARE(voice->prompt(), QStringLiteral("two"));
        m_recognizer->hear(QStringLiteral("two eggs"), true);
        QCOMPARE(voice->prompt(), QStringLiteral("two eggs"));
        // A final result ends the task and the microphone, not the recording flag.
        QVERIFY(!m_recognizer->audioOpen);
        QVERIFY(!voice->hasTask());
        QVERIFY(voice->isRecording());
        voice->stopTranscription();
        QVERIFY(!voice->isRecording());
        QCOMPARE(m_recognizer->finishes, 0); // no task left to finish
    }

    void anErrorKeepsTheLastTranscription()
    {
        auto voice = manager(MicrophoneAccess::Status::granted, SpeechRecognizer::Authorization::authorized);
        voice->startTranscription();
        m_recognizer->hear(QStringLiteral("soup"), false);
        // The error text goes nowhere near the prompt: the last partial result stays as the
        // description, though no final one came.
        m_recognizer->fail();
        QCOMPARE(voice->prompt(), QStringLiteral("soup"));
        QVERIFY(!m_recognizer->audioOpen);
        QVERIFY(!voice->hasTask());
    }

    // The first stop ends a running task and asks the recognizer to finish once. The second finds
    // no task, so the count stays at 1.
    void stopWithoutARecording()
    {
        auto voice = manager(MicrophoneAccess::Status::granted, SpeechRecognizer::Authorization::authorized);
        voice->startTranscription();
        voice->stopTranscription();
        QCOMPARE(m_recognizer->finishes, 1);
        QVERIFY(!voice->isRecording());
        voice->stopTranscription(); // nothing running: still stopped, nothing to finish
        QVERIFY(!voice->isRecording());
        QCOMPARE(m_recognizer->finishes, 1);
    }

    // "answer" matters only where speech is still undetermined, the one case that leads to a
    // request. In the other rows the request count must stay 0.
    void whenRecordingStarts_data()
    {
        QTest::addColumn<MicrophoneAccess::Status>("microphone");
        QTest::addColumn<SpeechRecognizer::Authorization>("speech");
        QTest::addColumn<SpeechRecognizer::Authorization>("answer");
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("audioOpens");
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("recording");
        using M = MicrophoneAccess::Status;
        using A = SpeechRecognizer::Authorization;
        QTest::newRow("all granted") << M::granted << A::authorized << A::authorized << true << true << 0
                                     << true;
        // The microphone is looked at without asking for speech: even with speech authorised, a
        // denied microphone stops everything.
        QTest::newRow("microphone denied, speech authorised: nothing")
            << M::denied << A::authorized << A::authorized << true << true << 0 << false;
        QTest::newRow("speech asked and granted")
            << M::granted << A::notDetermined << A::authorized << true << true << 1 << true;
        QTest::newRow("speech asked and refused")
            << M::granted << A::notDetermined << A::denied << true << true << 1 << false;
        // Permission alone is not enough: the recognizer must also be able to run, and the next
        // row adds that the audio must open.
        QTest::newRow("no engine on this machine")
            << M::granted << A::authorized << A::authorized << false << true << 0 << false;
        QTest::newRow("microphone cannot open")
            << M::granted << A::authorized << A::authorized << true << false << 0 << false;
    }
    void whenRecordingStarts()
    {
        QFETCH(MicrophoneAccess::Status, microphone);
        QFETCH(SpeechRecognizer::Authorization, speech);
        QFETCH(SpeechRecognizer::Authorization, answer);
        QFETCH(bool, available);
        QFETCH(bool, audioOpens);
        QFETCH(int, requests);
        QFETCH(bool, recording);
        auto voice = manager(microphone, speech);
        m_recognizer->answer = answer;
        m_recognizer->availableNow = available;
        m_recognizer->audioOpens = audioOpens;
        voice->startTranscription();
        QCOMPARE(m_recognizer->authorizationRequests, requests);
        QCOMPARE(voice->isRecording(), recording);
        // Recognition starts exactly when recording does, so a failed start leaves no recognizer
        // running.
        QCOMPARE(m_recognizer->recognitions, recording ? 1 : 0);
        // The holder must keep the answer it was given, whether granted or refused.
        if (requests)
            QCOMPARE(voice->permissionStatus(), std::optional(answer));
    }

    void aMachineWithoutAnEngineNeverTranscribes()
    {
        // The microphone is shared by all tests and keeps the value of the last one, so it is set
        // here, where manager() is not used.
        m_microphone.value = MicrophoneAccess::Status::granted;
        LogWithVoiceManager voice(std::make_unique<UnavailableSpeechRecognizer>(), &m_microphone);
        QVERIFY(!voice.available());
        voice.setPrompt(QStringLiteral("typed"));
        voice.startTranscription();
        // This recognizer may answer later than the call, so the test waits for the status before
        // reading it.
        QTRY_VERIFY(voice.permissionStatus().has_value());
        QCOMPARE(*voice.permissionStatus(), SpeechRecognizer::Authorization::restricted);
        QVERIFY(!voice.isRecording());
        QCOMPARE(voice.prompt(), QStringLiteral("typed"));
        voice.updatePrompt();
        // Its status is restricted, not denied, so the hint is the ordinary one, as in the table
        // of hintFollowsThePermissions().
        QCOMPARE(voice.message(), LogWithVoiceManager::pressAndHoldMessage());
    }
};

QTEST_MAIN(TestLogWithVoiceManager)
#include "tst_logwithvoicemanager.moc"
