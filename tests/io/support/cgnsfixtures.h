// Writes small CGNS files with the real cgnslib for the reader tests:
// structured zones with analytic coordinates (x = (i - 1) / 2 + zone number
// - 1, y = (j - 1) / 4, z = (k - 1) / 8) and optional flow solutions, planar
// (index dimension 2) zones, and unstructured zones with chosen element
// sections. cgnsCheck runs the library's own validator on a file.
#pragma once

#include "core/ivector3d.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

namespace cgnsfixtures {

// Analytic coordinate of axis a (0 x, 1 y, 2 z) at (i, j, k), counted from 1,
// in zone number zone (from 1).
double coordinate(int axis, long long i, long long j, long long k, int zone);

struct SStructuredZone
{
    IVector3D size;
    // Field names of one flow solution (none when empty).
    QStringList fields;
    // Index dimension 2: a planar zone in a base of cell dimension 2 (size.z
    // is ignored).
    bool planar = false;
};

// One base per kind of zone (3D zones in "Base", planar ones in "Surface"
// after it), zones in the given order within their base.
bool writeStructured(const QString& path, const QVector<SStructuredZone>& zones);

// An element section: CGNS element type code and element count. A MIXED
// section (20) holds the given number of tetrahedra written as mixed data.
using SSection = QPair<int, int>;

// One unstructured zone of a vertex count with the sections in order and
// 'coordinates' coordinate arrays (2 or 3). The declared cell count is
// declaredCells.
bool writeUnstructured(const QString& path, int vertices, const QVector<SSection>& sections, int coordinates,
                       int declaredCells);

// One 3D structured zone of vertex size 'size' with analytic coordinates
// and one flow solution holding the field 'name' at vertices or at cell
// centres, stored with 'rind' rind planes on every side. value(i, j, k) gives
// the stored value at an index counted from 1 at the first core point (rind
// planes lie at 0, -1, ... and past the last core point).
bool writeFieldWithRind(const QString& path, const IVector3D& size, bool cellCentred, int rind, const QString& name,
                        double (*value)(long long i, long long j, long long k));

// cgnscheck's verdict: empty when the file passed, else its report.
QString cgnsCheck(const QString& path);

} // namespace cgnsfixtures
