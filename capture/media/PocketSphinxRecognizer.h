#pragma once

#include "capture/SpeechRecognizer.h"
#include "capture/media/AudioSource.h"

#include <QPointer>
#include <QStringList>
#include <QThread>

#include <functional>
#include <memory>

// The files of a pocketsphinx model: the acoustic model's folder, the pronunciation
// dictionary and the language model.
struct SpeechModel
{
    QString acousticModel;
    QString dictionary;
    QString languageModel;

    // US English as Debian's pocketsphinx-en-us installs it.
    static SpeechModel installedUsEnglish();
    // The model in the folder `dir`, laid out as that package lays it out.
    static SpeechModel inFolder(const QString &dir);
    // Whether every file the decoder loads is there.
    bool isPresent() const;
};

class SpeechDecoder;

// Speech to text on pocketsphinx. The audio source's samples go to a decoder on a worker
// thread (loaded on the first recognition, so a page that never records pays nothing);
// every change of the best guess so far comes back on the GUI thread as a partial result,
// and the end of the audio or finishRecognition() gives the final one. Nothing is asked
// of the user on the desktop, so recognition is always authorised; it is available when
// the model's files are present.
class PocketSphinxRecognizer : public SpeechRecognizer
{
    Q_OBJECT

public:
    using SourceFactory = std::function<std::unique_ptr<AudioSource>()>;

    PocketSphinxRecognizer(SpeechModel model, SourceFactory makeSource, QObject *parent = nullptr);
    ~PocketSphinxRecognizer() override;

    Authorization authorizationStatus() const override { return Authorization::authorized; }
    void requestAuthorization(std::function<void(Authorization)> answer) override;
    bool isAvailable() const override { return m_available; }

    bool startAudio() override;
    void stopAudio() override;
    void startRecognition() override;
    void finishRecognition() override;

    // The decoder options beyond the model's files.
    static QStringList tuning();

    // The source the microphone calls use (made on the first startAudio()).
    AudioSource *audioSource() const { return m_source.get(); }

private:
    void onSamples(const QByteArray &pcm);
    void onSourceFailed(const QString &error);
    void post(std::function<void(SpeechDecoder &)> work);
    void deliver(quint64 generation, const QString &text, bool isFinal, const QString &error);

    SpeechModel m_model;
    bool m_available = false;
    SourceFactory m_makeSource;
    std::unique_ptr<AudioSource> m_source;
    // Each recognition has its number, so the answers of one that was replaced are dropped.
    quint64 m_generation = 0;
    bool m_listening = false;
    QThread m_thread;
    QObject *m_workerContext = nullptr;
    std::unique_ptr<SpeechDecoder> m_decoder;
};
