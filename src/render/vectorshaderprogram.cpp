// The vector glyph program's sources.
#include "render/vectorshaderprogram.h"

// Gives the surface program base the arrow shaders' kind and resource paths; nothing else is set
// here.
CVectorShaderProgram::CVectorShaderProgram()
    : CSurfaceShaderProgram(SHADER_VECTOR, QStringLiteral(":/shaders/vectorVertex120Shader.glsl"), QString(),
                            QStringLiteral(":/shaders/vectorFragment120Shader.glsl"))
{
}
