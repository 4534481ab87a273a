// Multi-block Plot3D grid, Q and function files written for the tests
// (Fortran unformatted records, little-endian, doubles) whose values tell
// the file, block, variable and node apart. Header-only.
#pragma once

#include "core/dvector3d.h"
#include "core/ivector3d.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVector>

#include <array>
#include <cstdint>
#include <functional>

namespace plot3dfiles {

// Fortran unformatted records, little-endian, 4-byte markers.
class CRecords
{
public:
    void ints(const QVector<int32_t>& values) { record(values.constData(), values.size() * 4); }
    void reals(const QVector<double>& values) { record(values.constData(), values.size() * 8); }
    bool save(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(m_data) == m_data.size();
    }

private:
    void record(const void* data, int size)
    {
        const int32_t marker = size;
        m_data.append(reinterpret_cast<const char*>(&marker), 4);
        m_data.append(reinterpret_cast<const char*>(data), size);
        m_data.append(reinterpret_cast<const char*>(&marker), 4);
    }
    QByteArray m_data;
};

inline qint64 nodes(const IVector3D& d) { return d.x * d.y * d.z; }

// The value every file holds: file tag, block, variable and node tell apart.
inline double value(int tag, int block, int variable, qint64 node)
{
    return tag * 10000.0 + block * 1000.0 + variable * 100.0 + double(node);
}

inline QVector<int32_t> header(const QVector<IVector3D>& dims, bool is2D, int functions = 0)
{
    QVector<int32_t> v;
    for (const IVector3D& d : dims) {
        v << int32_t(d.x) << int32_t(d.y);
        if (!is2D)
            v << int32_t(d.z);
        if (functions > 0)
            v << functions;
    }
    return v;
}

// Grid (variables X, Y[, Z]), Q file (5 or 4 variables after the header of
// Mach, angle of attack, Reynolds number, time) or function file.
inline bool writeFile(const QString& path, const QVector<IVector3D>& dims, bool is2D, int tag, int variables,
               bool q = false, double mach = 0.8, double alpha = 2.5)
{
    CRecords r;
    r.ints({int32_t(dims.size())});
    r.ints(header(dims, is2D, q ? 0 : variables));
    for (int b = 0; b < dims.size(); ++b) {
        if (q)
            r.reals({mach, alpha, 1.0e6, 0.0});
        QVector<double> values;
        for (int v = 0; v < variables; ++v)
            for (qint64 n = 0; n < nodes(dims[b]); ++n)
                values << value(tag, b, v, n);
        r.reals(values);
    }
    return r.save(path);
}

inline bool writeGrid(const QString& path, const QVector<IVector3D>& dims, int tag = 0, bool is2D = false)
{
    CRecords r;
    r.ints({int32_t(dims.size())});
    r.ints(header(dims, is2D));
    for (int b = 0; b < dims.size(); ++b) {
        QVector<double> values;
        for (int v = 0; v < (is2D ? 2 : 3); ++v)
            for (qint64 n = 0; n < nodes(dims[b]); ++n)
                values << value(tag, b, v, n);
        r.reals(values);
    }
    return r.save(path);
}

// A node of block b at the zero-based indices (i, j, k), and the Q values
// (R, RU, RV, RW, RE) at a point.
using NodeFunction = std::function<DVector3D(int b, qint64 i, qint64 j, qint64 k)>;
using QFunction = std::function<std::array<double, 5>(const DVector3D& point)>;

// The nodes of every block in file order (i fastest), one variable at a time.
inline QVector<double> nodeValues(const IVector3D& d, int b, const NodeFunction& node,
                                  const std::function<double(const DVector3D&)>& value)
{
    QVector<double> values;
    for (qint64 k = 0; k < d.z; ++k)
        for (qint64 j = 0; j < d.y; ++j)
            for (qint64 i = 0; i < d.x; ++i)
                values << value(node(b, i, j, k));
    return values;
}

// A 3D multi-block grid whose nodes the function places.
inline bool writeGrid(const QString& path, const QVector<IVector3D>& dims, const NodeFunction& node)
{
    CRecords r;
    r.ints({int32_t(dims.size())});
    r.ints(header(dims, false));
    for (int b = 0; b < dims.size(); ++b) {
        QVector<double> values;
        for (int axis = 0; axis < 3; ++axis)
            values += nodeValues(dims[b], b, node, [axis](const DVector3D& p) { return p[axis]; });
        r.reals(values);
    }
    return r.save(path);
}

// The Q file of such a grid with the flow the function gives at each node.
inline bool writeQ(const QString& path, const QVector<IVector3D>& dims, const NodeFunction& node,
                   const QFunction& flow, double mach = 0.8, double alpha = 2.5)
{
    CRecords r;
    r.ints({int32_t(dims.size())});
    r.ints(header(dims, false));
    for (int b = 0; b < dims.size(); ++b) {
        r.reals({mach, alpha, 1.0e6, 0.0});
        QVector<double> values;
        for (int v = 0; v < 5; ++v)
            values += nodeValues(dims[b], b, node, [&flow, v](const DVector3D& p) { return flow(p)[size_t(v)]; });
        r.reals(values);
    }
    return r.save(path);
}

// A function file of such a grid with one variable per field of the node
// indices (block b, zero-based i, j, k).
using IndexField = std::function<double(int b, qint64 i, qint64 j, qint64 k)>;
inline bool writeFunctions(const QString& path, const QVector<IVector3D>& dims, const QVector<IndexField>& fields)
{
    CRecords r;
    r.ints({int32_t(dims.size())});
    r.ints(header(dims, false, fields.size()));
    for (int b = 0; b < dims.size(); ++b) {
        QVector<double> values;
        for (const IndexField& field : fields)
            for (qint64 k = 0; k < dims[b].z; ++k)
                for (qint64 j = 0; j < dims[b].y; ++j)
                    for (qint64 i = 0; i < dims[b].x; ++i)
                        values << field(b, i, j, k);
        r.reals(values);
    }
    return r.save(path);
}

} // namespace plot3dfiles
