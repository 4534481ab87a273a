// The drawable base: display state, identity, display lists, display-state
// bytes and JSON, picking item assembly and vector glyph layout.
#include "render/drawable.h"

#include "core/debugger.h"
#include "core/deferreddeletes.h"
#include "core/disposer.h"
#include "core/namelists.h"
#include "core/preferences.h"
#include "core/storedstream.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "render/glline.h"
#include "render/glpoint.h"
#include "render/gltriangle.h"
#include "simulation/drawablemanager.h"
#include "simulation/jsonconversion.h"
#include "simulation/selectable.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QFont>
#include <QJsonArray>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>

#include <cfloat>
#include <exception>

qint64 g_nMaxStrip = 2147483647;

namespace
{
// Drawable ids, 1, 2, 3, ... in creation order; drawables are made on the GUI thread.
qint64 s_nNextDrawableId = 1;

QOpenGLFunctions_2_1* legacyFunctions()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return nullptr;
    QOpenGLFunctions_2_1* functions = context->versionFunctions<QOpenGLFunctions_2_1>();
    if (functions)
        functions->initializeOpenGLFunctions();
    return functions;
}

// The identification bytes of a variable, empty when none or not found.
// The bytes naming the variable, that of the drawable's own simulation
// without the simulation's identification (which its load does not read).
QByteArray variableIdentification(qint64 variableId, qint64 simulationId)
{
    if (variableId == -1 || VariableManager()->getIndex(variableId) < 0)
        return QByteArray();
    IVariable* variable = VariableManager()->getVariable(variableId);
    return variable ? variable->saveIdentification(simulationId) : QByteArray();
}

QString variableName(qint64 variableId)
{
    IVariable* variable = variableId == -1 ? nullptr : VariableManager()->getVariable(variableId);
    return variable ? variable->getName() : QString();
}

// Saved bytes restore a drawable of the simulation: its own variables first.
qint64 variableFromIdentification(const QByteArray& bytes, qint64 simulationId)
{
    return bytes.isEmpty() ? -1 : VariableManager()->searchVariable(bytes, simulationId);
}
} // namespace

CDrawable::CDrawable(Shader_e shader, qint64 simulationId, qint64 viewId, qint64 itemId)
    : QObject(nullptr),
      m_nSimulationId(simulationId),
      m_nViewId(viewId),
      m_nItemId(itemId),
      m_nDrawableId(s_nNextDrawableId++),
      m_eShader(shader),
      m_dMinValue(DBL_MAX),
      m_dMaxValue(-DBL_MAX)
{
    setAutoDelete(false);
    m_supportedDisplayTypes = {DISPLAY_OUTLINE, DISPLAY_SHADED, DISPLAY_WIREFRAME,
                               DISPLAY_SHADED_WIREFRAME, DISPLAY_NODES};
    // From shaded to outline, so that the outline flags are derived.
    m_eDisplayType = DISPLAY_SHADED;
    setDisplayType(DISPLAY_OUTLINE);
    m_shadeColor = Qt::gray;
    m_wireframeColor = Qt::green;
    m_dLineThickness = double(float(Preferences()->m_dLineThickness));
    refresh();
    DrawableManager()->addDrawable(viewId, simulationId, this);
}

CDrawable::~CDrawable()
{
    clearDisplayLists();
    DrawableManager()->removeDrawable(this);
}

void CDrawable::run()
{
    prepareArrays();
}

void CDrawable::startDelete()
{
    DrawableManager()->removeDrawable(this);
    CDeferredDeletes::deleteLater(this);
}

float CDrawable::imageLineWidth(double thickness)
{
    return float(thickness * Preferences()->m_dImageScale);
}

void CDrawable::runWithGLContext(const std::function<void()>& work)
{
    if (QOpenGLContext::currentContext()) {
        work();
        return;
    }
    QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    if (!shared)
        return;
    QOffscreenSurface surface;
    surface.setFormat(shared->format());
    surface.create();
    if (!shared->makeCurrent(&surface))
        return;
    work();
    shared->doneCurrent();
}

void CDrawable::clearDisplayLists()
{
    bool any = false;
    for (qint32 id : m_nDisplayList)
        any = any || id != -1;
    if (!any)
        return;
    runWithGLContext([this] {
        if (QOpenGLFunctions_2_1* gl = legacyFunctions()) {
            for (qint32 id : m_nDisplayList) {
                if (id != -1)
                    gl->glDeleteLists(GLuint(id), 1);
            }
        }
    });
    for (qint32& id : m_nDisplayList)
        id = -1;
}

bool CDrawable::isDataRefresh() const { return false; }
bool CDrawable::isPrepareArrays() const { return false; }
void CDrawable::prepareArrays() {}
bool CDrawable::canPrepareArraysConcurrently() { return false; }
void CDrawable::prepareArraysSerialHead() {}
void CDrawable::prepareArraysConcurrent() {}
void CDrawable::prepareArraysSerialTail() {}
void CDrawable::abandonConcurrentPrepare() {}

void CDrawable::setId(qint64 id)
{
    m_nDrawableId = id;
    if (m_pAnnotationColormap)
        m_pAnnotationColormap->DrawableId(id);
}

qint64 CDrawable::getId() { return m_nDrawableId; }
void CDrawable::setViewId(qint64 viewId) { m_nViewId = viewId; }
qint64 CDrawable::getViewId() { return m_nViewId; }
qint64 CDrawable::getSimulationId() { return m_nSimulationId; }
void CDrawable::setSelectable(ISelectable* selectable) { m_pSelectable = selectable; }
ISelectable* CDrawable::getSelectable() { return m_pSelectable; }

