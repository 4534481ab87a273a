// Files and stand-ins for gradient solution tests.
#include "flowfixtures.h"

#include <QFile>

#include <cgnslib.h>

#include <cmath>
#include <vector>

namespace flowfixtures
{

// Builds points with i running fastest, then j, then k, the order in which the writers below store
// them. The mapping is smooth but not orthogonal, and its derivatives are known in closed form.
SBlockPoints curvedBlock(const IVector3D& d)
{
    SBlockPoints block;
    block.dimension = d;
    const double h = 0.1;
    for (qint64 k = 0; k < d.z; ++k)
        for (qint64 j = 0; j < d.y; ++j)
            for (qint64 i = 0; i < d.x; ++i) {
                // For i, j, k = 1, 2, 3 this gives x = 0.1 + 0.15 sin(0.4), y = 0.2 + 0.001 and z
                // = 0.3 + 0.001.
                block.x.append(i * h + 0.15 * std::sin(2 * j * h));
                block.y.append(j * h + 0.1 * (i * h) * (i * h));
                block.z.append(k * h + 0.05 * i * j * h * h);
            }
    return block;
}

namespace
{

void writeDimensions(QFile& file, const IVector3D& d)
{
    // Narrowed to 32 bits because the header holds three 4-byte integers, 12 bytes in all, in the
    // machine's own byte order.
    const qint32 dims[3] = {qint32(d.x), qint32(d.y), qint32(d.z)};
    file.write(reinterpret_cast<const char*>(dims), sizeof(dims));
}

void writeDoubles(QFile& file, const QVector<double>& values)
{
    file.write(reinterpret_cast<const char*>(values.constData()), values.size() * qint64(sizeof(double)));
}

} // namespace

// The arrays go out whole, one coordinate after another, without record markers: a 2 x 2 x 2 block
// takes 12 + 3 * 64 = 204 bytes.
bool writePlot3DGrid(const QString& path, const SBlockPoints& block)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    writeDimensions(file, block.dimension);
    writeDoubles(file, block.x);
    writeDoubles(file, block.y);
    writeDoubles(file, block.z);
    return true;
}

// Takes exactly five variables, each with one value per grid point in the grid file's point order.
bool writePlot3DQ(const QString& path, const IVector3D& dimension, const QVector<QVector<double>>& variables)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || variables.size() != 5)
        return false;
    writeDimensions(file, dimension);
    writeDoubles(file, {0.5, 2.0, 1000.0, 0.0});  // Mach number, angle of attack, Reynolds number, time
    for (const QVector<double>& values : variables)
        writeDoubles(file, values);
    return true;
}

// Node numbers in "tets" count from 0, four to a cell. Each field needs one value per node, as the
// solution is stored at the vertices.
bool writeCgnsTetMesh(const QString& path, const QVector<double>& x, const QVector<double>& y,
                      const QVector<double>& z, const QVector<qint64>& tets,
                      const QVector<QPair<QByteArray, QVector<double>>>& fields)
{
    int fn = 0, base = 0, zone = 0, coordinate = 0, section = 0, solution = 0, field = 0;
    if (cg_open(path.toLocal8Bit().constData(), CG_MODE_WRITE, &fn) != CG_OK)
        return false;
    const cgsize_t cells = cgsize_t(tets.size() / 4);
    // Vertices, cells, and 0 for no sorted boundary vertices.
    cgsize_t size[3] = {cgsize_t(x.size()), cells, 0};
    std::vector<cgsize_t> connectivity;
    for (qint64 node : tets)
        connectivity.push_back(cgsize_t(node + 1));
    // Each call fills in an index that later ones use, so the chain stops at the first failure.
    bool ok = cg_base_write(fn, "Base", 3, 3, &base) == CG_OK
              && cg_zone_write(fn, base, "Tets", size, CGNS_ENUMV(Unstructured), &zone) == CG_OK
              && cg_coord_write(fn, base, zone, CGNS_ENUMV(RealDouble), "CoordinateX", x.constData(), &coordinate) == CG_OK
              && cg_coord_write(fn, base, zone, CGNS_ENUMV(RealDouble), "CoordinateY", y.constData(), &coordinate) == CG_OK
              && cg_coord_write(fn, base, zone, CGNS_ENUMV(RealDouble), "CoordinateZ", z.constData(), &coordinate) == CG_OK
              && cg_section_write(fn, base, zone, "Cells", CGNS_ENUMV(TETRA_4), 1, cells, 0, connectivity.data(),
                                  &section) == CG_OK
              && cg_sol_write(fn, base, zone, "Flow", CGNS_ENUMV(Vertex), &solution) == CG_OK;
    for (const auto& values : fields)
        ok = ok && cg_field_write(fn, base, zone, solution, CGNS_ENUMV(RealDouble), values.first.constData(),
                                  values.second.constData(), &field) == CG_OK;
    // Closing comes before "ok" in the condition so that the file is closed even after a failed
    // write.
    ok = cg_close(fn) == CG_OK && ok;
    return ok;
}

} // namespace flowfixtures
