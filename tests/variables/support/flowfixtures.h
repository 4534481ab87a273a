// Real files and a small stand-in for the tests of solutions computed from
// gradient fields: Plot3D grid and Q files (C binary, double precision) of
// one block, a CGNS file of a tetrahedral zone with vertex fields written
// with cgnslib, and a document lookup that knows the test simulations.
#pragma once

#include "model/itemlookup.h"

#include "core/ivector3d.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>

namespace flowfixtures
{

// Coordinates of an ni x nj x nk block, I fastest.
struct SBlockPoints
{
    IVector3D dimension;
    QVector<double> x, y, z;
};

// A curved block: x = ih + 0.15 sin(2jh), y = jh + 0.1 (ih)^2, z = kh + 0.05 i j h^2, h = 0.1.
SBlockPoints curvedBlock(const IVector3D& dimension);

bool writePlot3DGrid(const QString& path, const SBlockPoints& block);
// Five variables (density, three momentum components, energy) of one block.
bool writePlot3DQ(const QString& path, const IVector3D& dimension, const QVector<QVector<double>>& variables);

// One unstructured zone of TETRA_4 cells (node indices from 0, four per
// cell) with one flow solution of the named vertex fields.
bool writeCgnsTetMesh(const QString& path, const QVector<double>& x, const QVector<double>& y,
                      const QVector<double>& z, const QVector<qint64>& tets,
                      const QVector<QPair<QByteArray, QVector<double>>>& fields);

class CTestDocuments : public IItemLookup
{
public:
    bool getItemSubItemId(qint64 simulationId, qint64, qint64& subItemId) const override
    {
        subItemId = 0;
        return simulations.contains(simulationId);
    }
    bool hasSimulation(qint64 simulationId) const override { return simulations.contains(simulationId); }

    QSet<qint64> simulations;
};

} // namespace flowfixtures
