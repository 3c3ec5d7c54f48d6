#include "capture/media/FrameDecoder.h"

#include <QMetaObject>
#include <QPointer>

FrameDecoder::FrameDecoder(BarcodeReader reader, QObject *parent)
    : QObject(parent)
    , m_reader(std::move(reader))
{
    m_pool.setMaxThreadCount(1);
}

FrameDecoder::~FrameDecoder()
{
    m_pool.waitForDone();
}

std::optional<BarcodeHit> FrameDecoder::decode(const QVideoFrame &frame) const
{
    return m_reader.read(frame);
}

bool FrameDecoder::offer(const QVideoFrame &frame)
{
    if (m_busy || !frame.isValid())
        return false;
    m_busy = true;
    QPointer<FrameDecoder> self(this);
    m_pool.start([this, self, frame] {
        const std::optional<BarcodeHit> hit = decode(frame);
        const QSize size = frame.size();
        // Back on the decoder's thread; the destructor waits for this job, and a queued
        // call to a deleted object is dropped with it.
        QMetaObject::invokeMethod(
            this,
            [self, hit, size] {
                if (!self)
                    return;
                self->m_busy = false;
                if (hit)
                    emit self->decoded(*hit, size);
                emit self->idle();
            },
            Qt::QueuedConnection);
    });
    return true;
}

void FrameDecoder::waitForIdle()
{
    m_pool.waitForDone();
}
