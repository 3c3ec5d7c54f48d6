#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Turns the microphone's sound into text for the description editors: its own
// authorisation, whether it can recognise at all, and a recording whose transcription so
// far arrives with every result. Engines answer on the GUI thread.
class SpeechRecognizer : public QObject
{
    Q_OBJECT

public:
    enum class Authorization { notDetermined, denied, restricted, authorized };
    Q_ENUM(Authorization)

    using QObject::QObject;

    virtual Authorization authorizationStatus() const = 0;
    // Answers later, on the GUI thread.
    virtual void requestAuthorization(std::function<void(Authorization)> answer) = 0;
    // Whether recognition can run now (an engine and its model are present).
    virtual bool isAvailable() const = 0;

    // Opens the microphone; false when the audio input cannot be opened or started.
    virtual bool startAudio() = 0;
    // Closes the microphone; harmless when it is closed.
    virtual void stopAudio() = 0;
    // Starts recognising what the open microphone hears; results follow.
    virtual void startRecognition() = 0;
    // Asks the running recognition to finish.
    virtual void finishRecognition() = 0;

signals:
    // The whole transcription so far.
    void result(const QString &text, bool isFinal);
    void failed(const QString &error);
};

// An engine for a machine without one: it never authorises and never recognises, so no
// transcript is ever made up.
class UnavailableSpeechRecognizer : public SpeechRecognizer
{
    Q_OBJECT

public:
    using SpeechRecognizer::SpeechRecognizer;

    Authorization authorizationStatus() const override { return m_status; }
    void requestAuthorization(std::function<void(Authorization)> answer) override;
    bool isAvailable() const override { return false; }
    bool startAudio() override { return false; }
    void stopAudio() override { }
    void startRecognition() override { }
    void finishRecognition() override { }

private:
    Authorization m_status = Authorization::notDetermined;
};

// Whether the app may record from the microphone.
class MicrophoneAccess
{
public:
    enum class Status { undetermined, denied, granted };
    virtual ~MicrophoneAccess() = default;
    virtual Status status() const = 0;
};

// The desktop asks no question: recording is possible when an audio input exists.
class DesktopMicrophoneAccess : public MicrophoneAccess
{
public:
    Status status() const override;
};
