// CSurfaceShaderProgram is the program of surfaces, lines, points and
// shapes (and, through CVectorShaderProgram, of vector glyphs). It binds the
// vertex attributes to fixed locations and keeps the value last uploaded to
// each uniform, so that a setter sends a value only when it changes. Lines
// without light or colormap go through a variant compiled without those two
// stages, and lines of one colour through one that writes only that colour.
#pragma once

#include "render/shaderprogram.h"

#include <QColor>
#include <QGenericMatrix>
#include <QMatrix4x4>

#include <functional>
#include <memory>

// Fixed vertex attribute locations of the surface and vector programs.
enum SurfaceAttribute_e : int
{
    ATTRIBUTE_POSITION = 0,  // a_position, 3 components
    ATTRIBUTE_NORMAL = 1,    // a_normal, 3 components
    ATTRIBUTE_VALUE = 2,     // a_value, the colormap's scalar
    ATTRIBUTE_THRESHOLD = 3, // a_threshold, up to three threshold values
    ATTRIBUTE_OUTLINE = 4,   // a_isOutline, 1.0 for outline vertices
    ATTRIBUTE_VECTOR = 5,    // a_vector, glyph vector
    ATTRIBUTE_IJ = 6,        // a_ij, glyph numbering i, j and corner code
    ATTRIBUTE_MEMBER = 7,    // a_member, a surface's index in a joined list
};

// The uniforms in the order they are looked up.
enum SurfaceUniform_e : int
{
    UNIFORM_NAN_COLOR,
    UNIFORM_HIGHLIGHT_COLOR,
    UNIFORM_SELECT_COLOR,
    UNIFORM_OUTLINE_COLOR,
    UNIFORM_PREVIEW_COLOR,
    UNIFORM_HIGHLIGHT_OUTLINE_ONLY,
    UNIFORM_USE_OUTLINE_COLOR,
    UNIFORM_MASK_MODE,
    UNIFORM_MASK_COLOR,
    UNIFORM_OUTLINE_SELECT_MODE,
    UNIFORM_VIEW_MATRIX,
    UNIFORM_PROJECTION_MATRIX,
    UNIFORM_NORMAL_MATRIX,
    UNIFORM_MODEL_MATRIX,
    UNIFORM_CONST_COLOR,
    UNIFORM_ALPHA_VALUE,
    UNIFORM_ENABLE_LIGHT,
    UNIFORM_COLOR_MAP,
    UNIFORM_THRESHOLD_MATRIX,
    UNIFORM_SELECTED,
    UNIFORM_HIGHLIGHTED,
    UNIFORM_IS_PREVIEW,
    UNIFORM_VEC_PLANE,
    UNIFORM_VEC_HEAD_SCALE,
    UNIFORM_VEC_BODY_SCALE,
    UNIFORM_VEC_SKIP,
    UNIFORM_MEMBER_RANGES,
    UNIFORM_RANGES_BY_MEMBER,
    SURFACE_UNIFORM_COUNT
};

class CSurfaceShaderProgram : public CShaderProgram
{
public:
    CSurfaceShaderProgram();

    void bindAttributes() override;
    void locateUniformLocations() override;

    // -1 until located, and for a uniform the linked program lacks.
    int getUniformLocation(SurfaceUniform_e uniform) const { return m_nLocation[uniform]; }
    // GLSL name of a uniform.
    static const char* uniformName(SurfaceUniform_e uniform);

    // ---- Cached setters: each sends the value only when it differs from
    // the last one sent (a NaN always differs) and does nothing at all for a
    // uniform at location -1. The program must be bound.
    void setConstColor(const QColor& color);
    void setModelMatrix(const QMatrix4x4& matrix);
    void setViewMatrix(const QMatrix4x4& matrix);
    void setProjectionMatrix(const QMatrix4x4& matrix);
    // With store, the matrix also becomes the current normal matrix.
    void setNormalMatrix(const QMatrix3x3& matrix, bool store);
    // Sends the current normal matrix again, after a drawable sent its own.
    void applyNormalMatrix();
    // Column k is (enable, low, high) of threshold channel k.
    void setThresholdMatrix(const QMatrix3x3& matrix);
    void clearThresholdMatrix();
    // (enable, minimum, maximum).
    void setColorMap(float enable, float minimum, float maximum);
    // The colormap's range last sent.
    float getColorMapEnable() const { return m_fColorMapCache[0]; }
    float getColorMapMinimum() const { return m_fColorMapCache[1]; }
    float getColorMapMaximum() const { return m_fColorMapCache[2]; }
    void setAlphaValue(float value);
    // 0 no light, 1 simple, 2 directional.
    void setEnableLight(float value);
    void setSelected(float value);
    void setHighlighted(float value);
    void setPreview(float value);
    // 0 none, 1 XY, 2 XZ, 3 YZ, 4 the surface plane.
    void setVecPlane(float value);
    void setVecHeadScale(float value);
    void setVecBodyScale(float value);
    void setVecSkip(float value);
    void setHighlightOutlineOnly(float value);
    void setMaskMode(float value);
    void setOutlineSelectMode(float value);

    // Uncached: the global colours, set once per link and preference change,
    // and the mask colour, set twice per outline pass.
    void setColorUniform(SurfaceUniform_e uniform, const QColor& color);
    void setUseOutlineColor(float value);