QVector<ISelectable*> CDrawable::getSelectableList(qint64 mask, bool climbAttached) const
{
    if (!m_pSelectable)
        return {};
    return m_pSelectable->getSelectableAbove(mask, climbAttached);
}

void CDrawable::setVisible(bool visible) { m_bVisible = visible; }
bool CDrawable::getVisible() { return m_bVisible && !m_bForceInvisible; }
bool CDrawable::getVisibleFlag() const { return m_bVisible; }
void CDrawable::setForceInvisible(bool invisible) { m_bForceInvisible = invisible; }
bool CDrawable::getForceInvisible() { return m_bForceInvisible; }
void CDrawable::setNodeVisible(bool visible) { m_bNodeVisible = visible; }
bool CDrawable::getNodeVisible() { return m_bNodeVisible; }

void CDrawable::setDisplayOnNodes(bool onNodes)
{
    if (onNodes != m_bDisplayOnNodes)
        refresh();
    m_bDisplayOnNodes = onNodes;
}

bool CDrawable::getDisplayOnNodes() { return m_bDisplayOnNodes; }

void CDrawable::setDisplayType(DisplayType_e type)
{
    if (!m_supportedDisplayTypes.contains(type) || type == m_eDisplayType)
        return;
    if ((type == DISPLAY_CONTOURS && m_nScalarVariable == -1)
        || (type == DISPLAY_VECTORS && m_nVectorVariable == -1))
        return;
    setDisplayTypeNoRefresh(type);
    refresh();
}

void CDrawable::setDisplayTypeNoRefresh(DisplayType_e type)
{
    setDrawOutlines(type == DISPLAY_OUTLINE);
    setDrawWireframe(type == DISPLAY_WIREFRAME || type == DISPLAY_SHADED_WIREFRAME);
    setDrawShaded(type == DISPLAY_SHADED || type == DISPLAY_SHADED_WIREFRAME);
    setDrawContours(type == DISPLAY_CONTOURS);
    setDrawVectors(type == DISPLAY_VECTORS);
    setDrawNodes(type == DISPLAY_NODES);
    m_eDisplayType = type;
}

DisplayType_e CDrawable::getDisplayType() { return m_eDisplayType; }

DisplayType_e CDrawable::getAlternativeDisplayType() const
{
    if (m_eDisplayType == DISPLAY_SHADED || m_eDisplayType == DISPLAY_SHADED_WIREFRAME)
        return DISPLAY_WIREFRAME;
    return m_eDisplayType;
}

void CDrawable::setDrawWireframe(bool draw) { m_bDrawWireframe = draw; }
bool CDrawable::getDrawWireframe() { return m_bDrawWireframe; }
void CDrawable::setDrawShaded(bool draw) { m_bDrawShaded = draw; }
bool CDrawable::getDrawShaded() { return m_bDrawShaded; }
void CDrawable::setDrawNodes(bool draw) { m_bDrawNodes = draw; }
bool CDrawable::getDrawNodes() { return m_bDrawNodes; }
void CDrawable::setDrawOutlines(bool draw) { m_bDrawOutlines = draw; }
bool CDrawable::getDrawOutlines() { return m_bDrawOutlines; }

void CDrawable::setShowHoles(bool show)
{
    if (show != m_bShowHoles)
        refresh();
    m_bShowHoles = show;
}

bool CDrawable::getShowHoles() { return m_bShowHoles; }
void CDrawable::setDrawContours(bool draw) { m_bDrawContours = draw; }

bool CDrawable::isContoursShown()
{
    return m_nScalarVariable != -1 && (m_bDrawContours || m_eDisplayType == DISPLAY_CONTOURS);
}

bool CDrawable::getDrawContours() { return m_bDrawContours; }
void CDrawable::setDrawVectors(bool draw) { m_bDrawVectors = draw; }

bool CDrawable::isVectorsShown()
{
    return m_nVectorVariable != -1 && (m_bDrawVectors || m_eDisplayType == DISPLAY_VECTORS);
}

bool CDrawable::getDrawVectors() { return m_bDrawVectors; }
bool CDrawable::canUseAlternativeDisplayType() { return true; }

void CDrawable::setContourCount(qint64 count)
{
    if (count != m_nContourCount)
        invalidateContours();
    m_nContourCount = count;
}

qint64 CDrawable::getContourCount() { return m_nContourCount; }
void CDrawable::setGeometricColor(bool geometric) { m_bGeometricColor = geometric; }
bool CDrawable::getGeometricColor() { return m_bGeometricColor; }
void CDrawable::setThresholdEnabled(bool enabled)
{
    // The values the threshold tests are read only while it is on: a
    // threshold turned on after its variable was picked has them read now,
    // where it tested those read without it.
    if (enabled != m_bThresholdEnabled)
        invalidateThreshold();
    m_bThresholdEnabled = enabled;
}
bool CDrawable::getThresholdEnabled() { return m_bThresholdEnabled; }
void CDrawable::setThresholdRange(QPointF range) { m_thresholdRange = range; }
QPointF CDrawable::getThresholdRange() { return m_thresholdRange; }
void CDrawable::setShadeColor(const QColor& color) { m_shadeColor = color; }
QColor CDrawable::getShadeColor() { return m_shadeColor; }
void CDrawable::setWireframeColor(const QColor& color) { m_wireframeColor = color; }
QColor CDrawable::getWireframeColor() { return m_wireframeColor; }
void CDrawable::setLineThickness(const double& thickness) { m_dLineThickness = thickness; }
double CDrawable::getLineThickness() { return m_dLineThickness; }
void CDrawable::setAlphaValue(double alpha) { m_dAlpha = alpha; }
double CDrawable::getAlphaValue() { return m_dAlpha; }
void CDrawable::setVectorPlane(const qint64& plane) { m_nVectorPlane = plane; }
qint64 CDrawable::getVectorPlane() { return m_nVectorPlane; }
void CDrawable::setVectorSkip(qint64 skip) { m_nVectorSkip = skip; }
qint64 CDrawable::getVectorSkip() { return m_nVectorSkip; }
void CDrawable::setVectorHeadScale(double scale) { m_dVectorHeadScale = scale; }
double CDrawable::getVectorHeadScale() { return m_dVectorHeadScale; }
void CDrawable::setVectorBodyScale(double scale) { m_dVectorBodyScale = scale; }
double CDrawable::getVectorBodyScale() { return m_dVectorBodyScale; }
void CDrawable::setShowTransformPreview(bool show) { m_bShowTransformPreview = show; }

