// CStubDrawable stands in for the drawables of the views (which live above
// this folder): it keeps its ids and variables, counts refreshes and answers
// every other operation with a plain default.
#pragma once

#include "simulation/drawable.h"

// Keeps just enough state for tests to see what the simulation code does to a drawable: the ids,
// the three variable ids and a refresh counter live in public members, which the matching setters
// and getters share. The other setters drop their argument and their getters return constants, so
// a value set there does not read back. Nothing is drawn, prepared, saved or scheduled, and a
// change of a variable does not trigger a refresh by itself. A test therefore reads m_refreshCount
// to learn whether the code under test called refresh().
class CStubDrawable : public IDrawable
{
public:
    // The view id and the threshold variable are no parameters and start at -1: CStubDrawable(5,
    // 2) has id 5, simulation 2, and -1 for the view and all three variables.
    CStubDrawable(qint64 id, qint64 simulationId, qint64 scalar = -1, qint64 vector = -1)
        : m_id(id), m_simulationId(simulationId), m_scalar(scalar), m_vector(vector)
    {
        // With the auto-delete flag of a QRunnable left on, a thread pool would delete the object
        // after run() while the test still holds it.
        setAutoDelete(false);
    }

    void run() override {}
    // Frees nothing, so a pointer to the stub stays valid after this call.
    void startDelete() override {}
    void clearDisplayLists() override {}
    bool isDataRefresh() const override { return false; }
    bool isPrepareArrays() const override { return false; }
    void prepareArrays() override {}
    // Answering false steers callers that ask to the serial path; the phases of the concurrent one
    // below are empty and leave nothing to wait for or undo.
    bool canPrepareArraysConcurrently() override { return false; }
    void prepareArraysSerialHead() override {}
    void prepareArraysConcurrent() override {}
    void prepareArraysSerialTail() override {}
    void abandonConcurrentPrepare() override {}
    QByteArray saveDispToByteArray() const override { return QByteArray(); }
    QJsonObject saveDispToJson() const override { return QJsonObject(); }
    // Both loaders report success but keep nothing: saving after a load still gives an empty
    // object or array.
    bool loadDispFromJson(const QJsonObject&, double) override { return true; }
    bool loadDispFromByteArray(QByteArray, double) override { return true; }
    void setId(qint64 id) override { m_id = id; }
    qint64 getId() override { return m_id; }
    void setViewId(qint64 viewId) override { m_viewId = viewId; }
    qint64 getViewId() override { return m_viewId; }
    // No setter changes the simulation id, unlike the item id and the view id; it stays as
    // constructed unless a test writes the member.
    qint64 getSimulationId() override { return m_simulationId; }
    void setSelectable(ISelectable*) override {}
    ISelectable* getSelectable() override { return nullptr; }
    QVector<ISelectable*> getSelectableList(qint64, bool) const override { return {}; }
    void setVisible(bool) override {}
    // Stays true even after setVisible(false), so code that skips hidden drawables still reaches
    // the stub.
    bool getVisible() override { return true; }
    bool getVisibleFlag() const override { return true; }
    void setForceInvisible(bool) override {}
    bool getForceInvisible() override { return false; }
    void setNodeVisible(bool) override {}
    bool getNodeVisible() override { return false; }
    void setDisplayOnNodes(bool) override {}
    bool getDisplayOnNodes() override { return true; }
    void setDisplayType(DisplayType_e) override {}
    void setDisplayTypeNoRefresh(DisplayType_e) override {}
    // The constants agree with each other: outline is the display type, getDrawOutlines is true,
    // and the wireframe, shaded and node flags are false.
    DisplayType_e getDisplayType() override { return DISPLAY_OUTLINE; }
    DisplayType_e getAlternativeDisplayType() const override { return DISPLAY_OUTLINE; }
    void setDrawWireframe(bool) override {}
    bool getDrawWireframe() override { return false; }
    void setDrawShaded(bool) override {}
    bool getDrawShaded() override { return false; }
    void setDrawNodes(bool) override {}
    bool getDrawNodes() override { return false; }
    void setDrawOutlines(bool) override {}
    bool getDrawOutlines() override { return true; }
    void setShowHoles(bool) override {}
    bool getShowHoles() override { return true; }
    void setDrawContours(bool) override {}
    bool isContoursShown() override { return false; }
    bool getDrawContours() override { return false; }
    void setDrawVectors(bool) override {}
    bool isVectorsShown() override { return false; }
    bool getDrawVectors() override { return false; }
    // The alternative type equals the one from getDisplayType, so a switch between the two changes
    // nothing.
    bool canUseAlternativeDisplayType() override { return true; }
    void setContourCount(qint64) override {}
    qint64 getContourCount() override { return 16; }
    void setGeometricColor(bool) override {}
    bool getGeometricColor() override { return true; }
    void setThresholdEnabled(bool) override {}
    bool getThresholdEnabled() override { return false; }
    void setThresholdRange(QPointF) override {}
    QPointF getThresholdRange() override { return QPointF(1.0, 0.0); }
    void setShadeColor(const QColor&) override {}
    QColor getShadeColor() override { return Qt::gray; }
    void setWireframeColor(const QColor&) override {}
    QColor getWireframeColor() override { return Qt::green; }
    void setLineThickness(const double&) override {}
    double getLineThickness() override { return 2.0; }
    void setAlphaValue(double) override {}
    double getAlphaValue() override { return 1.0; }
    void setVectorPlane(const qint64&) override {}
    qint64 getVectorPlane() override { return 0; }
    void setVectorSkip(qint64) override {}
    qint64 getVectorSkip() override { return 0; }
    void setVectorHeadScale(double) override {}
    double getVectorHeadScale() override { return 1.0; }
    void setVectorBodyScale(double) override {}
    double getVectorBodyScale() override { return 1.0; }
    void setShowTransformPreview(bool) override {}
    void setTransformPreview(const CTransform&) override {}
    bool isColoredBySolution() override { return false; }
    void setColormap(const CColormap&) override {}
    // A new default colormap on each call; changing the returned object does not affect the stub.
    CColormap getColormap() override { return CColormap(); }
    ColormapName_e getColormapName() override { return COLORMAP_RGB_LINEAR; }
    void setColormapRange(QPointF) override {}
    QPointF getColormapRange() override { return QPointF(); }
    QPointF getPreparedVariableRange() override { return QPointF(); }
    void backupColormap() override {}
    void restoreColormap() override {}
    void setBindColormapToLocalRange(bool) override {}
    bool getBindColormapToLocalRange() override { return false; }
    CAnnotationColormap* getAnnotationColormap() override { return nullptr; }
    // Stores the id without calling refresh(): after setScalarVariable(7) the scalar and colour
    // variables both read 7 and m_refreshCount is unchanged.
    void setScalarVariable(qint64 variableId) override { m_scalar = variableId; }
    qint64 getScalarVariable() override { return m_scalar; }
    // The colour variable has no storage of its own and follows the scalar variable.
    qint64 getColorVariable() override { return m_scalar; }
    void setVectorVariable(qint64 variableId) override { m_vector = variableId; }
    qint64 getVectorVariable() override { return m_vector; }
    void setThresholdVariable(qint64 variableId) override { m_threshold = variableId; }
    qint64 getThresholdVariable() override { return m_threshold; }
    void Draw(bool) override {}
    // Leaves both arrays untouched, as updateLimit does, so a caller must fill them with start
    // values before it merges limits.
    void getDrawLimits(double*, double*, const QMatrix4x4&) const override {}
    void invalidateGeometry() override {}
    void invalidateSolution() override {}
    void invalidateThreshold() override {}
    void invalidateVectors() override {}
    void invalidateContours() override {}
    // The one notification that leaves a trace; the invalidate calls above are dropped.
    void refresh() override { ++m_refreshCount; }
    Shader_e getShader() override { return SHADER_SURFACE; }
    QPointF getVariableRange() override { return QPointF(); }
    // Writes 0 to the out parameter so that the caller does not read an unset value. The reference
    // returned here and by the next three getters is to the same m_point, so minimum and maximum
    // coincide, and it is valid only while the stub lives.
    const DVector3D& getMinimum(double& value) override { value = 0; return m_point; }
    const DVector3D& getMaximum(double& value) override { value = 0; return m_point; }
    const DVector3D& getXYZMinimum() override { return m_point; }
    const DVector3D& getXYZMaximum() override { return m_point; }
    void getGLIdPoint(CGLPoint*, DVector3D&, IVector3D&, QString&, double&, QString&) override {}
    bool getIsSelected(bool) const override { return false; }
    bool getIsHighlighted(bool) const override { return false; }
    CGLNode* getGLNode() override { return nullptr; }
    CTransform getModelTransform() const override { return CTransform(); }
    void updateLimit(CTransform, double*, double*) const override {}

    qint64 m_id;
    qint64 m_simulationId;
    qint64 m_scalar;
    qint64 m_vector;
    qint64 m_threshold = -1;
    qint64 m_viewId = -1;
    // Not reset by any method here: a test that watches one step compares with the count before
    // it, or sets it to 0 itself.
    int m_refreshCount = 0;
    DVector3D m_point;
};