    // Runs draw with the variant compiled without the colormap and the light
    // when the values last sent turn both off, else with this program; with
    // the variant that gives only the constant colour when they also turn off
    // the thresholds, the mask, the preview, the highlight, the selection and
    // (unless the draw has no outline vertices, a_isOutline 0 throughout)
    // the outline colour. The variant gives the same fragments then,
    // but Mesa's software rasteriser runs both sides of every branch, so that
    // its fragments cost it a fraction. The program must be bound, and is
    // bound again afterwards. Each variant is linked at its first draw, in the
    // context current then; one that fails to link leaves its draws to the
    // next wider one.
    void drawUnlit(const std::function<void()>& draw, bool outlineVertices = true);
    // Whether the values last sent give every fragment of a line draw one
    // opaque colour, the selection's or the highlight's (no mask, no
    // preview, the marks on every vertex), whatever the vertices carry.
    bool drawsLinesInOneOpaqueColour() const;
    // The variants that draws went through, or null while none has.
    const CSurfaceShaderProgram* unlitVariant() const { return m_pVariant[VARIANT_FLAT].get(); }
    const CSurfaceShaderProgram* oneColourVariant() const { return m_pVariant[VARIANT_ONE_COLOUR].get(); }

    // The generic value of a_value for immediate-mode drawing (also inside
    // display lists), sent only when it differs from the last one sent.
    void setValueAttribute(float value);

    // The view matrix last sent.
    const QMatrix4x4& getViewMatrix() const { return m_viewMatrixCache; }
    // The model and projection matrices and the a_value last sent.
    const QMatrix4x4& getModelMatrix() const { return m_modelMatrixCache; }
    const QMatrix4x4& getProjectionMatrix() const { return m_projectionMatrixCache; }
    float getValueAttribute() const { return m_fValueAttributeCache; }
    // The threshold matrix last sent (entries never sent: not a number).
    const QMatrix3x3& getThresholdMatrix() const { return m_thresholdMatrixCache; }
    // The normal matrix the view stored for the frame.
    const QMatrix3x3& getCurrentNormalMatrix() const { return m_currentNormalMatrix; }
    // GL calls that sent a value, over the program's life, and those of
    // them that changed the colormap's range alone (its minimum or maximum,
    // not whether it is on).
    qint64 getUploadCount() const { return m_nUploadCount; }
    qint64 getRangeUploadCount() const { return m_nRangeUploadCount; }

    // The members of a joined list drawn each with its own colormap range
    // (a_member k takes the pair at 2k, 2k + 1 of 'ranges', up to
    // kMemberRanges of them) instead of the range of setColorMap, until
    // clearMemberRanges; whether the program can (its stages have them).
    static constexpr int kMemberRanges = 128;
    bool hasMemberRanges() const;
    void setMemberRanges(const float* ranges, int count);
    void clearMemberRanges();

protected:
    CSurfaceShaderProgram(Shader_e kind, const QString& vertexPath, const QString& geometryPath,
                          const QString& fragmentPath);

private:
    // The variants of drawUnlit: without the colormap and the light, and of
    // one colour.
    enum Variant_e
    {
        VARIANT_FLAT,
        VARIANT_ONE_COLOUR,
        VARIANT_COUNT
    };

    // A variant: unregistered, its stages compiled with the defines.
    CSurfaceShaderProgram(Shader_e kind, const QString& vertexPath, const QString& geometryPath,
                          const QString& fragmentPath, const QByteArray& defines);

    // Whether the values last sent leave every fragment of a draw the
    // constant colour.
    bool drawsOneColour(bool outlineVertices) const;
    // The variant, linked at the first call; null when it failed to link.
    CSurfaceShaderProgram* variantOf(Variant_e variant);
    void initialiseCaches();
    // Sends what other's caches hold and this program's do not.
    void copyUniforms(const CSurfaceShaderProgram& other);
    void setCachedFloat(SurfaceUniform_e uniform, float& cache, float value);
    void setCachedMatrix(SurfaceUniform_e uniform, QMatrix4x4& cache, const QMatrix4x4& value);
    void setCachedMatrix(SurfaceUniform_e uniform, QMatrix3x3& cache, const QMatrix3x3& value);

    int m_nLocation[SURFACE_UNIFORM_COUNT];
    std::unique_ptr<CSurfaceShaderProgram> m_pVariant[VARIANT_COUNT];
    bool m_bVariantFailed[VARIANT_COUNT] = {false, false};
    QMatrix3x3 m_currentNormalMatrix;
    qint64 m_nUploadCount = 0;
    qint64 m_nRangeUploadCount = 0;

    // Values last sent; they start at values no real upload has.
    QMatrix4x4 m_modelMatrixCache;
    QMatrix4x4 m_viewMatrixCache;
    QMatrix4x4 m_projectionMatrixCache;
    QMatrix3x3 m_normalMatrixCache;
    QMatrix3x3 m_thresholdMatrixCache;
    QColor m_constColorCache;
    float m_fColorMapCache[3];
    float m_fAlphaCache;
    float m_fLightCache;
    float m_fSelectedCache;
    float m_fHighlightedCache;
    float m_fPreviewCache;
    float m_fVecPlaneCache;
    float m_fVecHeadScaleCache;
    float m_fVecBodyScaleCache;
    float m_fVecSkipCache;
    float m_fHighlightOutlineOnlyCache;
    float m_fMaskModeCache;
    float m_fOutlineSelectModeCache;
    float m_fValueAttributeCache;
    float m_fRangesByMemberCache;
    // The uncached colours and switch, kept for the variant.
    QColor m_colorUniformCache[SURFACE_UNIFORM_COUNT];
    float m_fUseOutlineColorCache;
};
