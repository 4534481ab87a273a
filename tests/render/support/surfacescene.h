// A small scene for the block surface tests: a test document in view 1 with
// blocks whose grids and fields are written as real single-block Plot3D
// files (C binary, doubles) and registered with the grid and solution
// registries, node and cell variables, hole variables and vectors made of
// three components. Header-only, so that the selectable tests can use it.
#pragma once

#include "core/dmatrix4x4.h"
#include "core/dvector3d.h"
#include "core/ivector3d.h"
#include "io/gridio.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "simulation/item.h"
#include "simulation/simulation.h"
#include "support/testblockitem.h"
#include "support/testsimulation.h"
#include "variables/variable.h"
#include "variables/vectorvariable.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>

namespace surfacescene
{
using PointFunction = std::function<DVector3D(qint64, qint64, qint64)>;
using FieldFunction = std::function<double(qint64, qint64, qint64)>;

inline bool writeGrid(const QString& path, const IVector3D& dim, const PointFunction& point)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const int32_t header[4] = {1, int32_t(dim.x), int32_t(dim.y), int32_t(dim.z)};
    file.write(reinterpret_cast<const char*>(header), sizeof(header));
    QVector<double> coordinates;
    coordinates.reserve(int(3 * dim.x * dim.y * dim.z));
    for (int axis = 0; axis < 3; ++axis)
        for (qint64 k = 1; k <= dim.z; ++k)
            for (qint64 j = 1; j <= dim.y; ++j)
                for (qint64 i = 1; i <= dim.x; ++i)
                    coordinates.append(point(i, j, k)[axis]);
    file.write(reinterpret_cast<const char*>(coordinates.constData()), coordinates.size() * qint64(sizeof(double)));
    return true;
}

inline bool writeFunction(const QString& path, const IVector3D& dim, const FieldFunction& field)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const int32_t header[5] = {1, int32_t(dim.x), int32_t(dim.y), int32_t(dim.z), 1};
    file.write(reinterpret_cast<const char*>(header), sizeof(header));
    QVector<double> values;
    values.reserve(int(dim.x * dim.y * dim.z));
    for (qint64 k = 1; k <= dim.z; ++k)
        for (qint64 j = 1; j <= dim.y; ++j)
            for (qint64 i = 1; i <= dim.x; ++i)
                values.append(field(i, j, k));
    file.write(reinterpret_cast<const char*>(values.constData()), values.size() * qint64(sizeof(double)));
    return true;
}

class CSurfaceScene
{
public:
    static constexpr qint64 kView = 1;

    // A new document shown in view 1; files go to the folder.
    explicit CSurfaceScene(const QString& folder) : m_folder(folder)
    {
        m_simulation = CTestSimulation::createRegistered(kView);
    }

    qint64 simulationId() const { return m_simulation->getId(); }
    ISimulation* simulation() const { return m_simulation; }

    // A block item of the dimension with its node grid.
    qint64 addBlock(const IVector3D& dim, const PointFunction& point)
    {
        const qint64 item = m_simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        m_simulation->getItem(item, -1)->setDimension(dim);
        const QString path = file(QStringLiteral("grid"));
        if (!writeGrid(path, dim, point))
            return -1;
        GridManager()->addGrid(simulationId(), item, 0, path, 0, -1.0, dim, IVector3D(1, 1, 1));
        m_dimensions[item] = dim;
        return item;
    }

    // The block's grid of cell centres (sub-item 1): one point fewer per direction.
    bool addCellGrid(qint64 item, const PointFunction& centre)
    {
        const IVector3D dim = m_dimensions.value(item);
        const IVector3D cells(qMax<qint64>(dim.x - 1, 1), qMax<qint64>(dim.y - 1, 1), qMax<qint64>(dim.z - 1, 1));
        const QString path = file(QStringLiteral("cells"));
        if (!writeGrid(path, cells, centre))
            return false;
        GridManager()->addGrid(simulationId(), item, 1, path, 0, -1.0, cells, IVector3D(1, 1, 1));
        m_cellDimensions[item] = cells;
        return true;
    }

    qint64 addVariable(const QString& name, VariablePosition_e position = POSITION_NODES, bool hole = false)
    {
        auto* variable = new IVariable(simulationId(), true);
        variable->setName(name);
        variable->setIsUserDefined(false);
        variable->setPosition(position);
        variable->setIsHoleVariable(hole);
        return variable->getId();
    }

    // The public blunt-fin case from its Plot3D grid and Q file: one block
    // item with the Q file's variables named in order (their ids appended to
    // ids), placed so that its domain (x from -7.8 to 14.4, y from 0 to 8.3)
    // fills a 64-pixel frame's width. -1 when the grid is not one block.
    qint64 addBluntFin(const QString& grid, const QString& q, const QStringList& names, QVector<qint64>& ids)
    {
        const QVector<IVector3D> dims = CGridIO::getGridDimensionList(grid);
        if (dims.size() != 1)
            return -1;
        const qint64 fin = m_simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
        m_simulation->getItem(fin, -1)->setDimension(dims[0]);
        GridManager()->addGrid(simulationId(), fin, 0, grid, 0, -1.0, dims[0], IVector3D(1, 1, 1));
        for (int s = 0; s < names.size(); ++s) {
            ids.append(addVariable(names[s]));
            SolutionManager()->addSolution(simulationId(), fin, ids.last(), q, 0, s, -1.0, dims[0],
                                           IVector3D(1, 1, 1), false);
        }
        CTransform place;
        DMatrix4x4 matrix;
        matrix.Translate(DVector3D(7.9, 0, 0));
        matrix.Scale(2.7);
        matrix.Translate(DVector3D(2, 20, 0));
        place.setMatrix(matrix);
        GridManager()->setGridTransform(simulationId(), fin, place);
        return fin;
    }

    qint64 addVector(const QString& name, qint64 u, qint64 v, qint64 w)
    {
        auto* variable = new CVectorVariable(simulationId(), IVector3D(u, v, w), true);
        variable->setName(name);
        return variable->getId();
    }

    // The field of a variable on a block, at its nodes or (cells) on its cells.
    bool addField(qint64 item, qint64 variable, const FieldFunction& field, bool cells = false)
    {
        const IVector3D dim = cells ? m_cellDimensions.value(item, cellsOf(item)) : m_dimensions.value(item);
        const QString path = file(QStringLiteral("field"));
        if (!writeFunction(path, dim, field))
            return false;
        SolutionManager()->addSolution(simulationId(), item, variable, path, 0, 0, -1.0, dim, IVector3D(1, 1, 1),
                                       false);
        return true;
    }

private:
    IVector3D cellsOf(qint64 item) const
    {
        const IVector3D dim = m_dimensions.value(item);
        return IVector3D(qMax<qint64>(dim.x - 1, 1), qMax<qint64>(dim.y - 1, 1), qMax<qint64>(dim.z - 1, 1));
    }

    QString file(const QString& stem)
    {
        return m_folder + QStringLiteral("/%1_%2_%3.bin").arg(stem).arg(simulationId()).arg(++m_nFiles);
    }

    QString m_folder;
    CTestSimulation* m_simulation = nullptr;
    QHash<qint64, IVector3D> m_dimensions;
    QHash<qint64, IVector3D> m_cellDimensions;
    int m_nFiles = 0;
};
} // namespace surfacescene
