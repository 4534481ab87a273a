// CNullSelectable answers every selectable operation with nothing: zero,
// false, empty or null. Test stand-ins below the selectable classes derive
// from it and override what their test watches.
#pragma once

#include "simulation/selectable.h"

// Implements the selectable interface with bodies that do nothing and getters that return a fixed
// value, so a test class can derive from it and write only the operations its test looks at. The
// class adds no fields: a setter drops its argument, and the matching getter gives the same answer
// before and after. A derived class that needs a value to stick must override both halves of the
// pair, as CStandInSelectable does for the display type, the visibility and the parent.
class CNullSelectable : public ISelectable
{
public:
    void setIsRegistered(bool) override {}
    QByteArray saveDispToByteArray() const override { return {}; }
    // Reports that nothing was loaded, which fits the empty bytes saveDispToByteArray gives: a
    // save followed by a load restores no state here.
    bool loadDispFromByteArray(QByteArray, double) override { return false; }
    QByteArray saveIdentification() const override { return {}; }
    // Rejects even the empty bytes that saveIdentification of this same object returns, so an
    // object is not matched again by its identification unless a subclass overrides this.
    bool isMatchIdentification(QByteArray) const override { return false; }
    void copySelectableData(const ISelectable*) override {}
    ISelectable* getParent() const override { return nullptr; }
    // The parent is dropped, so getParent stays null and no child list changes. A subclass that
    // keeps a tree has to override the parent and child operations together, or the two directions
    // disagree.
    void setParent(ISelectable*, bool) override {}
    bool getIsAttachedToParent() const override { return false; }
    void setIsAttachedToParent(bool) override {}
    QVector<ISelectable*> getPossibleParentList() const override { return {}; }
    void addPossibleParent(ISelectable*) override {}
    void removePossibleParent(ISelectable*) override {}
    QVector<ISelectable*> getChildList() const override { return {}; }
    void addChild(ISelectable*, bool) override {}
    void removeChild(ISelectable*) override {}
    // Not even the object itself is in the list, whereas the override in CStandInSelectable begins
    // with itself.
    QVector<ISelectable*> getSelectableAbove(qint64, bool) override { return {}; }
    QVector<IDrawable*> getDrawableList(bool) const override { return {}; }
    bool getIsMainSelectable() const override { return false; }
    void setIsMainSelectable(bool) override {}
    bool getIsSelected() const override { return false; }
    void setIsSelected(bool) override {}
    bool getIsHighlighted() const override { return false; }
    void setIsHighlighted(bool) override {}
    void doubleClicked() override {}
    qint64 getItemOrder() const override { return 0; }
    void setItemOrder(qint64) override {}
    QString getStatusbarString() const override { return {}; }
    void setStatusbarString(QString) override {}
    void setColumnCount(qint64) override {}
    qint64 getColumnCount() const override { return 0; }
    void setMask(qint64) override {}
    void setBaseMask(qint64) override {}
    void setUnifyType(qint64) override {}
    qint64 getUnifyType() const override { return 0; }
    void copyPropertiesTo(ISelectable*) const override {}
    void unifyToSelectable() const override {}
    qint64 getBaseDataDockMask() const override { return 0; }
    void setBaseDataDockMask(qint64) override {}
    qint64 getSimulationId() const override { return 0; }
    void setSimulationId(qint64) override {}
    qint64 getViewId() const override { return 0; }
    void setViewId(qint64) override {}
    qint64 getItemId() const override { return 0; }
    void setItemId(qint64) override {}
    // Reads 0, which is also the first id CStandInRegistry hands out, so a subclass that is looked
    // up by id must override this getter.
    qint64 getId() const override { return 0; }
    void setId(qint64) override {}
    // Null means no copy was made, so the caller gets nothing to own. CStandInSelectable replaces
    // this with a copy made by its registry.
    ISelectable* createDuplicate(qint64, qint64) override { return nullptr; }
    bool getIsMarked() const override { return false; }
    void setIsMarked(bool) override {}
    QIcon getIcon() const override { return {}; }
    void refresh() override {}
    // Hidden whatever setVisible was told, so a filter on visible selectables leaves such an
    // object out until a subclass stores the flag.
    bool getVisible(bool) const override { return false; }
    void setVisible(bool, bool) override {}
    void setNodeVisible(bool, bool) override {}
    void setDisplayOnNodes(bool, bool) override {}
    bool getDisplayOnNodes() const override { return false; }
    void setDisplayType(DisplayType_e, bool) override {}
    DisplayType_e getDisplayType() const override { return DISPLAY_WIREFRAME; }
    void setAlphaValue(qint64, bool) override {}
    void setDrawContours(bool, bool) override {}
    qint64 getDrawContours() const override { return 0; }
    void setContourCount(qint64, bool) override {}
    qint64 getContourCount() const override { return 0; }
    void setScalarVariable(qint64, bool) override {}
    qint64 getScalarVariable() const override { return 0; }
    void setVectorVariable(qint64, bool) override {}
    qint64 getVectorVariable() const override { return 0; }
    void setVectorPlane(qint64, bool) override {}
    qint64 getVectorPlane() const override { return 0; }
    void setVectorSkip(qint64, bool) override {}
    qint64 getVectorSkip() const override { return 0; }
    void setVectorHeadScale(double, bool) override {}
    double getVectorHeadScale() const override { return 0; }
    void setVectorBodyScale(double, bool) override {}
    double getVectorBodyScale() const override { return 0; }
    void setThresholdEnabled(bool, bool) override {}
    qint64 getThresholdEnabled() const override { return 0; }
    void setThresholdVariable(qint64, bool) override {}
    qint64 getThresholdVariable() const override { return 0; }
    void setThresholdRange(QPointF, bool) override {}
    QPointF getThresholdRange() const override { return {}; }
    void setGeometricColor(bool, bool) override {}
    bool getGeometricColor() const override { return false; }
    QVector<qint64> getVariableIdList() const override { return {}; }
    // The flag passed by reference is not written, so the caller must initialise it before the
    // call; the range returned is the point (0, 0).
    QPointF getVariableRange(bool&) const override { return {}; }
    // The reference argument is left alone here too: a double the caller did not initialise is
    // still uninitialised afterwards.
    DVector3D getMinimum(double&) const override { return {}; }
    DVector3D getMaximum(double&) const override { return {}; }
    DVector3D getXYZMinimum() const override { return {}; }
    DVector3D getXYZMaximum() const override { return {}; }
    void setShowHoles(bool, bool) override {}
    void setShadeColor(const QColor&, bool) override {}
    // A default QColor is an invalid colour, not a chosen black, so isValid() tells it from one
    // that was set.
    QColor getShadeColor() const override { return {}; }
    void setWireframeColor(const QColor&, bool) override {}
    QColor getWireframeColor() const override { return {}; }
    void setLineThickness(const double&, bool) override {}
    double getLineThickness() const override { return 0; }
    void setColormap(const CColormap&, bool) override {}
    CColormap getColormap() const override { return {}; }
    // Value-initialisation gives the enumeration's zero value without naming an enumerator.
    ColormapName_e getColormapName() const override { return ColormapName_e(); }
    void setColormapRange(QPointF, bool) override {}
    void setBindColormapToLocalRange(bool, bool) override {}
    qint64 getBindColormapToLocalRange() const override { return 0; }
    void backupColormap() override {}
    void restoreColormap() override {}
    // The range is (0, 0), not an inverted empty one, and CStandInRegistry::getSelectableRange
    // merges it like a real range: one such selectable alone gives (0, 0), and beside one with (2,
    // 5) the result is (0, 5).
    QPointF getColormapRange(bool) const override { return {}; }
    void setShowTransformPreview(bool, bool) override {}
    void setTransformPreview(CTransform) override {}
    CAnnotationColormap* getAnnotationColormap() const override { return nullptr; }
    bool getIsSupportAnnotationColormap() const override { return false; }
    QVector<qint64> getAnalyzeDataFilterList() const override { return {}; }
    void setAnalyzeDataFilterList(QVector<qint64>) override {}
    // The capability queries from here on answer false and their setters are ignored, so a
    // subclass that should be offered has to override the getter.
    bool getCanAddToCoordinateSurface() const override { return false; }
    bool getCanCalculatePlaneIntersection() const override { return false; }
    void setCanCalculatePlaneIntersection(bool) override {}
    bool getCanAddToISOSurface() const override { return false; }
    bool getCanCalculateISOSurface() const override { return false; }
    void setCanCalculateISOSurface(bool) override {}
    bool getCanAddToScalarExtreme() const override { return false; }
    bool getCanCalculateScalarExtreme() const override { return false; }
    void setCanCalculateScalarExtreme(bool) override {}
    bool getCanIntegrateScalar() const override { return false; }
    void setCanIntegrateScalar(bool) override {}
    bool getCanIntegrateForce() const override { return false; }
    void setCanIntegrateForce(bool) override {}};
