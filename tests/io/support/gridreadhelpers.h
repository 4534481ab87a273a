// Helpers shared by the grid reader and writer tests: storage grids made for
// a file block, Plot3D bytes written by hand, and VTK's view of a grid file
// (tests skip when VTK is not installed).
#pragma once

#include "core/dvector3d.h"
#include "core/ivector3d.h"
#include "model/grid.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

namespace gridtest {

// A double or single storage grid for one block of a file, offset (1, 1, 1).
std::unique_ptr<IGrid> makeGrid(const QString& path, long long block, const IVector3D& dims, bool isDouble);

// Bytes of a C-binary (no markers) 3D Plot3D grid in machine order, block b
// holding x = (i - 1) / 2 + b, y = (j - 1) / 4, z = (k - 1) / 8.
QByteArray binaryGrid(const QVector<IVector3D>& blocks, bool isDouble, bool multi);
DVector3D analyticPoint(long long i, long long j, long long k, long long block, bool is3D);

bool writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

// Runs a script of tests/io with Debian's Python; false with the reason in
// output when it failed.
bool runPython(const QStringList& arguments, QString& output);

// One block as VTK sees it.
struct SVtkBlock
{
    IVector3D dims;
    double bounds[6];
};
QVector<SVtkBlock> vtkBlocks(const QString& path, QString& error);

// Dimensions and coordinate bounds of a loaded grid.
SVtkBlock ourBlock(IGrid* grid);

} // namespace gridtest
