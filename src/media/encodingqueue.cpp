// CEncodingQueue: two buffers and the one frame in flight.
#include "media/encodingqueue.h"

#include "media/videoencoding.h"

CEncodingQueue::CEncodingQueue(VideoEncoding& encoder, size_t frameBytes) : m_encoder(encoder)
{
    m_buffers[0].resize(frameBytes);
    m_buffers[1].resize(frameBytes);
}

CEncodingQueue::~CEncodingQueue()
{
    wait();
}

uchar* CEncodingQueue::buffer()
{
    return m_buffers[m_nNext].data();
}

bool CEncodingQueue::wait()
{
    if (m_pending.valid()) {
        // get() orders the encoder's work on the buffer before the caller's
        // next use of it.
        if (m_pending.get())
            ++m_nEncoded;
        else
            m_bFailed = true;
    }
    return !m_bFailed;
}

bool CEncodingQueue::submit()
{
    if (!wait())
        return false;
    const uchar* frame = m_buffers[m_nNext].data();
    VideoEncoding* encoder = &m_encoder;
    // The thread starts after the buffer was filled, which the launch orders
    // before everything the thread does.
    m_pending = std::async(std::launch::async, [encoder, frame] { return encoder->addFrame(frame); });
    m_nNext ^= 1;
    return true;
}
