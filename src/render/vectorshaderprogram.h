// CVectorShaderProgram draws the arrows of vector fields. It shares the
// surface program's attributes, uniforms and caches; only its sources differ.
#pragma once

#include "render/surfaceshaderprogram.h"

class CVectorShaderProgram : public CSurfaceShaderProgram
{
public:
    CVectorShaderProgram();
};
