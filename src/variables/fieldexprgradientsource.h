// Where a formula's evaluation takes the spatial gradients it asked for:
// one call per gradient request and point.
#pragma once

#include <QtGlobal>

class IFieldExprGradientSource
{
public:
    virtual ~IFieldExprGradientSource() = default;

    // Writes the gradient of request k's variable at the point: 3 values
    // (d/dx, d/dy, d/dz) for a scalar variable, 9 for a vector variable (row i
    // the gradient of component i). Called concurrently from several threads.
    virtual void getGradients(int request, qint64 point, double* out) const = 0;
};
