/*
 * Feeds live speech results into an editor's text and keeps the hint and recording state beside
 * it. The recognizer and microphone access come from the constructor or, once, from the services.
 * Starting checks both permissions, asks for speech authorization if needed, opens the microphone
 * and then starts recognition; results return through signals connected in adopt(). Two flags are
 * kept apart: m_task is true while recognition runs, m_isRecording from the start until
 * stopTranscription().
 */
#include "capture/LogWithVoiceManager.h"

#include "capture/CaptureServices.h"
#include "platform/ConsoleLine.h"

#include <QTextStream>

LogWithVoiceManager::LogWithVoiceManager(QObject *parent)
    : QObject(parent)
{
}

LogWithVoiceManager::LogWithVoiceManager(
    std::unique_ptr<SpeechRecognizer> recognizer, MicrophoneAccess *microphone, QObject *parent)
    : QObject(parent)
    , m_microphone(microphone)
{
    adopt(std::move(recognizer));
}

LogWithVoiceManager::~LogWithVoiceManager() = default;

// The first non-null services win; later ones are ignored, so a recognizer in use is not swapped
// out. The signal also refreshes available, which depends on the recognizer adopted here.
void LogWithVoiceManager::setServices(CaptureServices *services)
{
    if (m_services || !services)
        return;
    m_services = services;
    m_microphone = services->microphone;
    if (services->makeRecognizer)
        adopt(services->makeRecognizer());
    emit servicesChanged();
}

// Takes ownership; a previous recognizer is destroyed together with its connections. Null is
// accepted and leaves voice input without an engine.
void LogWithVoiceManager::adopt(std::unique_ptr<SpeechRecognizer> recognizer)
{
    m_recognizer = std::move(recognizer);
    if (!m_recognizer)
        return;
    connect(m_recognizer.get(), &SpeechRecognizer::result, this, [this](const QString &text, bool isFinal) {
        // That a result came, never what the user said.
        printLine(QStringLiteral("Result (%1 characters)").arg(text.size()));
        printLine(QStringLiteral("Is final ") + (isFinal ? QStringLiteral("true") : QStringLiteral("false")));
        // Replaces the text instead of appending, since each result holds the whole transcription
        // so far: "two", then "two eggs", ends as "two eggs".
        setPrompt(text);
        printLine(QStringLiteral("Last String "));
        if (isFinal)
            endTask();
    });
    connect(m_recognizer.get(), &SpeechRecognizer::failed, this, [this](const QString &) { endTask(); });
}

void LogWithVoiceManager::setPrompt(const QString &prompt)
{
    if (m_prompt == prompt)
        return;
    m_prompt = prompt;
    emit promptChanged();
}

void LogWithVoiceManager::setRecording(bool recording)
{
    if (m_isRecording == recording)
        return;
    m_isRecording = recording;
    emit isRecordingChanged();
}

MicrophoneAccess::Status LogWithVoiceManager::microphoneStatus() const
{
    return m_microphone ? m_microphone->status() : MicrophoneAccess::Status::denied;
}

// Without a recognizer this is restricted, not denied, so updatePrompt() does not ask the user to
// enable a permission.
SpeechRecognizer::Authorization LogWithVoiceManager::speechStatus() const
{
    return m_recognizer ? m_recognizer->authorizationStatus() : SpeechRecognizer::Authorization::restricted;
}

// The microphone is tested first, so its message wins when both are denied. Undetermined and
// restricted states fall through to the press-and-hold hint.
void LogWithVoiceManager::updatePrompt()
{
    QString message;
    if (microphoneStatus() == MicrophoneAccess::Status::denied)
        message = microphoneDeniedMessage();
    else if (speechStatus() == SpeechRecognizer::Authorization::denied)
        message = speechDeniedMessage();
    else
        message = pressAndHoldMessage();
    if (m_message == message)
        return;
    m_message = message;
    emit messageChanged();
}

void LogWithVoiceManager::startTranscription()
{
    printLine(QStringLiteral("starting transcription"));
    using A = SpeechRecognizer::Authorization;
    const A speech = speechStatus();
    if (microphoneStatus() == MicrophoneAccess::Status::granted && speech == A::authorized) {
        startRecording();
        return;
    }
    // With speech already authorized, the microphone is what is missing, and there is no request
    // to make for it here.
    if (speech == A::authorized || !m_recognizer)
        return;
    QPointer<LogWithVoiceManager> self(this);
    m_recognizer->requestAuthorization([self](A answer) {
        if (!self)
            return;
        // Filled from an answer alone; when speech was authorized beforehand no question is asked
        // and this stays empty.
        self->m_permissionStatus = answer;
        switch (answer) {
        case A::notDetermined:
            printLine(QStringLiteral("Not determined"));
            break;
        case A::denied:
            printLine(QStringLiteral("Denied"));
            break;
        case A::restricted:
            printLine(QStringLiteral("Restriced"));
            break;
        case A::authorized:
            printLine(QStringLiteral("Authorized"));
            self->startRecording();
            break;
        }
    });
}

void LogWithVoiceManager::startRecording()
{
    // A second start while a task runs is ignored, so the microphone is not opened twice.
    if (!m_recognizer || m_task)
        return;
    // A microphone that cannot be opened records nothing and is not reported as recording.
    if (!m_recognizer->startAudio()) {
        printLine(QStringLiteral("The microphone could not be opened"));
        return;
    }
    if (!m_recognizer->isAvailable())
        return;
    setRecording(true);
    // Set before recognition starts: if the engine reports failure from within startRecognition(),
    // endTask() clears the flag, and setting it afterwards would leave a task that never ran.
    m_task = true;
    m_recognizer->startRecognition();
}

void LogWithVoiceManager::endTask()
{
    // A final result or an error ends the task and the microphone; the recording flag
    // stays until stopTranscription().
    if (m_recognizer)
        m_recognizer->stopAudio();
    m_task = false;
}

// After a final result the task has already ended, so recognition is not asked to finish again;
// closing the microphone twice is harmless. The signals stay connected, so a result that arrives
// after the stop still updates the text.
void LogWithVoiceManager::stopTranscription()
{
    printLine(QStringLiteral("stopping transcription"));
    if (m_recognizer) {
        m_recognizer->stopAudio();
        if (m_task)
            m_recognizer->finishRecognition();
    }
    m_task = false;
    setRecording(false);
}
