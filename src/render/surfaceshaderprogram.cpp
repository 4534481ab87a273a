// Attribute binding, uniform lookup and the value caches of the surface program.
#include "render/surfaceshaderprogram.h"

#include "render/shadermanager.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <algorithm>

namespace {

// Sends the surface shader's uniforms and remembers what was sent last, so that the cached setters
// can skip a repeat. The caches double as readable state: drawUnlit() judges from them whether a
// reduced variant of the program can draw, and copyUniforms() replays them into that variant.
// Locations stay -1 until locateUniformLocations() has run, and a setter without a location does
// nothing. Uniform calls reach the bound program, so bind it before using a setter. The names
// below are indexed by SurfaceUniform_e and must keep the enum's order.
const char* const UniformNames[SURFACE_UNIFORM_COUNT] = {
    "u_nanColor",       "u_highlightColor",  "u_selectColor",          "u_outlineColor",
    "u_previewColor",   "u_highlightOutlineOnly", "u_useOutlineColor", "u_maskMode",
    "u_maskColor",      "u_outlineSelectMode", "u_viewMatrix",         "u_projectionMatrix",
    "u_normalMatrix",   "u_modelMatrix",     "u_constColor",           "u_alphaValue",
    "u_enableLight",    "u_colorMap",        "u_thresholdMatrix",      "u_selected",
    "u_highlighted",    "u_isPreview",       "u_vecPlane",             "u_vecHeadScale",
    "u_vecBodyScale",   "u_vecSkip",         "u_memberRanges",         "u_rangesByMember",
};

// Marks a cache whose value was never sent. No setter should be given it as a real value, since it
// would compare equal and not be sent.
constexpr float Unset = 999999.0f;

// Exact single-precision comparison: a NaN on either side differs.
template<typename T>
bool sameElements(const T* a, const T* b, int count)
{
    for (int i = 0; i < count; ++i) {
        // As a NaN never equals itself, a matrix holding one is sent again at each call.
        if (!(a[i] == b[i]))
            return false;
    }
    return true;
}

} // namespace

CSurfaceShaderProgram::CSurfaceShaderProgram()
    : CSurfaceShaderProgram(SHADER_SURFACE, QStringLiteral(":/shaders/surfaceVertexShader.glsl"),
                            QString(), QStringLiteral(":/shaders/surfaceFragmentShader.glsl"))
{
}

CSurfaceShaderProgram::CSurfaceShaderProgram(Shader_e kind, const QString& vertexPath,
                                             const QString& geometryPath, const QString& fragmentPath)
    : CSurfaceShaderProgram(kind, vertexPath, geometryPath, fragmentPath, QByteArray())
{
    // By now the delegated constructor has finished, so the manager gets an object with its
    // locations and caches set. Variants are made with the constructor that takes defines and
    // therefore stay out of the manager, although they share the kind.
    ShaderManager()->addShader(kind, this);
}

CSurfaceShaderProgram::CSurfaceShaderProgram(Shader_e kind, const QString& vertexPath,
                                             const QString& geometryPath, const QString& fragmentPath,
                                             const QByteArray& defines)
    : CShaderProgram(kind, vertexPath, geometryPath, fragmentPath, defines)
{
    std::fill(std::begin(m_nLocation), std::end(m_nLocation), -1);
    initialiseCaches();
}

