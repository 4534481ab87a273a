// Writes the data of large downloads into their local files on a thread of
// its own, while the connection's thread goes on with the next replies.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QPointer>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

QT_BEGIN_NAMESPACE
class QFileDevice;
QT_END_NAMESPACE

namespace Ssh {
namespace Internal {

// A download of a large file spends about a fifth of the client's time in
// the kernel putting the data into the page cache. Done beside the
// decryption, on a second thread, that part runs on whichever core has time
// for it: the client is then no longer one busy thread that the kernel
// either gives a core of its own or stacks onto the server's, as it does on
// a loaded machine (OpenSSH's sftp leaves the file to a process of its own).
//
// Each file's data goes through a descriptor of the writer's own, a copy of
// the file's, and lands at the offset given: the chunks of one file may be
// written in any order. A file is added once it is open; finish() waits
// for its data and answers how its writing went; remove() lets go of a file
// whose download ended otherwise (what is still queued for it is lost with
// it). When much is queued already, write() writes the data itself, so that
// a slow disk holds the transfer back as it always did.
class SftpFileWriter
{
public:
    // Smaller files are written the usual way: their few chunks gain
    // nothing from the hand-over.
    static const qint64 MinFileSize = 1 << 20;
    // The most bytes queued for all files together.
    static const qint64 MaxQueuedBytes = 8 << 20;

    SftpFileWriter();
    ~SftpFileWriter(); // writes what is queued, then ends the thread

    // Takes a file open for writing; false when its descriptor could not be
    // copied (its data then goes the usual way). A file synced once it is
    // whole ('synced') has its written bytes sent to the disk every few MiB
    // as the rest arrives, so that the sync waits for the last of them only;
    // the others are left to the system's own writing, which its flusher
    // threads do beside the transfer (started here, that work would fall on
    // the writer's thread).
    bool add(const QFileDevice *file, bool synced);
    bool has(const QFileDevice *file) const;
    // The error number of a write of the file that failed, 0 while all went
    // well.
    int error(const QFileDevice *file) const;
    // Queues the 'size' bytes of 'buffer' from 'start' for 'offset' of the
    // file, the buffer taken as it is (no copy): 'buffer' then holds one the
    // writer is done with, for reuse, or nothing. Nothing more is written
    // after a write of the file failed.
    void write(const QFileDevice *file, qint64 offset, QByteArray &buffer, int start, int size);
    // Waits until all the file's data is written and lets go of the file;
    // answers the error number of a write that failed, or 0.
    int finish(const QFileDevice *file);
    void remove(const QFileDevice *file);
    void removeAll();

private:
    struct Target
    {
        QPointer<QFileDevice> file; // a file destroyed meanwhile is no longer this one
        int descriptor = -1;
        int error = 0;
        int queued = 0; // chunks not written yet
        bool removed = false;
        bool synced = false; // synced when whole: its bytes go to the disk early
        // The writer thread's own: how far the disk was asked to take the
        // written bytes, and the end of what was written.
        qint64 writebackStart = 0;
        qint64 writtenEnd = 0;
    };
    struct Chunk
    {
        std::shared_ptr<Target> target;
        qint64 offset;
        QByteArray data; // the chunk's bytes are 'size' from 'start' of it
        int start;
        int size;
    };

    static int writeAll(int descriptor, qint64 offset, const char *data, qint64 size);
    std::shared_ptr<Target> targetOf(const QFileDevice *file) const;
    void release(const std::shared_ptr<Target> &target);
    void run();
    void closeIfDone(Target &target);

    // Only the connection's thread reads and changes the table.
    QHash<const QFileDevice *, std::shared_ptr<Target>> m_targets;
    mutable std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_written;
    std::deque<Chunk> m_queue;
    std::vector<QByteArray> m_spareBuffers;
    qint64 m_queuedBytes = 0;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace Internal
} // namespace Ssh
