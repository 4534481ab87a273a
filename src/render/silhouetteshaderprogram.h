// CSilhouetteShaderProgram draws outlines around selected and highlighted
// objects: a full-screen pass over a mask whose red channel marks selected
// and green channel highlighted coverage.
#pragma once

#include "render/shaderprogram.h"

#include <QColor>

class CSilhouetteShaderProgram : public CShaderProgram
{
public:
    CSilhouetteShaderProgram();

    // a_position (normalised device coordinates) at 0, a_texCoord at 1.
    void bindAttributes() override;
    void locateUniformLocations() override;

    // Each does nothing for a uniform at location -1. The program must be bound.
    void setMaskTexture(int unit);
    void setTexelSize(float width, float height);
    // Outline width in pixels; the outline is at most six pixels wide.
    void setThickness(float thickness);
    void setHighlightColor(const QColor& color);
    void setSelectColor(const QColor& color);

    int m_nMaskTextureLocation = -1;
    int m_nTexelSizeLocation = -1;
    int m_nThicknessLocation = -1;
    int m_nHighlightColorLocation = -1;
    int m_nSelectColorLocation = -1;
};
