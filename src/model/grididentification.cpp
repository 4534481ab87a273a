// Identification bytes of structured grid blocks.
#include "model/grididentification.h"

#include "core/dvector3d.h"
#include "core/ivector3d.h"
#include "core/storedstream.h"
#include "model/grid.h"

#include <QIODevice>
#include <QVector>

#include <cmath>

QByteArray structuredEntityIdentification(IGrid* grid)
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    const IVector3D n = grid->getDimension();
    stream << qint64(n.x) << qint64(n.y) << qint64(n.z);
    const QVector<IVector3D> nodes = grid->getIdentifyDeltaIJKList();
    QVector<double> values;
    if (!nodes.isEmpty()) {
        const DVector3D p0 = grid->getP(nodes.first());
        for (const IVector3D& node : nodes) {
            const DVector3D p = grid->getP(node.x, node.y, node.z);
            const double dx = p.x - p0.x, dy = p.y - p0.y, dz = p.z - p0.z;
            const double s = dx * dx + dy * dy + dz * dz;
            values.append(s - std::floor(s / 1e-9) * 1e-9);
        }
    }
    stream << qint32(values.size());
    for (double v : qAsConst(values))
        stream << v;
    return bytes;
}

QByteArray structuredCompleteIdentification(IGrid* grid, const QByteArray& entity)
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    stream << entity;
    for (const DVector3D& p : grid->getIdentifyPointList())
        for (double v : {p.x, p.y, p.z})
            stream << std::floor(v / 1e-9) * 1e-9;
    return bytes;
}
