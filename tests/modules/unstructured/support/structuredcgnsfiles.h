// Writes small structured CGNS files with the real cgnslib for the structured
// CGNS tests: one base of cell dimension 3 (or 2) holding structured zones
// with analytic coordinates, one vertex flow solution of the named fields
// (values from fieldValue), boundary conditions as point ranges or point
// lists (with a family name where given), families with their boundary
// type, a reference state's angle of attack and a global convergence
// history. Header-only.
#pragma once

#include "core/ivector3d.h"

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

#include <cgnslib.h>

#include <cmath>

namespace structuredcgnsfiles {

struct SBoundary
{
    QByteArray name;
    int type = 0;   // BCType_t
    QVector<int> range;   // 6 values (two corners); a PointList when pointList is set
    bool pointList = false;
    QByteArray family = QByteArray();
};

struct SZoneSpec
{
    IVector3D size;
    QStringList fields;
    QVector<SBoundary> boundaries = {};
};

struct SFileSpec
{
    QVector<SZoneSpec> zones;
    int cellDimension = 3;
    // Families: name and BCType_t.
    QVector<QPair<QByteArray, int>> families = {};
    double angleOfAttack = std::nan("");
    // A global convergence history of three iterations ("CL") under the base.
    bool history = false;
    double scale = 1.0;   // the field values are scaled by it
    double shift = 0.0;   // added to CoordinateX (the files of a moving grid)
};

inline double coordinate(int axis, int i, int j, int k, int zone)
{
    const double values[3] = {0.5 * (i - 1) + 2.0 * zone, 0.25 * (j - 1) + 0.01 * i * j, 0.125 * (k - 1) + 0.02 * i};
    return values[axis];
}

inline double fieldValue(int field, int n, int zone, double scale)
{
    return scale * (100.0 * (field + 1) + n + 0.5 * zone);
}

inline bool writeFile(const QString& path, const SFileSpec& spec)
{
    int fn = 0;
    if (cg_open(path.toUtf8().constData(), CG_MODE_WRITE, &fn) != CG_OK)
        return false;
    bool ok = true;
    int base = 0;
    ok = ok && cg_base_write(fn, "Base", spec.cellDimension, 3, &base) == CG_OK;
    for (const auto& family : spec.families) {
        int f = 0;
        int bc = 0;
        ok = ok && cg_family_write(fn, base, family.first.constData(), &f) == CG_OK;
        ok = ok && cg_fambc_write(fn, base, f, "FamBC", CGNS_ENUMT(BCType_t)(family.second), &bc) == CG_OK;
    }
    if (!std::isnan(spec.angleOfAttack)) {
        ok = ok && cg_goto(fn, base, "end") == CG_OK && cg_state_write("State") == CG_OK
             && cg_goto(fn, base, "ReferenceState_t", 1, "end") == CG_OK;
        cgsize_t one = 1;
        ok = ok && cg_array_write("AngleofAttack", CGNS_ENUMV(RealDouble), 1, &one, &spec.angleOfAttack) == CG_OK;
    }
    if (spec.history) {
        const double lift[3] = {0.1, 0.2, 0.3};
        cgsize_t three = 3;
        ok = ok && cg_goto(fn, base, "end") == CG_OK && cg_convergence_write(3, "") == CG_OK
             && cg_goto(fn, base, "ConvergenceHistory_t", 1, "end") == CG_OK
             && cg_array_write("CL", CGNS_ENUMV(RealDouble), 1, &three, lift) == CG_OK;
    }
    for (int z = 0; z < spec.zones.size() && ok; ++z) {
        const SZoneSpec& zone = spec.zones[z];
        const int dims = spec.cellDimension;
        const int ni = int(zone.size.x), nj = int(zone.size.y), nk = dims == 3 ? int(zone.size.z) : 1;
        cgsize_t size[9] = {0};
        size[0] = ni;
        size[1] = nj;
        if (dims == 3) {
            size[2] = nk;
            size[3] = ni - 1;
            size[4] = nj - 1;
            size[5] = nk - 1;
        } else {
            size[2] = ni - 1;
            size[3] = nj - 1;
        }
        int zi = 0;
        const QByteArray name = QByteArray("Zone") + QByteArray::number(z + 1);
        ok = ok && cg_zone_write(fn, base, name.constData(), size, CGNS_ENUMV(Structured), &zi) == CG_OK;
        const int count = ni * nj * nk;
        const char* axes[3] = {"CoordinateX", "CoordinateY", "CoordinateZ"};
        for (int a = 0; a < 3 && ok; ++a) {
            QVector<double> values(count);
            for (int k = 1; k <= nk; ++k)
                for (int j = 1; j <= nj; ++j)
                    for (int i = 1; i <= ni; ++i)
                        values[(i - 1) + ni * ((j - 1) + nj * (k - 1))] =
                            coordinate(a, i, j, k, z + 1) + (a == 0 ? spec.shift : 0.0);
            int c = 0;
            ok = cg_coord_write(fn, base, zi, CGNS_ENUMV(RealDouble), axes[a], values.data(), &c) == CG_OK;
        }
        if (!zone.fields.isEmpty()) {
            int s = 0;
            ok = ok && cg_sol_write(fn, base, zi, "FlowSolution", CGNS_ENUMV(Vertex), &s) == CG_OK;
            for (int f = 0; f < zone.fields.size() && ok; ++f) {
                QVector<double> values(count);
                for (int n = 0; n < count; ++n)
                    values[n] = fieldValue(f, n, z + 1, spec.scale);
                int fi = 0;
                ok = cg_field_write(fn, base, zi, s, CGNS_ENUMV(RealDouble), zone.fields[f].toLatin1().constData(),
                                    values.data(), &fi)
                     == CG_OK;
            }
        }
        for (const SBoundary& boundary : zone.boundaries) {
            if (!ok)
                break;
            QVector<cgsize_t> points;
            for (int v : boundary.range)
                points << v;
            int bc = 0;
            const int dims3 = dims;
            const cgsize_t pointCount = boundary.pointList ? points.size() / dims3 : 2;
            ok = cg_boco_write(fn, base, zi, boundary.name.constData(), CGNS_ENUMT(BCType_t)(boundary.type),
                               boundary.pointList ? CGNS_ENUMV(PointList) : CGNS_ENUMV(PointRange), pointCount,
                               points.data(), &bc)
                 == CG_OK;
            if (ok && !boundary.family.isEmpty())
                ok = cg_goto(fn, base, "Zone_t", zi, "ZoneBC_t", 1, "BC_t", bc, "end") == CG_OK
                     && cg_famname_write(boundary.family.constData()) == CG_OK;
        }
    }
    if (!ok)
        qWarning("cgnslib: %s", cg_get_error());
    cg_close(fn);
    return ok;
}

} // namespace structuredcgnsfiles
