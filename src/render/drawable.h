// CDrawable is the base of every drawable: it holds the display state the
// user edits, the drawable's identity, the value range and bounding box found
// while preparing, the display lists it owns and its picking tree, and turns
// streams of vertices into picking items and vector glyphs. Subclasses build
// the geometry, draw it and describe picked items.
#pragma once

#include "colormap/annotationcolormap.h"
#include "colormap/colormap.h"
#include "core/dvector3d.h"
#include "core/transform.h"
#include "render/glnode.h"
#include "simulation/drawable.h"

#include <QMatrix4x4>
#include <QObject>
#include <QVector>

#include <algorithm>
#include <functional>
#include <memory>

class CDisposer;
class IGrid;

// The most vertices of one begin/end block in display-list builders; the
// view lowers it on GL drivers that fail on long blocks.
extern qint64 g_nMaxStrip;

class CDrawable : public QObject, public IDrawable
{
    Q_OBJECT
    Q_INTERFACES(IDrawable)

public:
    // Lays out the glyph vertices and line indices of vectors in arrays the
    // caller sized beforehand.
    struct SVectorGlyphWriter
    {
        DVector3D* positions = nullptr;
        DVector3D* corners = nullptr;
        unsigned int* indices = nullptr;
        const qint64* wireframe = nullptr;
        qint64 wireframeLength = 14;
        // Entries written per glyph.
        qint64 copies = 1;
    };

    // Registers the drawable with the drawable registry under the view and simulation.
    CDrawable(Shader_e shader, qint64 simulationId, qint64 viewId, qint64 itemId);
    ~CDrawable() override;

    void run() override;
    void startDelete() override;
    void clearDisplayLists() override;
    bool isDataRefresh() const override;
    bool isPrepareArrays() const override;
    void prepareArrays() override;
    bool canPrepareArraysConcurrently() override;
    void prepareArraysSerialHead() override;
    void prepareArraysConcurrent() override;
    void prepareArraysSerialTail() override;
    void abandonConcurrentPrepare() override;
    QByteArray saveDispToByteArray() const override;
    QJsonObject saveDispToJson() const override;
    bool loadDispFromJson(const QJsonObject& object, double fileVersion) override;
    // A short or corrupt array answers false and changes nothing.
    bool loadDispFromByteArray(QByteArray bytes, double fileVersion) override;
    // Keeps what it has prepared when the bytes differ from `current` only
    // in colours, line thickness and opacity, which go through the setters
    // the display commands call, and in the count of its preparations and
    // what they found.
    bool loadDispOverByteArray(QByteArray bytes, const QByteArray& current, double fileVersion) override;
    void setId(qint64 id) override;
    qint64 getId() override;
    void setViewId(qint64 viewId) override;
    qint64 getViewId() override;
    qint64 getSimulationId() override;
    void setSelectable(ISelectable* selectable) override;
    ISelectable* getSelectable() override;
    QVector<ISelectable*> getSelectableList(qint64 mask, bool climbAttached) const override;
    void setVisible(bool visible) override;
    bool getVisible() override;
    bool getVisibleFlag() const override;
    void setForceInvisible(bool invisible) override;
    bool getForceInvisible() override;
    void setNodeVisible(bool visible) override;
    bool getNodeVisible() override;
    void setDisplayOnNodes(bool onNodes) override;
    bool getDisplayOnNodes() override;
    void setDisplayType(DisplayType_e type) override;
    void setDisplayTypeNoRefresh(DisplayType_e type) override;
    DisplayType_e getDisplayType() override;
    DisplayType_e getAlternativeDisplayType() const override;
    void setDrawWireframe(bool draw) override;
    bool getDrawWireframe() override;
    void setDrawShaded(bool draw) override;
    bool getDrawShaded() override;
    void setDrawNodes(bool draw) override;
    bool getDrawNodes() override;
    void setDrawOutlines(bool draw) override;
    bool getDrawOutlines() override;
    void setShowHoles(bool show) override;
    bool getShowHoles() override;
    void setDrawContours(bool draw) override;
    bool isContoursShown() override;
    bool getDrawContours() override;
    void setDrawVectors(bool draw) override;
    bool isVectorsShown() override;
    bool getDrawVectors() override;
    bool canUseAlternativeDisplayType() override;
    void setContourCount(qint64 count) override;
    qint64 getContourCount() override;
    void setGeometricColor(bool geometric) override;
    bool getGeometricColor() override;
    void setThresholdEnabled(bool enabled) override;
    bool getThresholdEnabled() override;
    void setThresholdRange(QPointF range) override;
    QPointF getThresholdRange() override;
    void setShadeColor(const QColor& color) override;
    QColor getShadeColor() override;
    void setWireframeColor(const QColor& color) override;
    QColor getWireframeColor() override;
    void setLineThickness(const double& thickness) override;
    double getLineThickness() override;
    void setAlphaValue(double alpha) override;
    double getAlphaValue() override;
    void setVectorPlane(const qint64& plane) override;
    qint64 getVectorPlane() override;
    void setVectorSkip(qint64 skip) override;
    qint64 getVectorSkip() override;
    void setVectorHeadScale(double scale) override;
    double getVectorHeadScale() override;
    void setVectorBodyScale(double scale) override;
    double getVectorBodyScale() override;
    void setShowTransformPreview(bool show) override;
    void setTransformPreview(const CTransform& transform) override;
    bool isColoredBySolution() override;
    void setColormap(const CColormap& colormap) override;
    CColormap getColormap() override;
    ColormapName_e getColormapName() override;
    void setColormapRange(QPointF range) override;
    QPointF getColormapRange() override;
    QPointF getPreparedVariableRange() override;
    void backupColormap() override;
    void restoreColormap() override;
    void setBindColormapToLocalRange(bool bind) override;
    bool getBindColormapToLocalRange() override;
    CAnnotationColormap* getAnnotationColormap() override;
    CAnnotationColormap* getMadeAnnotationColormap() override;
    void setScalarVariable(qint64 variableId) override;
    qint64 getScalarVariable() override;
    qint64 getColorVariable() override;
    void setVectorVariable(qint64 variableId) override;
    qint64 getVectorVariable() override;
    void setThresholdVariable(qint64 variableId) override;
    qint64 getThresholdVariable() override;
    void invalidateGeometry() override;
    void invalidateSolution() override;
    void invalidateThreshold() override;
    void invalidateVectors() override;
    void invalidateContours() override;
    void refresh() override;
    Shader_e getShader() override;
    QPointF getVariableRange() override;
    const DVector3D& getMinimum(double& value) override;
    const DVector3D& getMaximum(double& value) override;
    const DVector3D& getXYZMinimum() override;
    const DVector3D& getXYZMaximum() override;
    bool getIsSelected(bool checkSimulation) const override;
    bool getIsHighlighted(bool checkSimulation) const override;
    CGLNode* getGLNode() override;
    CTransform getModelTransform() const override;
    void updateLimit(CTransform transform, double* low, double* high) const override;
    // Replaces the box low..high by the box of its corners under the
    // transform (nothing for the identity).
    static void mapBox(const CTransform& transform, double* low, double* high);

