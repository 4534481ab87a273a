// CGlobalLog: which lines of a global log the readers keep, and the search
// for a single line among them.
#include "modules/nubra/solver/globallog.h"

#include <cstring>

namespace globallogread {

// The line filter over one line at a time, in file order.
class CKeptLines
{
public:
    void add(const char* begin, const char* end)
    {
        if (end > begin && end[-1] == '\r')
            --end;
        // Only comment lines count; the solver's own lines are never decoded.
        if (begin == end || *begin != '#')
            return;
        const QString line = QString::fromUtf8(begin, int(end - begin));
        if (line.contains(QLatin1String("---")))
            return;
        if (line.contains(m_hourMarker)) {
            m_lines.clear();
            m_stopped = line.contains(m_endMarker);
            if (!m_stopped)
                m_lines.append(line);
            return;
        }
        if (m_stopped)
            return;
        if (line.contains(m_endMarker)) {
            m_stopped = true;
            return;
        }
        m_lines.append(line);
    }
    QStringList m_lines;
    bool stopped() const { return m_stopped; }

private:
    const QString m_hourMarker = QStringLiteral("# Execution H-hour:");
    const QString m_endMarker = QStringLiteral("##### Execution #####");
    bool m_stopped = false;
};

} // namespace globallogread

QStringList CGlobalLog::readKeptLines(QIODevice& device, qint64 blockSize, bool* headerEnded)
{
    globallogread::CKeptLines kept;
    // Blocks of the file; a line cut by a block's end is carried over.
    blockSize = qBound<qint64>(1, blockSize, 1 << 26);
    // A file smaller than a block needs no more room than itself (one byte
    // more, so that its end is seen in the same read).
    if (!device.isSequential()) {
        const qint64 left = device.size() - device.pos();
        if (left >= 0 && left < blockSize)
            blockSize = left + 1;
    }
    QByteArray pending;
    QByteArray block(int(blockSize), Qt::Uninitialized);
    bool first = true;
    for (;;) {
        const qint64 got = device.read(block.data(), blockSize);
        if (got <= 0)
            break;
        const char* begin = block.constData();
        const char* end = begin + got;
        if (first) {
            first = false;
            if (got >= 3 && begin[0] == '\xEF' && begin[1] == '\xBB' && begin[2] == '\xBF')
                begin += 3;
        }
        for (;;) {
            const char* newline = static_cast<const char*>(std::memchr(begin, '\n', size_t(end - begin)));
            if (!newline)
                break;
            if (pending.isEmpty()) {
                kept.add(begin, newline);
            } else {
                pending.append(begin, int(newline - begin));
                kept.add(pending.constData(), pending.constData() + pending.size());
                pending.clear();
            }
            begin = newline + 1;
        }
        // A long line's tail waits for the next block; only comment lines
        // are kept whole, the others need no more than their first byte.
        if (begin < end) {
            if (pending.isEmpty() || pending.at(0) == '#')
                pending.append(begin, int(end - begin));
            if (!pending.isEmpty() && pending.at(0) != '#')
                pending.truncate(1);
        }
    }
    if (!pending.isEmpty())
        kept.add(pending.constData(), pending.constData() + pending.size());
    if (headerEnded)
        *headerEnded = kept.stopped();
    return kept.m_lines;
}

QString CGlobalLog::getGlobalLogContainLine(const QString& text) const
{
    for (const QString& line : m_lineList)
        if (line.contains(text, Qt::CaseSensitive))
            return line;
    return QString();
}
