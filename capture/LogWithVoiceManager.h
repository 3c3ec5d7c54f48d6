#pragma once

#include "capture/CaptureServices.h"
#include "capture/SpeechRecognizer.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqml.h>

#include <memory>

// Holds the text of a description editor (meal or workout) and can fill it by speech:
// a hint for voice input from the microphone and recognition permissions, and the start
// and stop of a live transcription into the text.
class LogWithVoiceManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CaptureServices *services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(QString prompt READ prompt WRITE setPrompt NOTIFY promptChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)
    // Whether this machine can turn speech into text at all.
    Q_PROPERTY(bool available READ available NOTIFY servicesChanged)

public:
    explicit LogWithVoiceManager(QObject *parent = nullptr);
    LogWithVoiceManager(std::unique_ptr<SpeechRecognizer> recognizer, MicrophoneAccess *microphone,
        QObject *parent = nullptr);
    ~LogWithVoiceManager() override;

    CaptureServices *services() const { return m_services; }
    // Once: takes the recognizer and the microphone access from the services.
    void setServices(CaptureServices *services);

    QString prompt() const { return m_prompt; }
    void setPrompt(const QString &prompt);
    QString message() const { return m_message; }
    bool isRecording() const { return m_isRecording; }
    bool available() const { return m_recognizer && m_recognizer->isAvailable(); }
    bool hasTask() const { return m_task; }
    std::optional<SpeechRecognizer::Authorization> permissionStatus() const { return m_permissionStatus; }

    // Sets the hint from the permissions.
    Q_INVOKABLE void updatePrompt();
    Q_INVOKABLE void startTranscription();
    Q_INVOKABLE void stopTranscription();

    static QString microphoneDeniedMessage()
    {
        return QStringLiteral("Enable microphone permissions to voice log");
    }
    static QString speechDeniedMessage()
    {
        return QStringLiteral("Enable Speech recognition permissions to voice log");
    }
    static QString pressAndHoldMessage() { return QStringLiteral("Press and hold to voice log"); }

signals:
    void servicesChanged();
    void promptChanged();
    void messageChanged();
    void isRecordingChanged();

private:
    void adopt(std::unique_ptr<SpeechRecognizer> recognizer);
    void startRecording();
    void endTask();
    MicrophoneAccess::Status microphoneStatus() const;
    SpeechRecognizer::Authorization speechStatus() const;
    void setRecording(bool recording);

    QPointer<CaptureServices> m_services;
    std::unique_ptr<SpeechRecognizer> m_recognizer;
    MicrophoneAccess *m_microphone = nullptr;
    std::optional<SpeechRecognizer::Authorization> m_permissionStatus;
    QString m_prompt;
    QString m_message;
    bool m_isRecording = false;
    bool m_task = false;
};
