// Small helpers of the Nubra log reader that the rest of the Nubra support
// calls as well: the triangles of a planar polygon, for the force polygons of
// a run and the fan phantom's input-file block, and the text of an IJK
// triple for the debug log.
#pragma once

#include "core/dvector3d.h"
#include "core/ivector3d.h"

#include <QString>
#include <QVector>

// The triangles of a planar polygon given by its corners in order: vertex
// indices into the corners, three per triangle, every corner used. The
// polygon is brought into its own plane first; fewer than three corners give
// no triangle.
QVector<qint64> triangulatePolygon(const QVector<DVector3D>& points);

// "I J K" in base 10, separated by single blanks ("1 20 -3").
QString IVector3DToString(const IVector3D& ijk);

// A whole base-10 integer of a log text, white space at both ends ignored.
// The 64-bit limits count as unreadable: an overflowing number reads as one,
// and arithmetic on them (a block number minus one) would overflow.
bool readLogInteger(const QString& text, long long& value);
// A whole real number in the C locale, white space at both ends ignored;
// "nan" and the infinities count as unreadable.
bool readLogReal(const QString& text, double& value);

// A critical message titled "Analyze Error" (to the warning log without a
// user interface).
void reportAnalyzeError(const QString& text);