    // Its last preparation widened the bounding box, which it emptied first,
    // by no point (false before a preparation measured it).
    bool getHasEmptyPreparedBox() const;
    // Empties the bounding box at the start of a preparation that measures it.
    void resetMeasuredBox();

    // Widens the bounding box to contain the point.
    virtual void addVertex(const double* xyz);
    // Widens the box lower..upper to contain the point as addVertex does
    // (a NaN coordinate widens nothing).
    static void widenBox(const double* xyz, DVector3D& lower, DVector3D& upper)
    {
        // std::min and std::max keep their first argument against a NaN.
        lower.x = std::min(lower.x, xyz[0]);
        lower.y = std::min(lower.y, xyz[1]);
        lower.z = std::min(lower.z, xyz[2]);
        upper.x = std::max(upper.x, xyz[0]);
        upper.y = std::max(upper.y, xyz[1]);
        upper.z = std::max(upper.z, xyz[2]);
    }
    // One immediate-mode vertex in single precision.
    virtual void addGlVertex(const double* xyz);
    // Feeds one vertex of a GL primitive (0 points, 1 segments, 3 line strip,
    // 4 triangles, 5 triangle strip; others are ignored) into the picking tree.
    virtual void addGLItem(const double* xyz, const qint64* pickId, unsigned primitive,
                           const CTransform& transform, bool flag);
    // One picking point carrying a value.
    virtual void addGLPoint(const double* xyz, const qint64* pickId, const CTransform& transform,
                            double value, bool flag);
    // Forgets the pending vertices before a new set of items.
    virtual void resetGLItem();

    // The grid to draw from (the cell grid unless display-on-nodes is set),
    // or null; the handles go to the disposer.
    IGrid* getDisplayGrid(CDisposer& disposer) const;
    // Empties the lists, keeping their capacity.
    static void clearGeometryLists(QVector<DVector3D>& vertices, QVector<unsigned int>& indices1,
                                   QVector<unsigned int>& indices2, QVector<unsigned int>* indices3);

    // Entries per glyph: 1 on the display-list path, 5 for raw models.
    static qint64 getVectorGlyphDupCount();
    // The line pairs of one arrow over its corner codes (14 entries).
    static const QVector<qint64>& getVectorGlyphWireframeList();
    static SVectorGlyphWriter makeVectorGlyphWriter(QVector<DVector3D>& positions,
                                                    QVector<DVector3D>& corners,
                                                    QVector<unsigned int>& indices);
    static void addVectorGlyph(const SVectorGlyphWriter& writer, qint64 glyph, const double* base,
                               double i, double j);