void CDrawable::setTransformPreview(const CTransform& transform)
{
    if (!m_pPreviewTransform)
        m_pPreviewTransform = std::make_unique<CTransform>();
    m_pPreviewTransform->m_matrix = transform.m_matrix;
    m_pPreviewTransform->updateGLMatrix();
    m_pPreviewTransform->m_bIdentity = transform.m_matrix.isIdentity();
}

const CTransform& CDrawable::previewTransform() const
{
    static const CTransform identity;
    return m_pPreviewTransform ? *m_pPreviewTransform : identity;
}

QByteArray CDrawable::annotationColormapBytes() const
{
    // The drawable's legend is its own: whoever loads the bytes gives it
    // its own id. They hold none (-1), so that a drawable made anew under
    // another id (a surface an undo brings back) saves back the bytes it
    // was loaded from.
    if (m_pAnnotationColormap) {
        // A shown legend is saved as laid out: the views lay theirs out
        // between frames, and the state must not depend on whether they
        // did before the save.
        m_pAnnotationColormap->layOutIfShown();
        return m_pAnnotationColormap->saveToByteArray(-1);
    }
    // What the legend would hold if it were made now, without keeping it:
    // made once while the default font stays, as a display snapshot asks
    // this of every drawable. The font is compared as a font, not as its
    // stored bytes: storing it for every drawable was a fifth of a snapshot.
    struct SNewLegend
    {
        QFont font;
        QByteArray bytes;
    };
    thread_local SNewLegend made;
    const QFont font;
    if (made.bytes.isEmpty() || font != made.font || font.resolve() != made.font.resolve()) {
        made.bytes = CAnnotationColormap().saveToByteArray(-1);
        made.font = font;
    }
    return made.bytes;
}

CAnnotationColormap& CDrawable::annotationColormap() const
{
    if (!m_pAnnotationColormap) {
        m_pAnnotationColormap = std::make_unique<CAnnotationColormap>();
        m_pAnnotationColormap->DrawableId(m_nDrawableId);
    }
    return *m_pAnnotationColormap;
}

bool CDrawable::isColoredBySolution() { return m_nScalarVariable != -1 && !m_bGeometricColor; }

QPointF CDrawable::effectiveRange(const CColormap& colormap) const
{
    if (colormap.m_bBindToLocalRange && colormap.m_localRange.x() != DBL_MAX)
        return colormap.m_localRange;
    return colormap.m_range;
}

void CDrawable::setColormap(const CColormap& colormap)
{
    m_colormap.m_eName = colormap.m_eName;
    m_colormap.setRange(effectiveRange(colormap));
    invalidateContours();
}

CColormap CDrawable::getColormap() { return m_colormap; }
ColormapName_e CDrawable::getColormapName() { return m_colormap.m_eName; }

void CDrawable::setColormapRange(QPointF range)
{
    m_colormap.setRange(range);
    invalidateContours();
}

QPointF CDrawable::getColormapRange() { return effectiveRange(m_colormap); }

QPointF CDrawable::getPreparedVariableRange()
{
    if (!m_bSolutionPrepared) {
        // Asked outside a view's preparation, which handles failures: one
        // that fails here is logged, and the view's next paint prepares the
        // drawable again.
        try {
            prepareArrays();
        } catch (const std::exception& failure) {
            Debugger()->Debug(QStringLiteral("getPreparedVariableRange: preparation failed: %1")
                                  .arg(QString::fromUtf8(failure.what())),
                              DebugLevelLow);
        }
    }
    return QPointF(m_dMinValue, m_dMaxValue);
}

void CDrawable::backupColormap()
{
    m_backupColormap = m_colormap;
    m_nBackupContourCount = m_nContourCount;
}

void CDrawable::restoreColormap()
{
    m_colormap = m_backupColormap;
    m_nContourCount = m_nBackupContourCount;
    invalidateContours();
}

void CDrawable::setBindColormapToLocalRange(bool bind)
{
    m_colormap.m_bBindToLocalRange = bind;
    invalidateContours();
}

bool CDrawable::getBindColormapToLocalRange() { return m_colormap.m_bBindToLocalRange; }
CAnnotationColormap* CDrawable::getAnnotationColormap() { return &annotationColormap(); }
CAnnotationColormap* CDrawable::getMadeAnnotationColormap() { return m_pAnnotationColormap.get(); }

void CDrawable::setScalarVariable(qint64 variableId)
{
    if (variableId != m_nScalarVariable) {
        invalidateSolution();
        invalidateContours();
    }
    m_nScalarVariable = variableId;
    setGeometricColor(false);
}

qint64 CDrawable::getScalarVariable() { return m_nScalarVariable; }

qint64 CDrawable::getColorVariable()
{
    if (m_bGeometricColor && !isContoursShown())
        return -1;
    return m_nScalarVariable;
}

