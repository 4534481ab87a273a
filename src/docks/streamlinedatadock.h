// CStreamlineDataDock edits one streamline item at a time: its seeds (the
// seed table with its entry row, clipboard and checks against the flow
// cells), the seeding methods' pages, the integration settings and start,
// and how the lines are drawn, animated and recorded. The main window makes
// one at start-up; a double-click on a streamline binds it.
#pragma once

#include "core/dvector3d.h"
#include "core/ivector3d.h"
#include "dialogs/mimedatahandler.h"
#include "docks/dockwidget.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QVector>

class CCoordinateSurfaceSelectable;
class CCurveDrawable;
class CItem;
class CMultiLineDrawable;
class COpenGLDrawer;
class CMultipleHandleSlider;
class CPlaneIntersector;
class CRangeSlider;
class CStreamlineDockForm;
class CStreamlineSelectable;
class CSurfaceSelectable;
class ISimulation;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTimer;

class CStreamlineDataDock : public CDockWidget, public IMimeDataHandler
{
    Q_OBJECT

public:
    // The per-operation seed limits of the seeding methods and the count of
    // streamlines integrated without asking.
    static constexpr qint64 kSilentSeedLimit = 62500;
    static constexpr qint64 kMaxSeedLimit = 250000;
    static constexpr qint64 kSilentStreamlineLimit = 1000;

    explicit CStreamlineDataDock(QWidget* parent = nullptr);
    ~CStreamlineDataDock() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideDock() override;
    void handleMouseClick(DVector3D point, IVector3D ijk) override;
    void handleMimeData(qint64 id, const QMimeData* mimeData) override;

    // Frame.
    void initializeData();
    void setupShortcut();
    void updateData();
    void refreshTitle();
    void clearData();
    void enablePanel(bool enable);
    void destroyPreviewSelectables();
    void stopTimerIfIdle();
    // The bound streamline, looked up again; null when it is gone.
    CStreamlineSelectable* getStreamline() const;
    QTimer* getAnimTimer() const { return m_pAnimTimer; }
    // The main window reaches this by name when the preferred line thickness changes.
    Q_INVOKABLE void UpdateLineThicknessInStreamlineDataDock();

    // Seed list.
    DVector3D extractPoint(QString text, QString separator, bool& ok) const;
    bool isSeedXYZValid(const DVector3D& point) const;
    qint64 zoneItemIdAtComboIndex(qint64 index) const;
    qint64 zoneMaskForModule(qint64 moduleType) const;
    bool resolveSeedIJKInZone(const DVector3D& point, qint64 zoneId, IVector3D& ijk) const;
    bool resolveIJKToXYZ(qint64 zoneId, qint64& i, qint64& j, qint64& k, DVector3D& point);
    void refreshSeedTable();
    void applySeedRowSelection(int row, bool additive);
    void notifyInvalidLoadedSeeds();
    // A number typed for an index or a count, truncated toward zero; NaN
    // reads 0 and the value saturates at plus or minus 2^62.
    static qint64 truncatedCount(double value);

    // Integration limits.
    bool confirmManyStreamlines(qint64 count);
    bool confirmSeedCreation(qint64 count);

    // Preview shapes of the seeding methods and their state.
    void drawSegment();
    // The untouched default segment made to span the model (see the .cpp).
    void fitSegmentToModel();
    void drawTube();
    void drawRectangle();
    void initializeRectangle();
    void refreshRange();
    // The rectangle's M, N and constant extents over the zones (stored too),
    // and its initial M start and end, N start and end and constant value.
    QList<QPointF> choosePlaneNormal();
    // The model's extents along the plane's two axes and its normal (the
    // rectangle's plane index: 0 XY, 1 XZ, 2 YZ); (0, 0) each without one.
    QList<QPointF> modelExtents(int plane);
    QList<QPointF> partialRange();
    void checkRangeZero(QPointF m, QPointF n, QPointF constant);
    void computationalPlanePageInit();
    void compPSurafaceCB(QComboBox* box);
    void zoneDirectionInitialize(QString direction, IVector3D maxNodes, IVector3D minNodes);
    void getIJKMinMax();
    void checkIncrements();
    void drawSurface();
    DVector3D coordSurfaceNormal() const;
    QVector<qint64> computeSurfaceSubjectIdList() const;
    void configureSurfaceIntersector(CPlaneIntersector* intersector) const;
    bool ensureCoordSurfacePreview();
    void refreshCoordSurfaceRange();
    void buildCoordSurfacePreview();
    void applyShowSurfaceVisibility();
    void refreshColorVariableCombo();

