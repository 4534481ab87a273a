// CLoadFile: reading, cropping, mirroring and interpolating zone load files.
#include "modules/nubra/items/loadfile.h"

#include "model/interpolationdata.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <new>
#include <vector>

namespace {

const qint64 kHeaderWords = 8;
const qint64 kHeaderBytes = kHeaderWords * 8;
const qint64 kMaxFields = 999;

// a b c without overflow; false when it does not fit.
bool product(qint64 a, qint64 b, qint64 c, qint64& out)
{
    qint64 ab = 0;
    // The builtins return true on overflow, hence the negation. A wrapped product could otherwise
    // pass for a plausible size taken from a damaged header.
    return !__builtin_mul_overflow(a, b, &ab) && !__builtin_mul_overflow(ab, c, &out);
}

bool writeHeader(QFile& file, const IVector3D& counts)
{
    // Same layout as loadData expects: the marker 1, the three counts, then four words that it
    // reads but does not check.
    const qint64 words[kHeaderWords] = {1, counts.x, counts.y, counts.z, 0, 0, 0, 0};
    return file.write(reinterpret_cast<const char*>(words), kHeaderBytes) == kHeaderBytes;
}

bool writeValues(QFile& file, const std::vector<double>& values)
{
    const qint64 bytes = qint64(values.size()) * 8;
    return file.write(reinterpret_cast<const char*>(values.data()), bytes) == bytes;
}

} // namespace

CLoadFile::~CLoadFile() { freeMemory(); }

void CLoadFile::freeMemory()
{
    // The object owns the arrays in m_fields, which were allocated with new[]. Clearing the list
    // and the dimensions together keeps the two in step.
    for (double* field : qAsConst(m_fields))
        delete[] field;
    m_fields.clear();
    m_dims = IVector3D(0, 0, 0);
}

const double* CLoadFile::getField(qint64 field) const
{
    return field >= 0 && field < m_fields.size() ? m_fields.at(int(field)) : nullptr;
}

qint64 CLoadFile::getOffset(qint64 i, qint64 j, qint64 k) const
{
    return (i - 1) + m_dims.x * ((j - 1) + m_dims.y * (k - 1));
}

bool CLoadFile::loadData(QString path)
{
    // Emptying first means that every failure below leaves no old data behind.
    freeMemory();
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    qint64 header[kHeaderWords];
    if (file.read(reinterpret_cast<char*>(header), kHeaderBytes) != kHeaderBytes)
        return false;
    const qint64 ni = header[1], nj = header[2], nk = header[3];
    if (header[0] != 1 || ni < 1 || nj < 1 || nk < 1)
        return false;
    // The sizes are checked against the file before anything is allocated.
    qint64 count = 0, fieldBytes = 0;
    if (!product(ni, nj, nk, count) || __builtin_mul_overflow(count, qint64(8), &fieldBytes))
        return false;
    // A block of 5 x 5 x 5 takes 1000 bytes per field, so a file of 2064 bytes holds (2064 - 64) /
    // 1000 = 2 fields. A file with a header alone is refused.
    const qint64 rest = file.size() - kHeaderBytes;
    if (rest <= 0 || rest % fieldBytes != 0 || rest / fieldBytes > kMaxFields)
        return false;
    const qint64 fields = rest / fieldBytes;
    for (qint64 f = 0; f < fields; ++f) {
        double* values = new (std::nothrow) double[size_t(count)];
        if (!values) {
            freeMemory();
            return false;
        }
        // Appended before the read, so that freeMemory also releases this array when the read
        // fails.
        m_fields.append(values);
        if (file.read(reinterpret_cast<char*>(values), fieldBytes) != fieldBytes) {
            freeMemory();
            return false;
        }
    }
    // Set only after all fields are read, but before the ghost loop, because getOffset depends on
    // it. In a direction of 4 points or fewer every point is a ghost point and is cleared.
    m_dims = IVector3D(ni, nj, nk);
    // The ghost layers: the first two and the last two of every direction.
    for (double* values : qAsConst(m_fields))
        for (qint64 k = 1; k <= nk; ++k)
            for (qint64 j = 1; j <= nj; ++j)
                for (qint64 i = 1; i <= ni; ++i)
                    if (i <= 2 || i >= ni - 1 || j <= 2 || j >= nj - 1 || k <= 2 || k >= nk - 1)
                        values[getOffset(i, j, k)] = 0.0;
    return true;
}

