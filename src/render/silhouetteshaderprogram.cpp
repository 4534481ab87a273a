// The silhouette program's attributes and uniforms.
#include "render/silhouetteshaderprogram.h"

CSilhouetteShaderProgram::CSilhouetteShaderProgram()
    : CShaderProgram(SHADER_SILHOUETTE, QStringLiteral(":/shaders/silhouetteVertexShader.glsl"),
                     QString(), QStringLiteral(":/shaders/silhouetteFragmentShader.glsl"))
{
}

// Attribute locations take effect when the program is linked, so this has to run before linking; a
// later call changes nothing until the program is linked again.
void CSilhouetteShaderProgram::bindAttributes()
{
    bindAttribute("a_position", 0);
    bindAttribute("a_texCoord", 1);
}

// Locations exist only in a linked program. A name that is not active there yields -1, which the
// setters test. The program is left bound on return.
void CSilhouetteShaderProgram::locateUniformLocations()
{
    bind();
    m_nMaskTextureLocation = uniformLocation("u_maskTexture");
    m_nTexelSizeLocation = uniformLocation("u_texelSize");
    m_nThicknessLocation = uniformLocation("u_thickness");
    m_nHighlightColorLocation = uniformLocation("u_highlightColor");
    m_nSelectColorLocation = uniformLocation("u_selectColor");
}

// Takes the index of the texture unit, 0 for GL_TEXTURE0, not the name of a texture.
void CSilhouetteShaderProgram::setMaskTexture(int unit)
{
    if (m_nMaskTextureLocation != -1)
        setUniformValue(m_nMaskTextureLocation, unit);
}

void CSilhouetteShaderProgram::setTexelSize(float width, float height)
{
    if (m_nTexelSizeLocation != -1)
        setUniformValue(m_nTexelSizeLocation, width, height);
}

void CSilhouetteShaderProgram::setThickness(float thickness)
{
    if (m_nThicknessLocation != -1)
        setUniformValue(m_nThicknessLocation, thickness);
}

// Qt passes the colour as four floats from 0 to 1, alpha included.
void CSilhouetteShaderProgram::setHighlightColor(const QColor& color)
{
    if (m_nHighlightColorLocation != -1)
        setUniformValue(m_nHighlightColorLocation, color);
}

void CSilhouetteShaderProgram::setSelectColor(const QColor& color)
{
    if (m_nSelectColorLocation != -1)
        setUniformValue(m_nSelectColorLocation, color);
}