void CDrawable::setVectorVariable(qint64 variableId)
{
    if (variableId != m_nVectorVariable)
        invalidateVectors();
    m_nVectorVariable = variableId;
    if (variableId != -1)
        setDisplayType(DISPLAY_VECTORS);
    else if (m_eDisplayType == DISPLAY_VECTORS)
        setDisplayType(DISPLAY_SHADED);
}

qint64 CDrawable::getVectorVariable() { return m_nVectorVariable; }

void CDrawable::setThresholdVariable(qint64 variableId)
{
    if (variableId != m_nThresholdVariable)
        invalidateThreshold();
    m_nThresholdVariable = variableId;
}

qint64 CDrawable::getThresholdVariable() { return m_nThresholdVariable; }

void CDrawable::invalidateGeometry() { m_bGeometryPrepared = false; }
void CDrawable::invalidateSolution() { m_bSolutionPrepared = false; }
void CDrawable::invalidateThreshold() { m_bThresholdPrepared = false; }
void CDrawable::invalidateVectors() { m_bVectorsPrepared = false; }
void CDrawable::invalidateContours() { m_bContoursPrepared = false; }

void CDrawable::refresh()
{
    invalidateGeometry();
    invalidateSolution();
    invalidateThreshold();
    invalidateVectors();
    invalidateContours();
}

Shader_e CDrawable::getShader() { return isVectorsShown() ? SHADER_VECTOR : m_eShader; }
QPointF CDrawable::getVariableRange() { return QPointF(m_dMinValue, m_dMaxValue); }

const DVector3D& CDrawable::getMinimum(double& value)
{
    value = m_dMinValue;
    return m_minPoint;
}

const DVector3D& CDrawable::getMaximum(double& value)
{
    value = m_dMaxValue;
    return m_maxPoint;
}

const DVector3D& CDrawable::getXYZMinimum() { return m_boxMinimum; }

bool CDrawable::getHasEmptyPreparedBox() const { return m_bBoxMeasured && !(m_boxMinimum.x <= m_boxMaximum.x); }

void CDrawable::resetMeasuredBox()
{
    m_boxMinimum = DVector3D(DBL_MAX, DBL_MAX, DBL_MAX);
    m_boxMaximum = DVector3D(-DBL_MAX, -DBL_MAX, -DBL_MAX);
    m_bBoxMeasured = true;
}
const DVector3D& CDrawable::getXYZMaximum() { return m_boxMaximum; }

bool CDrawable::selectionState(bool checkSimulation, bool highlighted) const
{
    if (m_bHideSelection || !m_pSelectable)
        return false;
    if (checkSimulation) {
        ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
        if (simulation && !(highlighted ? simulation->allowHighlight() : simulation->allowSelection()))
            return false;
    }
    for (ISelectable* selectable : m_pSelectable->getSelectableAbove(-1, false)) {
        if (selectable && (highlighted ? selectable->getIsHighlighted() : selectable->getIsSelected()))
            return true;
    }
    return false;
}

bool CDrawable::getIsSelected(bool checkSimulation) const { return selectionState(checkSimulation, false); }
bool CDrawable::getIsHighlighted(bool checkSimulation) const { return selectionState(checkSimulation, true); }
CGLNode* CDrawable::getGLNode() { return &m_glNode; }
CTransform CDrawable::getModelTransform() const { return CTransform(); }

void CDrawable::updateLimit(CTransform transform, double* low, double* high) const
{
    if (m_boxMinimum.x == DBL_MAX)
        return;
    mapBox(transform, low, high);
}

