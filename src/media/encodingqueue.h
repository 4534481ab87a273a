// CEncodingQueue feeds a VideoEncoding from a thread of its own, one frame
// behind the caller: while the encoder works on a frame, the caller draws and
// captures the next into the queue's other buffer. The encoder is used by one
// thread at a time, and a buffer passes to the encoding thread only once it
// is filled and back to the caller only once its frame is encoded.
#pragma once

#include <QtGlobal>

#include <future>
#include <vector>

class VideoEncoding;

class CEncodingQueue
{
public:
    // Two frames of 'frameBytes' bytes for the encoder, which must outlive
    // the queue. Throws std::bad_alloc when the buffers cannot be had.
    CEncodingQueue(VideoEncoding& encoder, size_t frameBytes);
    // Waits for the frame in flight.
    ~CEncodingQueue();
    CEncodingQueue(const CEncodingQueue&) = delete;
    CEncodingQueue& operator=(const CEncodingQueue&) = delete;

    // The buffer to fill with the next frame: never the one being encoded.
    uchar* buffer();
    // Waits until the frame before is encoded, then hands the filled buffer
    // to the encoder and returns at once. False, with nothing handed over,
    // when an earlier frame failed to encode.
    bool submit();
    // Waits for the frame in flight; false when any frame failed.
    bool wait();
    // The frames encoded without failure among those waited for.
    qint64 encodedFrames() const { return m_nEncoded; }

private:
    VideoEncoding& m_encoder;
    std::vector<uchar> m_buffers[2];
    int m_nNext = 0;               // the caller's buffer
    std::future<bool> m_pending;   // the frame in flight, in the other buffer
    qint64 m_nEncoded = 0;
    bool m_bFailed = false;
};
