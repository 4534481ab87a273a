// Model transforms on the legacy OpenGL matrix stack.

#include "render/gltransform.h"

#include "core/transform.h"

#include <GL/gl.h>

void transformOgl(const CTransform& transform)
{
    if (!transform.m_matrix.isIdentity())
        glMultMatrixd(transform.m_glMatrix);
}
