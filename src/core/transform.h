// CTransform is the placement of a grid, item or drawable in model space: a
// composed scale, rotation and translation held as a DMatrix4x4 together with
// a single-precision copy for shader programs, a column-major copy for the
// legacy OpenGL matrix stack (render/gltransform.h), and a flag telling whether it is the identity.
// Every "append" multiplies the new step on the left, so it applies last.
#pragma once

#include "core/coreenums.h"
#include "core/dmatrix4x4.h"

#include <QMatrix4x4>
#include <QString>

class CTransform
{
public:
    CTransform();

    // Stores the matrix, refreshes both copies and the identity flag.
    void setMatrix(const DMatrix4x4& matrix);
    // Refreshes m_glMatrix and m_shaderMatrix from m_matrix; the flag is left alone.
    void updateGLMatrix();
    void setShaderMatrix(const QMatrix4x4& matrix);

    // Scales by one factor about a centre; a factor of 1 or <= 0 changes nothing.
    void appendScale(double factor, const DVector3D& centre);
    // Scales by one factor per axis about a centre; every factor is applied as given.
    void appendScale(const DVector3D& factors, const DVector3D& centre);
    void appendRotation(Axis_e axis, double angle);
    // M becomes other.M * M.
    void appendTransform(const CTransform& other);

    // The inverse transform. For a singular matrix: an unchanged copy of this
    // transform when a flag was given (set to false), the identity otherwise.
    CTransform getInvert(bool* invertible) const;
    // Equal for transforms whose matrices agree to six significant digits.
    QString getIdentification() const;

    // The point rotated by an angle in radians about a coordinate axis.
    static DVector3D Rotate(double angle, Axis_e axis, const DVector3D& point);
    // Exact quarter turn about a coordinate axis.
    static DVector3D Rotate90(Axis_e axis, const DVector3D& point);

    bool m_bIdentity = true;
    DMatrix4x4 m_matrix;
    QMatrix4x4 m_shaderMatrix;
    double m_glMatrix[16];   // column-major: entry 4c + r is M(r, c)
};
