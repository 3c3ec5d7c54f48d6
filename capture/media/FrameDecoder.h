#pragma once

#include "capture/media/BarcodeReader.h"

#include <QObject>
#include <QSize>
#include <QThreadPool>
#include <QVideoFrame>

// Looks for a product code in video frames on a worker thread, one frame at a time:
// a frame offered while a decode runs is dropped, never queued, so the camera's pace
// never builds a backlog and the GUI thread never decodes.
class FrameDecoder : public QObject
{
    Q_OBJECT

public:
    explicit FrameDecoder(BarcodeReader reader = {}, QObject *parent = nullptr);
    ~FrameDecoder() override;

    // Starts a decode of the frame; false (the frame is dropped) while one runs.
    bool offer(const QVideoFrame &frame);
    bool isBusy() const { return m_busy; }
    // Waits for the decode in flight, if any (its result is still delivered later).
    void waitForIdle();

    // What the worker does with one frame.
    std::optional<BarcodeHit> decode(const QVideoFrame &frame) const;

    const BarcodeReader &reader() const { return m_reader; }

signals:
    // A code, with the size of the frame it was found in; on this object's thread.
    void decoded(const BarcodeHit &hit, QSize frameSize);
    // Every decode's end, with a code or without.
    void idle();

private:
    BarcodeReader m_reader;
    QThreadPool m_pool;
    bool m_busy = false;
};
