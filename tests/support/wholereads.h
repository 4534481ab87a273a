// A reader that polls a file on a thread of its own while a test rewrites
// it, as a running solver polls its instruction file: every read must be one
// whole version, which the test's check recognises from the bytes alone.
// It counts the reads, the moments the file was missing, and keeps the first
// read that was no whole version. Header-only.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

class CWholeReads
{
public:
    // Starts polling at once; check says whether bytes read are whole.
    CWholeReads(const QString& path, std::function<bool(const QByteArray&)> check)
        : m_path(path), m_check(std::move(check)), m_thread([this] { poll(); })
    {
    }
    ~CWholeReads() { stop(); }

    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    int reads() const { return m_reads; }
    int missing() const { return m_missing; }
    // The size and start of the first read that was no whole version, or
    // empty.
    QByteArray firstPartial()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_partial;
    }

private:
    void poll()
    {
        QByteArray buffer(kWhole, Qt::Uninitialized);
        const QByteArray name = QFile::encodeName(m_path);
        while (!m_stop) {
            const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                ++m_missing;
                continue;
            }
            // Read the whole file in one call, as a solver reads its small
            // instruction file: a read bounded by the size seen at the open
            // would take the first bytes of a newer version cut to an older
            // one's length, and a file written over in place (it has a second
            // name) can be rewritten between two reads of a reader, whose
            // second then goes on into the next version ("stop\n" and then
            // " 42\n" of "pause 42\n"), which no writer can keep apart.
            // A read short of its buffer met the file's end; only a file
            // larger than the buffer is read on. (QFile::read would read
            // again after a short read, which is that second read.)
            QByteArray& bytes = buffer;
            bytes.resize(kWhole);
            qint64 size = 0;
            for (ssize_t got; (got = ::read(fd, bytes.data() + size, size_t(bytes.size() - size))) > 0;) {
                size += got;
                if (size < bytes.size())
                    break;
                bytes.resize(bytes.size() * 2);
            }
            ::close(fd);
            bytes.truncate(int(size));
            ++m_reads;
            if (!m_check(bytes)) {
                std::lock_guard<std::mutex> lock(m_lock);
                if (m_partial.isEmpty())
                    m_partial = QByteArray::number(bytes.size()) + " bytes: " + bytes.left(40);
            }
        }
    }

    static constexpr int kWhole = 1 << 20;
    const QString m_path;
    const std::function<bool(const QByteArray&)> m_check;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_reads{0};
    std::atomic<int> m_missing{0};
    std::mutex m_lock;
    QByteArray m_partial;
    std::thread m_thread;
};