bool CLoadFile::writeCropSection(IVector3D start, IVector3D end, QString path) const
{
    IVector3D last;
    for (int d = 0; d < 3; ++d) {
        // Zone point p lies at p + 2 in the file. For a zone range of 3 to 6 the points 3 to 10
        // are written: two ghosts, the zone points at 5 to 8, two ghosts. The check runs before
        // the file is opened, since opening for writing empties an existing file.
        last[d] = end[d] + 4;
        if (start[d] < 1 || last[d] < start[d] || last[d] > m_dims[d])
            return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const IVector3D counts(last.x - start.x + 1, last.y - start.y + 1, last.z - start.z + 1);
    if (!writeHeader(file, counts))
        return false;
    std::vector<double> row(size_t(counts.x));
    for (const double* values : m_fields)
        for (qint64 k = start.z; k <= last.z; ++k)
            for (qint64 j = start.y; j <= last.y; ++j) {
                std::memcpy(row.data(), values + getOffset(start.x, j, k), row.size() * 8);
                if (!writeValues(file, row))
                    return false;
            }
    return true;
}

bool CLoadFile::writeMirror(Face_e face, QString path, QVector<qint64> negatedFields)
{
    if (face < FACE_IMIN || face > FACE_KMAX)
        return false;
    // Face values pair up by direction: half the value is the axis, and an odd value is the
    // maximum side.
    const int d = int(face) / 2;
    const qint64 m = m_dims[d];
    // Fewer than 3 layers leave nothing beside the dropped ghost layers.
    if (m < 3)
        return false;
    const bool maximum = int(face) % 2 == 1;
    IVector3D counts = m_dims;
    // Each copy drops the two ghost layers at the mirror face, leaving m - 2. With m = 7 the
    // result has 2 * 7 - 4 = 10 layers.
    counts[d] = 2 * m - 4;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !writeHeader(file, counts))
        return false;
    std::vector<double> row(size_t(counts.x));
    for (int f = 0; f < m_fields.size(); ++f) {
        const double* values = m_fields.at(f);
        const double sign = negatedFields.contains(f) ? -1.0 : 1.0;
        for (qint64 k = 1; k <= counts.z; ++k)
            for (qint64 j = 1; j <= counts.y; ++j) {
                for (qint64 i = 1; i <= counts.x; ++i) {
                    qint64 source[3] = {i, j, k};
                    const qint64 l = source[d];
                    double factor = 1.0;
                    if (maximum) {
                        if (l >= m - 1) {
                            // With m = 7, target layers 1 to 5 come straight from 1 to 5, and 6 to
                            // 10 from 5 down to 1. Layer 5 therefore appears on both sides of the
                            // mirror plane.
                            source[d] = 2 * m - l - 3;
                            factor = sign;
                        }
                    } else if (l <= m - 2) {
                        // For a minimum face the mirrored half comes first: with m = 7, layers 1
                        // to 5 come from 7 down to 3, and 6 to 10 from 3 to 7. Only this half
                        // takes the sign.
                        source[d] = m - l + 1;
                        factor = sign;
                    } else {
                        source[d] = l - m + 4;
                    }
                    row[size_t(i - 1)] = factor * values[getOffset(source[0], source[1], source[2])];
                }
                if (!writeValues(file, row))
                    return false;
            }
    }
    return true;
}

void CLoadFile::interpolateData(CLoadFile& donor, SInterpolationData* records, qint64 recordCount, qint64 donorId)
{
    const IVector3D inner(m_dims.x - 4, m_dims.y - 4, m_dims.z - 4);
    // The records carry no target index; their place in the array is the target point, so the
    // count must match the interior exactly.
    if (!records || inner.x < 1 || inner.y < 1 || inner.z < 1 || recordCount != inner.x * inner.y * inner.z)
        return;
    const qint64 count = pointCount();
    while (m_fields.size() < donor.m_fields.size()) {
        // The empty parentheses set the new array to zero, so points without a usable record hold
        // 0 in added fields. Fields beyond the donor's count are left alone.
        double* values = new (std::nothrow) double[size_t(count)]();
        if (!values) {
            freeMemory();
            return;
        }
        m_fields.append(values);
    }
    const IVector3D& n = donor.m_dims;
    qint64 r = 0;
    for (qint64 k = 1; k <= inner.z; ++k)
        for (qint64 j = 1; j <= inner.y; ++j)
            for (qint64 i = 1; i <= inner.x; ++i, ++r) {
                const SInterpolationData& record = records[r];
                if (record.donorId != donorId)
                    continue;
                // The donor point, 1-based in the donor file, must lie in it.
                const IVector3D& c = record.donorCell;
                if (c.x < -1 || c.y < -1 || c.z < -1 || c.x > n.x - 2 || c.y > n.y - 2 || c.z > n.z - 2)
                    continue;
                // Cell -1 is donor point 1, so a donor of 9 points accepts -1 to 7. The values are
                // copied from that single point, without weights.
                const IVector3D p(c.x + 2, c.y + 2, c.z + 2);
                const qint64 from = donor.getOffset(p.x, p.y, p.z);
                const qint64 to = getOffset(i + 2, j + 2, k + 2);
                for (int f = 0; f < donor.m_fields.size(); ++f)
                    m_fields[f][to] = donor.m_fields.at(f)[from];
            }
}