    // Picking in the 3D views.
    bool snapToVisibleSeedingSurface(const DVector3D& picked, DVector3D& snapped, qint64* zoneId,
                                     QString* message) const;
    bool selectStreamlineAtPixel(const QPointF& pixel, double tolerance, bool additive);
    // The widget pixel of a point under a column-major combined matrix and a
    // viewport showing xLow..xHigh and yLow..yHigh (y growing downwards);
    // false when the point has no pixel (|w| <= 1e-5).
    static bool projectToPixel(const float* matrix, double width, double height, double xLow, double xHigh,
                               double yLow, double yHigh, const DVector3D& point, double& x, double& y);
    static bool projectToPixel(const COpenGLDrawer* drawer, const DVector3D& point, double& x, double& y);
    // The boundary-condition category bit of a module type; 0 for none.
    static qint64 boundaryConditionBit(qint64 moduleType);

    // Display and animation.
    void refreshAllAnimatingViews() const;
    bool isAllAnimatingScope() const;
    void syncComboToPaused();
    CMultiLineDrawable* ensureAnimatingDrawable();
    // Frames of a seamless loop of the speeds' cycles taken skip ticks
    // apart; -1 when the count overflows.
    static qint64 seamlessFrameCount(const QVector<qint64>& speeds, qint64 skip);

    // Built when the dock is first shown or its widgets are first read.
    CDockForm<CStreamlineDockForm> ui{this};

    qint64 m_ViewId = -1;
    qint64 m_SimulationId = -1;
    qint64 m_StreamlineId = -1;
    ISelectable* m_pStreamline = nullptr;
    qint64 m_NotifiedStreamlineId = -1;
    qint64 m_PickState = -1;
    bool m_bUpdating = false;
    CCurveDrawable* m_pPreviewCurve = nullptr;
    CCoordinateSurfaceSelectable* m_pCoordSurfacePreview = nullptr;
    CSurfaceSelectable* m_pCompPlanePreview = nullptr;
    qint64 m_CompPlanePreviewZoneId = -1;
    QTimer* m_pAnimTimer = nullptr;

    // State of the seeding methods.
    QPointF m_RectMRange;
    QPointF m_RectNRange;
    QPointF m_RectConstRange;
    IVector3D m_CPIncrement = IVector3D(-1, -1, -1);
    IVector3D m_CPIJKMin = IVector3D(1, 1, 1);
    IVector3D m_CPIJKMax = IVector3D(1, 1, 1);
    DVector3D m_SSXYZMin;
    DVector3D m_SSXYZMax;
    qint64 m_SSRangeStreamlineId = -1;
    // State of the animation.
    int m_LastAnimateIndex = 1;
    bool m_bAnimTypeAutoSet = false;

    // Its other overload is the base's.
    using CDockWidget::SlotSelectableDoubleClicked;

public slots:
    // Frame.
    void on_m_pCloseB_clicked();
    void switchWidget();
    void SlotSelectableDoubleClicked(ISelectable* pSelectable) override;
    void SlotSelectableChanged(ISelectable* pSelectable) override;
    void SlotSelectableDeleted(ISelectable* pSelectable) override;

    // Seed list.
    void onSeedTableCellChanged(int row, int column);
    void onSeedTableSelectionChanged();
    void copySelectedSeeds();
    void pasteSeedsFromClipboard();
    void cutSelectedSeeds();
    void on_m_pAddSeedB_clicked();
    void on_m_pRemoveSeedB_clicked();
    void on_m_pSeedMethodCB_currentIndexChanged(int index);

    // Integration.
    void on_m_pIntegrateB_clicked();
    void on_m_pIntegrationDirectionCB_currentIndexChanged(int index);
    void on_m_pMaxStepsSB_valueChanged(int value);
    void on_m_pStepsPerCellSB_valueChanged(int value);

    // Seeding by segment, tube and rectangle.
    void on_m_pSegmentAddSeeds_clicked();
    void on_m_pTubeAddSeedsB_clicked();
    void on_m_pRectangeAddSeedsB_clicked();
    void on_m_pXStartE_editingFinished();
    void on_m_pYStartE_editingFinished();
    void on_m_pZStartE_editingFinished();
    void on_m_pXEndE_editingFinished();
    void on_m_pYEndE_editingFinished();
    void on_m_pZEndE_editingFinished();
    void on_m_pTubePlaneNormalE_editingFinished();
    void on_m_pTubeCenterPointE_editingFinished();
    void on_m_pTubeRadiusE_editingFinished();
    void on_m_pTubeSubTubesE_editingFinished();
    void on_m_pSeedsPerTubeE_editingFinished();
    void on_m_pMDirectionStartE_2_editingFinished();
    void on_m_pMDirectionEndE_2_editingFinished();
    void on_m_pNDirectionStartE_2_editingFinished();
    void on_m_pNDirectionEndE_2_editingFinished();
    void on_m_pConstantDirE_editingFinished();
    void SlotMMinChanged(double value);
    void SlotMMaxChanged(double value);
    void SlotNMinChanged(double value);
    void SlotNMaxChanged(double value);
    void SlotValueChanged(double value);

