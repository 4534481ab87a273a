// The block document of the selectable integration tests.
#include "fieldblocks.h"

#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "simulation/item.h"
#include "simulation/simulationmanager.h"
#include "support/testblockitem.h"
#include "support/testsimulation.h"
#include "variables/variable.h"

#include <QDir>
#include <QFile>

#include <cstdint>

CFieldBlocks::CFieldBlocks(const QString& folder, qint64 viewId, CTestSimulation* simulation) : m_folder(folder)
{
    // A document passed in is put under the view here, while createRegistered makes one that is
    // registered already. The id is read afterwards because the later manager calls go by it.
    if (simulation)
        SimulationManager()->addSimulation(simulation, viewId);
    m_pSimulation = simulation ? simulation : CTestSimulation::createRegistered(viewId);
    m_nSimulationId = m_pSimulation->getId();
}

// Makes the item first and its file second, so -1 means that the file could not be opened and no
// grid was registered; the item itself exists by then.
qint64 CFieldBlocks::addBlock(const QString& name, const IVector3D& dimension, const NodeFunction& node,
                              qint64 parentId)
{
    const qint64 itemId = m_pSimulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
    CItem* item = m_pSimulation->getItem(itemId, -1);
    item->setName(name, 0);
    item->setDimension(dimension);
    item->setGridType(1);
    if (parentId != -1)
        m_pSimulation->getItem(parentId, -1)->addChild(itemId, false);
    const QString path = writeGrid(dimension, node);
    if (path.isEmpty())
        return -1;
    GridManager()->addGrid(m_nSimulationId, itemId, 0, path, 0, -1.0, dimension, IVector3D(1, 1, 1));
    // addGridLevel and addField take the size of their files from this entry, so the block must
    // have been added before either is called.
    m_dimensions.insert(itemId, dimension);
    return itemId;
}

QString CFieldBlocks::writeGrid(const IVector3D& dimension, const NodeFunction& node)
{
    // Grids and fields draw from one counter: after grid0.xyz and field1.fun the next grid is
    // grid2.xyz. The number is taken even when the file then cannot be opened.
    m_lastGrid = m_nFiles++;
    const QString path = QDir(m_folder).filePath(QStringLiteral("grid%1.xyz").arg(m_lastGrid));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    const int32_t header[4] = {1, int32_t(dimension.x), int32_t(dimension.y), int32_t(dimension.z)};
    file.write(reinterpret_cast<const char*>(header), sizeof(header));
    // All x values come first, then all y, then all z, with i running fastest. A block of 2 x 2 x
    // 2 nodes gives 16 bytes of header and 3 * 8 * 8 = 192 bytes of coordinates. The node function
    // is called three times per node and must give the same point each time.
    for (int axis = 0; axis < 3; ++axis)
        for (qint64 k = 1; k <= dimension.z; ++k)
            for (qint64 j = 1; j <= dimension.y; ++j)
                for (qint64 i = 1; i <= dimension.x; ++i) {
                    const double v = node(IVector3D(i, j, k))[axis];
                    file.write(reinterpret_cast<const char*>(&v), sizeof(v));
                }
    return path;
}

bool CFieldBlocks::addGridLevel(qint64 itemId, const NodeFunction& node, double timeCode)
{
    const IVector3D dimension = m_dimensions.value(itemId);
    const QString path = writeGrid(dimension, node);
    if (path.isEmpty())
        return false;
    GridManager()->addGrid(m_nSimulationId, itemId, 0, path, 0, timeCode, dimension, IVector3D(1, 1, 1));
    return true;
}

qint64 CFieldBlocks::addGroup(const QString& name)
{
    const qint64 itemId = m_pSimulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
    CItem* item = m_pSimulation->getItem(itemId, -1);
    item->setName(name, 0);
    item->setGridType(0);
    return itemId;
}

qint64 CFieldBlocks::variable(const QString& name, int position, bool hole)
{
    // The name alone decides: once a variable exists at the nodes, asking for the same name at the
    // cells returns the node variable, and position and hole are ignored.
    if (m_variables.contains(name))
        return m_variables.value(name);
    auto* v = new IVariable(m_nSimulationId, true);
    v->setName(name);
    v->setIsUserDefined(false);
    v->setPosition(position);
    v->setIsHoleVariable(hole);
    m_variables.insert(name, v->getId());
    m_positions.insert(v->getId(), position);
    return v->getId();
}

bool CFieldBlocks::addField(qint64 itemId, qint64 variableId, const FieldFunction& field, double timeCode)
{
    IVector3D dimension = m_dimensions.value(itemId);
    // There is one cell fewer than nodes along each axis, so 5 x 4 x 3 nodes take 4 x 3 x 2 = 24
    // cell values. The reduced size goes into the header and to the solution manager.
    if (m_positions.value(variableId) == 2)
        dimension = IVector3D(dimension.x - 1, dimension.y - 1, dimension.z - 1);
    const QString path = QDir(m_folder).filePath(QStringLiteral("field%1.fun").arg(m_nFiles++));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const int32_t header[5] = {1, int32_t(dimension.x), int32_t(dimension.y), int32_t(dimension.z), 1};
    file.write(reinterpret_cast<const char*>(header), sizeof(header));
    for (qint64 k = 1; k <= dimension.z; ++k)
        for (qint64 j = 1; j <= dimension.y; ++j)
            for (qint64 i = 1; i <= dimension.x; ++i) {
                const double v = field(IVector3D(i, j, k));
                file.write(reinterpret_cast<const char*>(&v), sizeof(v));
            }
    // Closing writes out what is still buffered before the manager is given the path; in writeGrid
    // the file object's end does this.
    file.close();
    SolutionManager()->addSolution(m_nSimulationId, itemId, variableId, path, 0, 0, timeCode, dimension,
                                   IVector3D(1, 1, 1), false);
    return true;
}
