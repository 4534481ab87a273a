// IIndexSurface is what data and analysis code may ask of a surface of a
// structured block without knowing the selectable class behind it: the
// index direction that stays constant, its value and the IJK corners of
// the patch. The block surface selectable implements it.
#pragma once

#include "core/coreenums.h"
#include "core/ivector3d.h"

class IIndexSurface
{
public:
    virtual ~IIndexSurface() = default;

    virtual Direction_e getConstantDirection() const = 0;
    virtual qint64 getConstantValue(Direction_e direction) const = 0;
    virtual IVector3D getIJKMin() const = 0;
    virtual IVector3D getIJKMax() const = 0;
};