void CDrawable::mapBox(const CTransform& transform, double* low, double* high)
{
    if (transform.m_bIdentity)
        return;
    double lower[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
    double upper[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (int corner = 0; corner < 8; ++corner) {
        double p[3] = {(corner & 1) ? high[0] : low[0], (corner & 2) ? high[1] : low[1],
                       (corner & 4) ? high[2] : low[2]};
        transform.m_matrix.Map(p);
        for (int k = 0; k < 3; ++k) {
            lower[k] = qMin(lower[k], p[k]);
            upper[k] = qMax(upper[k], p[k]);
        }
    }
    for (int k = 0; k < 3; ++k) {
        low[k] = lower[k];
        high[k] = upper[k];
    }
}

void CDrawable::addVertex(const double* xyz) { widenBox(xyz, m_boxMinimum, m_boxMaximum); }

void CDrawable::addGlVertex(const double* xyz)
{
    if (QOpenGLFunctions_2_1* gl = legacyFunctions())
        gl->glVertex3f(float(xyz[0]), float(xyz[1]), float(xyz[2]));
}

IGrid* CDrawable::getDisplayGrid(CDisposer& disposer) const
{
    if (!m_bDisplayOnNodes) {
        IGrid* grid = GridManager()->getGrid(m_nSimulationId, m_nItemId, 1, m_dTimeCode);
        disposer << grid;
        if (m_nItemId != -1 && grid) {
            m_bDisplayGridIsCellGrid = true;
            return grid;
        }
    }
    IGrid* grid = GridManager()->getGrid(m_nSimulationId, m_nItemId, 0, m_dTimeCode);
    // An item whose grid is filed under another sub-item (a zone given a
    // new grid takes the next number) is drawn on that grid.
    if (!grid && m_nItemId != -1)
        grid = GridManager()->getGrid(m_nSimulationId, m_nItemId, -1, m_dTimeCode);
    disposer << grid;
    m_bDisplayGridIsCellGrid = false;
    // An item whose grid file was not found has no grid: it draws nothing.
    return m_nItemId == -1 ? nullptr : grid;
}

void CDrawable::clearGeometryLists(QVector<DVector3D>& vertices, QVector<unsigned int>& indices1,
                                   QVector<unsigned int>& indices2, QVector<unsigned int>* indices3)
{
    vertices.resize(0);
    indices1.resize(0);
    indices2.resize(0);
    if (indices3)
        indices3->resize(0);
}

// ---- Display state --------------------------------------------------------

QByteArray CDrawable::saveDispToByteArray() const
{
    // The bytes' room taken at once: a display snapshot saves every
    // drawable of the case, and the stream would grow it write by write.
    const QByteArray legend = annotationColormapBytes();
    QByteArray bytes;
    bytes.reserve(legend.size() + 512);
    CStoredStream out(&bytes, QIODevice::WriteOnly);
    out << m_nRevision << m_bVisible << m_bForceInvisible << m_bNodeVisible << m_bDisplayOnNodes
        << qint64(m_eDisplayType) << m_bDrawWireframe << m_bDrawShaded << m_bDrawNodes << m_bDrawOutlines
        << m_bShowHoles << m_bDrawContours << m_nContourCount << m_bGeometricColor << m_bThresholdEnabled
        << m_thresholdRange << m_shadeColor << m_dLineThickness << m_wireframeColor << m_dAlpha
        << m_nVectorPlane << m_nVectorSkip << m_dVectorHeadScale << m_dVectorBodyScale
        << qint64(m_colormap.m_eName) << effectiveRange(m_colormap) << m_colormap.m_bBindToLocalRange
        << legend << variableIdentification(m_nScalarVariable, m_nSimulationId)
        << variableIdentification(m_nVectorVariable, m_nSimulationId)
        << variableIdentification(m_nThresholdVariable, m_nSimulationId)
        << m_dTimeCode << m_dMinValue << m_minPoint.x << m_minPoint.y << m_minPoint.z << m_dMaxValue
        << m_maxPoint.x << m_maxPoint.y << m_maxPoint.z;
    return bytes;
}

bool CDrawable::loadDispFromByteArray(QByteArray bytes, double fileVersion)
{
    if (!readDispFromByteArray(bytes, fileVersion))
        return false;
    refresh();
    return true;
}

bool CDrawable::loadDispOverByteArray(QByteArray bytes, const QByteArray& current, double fileVersion)
{
    // What it keeps prepared; the count of its preparations, which grows
    // with every rebuild, so that bytes saved before its lists were last
    // built again (a Redo after the Undo and Redo of another step) differ
    // there; and the range and extreme points its last preparation found,
    // which a kept preparation keeps.
    struct SKept
    {
        QColor shadeColor;
        QColor wireframeColor;
        double lineThickness;
        double alpha;
        qint64 revision;
        double minValue;
        DVector3D minPoint;
        double maxValue;
        DVector3D maxPoint;
    };
    const auto take = [this] {
        return SKept{m_shadeColor, m_wireframeColor, m_dLineThickness, m_dAlpha,  m_nRevision,
                     m_dMinValue,  m_minPoint,       m_dMaxValue,      m_maxPoint};
    };
    const auto put = [this](const SKept& kept) {
        m_shadeColor = kept.shadeColor;
        m_wireframeColor = kept.wireframeColor;
        m_dLineThickness = kept.lineThickness;
        m_dAlpha = kept.alpha;
        m_nRevision = kept.revision;
        m_dMinValue = kept.minValue;
        m_minPoint = kept.minPoint;
        m_dMaxValue = kept.maxValue;
        m_maxPoint = kept.maxPoint;
    };
    const SKept had = take();
    if (!readDispFromByteArray(bytes, fileVersion))
        return false;
    const SKept loaded = take();
    put(had);
    // Compared in the form saved here, so that any other setting, known or
    // added later, prepares it all again.
    if (CDrawable::saveDispToByteArray() != current) {
        put(loaded);
        refresh();
        return true;
    }
    // The setters the display commands call decide what these leave to
    // prepare again, as they do for the commands. The count is the one
    // loaded, as a load prepared again takes it before counting on: the
    // display saves back as the bytes it was given.
    setShadeColor(loaded.shadeColor);
    setWireframeColor(loaded.wireframeColor);
    setLineThickness(loaded.lineThickness);
    setAlphaValue(loaded.alpha);
    m_nRevision = loaded.revision;
    return true;
}

bool CDrawable::readDispFromByteArray(QByteArray bytes, double fileVersion)
{
    CStoredStream in(&bytes, QIODevice::ReadOnly);
    qint64 revision = 0, displayType = 0, contourCount = 0, vectorPlane = 0, vectorSkip = 0, name = 0;
    bool visible = false, forceInvisible = false, nodeVisible = false, displayOnNodes = false;
    bool drawWireframe = false, drawShaded = false, drawNodes = false, drawOutlines = false;
    bool showHoles = false, drawContours = false, geometricColor = false, thresholdEnabled = false;
    bool bindToLocal = false;
    QPointF thresholdRange, colormapRange;
    QColor shadeColor, wireframeColor;
    double lineThickness = 0, alpha = 0, headScale = 0, bodyScale = 0, timeCode = 0;
    double minValue = 0, maxValue = 0;
    DVector3D minPoint, maxPoint;
    QByteArray annotation, scalar, vector, threshold;
    in >> revision >> visible >> forceInvisible >> nodeVisible >> displayOnNodes >> displayType
        >> drawWireframe >> drawShaded >> drawNodes >> drawOutlines >> showHoles >> drawContours
        >> contourCount >> geometricColor >> thresholdEnabled >> thresholdRange >> shadeColor
        >> lineThickness >> wireframeColor >> alpha >> vectorPlane >> vectorSkip >> headScale >> bodyScale
        >> name >> colormapRange >> bindToLocal >> annotation >> scalar >> vector >> threshold >> timeCode
        >> minValue >> minPoint.x >> minPoint.y >> minPoint.z >> maxValue >> maxPoint.x >> maxPoint.y
        >> maxPoint.z;
    if (in.status() != QDataStream::Ok)
        return false;
    // A legend not made yet whose bytes are those of a new one stays unmade
    // (an undo step of thousands of blocks would make and store one for
    // each); any other loads into a copy, so that bytes it refuses change
    // nothing.
    const bool legendStaysNew = !m_pAnnotationColormap && annotation == annotationColormapBytes();
    CAnnotationColormap legend;
    if (!legendStaysNew) {
        legend = annotationColormap();
        if (!legend.loadFromByteArray(annotation, fileVersion))
            return false;
    }

    m_nRevision = revision;
    m_bVisible = visible;
    m_bForceInvisible = forceInvisible;
    m_bNodeVisible = nodeVisible;
    m_bDisplayOnNodes = displayOnNodes;
    m_eDisplayType = DisplayType_e(displayType);
    // The arrows go with the display type, as the display commands set them.
    m_bDrawVectors = m_eDisplayType == DISPLAY_VECTORS;
    m_bDrawWireframe = drawWireframe;
    m_bDrawShaded = drawShaded;
    m_bDrawNodes = drawNodes;
    m_bDrawOutlines = drawOutlines;
    m_bShowHoles = showHoles;
    m_bDrawContours = drawContours;
    m_nContourCount = contourCount;
    m_bGeometricColor = geometricColor;
    m_bThresholdEnabled = thresholdEnabled;
    m_thresholdRange = thresholdRange;
    m_shadeColor = shadeColor;
    m_dLineThickness = lineThickness;
    m_wireframeColor = wireframeColor;
    m_dAlpha = alpha;
    m_nVectorPlane = vectorPlane;
    m_nVectorSkip = vectorSkip;
    m_dVectorHeadScale = headScale;
    m_dVectorBodyScale = bodyScale;
    m_colormap.m_eName = ColormapName_e(name);
    m_colormap.setRange(colormapRange);
    m_colormap.m_bBindToLocalRange = bindToLocal;
    if (!legendStaysNew) {
        annotationColormap() = legend;
        annotationColormap().DrawableId(m_nDrawableId);
    }
    m_nScalarVariable = variableFromIdentification(scalar, m_nSimulationId);
    m_nVectorVariable = variableFromIdentification(vector, m_nSimulationId);
    m_nThresholdVariable = variableFromIdentification(threshold, m_nSimulationId);
    m_dTimeCode = timeCode;
    m_dMinValue = minValue;
    m_minPoint = minPoint;
    m_dMaxValue = maxValue;
    m_maxPoint = maxPoint;
    return true;
}

QJsonObject CDrawable::saveDispToJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("visible"), m_bVisible);
    o.insert(QStringLiteral("forceInvisible"), m_bForceInvisible);
    o.insert(QStringLiteral("nodeVisible"), m_bNodeVisible);
    o.insert(QStringLiteral("displayOnNodes"), m_bDisplayOnNodes);
    o.insert(QStringLiteral("displayType"), qint64(m_eDisplayType));
    o.insert(QStringLiteral("drawWireframe"), m_bDrawWireframe);
    o.insert(QStringLiteral("drawShaded"), m_bDrawShaded);
    o.insert(QStringLiteral("drawNodes"), m_bDrawNodes);
    o.insert(QStringLiteral("drawOutlines"), m_bDrawOutlines);
    o.insert(QStringLiteral("showHoles"), m_bShowHoles);
    o.insert(QStringLiteral("drawContours"), m_bDrawContours);
    o.insert(QStringLiteral("contourCount"), m_nContourCount);
    o.insert(QStringLiteral("geometricColor"), m_bGeometricColor);
    o.insert(QStringLiteral("thresholdEnable"), m_bThresholdEnabled);
    o.insert(QStringLiteral("thresholdRange"), QJsonArray{m_thresholdRange.x(), m_thresholdRange.y()});
    o.insert(QStringLiteral("shadeColor"), colorToJsonArray(m_shadeColor));
    o.insert(QStringLiteral("lineThickness"), m_dLineThickness);
    o.insert(QStringLiteral("wireframeColor"), colorToJsonArray(m_wireframeColor));
    o.insert(QStringLiteral("alphaValue"), m_dAlpha);
    o.insert(QStringLiteral("vectorPlane"), m_nVectorPlane);
    o.insert(QStringLiteral("vectorSkip"), m_nVectorSkip);
    o.insert(QStringLiteral("vectorHeadScale"), m_dVectorHeadScale);
    o.insert(QStringLiteral("vectorBodyScale"), m_dVectorBodyScale);
    const QStringList& names = getColormapNameList();
    const qint64 name = qint64(m_colormap.m_eName);
    if (name >= 0 && name < names.size())
        o.insert(QStringLiteral("colormapName"), names.at(int(name)));
    else
        o.insert(QStringLiteral("colormapName"), name);
    const QPointF range = effectiveRange(m_colormap);
    o.insert(QStringLiteral("colormapRange"), QJsonArray{range.x(), range.y()});
    o.insert(QStringLiteral("colormapBindToLocal"), m_colormap.m_bBindToLocalRange);
    o.insert(QStringLiteral("annotationColor_comment"), QStringLiteral("binary data - do not edit manually"));
    o.insert(QStringLiteral("annotationColormap"),
             QString::fromLatin1(annotationColormapBytes().toBase64()));
    o.insert(QStringLiteral("scalarVariable"), variableName(m_nScalarVariable));
    o.insert(QStringLiteral("vectorVariable"), variableName(m_nVectorVariable));
    o.insert(QStringLiteral("thresholdVariable"), variableName(m_nThresholdVariable));
    o.insert(QStringLiteral("timeCode"), m_dTimeCode);
    o.insert(QStringLiteral("minValue"), m_dMinValue);
    o.insert(QStringLiteral("minPoint"), vectorToJsonArray(m_minPoint));
    o.insert(QStringLiteral("maxValue"), m_dMaxValue);
    o.insert(QStringLiteral("maxPoint"), vectorToJsonArray(m_maxPoint));
    return o;
}

