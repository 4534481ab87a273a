// Plot3D documents for the document tests: a CPlot3DSimulation shown in a
// view whose blocks have real single-block Plot3D grid files (C binary,
// doubles) registered with the grid registry. Header-only.
#pragma once

#include "core/dvector3d.h"
#include "core/ivector3d.h"
#include "model/gridmanager.h"
#include "modules/plot3d/block.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "simulation/simulationmanager.h"

#include <QDir>
#include <QFile>
#include <QVector>

#include <cstdint>
#include <functional>

namespace plot3dblocks {

using NodeFunction = std::function<DVector3D(qint64, qint64, qint64)>;   // zero-based i, j, k

inline bool writeGrid(const QString& path, const IVector3D& n, const NodeFunction& node)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const int32_t header[4] = {1, int32_t(n.x), int32_t(n.y), int32_t(n.z)};
    file.write(reinterpret_cast<const char*>(header), sizeof(header));
    QVector<double> values;
    values.reserve(int(3 * n.x * n.y * n.z));
    for (int axis = 0; axis < 3; ++axis)
        for (qint64 k = 0; k < n.z; ++k)
            for (qint64 j = 0; j < n.y; ++j)
                for (qint64 i = 0; i < n.x; ++i)
                    values.append(node(i, j, k)[axis]);
    file.write(reinterpret_cast<const char*>(values.constData()), values.size() * qint64(sizeof(double)));
    return true;
}

// A document registered in a view; blocks get files in the folder.
class CPlot3DBlocks
{
public:
    CPlot3DBlocks(const QString& folder, qint64 viewId, CPlot3DSimulation* simulation = nullptr)
        : m_folder(folder), m_viewId(viewId)
    {
        m_pSimulation = simulation ? simulation : new CPlot3DSimulation;
        SimulationManager()->addSimulation(m_pSimulation, viewId);
    }

    qint64 id() const { return m_pSimulation->getId(); }

    // A block named name with its grid; its selectables when asked.
    CBlock* addBlock(const QString& name, const IVector3D& n, const NodeFunction& node, bool selectables = true)
    {
        const qint64 itemId = m_pSimulation->createItem(0, -1, false, -1, -1, 0);
        auto* block = dynamic_cast<CBlock*>(m_pSimulation->getItem(itemId, -1));
        block->setName(name, 0);
        block->setDimension(n);
        const QString path = QDir(m_folder).filePath(QStringLiteral("block%1.xyz").arg(m_files++));
        if (!writeGrid(path, n, node))
            return nullptr;
        block->setParameter(QStringLiteral("Grid.AbsoluteFileName"), path, QString());
        GridManager()->addGrid(id(), itemId, 0, path, 0, -1.0, n, IVector3D(1, 1, 1));
        if (selectables)
            block->createSelectable(-1);
        return block;
    }

    CPlot3DSimulation* m_pSimulation = nullptr;

private:
    QString m_folder;
    qint64 m_viewId;
    int m_files = 0;
};

inline DVector3D unitCube(qint64 i, qint64 j, qint64 k)
{
    return DVector3D(double(i), double(j), double(k));
}

} // namespace plot3dblocks
