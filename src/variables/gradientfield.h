// A field of spatial derivatives over the points of one grid: for each of a
// few scalar components (typically the velocity components) the derivatives
// along x, y and z at every point. Computed once, then read from any thread.
#pragma once

#include "variables/gradientfieldvalues.h"

class IGradientField : public IGradientFieldValues
{
public:
    virtual int getComponentCount() const = 0;

    // The three derivatives of the component at the point; zeros outside the ranges.
    virtual void getGradient(qint64 point, int component, double* out) const = 0;

    // The point values of one derivative (axis 0 x, 1 y, 2 z) of a component, or
    // null outside the ranges or when the field is not valid.
    virtual const double* getComponentArray(int component, int axis) const = 0;

    // Nine doubles, row c the gradient of component c; rows of missing
    // components are zeros.
    void getVelocityTensor(qint64 point, double* out) const;
};
