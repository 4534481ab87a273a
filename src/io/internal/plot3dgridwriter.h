// CPlot3DGridWriter writes the pieces of a Plot3D grid file (4-byte integers
// and record markers in machine order, real arrays in the file's precision)
// to a device, converting reals in chunks where the source precision differs,
// and remembers whether every write went through. It also checks that sizes
// and record lengths fit the 32-bit fields of the format.
#pragma once

#include "core/checkedsave.h"
#include "core/ivector3d.h"
#include "model/taskstatus.h"

#include <QIODevice>
#include <QVector>

#include <cstdint>
#include <limits>
#include <vector>

class CPlot3DGridWriter
{
public:
    CPlot3DGridWriter(QIODevice* device, bool fileDouble) : m_device(device), m_fileDouble(fileDouble) {}

    bool ok() const { return m_ok; }
    int realSize() const { return m_fileDouble ? 8 : 4; }

    // True when the value fits a 4-byte field of the file.
    static bool fitsInt32(long long value) { return value >= 0 && value <= std::numeric_limits<int32_t>::max(); }

    void writeInt(long long value)
    {
        const int32_t v = int32_t(value);
        writeRaw(&v, sizeof(v));
    }

    // The block count and the block sizes, unformatted as the records
    // (4, n, 4) and (n x 12, sizes, n x 12).
    void writeHeader(const QVector<IVector3D>& sizes, bool unformatted)
    {
        const long long n = sizes.size();
        if (unformatted) {
            writeInt(4);
            writeInt(n);
            writeInt(4);
            writeInt(n * 12);
        } else {
            writeInt(n);
        }
        for (const IVector3D& size : sizes) {
            writeInt(size.x);
            writeInt(size.y);
            writeInt(size.z);
        }
        if (unformatted)
            writeInt(n * 12);
    }

    void writeRaw(const void* data, long long bytes)
    {
        if (!m_ok)
            return;
        const char* p = static_cast<const char*>(data);
        while (bytes > 0 && m_ok) {
            const qint64 written = m_device->write(p, bytes);
            m_ok = written > 0;
            p += written;
            bytes -= written;
        }
    }

    // count values of the source precision, written in the file's.
    template <class Real>
    void writeReals(const Real* values, long long count)
    {
        if ((sizeof(Real) == 8) == m_fileDouble) {
            writeRaw(values, count * qint64(sizeof(Real)));
            return;
        }
        constexpr long long kChunk = 1 << 16;
        for (long long start = 0; start < count && m_ok; start += kChunk) {
            const long long n = std::min(kChunk, count - start);
            if (m_fileDouble) {
                m_doubles.resize(size_t(n));
                for (long long p = 0; p < n; ++p)
                    m_doubles[size_t(p)] = double(values[start + p]);
                writeRaw(m_doubles.data(), n * 8);
            } else {
                m_floats.resize(size_t(n));
                for (long long p = 0; p < n; ++p)
                    m_floats[size_t(p)] = float(values[start + p]);
                writeRaw(m_floats.data(), n * 4);
            }
        }
    }

private:
    QIODevice* m_device;
    bool m_fileDouble;
    bool m_ok = true;
    std::vector<double> m_doubles;
    std::vector<float> m_floats;
};

// Ends a grid file's write: the new file replaces the old one only when every
// write reached the disk and the task was not aborted; a failure's reason
// goes to *reason.
inline TaskStatus_e finishGridFile(CCheckedSave& file, const CPlot3DGridWriter& writer, bool aborted,
                                   QString* reason = nullptr)
{
    if (!writer.ok()) {
        file.cancel(reason);
        return TASK_FAILED;
    }
    if (aborted) {
        file.cancel();
        return TASK_ABORTED;
    }
    return file.commit(reason) ? TASK_SUCCESS : TASK_FAILED;
}
