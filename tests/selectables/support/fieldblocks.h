// CFieldBlocks builds a test document of structured blocks from functions:
// each block's Plot3D grid comes from a node function and each field from a
// function of the node (or cell) index, written as real Plot3D files and
// registered with the grid and solution managers. Variables are shared by
// the blocks and made on first use, at nodes or at cell centres, optionally
// as the hole variable of their position.
#pragma once

#include "core/dvector3d.h"
#include "core/ivector3d.h"

#include <QMap>
#include <QString>

#include <functional>

class CTestSimulation;

class CFieldBlocks
{
public:
    using NodeFunction = std::function<DVector3D(const IVector3D&)>;
    using FieldFunction = std::function<double(const IVector3D&)>;

    // A document shown in the view; files go into the folder. A given
    // document (of a kind derived from the test kind) is registered instead
    // of a new one.
    CFieldBlocks(const QString& folder, qint64 viewId, CTestSimulation* simulation = nullptr);

    // A block item (grid type 1) named name, parented to parentId when given.
    qint64 addBlock(const QString& name, const IVector3D& dimension, const NodeFunction& node,
                    qint64 parentId = -1);
    // A further grid of the block at a time code of the document's time
    // levels (a moving grid), of the block's dimension.
    bool addGridLevel(qint64 itemId, const NodeFunction& node, double timeCode);
    // A group item without a grid.
    qint64 addGroup(const QString& name);
    // The variable, made at the position (1 nodes, 2 cells) on first use.
    qint64 variable(const QString& name, int position = 1, bool hole = false);
    // A field of the variable on the block: one value per node, or per cell
    // for a cell variable; at a time code of the document's time levels, or
    // for every time (-1).
    bool addField(qint64 itemId, qint64 variableId, const FieldFunction& field, double timeCode = -1.0);

    CTestSimulation* m_pSimulation = nullptr;
    // The number in the file name of the last grid written (gridN.xyz).
    int m_lastGrid = -1;
    qint64 m_nSimulationId = -1;

private:
    // Writes the next gridN.xyz; its path, or an empty text on failure.
    QString writeGrid(const IVector3D& dimension, const NodeFunction& node);

    QString m_folder;
    QMap<qint64, IVector3D> m_dimensions;
    QMap<QString, qint64> m_variables;
    QMap<qint64, int> m_positions;
    int m_nFiles = 0;
};
