// CVertex is a named point of a Nubra case, typed in or picked in a 3D view.
// It shows as one point selectable in every view of its simulation and
// stands in the input file as one "-vertex" line with its position.
#pragma once

#include "core/dvector3d.h"
#include "modules/nubra/items/nubraitem.h"

class CVertex : public CNubraItem
{
public:
    CVertex();

    // Creates the point selectable of the view (every view for -1), or moves
    // the existing one to the stored position.
    void createSelectable(qint64 viewId) const override;
    // "-vertex <name> <x> <y> <z>" with 6 significant digits; nothing, and
    // success, when the vertex is excluded.
    bool exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds) override;

    // "1D.XYZ", the origin by default.
    DVector3D getXYZ() const;
    // Stores the position and moves the vertex's point in every view.
    void setXYZ(const DVector3D& position);
    // Moves the vertex's point selectables in every view to the stored position.
    void updateSelectableXYZ() const;
};
