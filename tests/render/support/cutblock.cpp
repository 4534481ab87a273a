// The curved test block and its files.
#include "support/cutblock.h"

#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "simulation/item.h"
#include "support/testblockitem.h"
#include "support/testsimulation.h"
#include "variables/variable.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <cstdint>

namespace cutblock
{
// Builds the curved test block on disk and registers it as a document item. nodeAt() is the single
// source of geometry: writeGrid() stores its positions, and fNode() and gNode() evaluate their
// fields at the same positions, so field values and coordinates agree. registerBlock() ties it
// together: simulation and item first, then the files, then the variables, and last the grid and
// solutions, which need the ids and paths made before them.
DVector3D nodeAt(qint64 i, qint64 j, qint64 k)
{
    // A sum of one curve per index direction: the grid lines bend, while
    // every cell stays a parallelepiped, so that each cut polygon is convex.
    const double a = double(i - 1), b = double(j - 1), c = double(k - 1);
    return DVector3D(0.5 * a + 0.05 * std::sin(0.7 * b), 0.4 * b + 0.01 * a * a + 0.015 * c * c,
                     0.6 * c + 0.02 * std::cos(0.5 * a));
}

bool writeGrid(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const int32_t header[4] = {1, int32_t(kDim.x), int32_t(kDim.y), int32_t(kDim.z)};
    file.write(reinterpret_cast<const char*>(header), sizeof(header));
    // The axis is the outermost loop and i the innermost: all x values come first, then all y,
    // then all z. With 9 x 7 x 5 = 315 nodes that makes 945 doubles after the 16-byte header.
    for (int axis = 0; axis < 3; ++axis)
        for (qint64 k = 1; k <= kDim.z; ++k)
            for (qint64 j = 1; j <= kDim.y; ++j)
                for (qint64 i = 1; i <= kDim.x; ++i) {
                    const double v = nodeAt(i, j, k)[axis];
                    file.write(reinterpret_cast<const char*>(&v), sizeof(v));
                }
    return true;
}

bool writeFunction(const QString& path, double (*field)(const IVector3D& node))
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The last entry is the number of variables per node, which a grid header does not have.
    const int32_t header[5] = {1, int32_t(kDim.x), int32_t(kDim.y), int32_t(kDim.z), 1};
    file.write(reinterpret_cast<const char*>(header), sizeof(header));
    // Same node order as one axis of writeGrid(), so the n-th value belongs to the n-th grid node.
    for (qint64 k = 1; k <= kDim.z; ++k)
        for (qint64 j = 1; j <= kDim.y; ++j)
            for (qint64 i = 1; i <= kDim.x; ++i) {
                const double v = field(IVector3D(i, j, k));
                file.write(reinterpret_cast<const char*>(&v), sizeof(v));
            }
    return true;
}

double fNode(const IVector3D& n) { return fAt(nodeAt(n.x, n.y, n.z)); }
double gNode(const IVector3D& n) { return gAt(nodeAt(n.x, n.y, n.z)); }
// Zero marks a blanked node. The test ignores k, so the column i = 5, j = 4 gives 5 zeros among
// the 315 values.
double holeNode(const IVector3D& n) { return isBlanked(n) ? 0.0 : 1.0; }

SBlock registerBlock(const QString& folder, qint64 viewId)
{
    SBlock block;
    CTestSimulation* simulation = CTestSimulation::createRegistered(viewId);
    block.simulationId = simulation->getId();
    block.itemId = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
    CItem* item = simulation->getItem(block.itemId, -1);
    item->setDimension(kDim);
    item->setGridType(1);
    block.gridPath = QDir(folder).filePath(QStringLiteral("block.xyz"));
    block.fPath = QDir(folder).filePath(QStringLiteral("f.fun"));
    const QString gPath = QDir(folder).filePath(QStringLiteral("g.fun"));
    const QString holePath = QDir(folder).filePath(QStringLiteral("hole.fun"));
    // The checks stop at the first file that cannot be opened, and the default SBlock returned
    // then has -1 for its ids.
    if (!writeGrid(block.gridPath) || !writeFunction(block.fPath, fNode) || !writeFunction(gPath, gNode)
        || !writeFunction(holePath, holeNode))
        return SBlock();
    auto variable = [&](const char* name, bool hole) {
        auto* v = new IVariable(block.simulationId, true);
        v->setName(QString::fromLatin1(name));
        v->setIsUserDefined(false);
        v->setPosition(1);
        v->setIsHoleVariable(hole);
        return v->getId();
    };
    block.f = variable("f", false);
    block.g = variable("g", false);
    block.hole = variable("hole", true);
    GridManager()->addGrid(block.simulationId, block.itemId, 0, block.gridPath, 0, -1.0, kDim, IVector3D(1, 1, 1));
    const QPair<qint64, QString> fields[3] = {{block.f, block.fPath}, {block.g, gPath}, {block.hole, holePath}};
    // Dimensions and the last index triple match those passed to addGrid().
    for (const auto& field : fields)
        SolutionManager()->addSolution(block.simulationId, block.itemId, field.first, field.second, 0, 0, -1.0, kDim,
                                       IVector3D(1, 1, 1), false);
    return block;
}
} // namespace cutblock
