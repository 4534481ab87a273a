// CPlot3DDisplayRecord is the display state of a Plot3D document in one view
// as read from its byte form, and that of one block: read whole and checked
// (stream status after each field, counts bounded by the bytes left) before
// anything is applied to a view. A block's bytes end with its boundary
// surfaces, a section that blocks without them, and bytes written before
// they were kept, lack. Plain data, no widgets.
#pragma once

#include "core/dvector3d.h"
#include "core/ivector3d.h"
#include "simulation/displaystate/displayrecordstream.h"

#include <QByteArray>
#include <QVector>

class CPlot3DDisplayRecord
{
public:
    // One block's display bytes: its node counts, faces, surfaces and
    // boundary surfaces.
    struct SFace
    {
        qint64 face = -1;
        QByteArray display;
    };
    struct SSurface
    {
        qint64 direction = 0;   // 0 I, 1 J, 2 K
        IVector3D value;
        IVector3D ijkMin;
        IVector3D ijkMax;
        QByteArray display;
    };
    // A boundary surface, known by the block face and the node range of its patch.
    struct SBoundary
    {
        qint64 face = -1;
        IVector3D ijkMin;
        IVector3D ijkMax;
        QByteArray display;
    };
    struct SBlockDisplay
    {
        IVector3D dimension;
        QVector<SFace> faces;
        QVector<SSurface> surfaces;
        QVector<SBoundary> boundaries;
    };
    // False for a truncated or damaged form; the record is then not to be used.
    static bool parseBlock(const QByteArray& bytes, SBlockDisplay& block);
    static QByteArray blockBytes(const SBlockDisplay& block);

    using SBlock = SStoredItemDisplay;
    struct SCoordinate
    {
        DVector3D normal;
        double value = 0.0;
        double rangeMin = 0.0;
        double rangeMax = 0.0;
        QByteArray display;
    };
    using SIso = SStoredIsoSurface;

    // The whole view; the older form ends after the extreme points.
    static bool parse(const QByteArray& bytes, CPlot3DDisplayRecord& record);
    QByteArray toBytes() const;

    QVector<SBlock> blocks;
    QVector<SCoordinate> coordinates;
    QVector<SIso> isos;
    QVector<QByteArray> extremes;
    bool hasStreamlines = false;
    QVector<QByteArray> streamlines;
};