bool CDrawable::loadDispFromJson(const QJsonObject& o, double fileVersion)
{
    auto readBool = [&o](const char* key, bool& field) {
        field = o.value(QLatin1String(key)).toBool(field);
    };
    auto readDouble = [&o](const char* key, double& field) {
        field = o.value(QLatin1String(key)).toDouble(field);
    };
    auto readInt = [&o](const char* key, qint64 value) -> qint64 {
        const QJsonValue v = o.value(QLatin1String(key));
        return v.isDouble() ? qint64(v.toDouble()) : value;
    };
    readBool("visible", m_bVisible);
    readBool("forceInvisible", m_bForceInvisible);
    readBool("nodeVisible", m_bNodeVisible);
    readBool("displayOnNodes", m_bDisplayOnNodes);
    m_eDisplayType = DisplayType_e(readInt("displayType", m_eDisplayType));
    m_bDrawVectors = m_eDisplayType == DISPLAY_VECTORS;
    readBool("drawWireframe", m_bDrawWireframe);
    readBool("drawShaded", m_bDrawShaded);
    readBool("drawNodes", m_bDrawNodes);
    readBool("drawOutlines", m_bDrawOutlines);
    readBool("showHoles", m_bShowHoles);
    readBool("drawContours", m_bDrawContours);
    m_nContourCount = readInt("contourCount", m_nContourCount);
    readBool("geometricColor", m_bGeometricColor);
    readBool("thresholdEnable", m_bThresholdEnabled);
    if (o.contains(QLatin1String("thresholdRange")))
        m_thresholdRange = pointFromJson(o.value(QLatin1String("thresholdRange")).toArray());
    if (o.contains(QLatin1String("shadeColor")))
        m_shadeColor = jsonArrayToColor(o.value(QLatin1String("shadeColor")).toArray());
    readDouble("lineThickness", m_dLineThickness);
    if (o.contains(QLatin1String("wireframeColor")))
        m_wireframeColor = jsonArrayToColor(o.value(QLatin1String("wireframeColor")).toArray());
    readDouble("alphaValue", m_dAlpha);
    m_nVectorPlane = readInt("vectorPlane", m_nVectorPlane);
    m_nVectorSkip = readInt("vectorSkip", m_nVectorSkip);
    readDouble("vectorHeadScale", m_dVectorHeadScale);
    readDouble("vectorBodyScale", m_dVectorBodyScale);
    if (o.contains(QLatin1String("colormapName"))) {
        const QJsonValue v = o.value(QLatin1String("colormapName"));
        if (v.isString()) {
            const int index = getColormapNameList().indexOf(v.toString());
            if (index >= 0)
                m_colormap.m_eName = ColormapName_e(index);
        } else {
            m_colormap.m_eName = ColormapName_e(readInt("colormapName", m_colormap.m_eName));
        }
    }
    if (o.contains(QLatin1String("colormapRange")))
        m_colormap.setRange(pointFromJson(o.value(QLatin1String("colormapRange")).toArray()));
    m_colormap.m_bBindToLocalRange =
        o.value(QLatin1String("colormapBindToLocal")).toBool(m_colormap.m_bBindToLocalRange);
    if (o.contains(QLatin1String("annotationColormap"))) {
        const QByteArray bytes = QByteArray::fromBase64(
            o.value(QLatin1String("annotationColormap")).toString().toLatin1());
        annotationColormap().loadFromByteArray(bytes, fileVersion);
        annotationColormap().DrawableId(m_nDrawableId);
    }
    const QString names[3] = {o.value(QLatin1String("scalarVariable")).toString(),
                              o.value(QLatin1String("vectorVariable")).toString(),
                              o.value(QLatin1String("thresholdVariable")).toString()};
    qint64* ids[3] = {&m_nScalarVariable, &m_nVectorVariable, &m_nThresholdVariable};
    for (qint64* id : ids)
        *id = -1;
    for (VariablePosition_e position : {VariablePosition_e(0), VariablePosition_e(1), VariablePosition_e(2)}) {
        for (int k = 0; k < 3; ++k) {
            if (!names[k].isEmpty() && *ids[k] == -1)
                *ids[k] = VariableManager()->searchVariable(m_nSimulationId, names[k], position);
        }
    }
    readDouble("timeCode", m_dTimeCode);
    readDouble("minValue", m_dMinValue);
    if (o.contains(QLatin1String("minPoint")))
        m_minPoint = jsonArrayToVector(o.value(QLatin1String("minPoint")).toArray());
    readDouble("maxValue", m_dMaxValue);
    if (o.contains(QLatin1String("maxPoint")))
        m_maxPoint = jsonArrayToVector(o.value(QLatin1String("maxPoint")).toArray());
    refresh();
    return true;
}

