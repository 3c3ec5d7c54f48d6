#pragma once

#include <QAudioFormat>
#include <QByteArray>

#include <vector>

// Turns a device's sound, in chunks as they arrive, into the recognizer's format: the
// channels averaged to one, the rate brought to 16 kHz (averaged over each output sample's
// span when lowering it, interpolated when raising it) and the samples written as signed
// 16-bit. Frames and filter state carry over between chunks, so cutting the input anywhere
// gives the same output as converting it whole.
class AudioConverter
{
public:
    AudioConverter() = default;
    explicit AudioConverter(const QAudioFormat &input);

    // Whether the input format is one this converter reads.
    bool isValid() const;
    QByteArray convert(const QByteArray &chunk);

private:
    float sampleAt(const char *frame, int channel) const;

    QAudioFormat m_input;
    int m_bytesPerFrame = 0;
    double m_step = 1.0; // input samples per output sample
    QByteArray m_partialFrame;
    std::vector<float> m_mono; // input not yet fully used
    double m_position = 0; // where the next output sample sits in m_mono
};