    // Runs GL clean-up with a context current: the current one, else the
    // global share context on an offscreen surface (a drawable deleted from
    // the event loop). Without any context the work is skipped.
    static void runWithGLContext(const std::function<void()>& work);
    // The GL line width of a line thickness in screen pixels: times the
    // image scale while the view renders an image larger than itself.
    static float imageLineWidth(double thickness);

    // Indexes of the six display lists.
    enum DisplayList_e
    {
        LIST_POINTS = 0,
        LIST_OUTLINE = 1,
        LIST_WIREFRAME = 2,
        LIST_SHADED = 3,
        LIST_CONTOURS = 4,
        LIST_VECTORS = 5,
        LIST_COUNT = 6,
    };

    // ---- Fields ------------------------------------------------------------
    qint64 m_nVectorVertexCount = 0;
    qint64 m_nRevision = 1;
    qint64 m_nSimulationId;
    qint64 m_nViewId;
    qint64 m_nItemId;
    qint64 m_nDrawableId;
    ISelectable* m_pSelectable = nullptr;
    bool m_bVisible = true;
    bool m_bForceInvisible = false;
    bool m_bNodeVisible = false;
    bool m_bDisplayOnNodes = true;
    mutable bool m_bDisplayGridIsCellGrid = false;
    DisplayType_e m_eDisplayType = DISPLAY_SHADED;
    QVector<DisplayType_e> m_supportedDisplayTypes;
    bool m_bDrawWireframe = false;
    bool m_bDrawShaded = false;
    bool m_bDrawNodes = false;
    bool m_bDrawOutlines = true;
    bool m_bShowHoles = true;
    bool m_bDrawContours = false;
    bool m_bDrawVectors = false;
    qint64 m_nContourCount = 16;
    bool m_bGeometricColor = true;
    bool m_bThresholdEnabled = false;
    QPointF m_thresholdRange{1.0, 0.0};
    QColor m_shadeColor;
    QColor m_wireframeColor;
    double m_dLineThickness = 2.0;
    double m_dAlpha = 1.0;
    bool m_bHideSelection = false;
    bool m_bShowTransformPreview = false;
    // The preview's placement, the identity until one is set; what reads it
    // goes through previewTransform().
    std::unique_ptr<CTransform> m_pPreviewTransform;
    const CTransform& previewTransform() const;
    qint64 m_nVectorPlane = 0;
    qint64 m_nVectorSkip = 0;
    double m_dVectorHeadScale = 1.0;
    double m_dVectorBodyScale = 1.0;
    QMatrix4x4 m_modelMatrix;
    CColormap m_colormap;
    CColormap m_backupColormap;
    qint64 m_nBackupContourCount = 16;
    // The legend, made the first time it is asked for or stored: most
    // drawables (a case's thousands of block faces) never show one.
    mutable std::unique_ptr<CAnnotationColormap> m_pAnnotationColormap;
    CAnnotationColormap& annotationColormap() const;
    // The legend's stored form, made or not, without the drawable's id.
    QByteArray annotationColormapBytes() const;
    qint64 m_nScalarVariable = -1;
    qint64 m_nVectorVariable = -1;
    qint64 m_nThresholdVariable = -1;
    bool m_bGeometryPrepared = false;
    bool m_bSolutionPrepared = false;
    bool m_bThresholdPrepared = false;
    bool m_bVectorsPrepared = false;
    bool m_bContoursPrepared = false;
    double m_dTimeCode = -1.0;
    qint32 m_nDisplayList[LIST_COUNT] = {-1, -1, -1, -1, -1, -1};
    Shader_e m_eShader;
    double m_dMinValue;
    DVector3D m_minPoint;
    double m_dMaxValue;
    DVector3D m_maxPoint;
    DVector3D m_boxMinimum;
    DVector3D m_boxMaximum;
    // A preparation emptied the box and measured it anew.
    bool m_bBoxMeasured = false;
    CGLNode m_glNode{0};

    // Picking item assembly.
    qint64 m_nStripVertexCount = 0;
    qint64 m_nCurrentPrimitive = -1;
    double m_dPendingPosition[3][3] = {};
    qint64 m_nPendingPickId[3][3] = {};
    bool m_bPendingFlag[3] = {false, false, false};
    qint64 m_nPendingSlot = 0;

private:
    QPointF effectiveRange(const CColormap& colormap) const;
    // Takes the settings of display bytes without marking anything to be
    // prepared again; false, changing nothing, for short or corrupt bytes.
    bool readDispFromByteArray(QByteArray bytes, double fileVersion);
    void storePending(qint64 slot, const double* position, const qint64* pickId, bool flag);
    bool selectionState(bool checkSimulation, bool highlighted) const;
};
