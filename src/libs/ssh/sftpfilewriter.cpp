// The download writer's queue and thread.
#include "sftpfilewriter.h"

#include <QFileDevice>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace Ssh {
namespace Internal {

namespace {
// Buffers of written chunks kept for the next packets: a fresh quarter of a
// MiB each time would be pages faulted in and cleared.
const size_t MaxSpareBuffers = 40;
// The disk is asked to take the written bytes of a file that is synced
// when whole every few MiB while the rest still arrives: the sync before
// the download takes its place then waits for the last of them only.
const qint64 WritebackStep = 8 << 20;
} // namespace

SftpFileWriter::SftpFileWriter() = default;

SftpFileWriter::~SftpFileWriter()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_work.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    for (const std::shared_ptr<Target> &target : qAsConst(m_targets)) {
        if (target->descriptor >= 0)
            ::close(target->descriptor);
    }
}

bool SftpFileWriter::add(const QFileDevice *file, bool synced)
{
    if (targetOf(file) || file->handle() < 0)
        return false;
    if (const std::shared_ptr<Target> stale = m_targets.value(file))
        release(stale);
    const int descriptor = ::fcntl(file->handle(), F_DUPFD_CLOEXEC, 0);
    if (descriptor < 0)
        return false;
    auto target = std::make_shared<Target>();
    target->file = const_cast<QFileDevice *>(file);
    target->descriptor = descriptor;
    target->synced = synced;
    m_targets.insert(file, target);
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
    return true;
}

// The entry of a file that still lives: one of a file destroyed without
// finish() or remove() stands for nothing (another file may have its
// address now).
std::shared_ptr<SftpFileWriter::Target> SftpFileWriter::targetOf(const QFileDevice *file) const
{
    const std::shared_ptr<Target> target = m_targets.value(file);
    if (target && target->file == file)
        return target;
    return nullptr;
}

bool SftpFileWriter::has(const QFileDevice *file) const
{
    return bool(targetOf(file));
}

int SftpFileWriter::error(const QFileDevice *file) const
{
    const std::shared_ptr<Target> target = targetOf(file);
    if (!target)
        return 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    return target->error;
}

int SftpFileWriter::writeAll(int descriptor, qint64 offset, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(descriptor, data, size_t(size), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        data += n;
        size -= n;
        offset += n;
    }
    return 0;
}

void SftpFileWriter::write(const QFileDevice *file, qint64 offset, QByteArray &buffer, int start, int size)
{
    const std::shared_ptr<Target> target = targetOf(file);
    if (!target)
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    if (target->error != 0)
        return;
    if (m_queuedBytes >= MaxQueuedBytes) {
        // The disk is behind: this chunk waits for nobody but itself. The
        // queued ones land at their own offsets meanwhile.
        lock.unlock();
        const int error = writeAll(target->descriptor, offset, buffer.constData() + start, size);
        lock.lock();
        if (error != 0 && target->error == 0)
            target->error = error;
        return;
    }
    ++target->queued;
    m_queuedBytes += size;
    m_queue.push_back(Chunk{target, offset, std::move(buffer), start, size});
    buffer = QByteArray();
    if (!m_spareBuffers.empty()) {
        buffer.swap(m_spareBuffers.back());
        m_spareBuffers.pop_back();
    }
    lock.unlock();
    m_work.notify_one();
}

int SftpFileWriter::finish(const QFileDevice *file)
{
    const std::shared_ptr<Target> target = targetOf(file);
    if (!target)
        return 0;
    int error = 0;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_written.wait(lock, [&] { return target->queued == 0; });
        error = target->error;
    }
    release(target);
    return error;
}

void SftpFileWriter::remove(const QFileDevice *file)
{
    if (const std::shared_ptr<Target> target = targetOf(file))
        release(target);
}

void SftpFileWriter::removeAll()
{
    const QList<std::shared_ptr<Target>> targets = m_targets.values();
    for (const std::shared_ptr<Target> &target : targets)
        release(target);
}

void SftpFileWriter::release(const std::shared_ptr<Target> &target)
{
    for (auto it = m_targets.begin(); it != m_targets.end(); ++it) {
        if (it.value() == target) {
            m_targets.erase(it);
            break;
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    target->removed = true;
    closeIfDone(*target);
    // Between downloads the buffers are given back.
    if (m_targets.isEmpty() && m_queue.empty())
        m_spareBuffers.clear();
}

// Under the mutex.
void SftpFileWriter::closeIfDone(Target &target)
{
    if (target.removed && target.queued == 0 && target.descriptor >= 0) {
        ::close(target.descriptor);
        target.descriptor = -1;
    }
}

void SftpFileWriter::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_work.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty())
            return; // stopping, and all written
        Chunk chunk = std::move(m_queue.front());
        m_queue.pop_front();
        Target &target = *chunk.target;
        const bool failed = target.error != 0;
        const int descriptor = target.descriptor;
        lock.unlock();
        const int error = failed ? 0 : writeAll(descriptor, chunk.offset, chunk.data.constData() + chunk.start, chunk.size);
        if (!failed && error == 0 && target.synced) {
            target.writtenEnd = std::max(target.writtenEnd, chunk.offset + chunk.size);
            if (target.writtenEnd - target.writebackStart >= WritebackStep) {
                ::sync_file_range(descriptor, target.writebackStart, target.writtenEnd - target.writebackStart,
                                  SYNC_FILE_RANGE_WRITE);
                target.writebackStart = target.writtenEnd;
            }
        }
        lock.lock();
        if (error != 0 && target.error == 0)
            target.error = error;
        --target.queued;
        m_queuedBytes -= chunk.size;
        closeIfDone(target);
        if (m_spareBuffers.size() < MaxSpareBuffers)
            m_spareBuffers.push_back(std::move(chunk.data));
        if (target.queued == 0)
            m_written.notify_all();
    }
}

} // namespace Internal
} // namespace Ssh