// ---- Picking items --------------------------------------------------------

void CDrawable::storePending(qint64 slot, const double* position, const qint64* pickId, bool flag)
{
    for (int k = 0; k < 3; ++k) {
        m_dPendingPosition[slot][k] = position[k];
        m_nPendingPickId[slot][k] = pickId[k];
    }
    m_bPendingFlag[slot] = flag;
}

void CDrawable::addGLItem(const double* xyz, const qint64* pickId, unsigned primitive,
                          const CTransform& transform, bool flag)
{
    if (qint64(primitive) != m_nCurrentPrimitive) {
        m_nStripVertexCount = 0;
        m_nPendingSlot = 0;
    }
    m_nCurrentPrimitive = qint64(primitive);
    double position[3] = {xyz[0], xyz[1], xyz[2]};
    if (!transform.m_bIdentity)
        transform.m_matrix.Map(position);

    const qint64 s = m_nPendingSlot;
    switch (primitive) {
    case 0: // GL_POINTS
        m_glNode.addItem(new CGLPoint(m_nDrawableId, position, pickId, 999999.0, flag));
        break;
    case 1: // GL_LINES
        storePending(s, position, pickId, flag);
        if (s == 1)
            m_glNode.addItem(new CGLLine(m_nDrawableId, m_dPendingPosition[0], m_dPendingPosition[1],
                                         m_nPendingPickId[0], m_nPendingPickId[1],
                                         m_bPendingFlag[0] || m_bPendingFlag[1]));
        m_nPendingSlot = (s + 1) % 2;
        break;
    case 3: { // GL_LINE_STRIP
        storePending(s, position, pickId, flag);
        ++m_nStripVertexCount;
        if (m_nStripVertexCount >= 2) {
            const qint64 previous = (s + 2) % 3;
            m_glNode.addItem(new CGLLine(m_nDrawableId, m_dPendingPosition[previous], m_dPendingPosition[s],
                                         m_nPendingPickId[previous], m_nPendingPickId[s],
                                         m_bPendingFlag[previous] || m_bPendingFlag[s]));
        }
        m_nPendingSlot = (s + 1) % 3;
        break;
    }
    case 4: // GL_TRIANGLES
        storePending(s, position, pickId, flag);
        if (s == 2)
            m_glNode.addItem(new CGLTriangle(m_nDrawableId, m_dPendingPosition[0], m_dPendingPosition[1],
                                             m_dPendingPosition[2], m_nPendingPickId[0], m_nPendingPickId[1],
                                             m_nPendingPickId[2],
                                             m_bPendingFlag[0] || m_bPendingFlag[1] || m_bPendingFlag[2]));
        m_nPendingSlot = (s + 1) % 3;
        break;
    case 5: { // GL_TRIANGLE_STRIP
        storePending(s, position, pickId, flag);
        ++m_nStripVertexCount;
        if (m_nStripVertexCount >= 3) {
            const qint64 oldest = (s + 1) % 3;
            const qint64 previous = (s + 2) % 3;
            m_glNode.addItem(new CGLTriangle(
                m_nDrawableId, m_dPendingPosition[s], m_dPendingPosition[oldest], m_dPendingPosition[previous],
                m_nPendingPickId[s], m_nPendingPickId[oldest], m_nPendingPickId[previous],
                m_bPendingFlag[s] || m_bPendingFlag[oldest] || m_bPendingFlag[previous]));
        }
        m_nPendingSlot = (s + 1) % 3;
        break;
    }
    default:
        break;
    }
}

