// The legacy OpenGL matrix stack's side of a model transform.
#pragma once

class CTransform;

// Multiplies the current legacy OpenGL matrix by the transform's column-major
// copy unless its matrix is the identity; otherwise touches no OpenGL state.
void transformOgl(const CTransform& transform);
