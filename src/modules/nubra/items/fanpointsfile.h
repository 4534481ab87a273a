// The fan points file: a first line with the number of points (a decimal
// integer, at least 4), then one point per line as three blank-separated
// numbers. Blank lines and lines of another number of fields are ignored.
#pragma once

#include "core/dvector3d.h"

#include <QVector>

class QIODevice;

// Reads the points of an open device. False when the content breaks the
// format: a first line that is not a count of at least 4, a point field that
// is not a finite number, or more point lines than announced; the points are
// then empty. A file that announces more points than it holds gives those it
// holds. Nothing is reserved from the announced count.
bool readFanPoints(QIODevice& device, QVector<DVector3D>& points);
