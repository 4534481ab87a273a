// CSelectable is the base of every selectable kind: identity, tree links,
// owned drawables, data properties, identification and display-state bytes,
// and the display properties forwarded to (and merged from) its drawables.
#pragma once

#include "simulation/selectable.h"

#include <QJsonArray>

class CSelectable : public ISelectable
{
    Q_OBJECT

public:
    CSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, bool addToManager);
    ~CSelectable() override;

    void setIsRegistered(bool registered) override;
    bool getIsRegistered() const { return m_bRegistered; }
    QByteArray saveDispToByteArray() const override;
    bool loadDispFromByteArray(QByteArray bytes, double version) override;
    // The same load over the display saveDispToByteArray has just given
    // (`current`, nothing changed since): only the drawables whose bytes
    // differ from those they had there are loaded, none saved again. For a
    // selectable whose display is its drawables' alone, as this class keeps it.
    bool loadDispOverByteArray(const QByteArray& bytes, const QByteArray& current, double version);
    QByteArray saveIdentification() const override;
    bool isMatchIdentification(QByteArray bytes) const override;
    void copySelectableData(const ISelectable* source) override;

    ISelectable* getParent() const override;
    void setParent(ISelectable* parent, bool attached) override;
    bool getIsAttachedToParent() const override;
    void setIsAttachedToParent(bool attached) override;
    QVector<ISelectable*> getPossibleParentList() const override;
    void addPossibleParent(ISelectable* parent) override;
    void removePossibleParent(ISelectable* parent) override;
    QVector<ISelectable*> getChildList() const override;
    // The attached children, in the order they were added.
    QVector<ISelectable*> getAttachedChildList() const { return m_attachedChildren; }
    void addChild(ISelectable* child, bool attached) override;
    void removeChild(ISelectable* child) override;
    QVector<ISelectable*> getSelectableAbove(qint64 mask, bool climbAttached) override;
    QVector<IDrawable*> getDrawableList(bool withAttached) const override;
    // Asks its drawables and children without gathering their lists.
    bool getDrawsAnything() const override;

    bool getIsMainSelectable() const override;
    void setIsMainSelectable(bool main) override;
    bool getIsSelected() const override;
    void setIsSelected(bool selected) override;
    bool getIsHighlighted() const override;
    void setIsHighlighted(bool highlighted) override;
    void doubleClicked() override;
    bool getHandlesMouse() const override { return m_bHandlesMouse; }
    void setHandlesMouse(bool handles) override { m_bHandlesMouse = handles; }
    qint64 getItemOrder() const override;
    void setItemOrder(qint64 order) override;
    QString getStatusbarString() const override;
    void setStatusbarString(QString text) override;
    void setColumnCount(qint64 count) override;
    qint64 getColumnCount() const override;
    qint64 getMask() const override;
    void setMask(qint64 mask) override;
    qint64 getBaseMask() const override;
    void setBaseMask(qint64 mask) override;
    void setUnifyType(qint64 type) override;
    qint64 getUnifyType() const override;
    void copyPropertiesTo(ISelectable* target) const override;
    void unifyToSelectable() const override;
    qint64 getBaseDataDockMask() const override;
    void setBaseDataDockMask(qint64 mask) override;
    qint64 getSimulationId() const override;
    void setSimulationId(qint64 simulationId) override;
    qint64 getViewId() const override;
    void setViewId(qint64 viewId) override;
    qint64 getItemId() const override;
    void setItemId(qint64 itemId) override;
    qint64 getId() const override;
    void setId(qint64 id) override;
    bool getIsMarked() const override;
    void setIsMarked(bool marked) override;
    QIcon getIcon() const override;

    void refresh() override;
    bool getVisible(bool withAttached) const override;
    void setVisible(bool visible, bool withAttached) override;
    bool getIsVisibleInDrawables() const override { return true; }
    void setNodeVisible(bool visible, bool withAttached) override;
    void setDisplayOnNodes(bool onNodes, bool withAttached) override;
    bool getDisplayOnNodes() const override;
    void setDisplayType(DisplayType_e type, bool withAttached) override;
    DisplayType_e getDisplayType() const override;
    void setAlphaValue(qint64 percent, bool withAttached) override;
    void setDrawContours(bool draw, bool withAttached) override;
    qint64 getDrawContours() const override;
    void setContourCount(qint64 count, bool withAttached) override;
    qint64 getContourCount() const override;
    void setScalarVariable(qint64 variableId, bool withAttached) override;
    qint64 getScalarVariable() const override;
    void setVectorVariable(qint64 variableId, bool withAttached) override;
    qint64 getVectorVariable() const override;
    void setVectorPlane(qint64 plane, bool withAttached) override;
    qint64 getVectorPlane() const override;
    void setVectorSkip(qint64 skip, bool withAttached) override;
    qint64 getVectorSkip() const override;
    void setVectorHeadScale(double scale, bool withAttached) override;
    double getVectorHeadScale() const override;
    void setVectorBodyScale(double scale, bool withAttached) override;
    double getVectorBodyScale() const override;
    void setThresholdEnabled(bool enabled, bool withAttached) override;
    qint64 getThresholdEnabled() const override;
    void setThresholdVariable(qint64 variableId, bool withAttached) override;
    qint64 getThresholdVariable() const override;
    void setThresholdRange(QPointF range, bool withAttached) override;
    QPointF getThresholdRange() const override;
    void setGeometricColor(bool geometric, bool withAttached) override;
    bool getGeometricColor() const override;
    QVector<qint64> getVariableIdList() const override;
    QPointF getVariableRange(bool& valid) const override;
    DVector3D getMinimum(double& value) const override;
    DVector3D getMaximum(double& value) const override;
    DVector3D getXYZMinimum() const override;
    DVector3D getXYZMaximum() const override;
    void setShowHoles(bool show, bool withAttached) override;
    void setShadeColor(const QColor& color, bool withAttached) override;
    QColor getShadeColor() const override;
    void setWireframeColor(const QColor& color, bool withAttached) override;
    QColor getWireframeColor() const override;
    void setLineThickness(const double& thickness, bool withAttached) override;
    double getLineThickness() const override;
    void setColormap(const CColormap& colormap, bool withAttached) override;
    CColormap getColormap() const override;
    ColormapName_e getColormapName() const override;
    void setColormapRange(QPointF range, bool withAttached) override;
    void setBindColormapToLocalRange(bool bind, bool withAttached) override;
    qint64 getBindColormapToLocalRange() const override;
    void backupColormap() override;
    void restoreColormap() override;
    QPointF getColormapRange(bool dataRange) const override;
    void setShowTransformPreview(bool show, bool withAttached) override;
    void setTransformPreview(CTransform transform) override;
    CAnnotationColormap* getAnnotationColormap() const override;
    bool getIsSupportAnnotationColormap() const override;

    QVector<qint64> getAnalyzeDataFilterList() const override;
    void setAnalyzeDataFilterList(QVector<qint64> types) override;
    bool getCanAddToCoordinateSurface() const override;
    bool getCanCalculatePlaneIntersection() const override;
    void setCanCalculatePlaneIntersection(bool can) override;
    // The cut of the item's whole grid, for a main selectable of an item
    // with a grid; nothing otherwise.
    void calculatePlaneIntersection(double timeCode, DVector4D plane, QVector<DVector3D>& points,
                                    QVector<IVector3D>& nodeA, QVector<IVector3D>& nodeB, QVector<double>& factors,
                                    QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons,
                                    QVector<qint64>& uniquePoints) const override;
    // normal·x over the item's grid points, for a main selectable; else (1, 0).
    QPair<double, double> calculatePlaneNormalRange(DVector3D normal, double timeCode) const override;
    // The extremes of the variable over the children and, when the
    // selectable searches its own data, over its item's grid (holes left
    // out), with the owner of each side.
    SScalarExtreme getScalarExtreme(qint64 variableId) const override;
    bool getCanAddToISOSurface() const override;
    bool getCanCalculateISOSurface() const override;
    void setCanCalculateISOSurface(bool can) override;
    bool getCanAddToScalarExtreme() const override;
    bool getCanCalculateScalarExtreme() const override;
    void setCanCalculateScalarExtreme(bool can) override;
    bool getCanIntegrateScalar() const override;
    void setCanIntegrateScalar(bool can) override;
    bool getCanIntegrateForce() const override;
    void setCanIntegrateForce(bool can) override;
    virtual void setIsSupportAnnotationColormap(bool support);

    // The own drawables' display states, one JSON object each.
    QJsonArray saveDrawablesToJson() const;
    bool loadDrawablesFromJson(const QJsonArray& array, double version);

    // Merged answers over several selectables for the toolbars and docks.
    static qint64 getScalarVariable(const QVector<ISelectable*>& list);
    static qint64 getVectorVariable(const QVector<ISelectable*>& list);
    static qint64 getThresholdVariable(const QVector<ISelectable*>& list);
    static qint64 getThresholdEnabled(const QVector<ISelectable*>& list);
    static qint64 getBindColormapToLocalRange(const QVector<ISelectable*>& list);
    static QPointF getThresholdRange(const QVector<ISelectable*>& list);

    // The own drawables (owned), in the order of the display formats.
    QVector<IDrawable*> m_drawables;

protected:
    // Leaves the selectable manager while registered; the most derived
    // destructor calls it first so that listeners see a whole selectable.
    void unregister();

private:
    bool canAddTo(const char* key, bool (ISelectable::*query)() const) const;

    ISelectable* m_pParent = nullptr;
    bool m_bRegistered = true;
    QVector<ISelectable*> m_possibleParents;
    QVector<ISelectable*> m_children;
    QVector<ISelectable*> m_attachedChildren;
    qint64 m_nSimulationId;
    qint64 m_nViewId;
    qint64 m_nItemId;
    qint64 m_nId;
    bool m_bMarked = false;
    bool m_bSelected = false;
    bool m_bHighlighted = false;
    bool m_bHandlesMouse = false;
    qint64 m_nMask;
    bool m_bAttachedToParent = false;
};

// The process-wide selectable id counter: the next selectable's id.
extern qint64 g_nSelectableId;
