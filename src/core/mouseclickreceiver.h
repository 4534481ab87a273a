// IMouseClickReceiver is what a dock or data filter implements to be handed
// the points that the user picks in a 3D view while it waits for one.
#pragma once

#include "core/dvector3d.h"
#include "core/ivector3d.h"

class IMouseClickReceiver
{
public:
    virtual ~IMouseClickReceiver() = default;
    // A point picked in a 3D view and the grid index of the node under it.
    virtual void handleMouseClick(DVector3D point, IVector3D index) = 0;
};
