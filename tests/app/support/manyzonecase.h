// Writes a structured CGNS case of many small zones with the real cgnslib
// (HDF5), the shape of the files users met: each zone of 5 x 5 x 5 points,
// a cube of 0.8 on a side in a square lattice of unit cells in the xy plane,
// with its coordinates, a vertex Density (the zone number plus the height)
// and a wall at its bottom (k = 1), about 11 KB a zone; and finds the
// blocks of such a case once opened. Header-only.
#pragma once

#include "simulation/item.h"
#include "simulation/selectable.h"
#include "simulation/simulation.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cgnslib.h>

#include <cmath>
#include <vector>

namespace manyzonecase {

inline bool write(const QString& path, int zones)
{
    const int n = 5;
    const int columns = int(std::ceil(std::sqrt(double(zones))));
    cg_set_file_type(CG_FILE_HDF5);
    int file = -1;
    bool ok = cg_open(path.toUtf8().constData(), CG_MODE_WRITE, &file) == CG_OK;
    int base = 0;
    ok = ok && cg_base_write(file, "Base", 3, 3, &base) == CG_OK;
    std::vector<double> values(size_t(n * n * n));
    const char* axes[3] = {"CoordinateX", "CoordinateY", "CoordinateZ"};
    for (int z = 0; z < zones && ok; ++z) {
        const double origin[2] = {double(z % columns), double(z / columns)};
        cgsize_t size[9] = {n, n, n, n - 1, n - 1, n - 1, 0, 0, 0};
        int zone = 0;
        const QByteArray name = "Zone" + QByteArray::number(z + 1);
        ok = cg_zone_write(file, base, name.constData(), size, CGNS_ENUMV(Structured), &zone) == CG_OK;
        for (int a = 0; a < 3 && ok; ++a) {
            for (int p = 0; p < n * n * n; ++p) {
                const int index[3] = {p % n, (p / n) % n, p / (n * n)};
                values[size_t(p)] = (a < 2 ? origin[a] : 0.0) + 0.2 * index[a];
            }
            int coordinate = 0;
            ok = cg_coord_write(file, base, zone, CGNS_ENUMV(RealDouble), axes[a], values.data(), &coordinate)
                 == CG_OK;
        }
        int solution = 0;
        ok = ok && cg_sol_write(file, base, zone, "FlowSolution", CGNS_ENUMV(Vertex), &solution) == CG_OK;
        for (int p = 0; p < n * n * n; ++p)
            values[size_t(p)] = z + 1 + 0.2 * (p / (n * n));
        int field = 0;
        ok = ok && cg_field_write(file, base, zone, solution, CGNS_ENUMV(RealDouble), "Density", values.data(), &field)
                       == CG_OK;
        cgsize_t range[6] = {1, 1, 1, n, n, 1};
        int bc = 0;
        ok = ok && cg_boco_write(file, base, zone, "wall", CGNS_ENUMV(BCWall), CGNS_ENUMV(PointRange), 2, range, &bc)
                       == CG_OK;
    }
    if (file >= 0)
        cg_close(file);
    cg_set_file_type(CG_FILE_NONE);
    return ok;
}

// The main selectables of an opened case's blocks in the view, in the
// case's order (the items read from the grid file).
inline QVector<ISelectable*> mainBlocks(ISimulation* simulation, qint64 view)
{
    QVector<ISelectable*> blocks;
    for (CItem* item : simulation->getItemList(0))
        if (item->getParameterInt(QStringLiteral("Grid.FileIndex"), -1) >= 0)
            if (ISelectable* main = item->getMainSelectable(view))
                blocks << main;
    return blocks;
}

} // namespace manyzonecase