    // Seeding on computational planes and coordinate surfaces.
    void on_m_pCPZoneCB_currentIndexChanged(int index);
    void on_m_pCPAddSeedB_clicked();
    void on_m_pCPConstantValueSB_valueChanged(int value);
    void on_m_pCPConstantValueS_valueChanged(int value);
    void on_m_pCPConstantDirectionCB_currentIndexChanged(int index);
    void on_m_pCPLimitOneLowerSB_valueChanged(int value);
    void on_m_pCPLimitOneUpperSB_valueChanged(int value);
    void on_m_pCPLimitTwoLowerSB_valueChanged(int value);
    void on_m_pCPLimitTwoUpperSB_valueChanged(int value);
    void SlotOneMinLimitChanged(double value);
    void SlotOneMaxLimitChanged(double value);
    void SlotTwoMinLimitChanged(double value);
    void SlotTwoMaxLimitChanged(double value);
    void on_m_pShowSeedingSurfaceCB_toggled(bool checked);
    void on_m_pSSPlaneCB_currentIndexChanged(int index);
    void on_m_pSSPlaneCurE_editingFinished();
    void on_m_pSSAddSeedsB_clicked();
    void SlotSSPlaneSliderChanged(double value);

    // Picking in the 3D views.
    void SlotSelectionChanged(qint64 viewId, qint64 simulationId);
    void on_m_pChoosePointsB_stateChanged(int state);
    void on_m_pPickStreamlineB_stateChanged(int state);

    // Display, animation and recording.
    void on_m_pShowSeedsCB_toggled(bool checked);
    void on_m_pSeedSizeSB_valueChanged(double value);
    void on_m_pAnimSphereSizeSB_valueChanged(double value);
    void on_m_pColormapB_clicked();
    void on_m_pColorVariableCB_currentIndexChanged(int value);
    void on_m_pLineThicknessStreamLinesE_valueChanged(double value);
    void on_m_pLineStyleStreamLinesCB_currentIndexChanged(int value);
    void on_m_pAnimDisplayTypeCB_currentIndexChanged(int value);
    void on_m_pAnimDivSB_valueChanged(int value);
    void on_m_pAnimGapSB_valueChanged(int value);
    void on_m_pAnimateCB_currentIndexChanged(int value);
    void on_m_pAnimSpeedSB_valueChanged(int value);
    void on_m_pAnimBackB_clicked();
    void on_m_pAnimPauseB_clicked();
    void on_m_pAnimPlayB_clicked();
    void on_m_pAnimForwardB_clicked();
    void on_m_pAnimRecordB_clicked();
    void on_m_pAnimRecLoopCB_toggled(bool checked);
    void SlotAnimTimerUpdate();

protected:
    void createWidgets() override;

private:
    ISimulation* boundSimulation() const;
    // Whether the module type has zones or blocks with cell indices.
    static bool isStructured(qint64 moduleType);
    // The zone or block holding the point (from the hint, none when null),
    // with its cell; null when no zone does.
    CItem* locate(const DVector3D& point, CItem* hint, qint64& cell) const;
    // 1-based cell indices of a cell offset in a zone.
    static IVector3D decodeCell(const CItem* zone, qint64 cell);
    QVector<ISelectable*> zoneList() const;
    QVector<int> selectedRows() const;
    void relabelRectanglePlane(int index);
    void applyPageHeight();
    // Starts taking clicks from the views.
    void announceReceiver();
    void withdrawReceiver();
    // Runs the change as one undoable action of the bound simulation.
    template <class F>
    void asAction(F change);
    // Seeding pages: the views of the bound streamline redrawn; the preview
    // outline given its points; seeds added as one action, the table rebuilt.
    void refreshStreamlineViews() const;
    void showPreviewOutline(const QVector<DVector3D>& points);
    void addSeedsAsAction(const QVector<DVector3D>& points);
    // The tube's unit normal and centre; false when either is unreadable or
    // the normal has no length.
    bool readTubeAxis(DVector3D& normal, DVector3D& centre) const;
    static QList<QPointF> initialRectangleValues(const QList<QPointF>& extents);
    // A slider's report written into its edit; a typed start or end clamped.
    void followSlider(QLineEdit* edit, double value);
    void clampRangeEdit(QLineEdit* edit, CMultipleHandleSlider* slider, const QPointF& extent, bool start);
    // The zone item chosen in the computational-plane page; null when none.
    CItem* computationalPlaneZone() const;
    void lowerLimitChanged(QSpinBox* lower, const QSpinBox* upper, CRangeSlider* slider, int value);
    void upperLimitChanged(const QSpinBox* lower, QSpinBox* upper, CRangeSlider* slider, int value);
    // The drawing widget of the dock's view; null without one.
    COpenGLDrawer* viewDrawer() const;
    bool snapToComputationalPlane(const DVector3D& picked, const DVector3D& direction, DVector3D& snapped,
                                  qint64* zoneId) const;
    bool snapToCoordinateSurface(const DVector3D& picked, const DVector3D& direction, DVector3D& snapped,
                                 qint64* zoneId) const;
    CMultiLineDrawable* lineDrawable() const;
    void redrawView(bool now) const;
    void startAnimTimer();
    // Back (-1) and Forward (1) by the frame skip.
    void stepAnimation(qint64 direction);
};