// A fresh program's uniforms are treated as unknown rather than as zero, so that a first 0 is sent
// too: setSelected(0) finds 999999 in its cache and uploads. A cache added to the class needs its
// mark here, or its first comparison reads an undefined value.
void CSurfaceShaderProgram::initialiseCaches()
{
    // General type flag, so that no shortcut of QMatrix4x4 treats it as special.
    const QMatrix4x4 unset(Unset, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    m_modelMatrixCache = unset;
    m_viewMatrixCache = unset;
    m_projectionMatrixCache = unset;
    m_normalMatrixCache.fill(Unset);
    m_thresholdMatrixCache.fill(Unset);
    m_constColorCache = QColor();
    std::fill(std::begin(m_fColorMapCache), std::end(m_fColorMapCache), Unset);
    m_fAlphaCache = Unset;
    m_fLightCache = Unset;
    m_fSelectedCache = Unset;
    m_fHighlightedCache = Unset;
    m_fPreviewCache = Unset;
    m_fVecPlaneCache = Unset;
    m_fVecHeadScaleCache = Unset;
    m_fVecBodyScaleCache = Unset;
    m_fVecSkipCache = Unset;
    m_fHighlightOutlineOnlyCache = Unset;
    m_fMaskModeCache = Unset;
    m_fOutlineSelectModeCache = Unset;
    m_fValueAttributeCache = Unset;
    m_fRangesByMemberCache = Unset;
    // An invalid colour means never sent; copyUniforms() skips such entries.
    std::fill(std::begin(m_colorUniformCache), std::end(m_colorUniformCache), QColor());
    m_fUseOutlineColorCache = Unset;
}

const char* CSurfaceShaderProgram::uniformName(SurfaceUniform_e uniform)
{
    return UniformNames[uniform];
}

// GL applies attribute bindings when a program is linked, so they must be made before that. Fixed
// slots let the same vertex buffers serve this program and its variants.
void CSurfaceShaderProgram::bindAttributes()
{
    bindAttribute("a_position", ATTRIBUTE_POSITION);
    bindAttribute("a_normal", ATTRIBUTE_NORMAL);
    bindAttribute("a_value", ATTRIBUTE_VALUE);
    bindAttribute("a_threshold", ATTRIBUTE_THRESHOLD);
    bindAttribute("a_isOutline", ATTRIBUTE_OUTLINE);
    bindAttribute("a_vector", ATTRIBUTE_VECTOR);
    bindAttribute("a_ij", ATTRIBUTE_IJ);
    bindAttribute("a_member", ATTRIBUTE_MEMBER);
}

void CSurfaceShaderProgram::locateUniformLocations()
{
    bind();
    // A name that the shader lacks, or that the linker dropped as unused, gives -1. The same
    // setters can therefore be called on a variant that has fewer uniforms.
    for (int i = 0; i < SURFACE_UNIFORM_COUNT; ++i)
        m_nLocation[i] = uniformLocation(UniformNames[i]);
}

// The cache changes only together with an upload. Where the uniform has no location it keeps its
// mark, and the tests that read the caches take the value as unknown.
void CSurfaceShaderProgram::setCachedFloat(SurfaceUniform_e uniform, float& cache, float value)
{
    const int location = m_nLocation[uniform];
    if (location == -1 || value == cache)
        return;
    setUniformValue(location, value);
    cache = value;
    ++m_nUploadCount;
}

void CSurfaceShaderProgram::setCachedMatrix(SurfaceUniform_e uniform, QMatrix4x4& cache,
                                            const QMatrix4x4& value)
{
    const int location = m_nLocation[uniform];
    if (location == -1 || sameElements(value.constData(), cache.constData(), 16))
        return;
    setUniformValue(location, value);
    cache = value; // the elements and the type flags
    ++m_nUploadCount;
}

void CSurfaceShaderProgram::setCachedMatrix(SurfaceUniform_e uniform, QMatrix3x3& cache,
                                            const QMatrix3x3& value)
{
    const int location = m_nLocation[uniform];
    if (location == -1 || sameElements(value.constData(), cache.constData(), 9))
        return;
    setUniformValue(location, value);
    cache = value;
    ++m_nUploadCount;
}

void CSurfaceShaderProgram::setConstColor(const QColor& color)
{
    const int location = m_nLocation[UNIFORM_CONST_COLOR];
    if (location == -1 || color == m_constColorCache)
        return;
    setUniformValue(location, color);
    m_constColorCache = color;
    ++m_nUploadCount;
}

void CSurfaceShaderProgram::setModelMatrix(const QMatrix4x4& matrix)
{
    setCachedMatrix(UNIFORM_MODEL_MATRIX, m_modelMatrixCache, matrix);
}

void CSurfaceShaderProgram::setViewMatrix(const QMatrix4x4& matrix)
{
    setCachedMatrix(UNIFORM_VIEW_MATRIX, m_viewMatrixCache, matrix);
}

void CSurfaceShaderProgram::setProjectionMatrix(const QMatrix4x4& matrix)
{
    setCachedMatrix(UNIFORM_PROJECTION_MATRIX, m_projectionMatrixCache, matrix);
}

// With store false the matrix is sent without being remembered, and applyNormalMatrix() can then
// bring back the one stored before.
void CSurfaceShaderProgram::setNormalMatrix(const QMatrix3x3& matrix, bool store)
{
    if (m_nLocation[UNIFORM_NORMAL_MATRIX] == -1)
        return;
    setCachedMatrix(UNIFORM_NORMAL_MATRIX, m_normalMatrixCache, matrix);
    if (store)
        m_currentNormalMatrix = matrix;
}

void CSurfaceShaderProgram::applyNormalMatrix()
{
    setCachedMatrix(UNIFORM_NORMAL_MATRIX, m_normalMatrixCache, m_currentNormalMatrix);
}

void CSurfaceShaderProgram::setThresholdMatrix(const QMatrix3x3& matrix)
{
    setCachedMatrix(UNIFORM_THRESHOLD_MATRIX, m_thresholdMatrixCache, matrix);
}

void CSurfaceShaderProgram::clearThresholdMatrix()
{
    // All zeros also clears row 0, the switches that drawsOneColour() tests.
    QMatrix3x3 zero;
    zero.fill(0.0f);
    setCachedMatrix(UNIFORM_THRESHOLD_MATRIX, m_thresholdMatrixCache, zero);
}

void CSurfaceShaderProgram::setColorMap(float enable, float minimum, float maximum)
{
    const int location = m_nLocation[UNIFORM_COLOR_MAP];
    const float value[3] = {enable, minimum, maximum};
    if (location == -1 || sameElements(value, m_fColorMapCache, 3))
        return;
    // Counts the uploads that change only the range, and must run before the cache is overwritten.
    // From a cached (1, 0, 5), the call (1, 0, 10) raises both counters, while (0, 0, 5) raises
    // only the upload counter.
    if (enable == m_fColorMapCache[0])
        ++m_nRangeUploadCount;
    setUniformValue(location, enable, minimum, maximum);
    std::copy(std::begin(value), std::end(value), std::begin(m_fColorMapCache));
    ++m_nUploadCount;
}

bool CSurfaceShaderProgram::hasMemberRanges() const
{
    return m_nLocation[UNIFORM_MEMBER_RANGES] != -1 && m_nLocation[UNIFORM_RANGES_BY_MEMBER] != -1;
}

void CSurfaceShaderProgram::setMemberRanges(const float* ranges, int count)
{
    if (!hasMemberRanges())
        return;
    // Two ranges to an entry of four; an odd count leaves the last half unread.
    GLfloat entries[kMemberRanges * 2];
    // Ranges beyond kMemberRanges are dropped. With a count of 3, six floats are copied, entries 6
    // and 7 are set to zero and (3 + 1) / 2 = 2 vectors of four are sent.
    const int used = std::min(count, kMemberRanges);
    std::copy(ranges, ranges + 2 * used, entries);
    if (used % 2 != 0)
        entries[2 * used] = entries[2 * used + 1] = 0.0f;
    QOpenGLContext::currentContext()->functions()->glUniform4fv(m_nLocation[UNIFORM_MEMBER_RANGES], (used + 1) / 2,
                                                                 entries);
    ++m_nUploadCount;
    // The ranges themselves have no cache and go out at each call; only this switch is compared
    // first.
    setCachedFloat(UNIFORM_RANGES_BY_MEMBER, m_fRangesByMemberCache, 1.0f);
}

// Turns off the switch alone; the ranges sent last stay in the program.
void CSurfaceShaderProgram::clearMemberRanges()
{
    setCachedFloat(UNIFORM_RANGES_BY_MEMBER, m_fRangesByMemberCache, 0.0f);
}

void CSurfaceShaderProgram::setAlphaValue(float value)
{
    setCachedFloat(UNIFORM_ALPHA_VALUE, m_fAlphaCache, value);
}

void CSurfaceShaderProgram::setEnableLight(float value)
{
    setCachedFloat(UNIFORM_ENABLE_LIGHT, m_fLightCache, value);
}

void CSurfaceShaderProgram::setSelected(float value)
{
    setCachedFloat(UNIFORM_SELECTED, m_fSelectedCache, value);
}

void CSurfaceShaderProgram::setHighlighted(float value)
{
    setCachedFloat(UNIFORM_HIGHLIGHTED, m_fHighlightedCache, value);
}

void CSurfaceShaderProgram::setPreview(float value)
{
    setCachedFloat(UNIFORM_IS_PREVIEW, m_fPreviewCache, value);
}

void CSurfaceShaderProgram::setVecPlane(float value)
{
    setCachedFloat(UNIFORM_VEC_PLANE, m_fVecPlaneCache, value);
}

void CSurfaceShaderProgram::setVecHeadScale(float value)
{
    setCachedFloat(UNIFORM_VEC_HEAD_SCALE, m_fVecHeadScaleCache, value);
}

void CSurfaceShaderProgram::setVecBodyScale(float value)
{
    setCachedFloat(UNIFORM_VEC_BODY_SCALE, m_fVecBodyScaleCache, value);
}

void CSurfaceShaderProgram::setVecSkip(float value)
{
    setCachedFloat(UNIFORM_VEC_SKIP, m_fVecSkipCache, value);
}

void CSurfaceShaderProgram::setHighlightOutlineOnly(float value)
{
    setCachedFloat(UNIFORM_HIGHLIGHT_OUTLINE_ONLY, m_fHighlightOutlineOnlyCache, value);
}

void CSurfaceShaderProgram::setMaskMode(float value)
{
    setCachedFloat(UNIFORM_MASK_MODE, m_fMaskModeCache, value);
}

void CSurfaceShaderProgram::setOutlineSelectMode(float value)
{
    setCachedFloat(UNIFORM_OUTLINE_SELECT_MODE, m_fOutlineSelectModeCache, value);
}

// Unlike setConstColor(), this sends without comparing. The cache is kept for copyUniforms(),
// which makes the comparison itself.
void CSurfaceShaderProgram::setColorUniform(SurfaceUniform_e uniform, const QColor& color)
{
    const int location = m_nLocation[uniform];
    if (location == -1)
        return;
    setUniformValue(location, color);
    m_colorUniformCache[uniform] = color;
    ++m_nUploadCount;
}

void CSurfaceShaderProgram::setUseOutlineColor(float value)
{
    const int location = m_nLocation[UNIFORM_USE_OUTLINE_COLOR];
    if (location == -1)
        return;
    setUniformValue(location, value);
    // Read by drawsOneColour() and copyUniforms(), not used to skip an upload here.
    m_fUseOutlineColorCache = value;
    ++m_nUploadCount;
}

// Calls draw exactly once whichever program is chosen. This program must be bound on entry, as the
// first path draws without binding. The callback must not use this program's setters: with a
// variant bound, the values would go to the variant while the caches here record them as sent.
void CSurfaceShaderProgram::drawUnlit(const std::function<void()>& draw, bool outlineVertices)
{
    // Values never sent are not zero here, so that they count as unknown.
    if (!(m_fColorMapCache[0] == 0.0f && m_fLightCache < 0.5f)) {
        draw();
        return;
    }
    // The choice falls back in steps: the one-colour variant if the state allows it, then the flat
    // one if that is not available, and at last this program.
    CSurfaceShaderProgram* variant = drawsOneColour(outlineVertices) ? variantOf(VARIANT_ONE_COLOUR) : nullptr;
    if (!variant)
        variant = variantOf(VARIANT_FLAT);
    if (!variant || !variant->bind()) {
        // Bound again because the attempts above may have left another program bound.
        bind();
        draw();
        return;
    }
    // Must follow the variant's bind(), since the uniforms go to whichever program is bound. Only
    // values that differ from the variant's own caches are sent, so repeated draws in the same
    // state cost few uploads.
    variant->copyUniforms(*this);
    draw();
    // Callers go on using this program's setters, which need it bound.
    bind();
}

// Each switch must be known to be off: one that was never sent, or that the shader lacks, reads
// 999999 and gives false. The outline colour switch counts only when the draw has outline
// vertices.
bool CSurfaceShaderProgram::drawsOneColour(bool outlineVertices) const
{
    // Row 0 of the threshold matrix holds the channels' switches.
    for (int k = 0; k < 3; ++k)
        if (m_thresholdMatrixCache(0, k) != 0.0f)
            return false;
    return m_fMaskModeCache == 0.0f && m_fPreviewCache == 0.0f && m_fSelectedCache == 0.0f
           && m_fHighlightedCache == 0.0f && (!outlineVertices || m_fUseOutlineColorCache == 0.0f);
}

// In contrast to drawsOneColour(), selection or highlighting must be on and alpha exactly 1. A
// value never sent fails here as well, as 999999 is neither 0 nor 1.
bool CSurfaceShaderProgram::drawsLinesInOneOpaqueColour() const
{
    return m_fMaskModeCache == 0.0f && m_fPreviewCache == 0.0f && m_fAlphaCache == 1.0f
           && m_fHighlightOutlineOnlyCache == 0.0f && m_fOutlineSelectModeCache == 0.0f
           && (m_fSelectedCache == 1.0f || m_fHighlightedCache == 1.0f);
}

CSurfaceShaderProgram* CSurfaceShaderProgram::variantOf(Variant_e variant)
{
    std::unique_ptr<CSurfaceShaderProgram>& program = m_pVariant[variant];
    // A variant is built at its first use and then kept. The failure flag stops a variant that
    // does not link from being built again at every draw.
    if (program || m_bVariantFailed[variant])
        return program.get();
    const QByteArray defines = variant == VARIANT_FLAT
                                   ? QByteArrayLiteral("#define FLAT_COLOUR 1\n")
                                   : QByteArrayLiteral("#define ONE_COLOUR 1\n");
    // Same kind and sources as this program, differing only in the define. This object owns the
    // variant, which is destroyed with it.
    program.reset(new CSurfaceShaderProgram(m_eKind, m_vertexPath, m_geometryPath, m_fragmentPath, defines));
    if (!program->linkShaders()) {
        program.reset();
        m_bVariantFailed[variant] = true;
    }
    return program.get();
}

void CSurfaceShaderProgram::copyUniforms(const CSurfaceShaderProgram& other)
{
    // Both sides start from the same marks of a value never sent, which
    // compare equal and so send nothing.
    setModelMatrix(other.m_modelMatrixCache);
    setViewMatrix(other.m_viewMatrixCache);
    setProjectionMatrix(other.m_projectionMatrixCache);
    setNormalMatrix(other.m_normalMatrixCache, false);
    // Copied separately because the matrix sent last may differ from the stored one, and because
    // setNormalMatrix() stores nothing when the uniform has no location.
    m_currentNormalMatrix = other.m_currentNormalMatrix;
    setThresholdMatrix(other.m_thresholdMatrixCache);
    setConstColor(other.m_constColorCache);
    setColorMap(other.m_fColorMapCache[0], other.m_fColorMapCache[1], other.m_fColorMapCache[2]);
    setAlphaValue(other.m_fAlphaCache);
    setEnableLight(other.m_fLightCache);
    setSelected(other.m_fSelectedCache);
    setHighlighted(other.m_fHighlightedCache);
    setPreview(other.m_fPreviewCache);
    setVecPlane(other.m_fVecPlaneCache);
    setVecHeadScale(other.m_fVecHeadScaleCache);
    setVecBodyScale(other.m_fVecBodyScaleCache);
    setVecSkip(other.m_fVecSkipCache);
    setHighlightOutlineOnly(other.m_fHighlightOutlineOnlyCache);
    setMaskMode(other.m_fMaskModeCache);
    setOutlineSelectMode(other.m_fOutlineSelectModeCache);
    for (int i = 0; i < SURFACE_UNIFORM_COUNT; ++i) {
        const QColor& color = other.m_colorUniformCache[i];
        // The comparison is made here because setColorUniform() sends unconditionally. The loop
        // runs over all uniforms, but only those that were given a colour have a valid entry.
        if (color.isValid() && color != m_colorUniformCache[i])
            setColorUniform(SurfaceUniform_e(i), color);
    }
    // Compared here for the same reason; a mark on both sides is equal and sends nothing.
    if (other.m_fUseOutlineColorCache != m_fUseOutlineColorCache)
        setUseOutlineColor(other.m_fUseOutlineColorCache);
}

// Sets the constant that vertices read as their value when no value array is enabled. It is state
// of the context, not of a program, so a variant bound afterwards reads it from the same slot
// without copyUniforms() passing it on. A GL context must be current.
void CSurfaceShaderProgram::setValueAttribute(float value)
{
    if (value == m_fValueAttributeCache)
        return;
    QOpenGLContext::currentContext()->functions()->glVertexAttrib1f(ATTRIBUTE_VALUE, value);
    m_fValueAttributeCache = value;
    ++m_nUploadCount;
}