void CDrawable::addGLPoint(const double* xyz, const qint64* pickId, const CTransform& transform, double value,
                           bool flag)
{
    double position[3] = {xyz[0], xyz[1], xyz[2]};
    if (!transform.m_bIdentity)
        transform.m_matrix.Map(position);
    m_glNode.addItem(new CGLPoint(m_nDrawableId, position, pickId, value, flag));
}

void CDrawable::resetGLItem()
{
    m_nCurrentPrimitive = -1;
    m_nPendingSlot = 0;
    m_nStripVertexCount = 0;
}

// ---- Vector glyphs --------------------------------------------------------

qint64 CDrawable::getVectorGlyphDupCount()
{
    return Preferences()->m_bUseDisplayLists ? 1 : 5;
}

const QVector<qint64>& CDrawable::getVectorGlyphWireframeList()
{
    // Base 0, tip 1, head points 2, 3, 4: base to tip, tip to each head
    // point, and the head triangle.
    static const QVector<qint64> list = {0, 1, 1, 2, 1, 3, 1, 4, 2, 3, 3, 4, 4, 2};
    return list;
}

CDrawable::SVectorGlyphWriter CDrawable::makeVectorGlyphWriter(QVector<DVector3D>& positions,
                                                               QVector<DVector3D>& corners,
                                                               QVector<unsigned int>& indices)
{
    const QVector<qint64>& wireframe = getVectorGlyphWireframeList();
    SVectorGlyphWriter writer;
    writer.positions = positions.isEmpty() ? nullptr : positions.data();
    writer.corners = corners.isEmpty() ? nullptr : corners.data();
    writer.indices = indices.isEmpty() ? nullptr : indices.data();
    writer.wireframe = wireframe.constData();
    writer.wireframeLength = wireframe.size();
    writer.copies = getVectorGlyphDupCount();
    return writer;
}

void CDrawable::addVectorGlyph(const SVectorGlyphWriter& writer, qint64 glyph, const double* base, double i,
                               double j)
{
    const qint64 n = writer.copies;
    for (qint64 c = 0; c < n; ++c) {
        writer.positions[glyph * n + c] = DVector3D(base);
        writer.corners[glyph * n + c] = DVector3D(i, j, double(c));
    }
    for (qint64 t = 0; t < writer.wireframeLength; ++t)
        writer.indices[glyph * writer.wireframeLength + t] = unsigned(glyph * 5 + writer.wireframe[t]);
}
