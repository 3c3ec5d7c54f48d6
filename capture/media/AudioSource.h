#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QObject>
#include <QString>

// Where the recognizer's sound comes from: the microphone, or a recording played as if
// the microphone heard it. Every source delivers the recognizer's format (speechFormat()),
// converting whatever its device gives; signals arrive on the GUI thread.
class AudioSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // 16 kHz, one channel, signed 16-bit samples: what the acoustic model was trained on.
    static QAudioFormat speechFormat();
    static constexpr int speechRate = 16000;

    // Starts delivering sound; false when the input cannot be opened.
    virtual bool start() = 0;
    // Stops delivering; harmless when stopped.
    virtual void stop() = 0;

signals:
    // Samples in speechFormat(), in order.
    void samples(const QByteArray &pcm);
    // The source has no more sound (a recording played to its end).
    void ended();
    // The input broke off; no more samples follow.
    void failed(const QString &error);
};
