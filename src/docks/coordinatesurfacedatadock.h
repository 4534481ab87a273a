// CCoordinateSurfaceDataDock edits one coordinate surface: the plane that
// cuts its subjects, set by a normal and a distance, a normal and a point or
// three points (typed or picked in a view, shown there by orange markers);
// the subjects, which grow by drops from the item panel; the line
// thickness, contours, transparency and colormap; and the sweep of the plane
// on a 33 ms timer with its transport buttons and movie recording. It keeps
// ids only, per pair of view and simulation the surface shown last.
#pragma once

#include "core/dvector3d.h"
#include "dialogs/mimedatahandler.h"
#include "docks/dockwidget.h"
#include "docks/internal/selectablebinding.h"
#include "docks/internal/sweeptransport.h"
#include "docks/internal/transparencyeditor.h"

#include <QList>
#include <QVector>

class CCoordinateSurfaceSelectable;
class CLineEdit;
class CPlaneIntersector;
class CPointCloudDrawable;
class CSingleSlider;
class CTableWidget;
class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTableWidgetItem;
class QTimer;

class CCoordinateSurfaceDataDock : public CDockWidget, public IMimeDataHandler
{
    Q_OBJECT

public:
    explicit CCoordinateSurfaceDataDock(QWidget* parent = nullptr);
    ~CCoordinateSurfaceDataDock() override;

    void initializeData();
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    // Stops the bound surface's sweep unless it is to keep animating, forgets
    // the surface for its pair, cancels a pick and hides.
    void hideDock() override;
    void handleMouseClick(DVector3D point, IVector3D index) override;
    // Selectables dragged from the item panel of the bound simulation become subjects.
    void handleMimeData(qint64 nId, const QMimeData* pMimeData) override;

    CCoordinateSurfaceSelectable* getBoundSelectable() const;
    CPlaneIntersector* getActivePlaneIntersector() const;
    qint64 getViewId() const { return m_binding.viewId(); }
    qint64 getSimulationId() const { return m_binding.simulationId(); }
    qint64 getSelectableId() const { return m_binding.selectableId(); }

    void updateData();
    void clearData();
    void refreshTitle();
    void refreshSubjectList();
    void refreshIntersectionWarning();
    // Called by name by the main window after the preferences change.
    Q_INVOKABLE void UpdateLineThicknessInCoordinateSurfaceDataDock();
    const QVector<qint64>& getRowSubjectIdList() const { return m_rowSubjectIdList; }

    // The plane.
    bool tryParseVector(CLineEdit* x, CLineEdit* y, CLineEdit* z, DVector3D& out, bool rejectZero) const;
    // The one way the dock changes a plane: the value is clamped into the
    // range of the normal; false when nothing changed.
    bool applyPlaneNormalAndValue(CPlaneIntersector* intersector, const DVector3D& normal, double value,
                                  bool keepPoint);
    void applyAxisNormal(const DVector3D& axis);
    void applyAxisNormalTab2(const DVector3D& axis);
    void updatePlaneNormal();
    void updatePlaneFromPoint();
    void updatePlaneFromThreePoints();
    // Clamps the plane into the range of its normal over the subjects and
    // refreshes the range, the slider, the derived fields and the sweep range.
    void refreshRange();
    void refreshDerivedDisplayFields(const DVector3D& normal, double value);
    // Up to 20 significant digits, for the plane's normal and point fields.
    static void setPrecisionText(CLineEdit* edit, double value);
    // Six significant digits, for the distance's range, which the dock's
    // narrow fields show whole.
    static void setShortText(CLineEdit* edit, double value);
    // The distance as its field shows it: to the place of the sixth
    // significant digit of the slider range's larger end, as the range's
    // fields show the ends, so that a float grid's noise does not show.
    QString distanceText(double value) const;
    void setDistanceText(double value);
    void clearThreePointFields();
    void cancelPick();
    bool isPickPending() const { return m_bPointPickPending || m_nPickSlot >= 0; }
    bool isPointKept() const { return m_bPointKept; }
    void retargetPointMarkerDrawables(qint64 viewId, qint64 simulationId);
    void hidePointMarkers();
    CPointCloudDrawable* getPointMarker() const { return m_pPointMarker; }
    CPointCloudDrawable* getThreePointMarker() const { return m_pThreePointMarker; }

    // The sweep.
    bool isAllAnimatingScope() const;
    void stopAnimAndSyncUi();
    void stopTimerIfIdle();
    void syncComboToPaused();
    void syncPlaneUiFromModel();
    void refreshAnimRangeUI();
    void refreshAllAnimatingViews();
    QTimer* getAnimTimer() const { return m_pAnimTimer; }
    bool isRecording() const { return m_bRecording; }
    int getLastAnimateMode() const { return m_sweep.lastMode(); }

    // The form.
    QAction* actionModify_Items = nullptr;
    QTabWidget* m_pDefinitionTabs = nullptr;
    QPushButton* b_pCoordinateXButton = nullptr;
    QPushButton* b_pCoordinateYButton = nullptr;
    QPushButton* b_pCoordinateZButton = nullptr;
    QLabel* m_pPlaneT = nullptr;
    CLineEdit* m_pXE = nullptr;
    CLineEdit* m_pYE = nullptr;
    CLineEdit* m_pZE = nullptr;
    CSingleSlider* m_pPlaneSlider = nullptr;
    QLabel* m_pPlaneMinT = nullptr;
    QLabel* m_pPlaneCurT = nullptr;
    QLabel* m_pPlaneMaxT = nullptr;
    CLineEdit* m_pPlaneMinE = nullptr;
    CLineEdit* m_pPlaneCurE = nullptr;
    CLineEdit* m_pPlaneMaxE = nullptr;
    QPushButton* b_pTab2XButton = nullptr;
    QPushButton* b_pTab2YButton = nullptr;
    QPushButton* b_pTab2ZButton = nullptr;
    QLabel* m_pPlaneT2 = nullptr;
    CLineEdit* m_pNormal2XE = nullptr;
    CLineEdit* m_pNormal2YE = nullptr;
    CLineEdit* m_pNormal2ZE = nullptr;
    QLabel* m_pPlanePointT = nullptr;
    CLineEdit* m_pPointXE = nullptr;
    CLineEdit* m_pPointYE = nullptr;
    CLineEdit* m_pPointZE = nullptr;
    QPushButton* m_pPickPointB = nullptr;
    QPushButton* m_pTab2ShowPointsB = nullptr;
    QLabel* m_pPoint1T = nullptr;
    QLabel* m_pPoint2T = nullptr;
    QLabel* m_pPoint3T = nullptr;
    CLineEdit* m_pPoint1XE = nullptr;
    CLineEdit* m_pPoint1YE = nullptr;
    CLineEdit* m_pPoint1ZE = nullptr;
    CLineEdit* m_pPoint2XE = nullptr;
    CLineEdit* m_pPoint2YE = nullptr;
    CLineEdit* m_pPoint2ZE = nullptr;
    CLineEdit* m_pPoint3XE = nullptr;
    CLineEdit* m_pPoint3YE = nullptr;
    CLineEdit* m_pPoint3ZE = nullptr;
    QPushButton* m_pPoint1PickB = nullptr;
    QPushButton* m_pPoint2PickB = nullptr;
    QPushButton* m_pPoint3PickB = nullptr;
    QLabel* m_pComputedNormalT = nullptr;
    CLineEdit* m_pComputedNormalXE = nullptr;
    CLineEdit* m_pComputedNormalYE = nullptr;
    CLineEdit* m_pComputedNormalZE = nullptr;
    QLabel* m_pComputedValueT = nullptr;
    CLineEdit* m_pComputedValueE = nullptr;
    QLabel* m_pTab3ShowPointsT = nullptr;
    QPushButton* m_pTab3ShowPointsB = nullptr;

    QLabel* m_pLineThicknessCoordinateSurfaceT = nullptr;
    QDoubleSpinBox* m_pLineThicknessCoordinateSurfaceE = nullptr;
    QLabel* m_pContoursT = nullptr;
    QSpinBox* m_pContoursE = nullptr;
    QLabel* m_pTransparencyT = nullptr;
    QSlider* m_pTransparencySlider = nullptr;
    QSpinBox* m_pTransparencySpinBox = nullptr;
    QPushButton* m_pColormapB = nullptr;

    QWidget* m_pAnimSectionGB = nullptr;
    QLabel* m_pAnimSectionT = nullptr;
    QLabel* m_pAnimMinT = nullptr;
    CLineEdit* m_pAnimMinE = nullptr;
    QLabel* m_pAnimMaxT = nullptr;
    CLineEdit* m_pAnimMaxE = nullptr;
    QLabel* m_pAnimateT = nullptr;
    QComboBox* m_pAnimateCB = nullptr;
    QLabel* m_pAnimSpeedT = nullptr;
    QSpinBox* m_pAnimSpeedSB = nullptr;
    QLabel* m_pAnimSweepModeT = nullptr;
    QComboBox* m_pAnimSweepModeCB = nullptr;
    QCheckBox* m_pKeepAnimOnCloseCB = nullptr;

    CTableWidget* m_pItemList = nullptr;
    QLabel* m_pNoIntersectionWarningLabel = nullptr;
    QPushButton* m_pCloseB = nullptr;

    QWidget* m_pMovieRecordingGB = nullptr;
    QLabel* m_pMovieRecordingT = nullptr;
    QPushButton* m_pAnimBackB = nullptr;
    QPushButton* m_pAnimPauseB = nullptr;
    QPushButton* m_pAnimRecordB = nullptr;
    QPushButton* m_pAnimPlayB = nullptr;
    QPushButton* m_pAnimForwardB = nullptr;
    QLabel* m_pAnimRecSkipT = nullptr;
    QSpinBox* m_pAnimRecSkipSB = nullptr;
    QLabel* m_pAnimRecFramesT = nullptr;
    QSpinBox* m_pAnimRecFramesSB = nullptr;
    QLabel* m_pAnimRecScopeT = nullptr;
    QComboBox* m_pAnimRecScopeCB = nullptr;
    QCheckBox* m_pAnimRecLoopCB = nullptr;

    // Its other overload is the base's.
    using CDockWidget::SlotSelectableDoubleClicked;

public slots:
    void SlotSelectableDoubleClicked(ISelectable* pSelectable) override;
    void SlotSelectableDeleted(ISelectable* pSelectable) override;
    void SlotSelectableChanged(ISelectable* pSelectable) override;
    void SlotDeleteItem(QList<QTableWidgetItem*> pItemList, qint64 nId);
    void SlotRefreshRelativeLists();
    void SlotMouseRelease(Qt::MouseButton eButton, qint64 nId);
    void SlotValueChanged(double dValue);
    void SlotPlaneSliderReleased(qint64 nIndex);
    void SlotDefinitionTabChanged(int nIndex);
    void on_m_pPlaneMinE_editingFinished();
    void on_m_pPlaneCurE_editingFinished();
    void on_m_pPlaneMaxE_editingFinished();
    void on_m_pCloseB_clicked();
    void on_actionModify_Items_triggered();
    void on_m_pXE_editingFinished();
    void on_m_pYE_editingFinished();
    void on_m_pZE_editingFinished();
    void on_b_pCoordinateXButton_clicked();
    void on_b_pCoordinateYButton_clicked();
    void on_b_pCoordinateZButton_clicked();
    void on_m_pNormal2XE_editingFinished();
    void on_m_pNormal2YE_editingFinished();
    void on_m_pNormal2ZE_editingFinished();
    void on_b_pTab2XButton_clicked();
    void on_b_pTab2YButton_clicked();
    void on_b_pTab2ZButton_clicked();
    void on_m_pPointXE_editingFinished();
    void on_m_pPointYE_editingFinished();
    void on_m_pPointZE_editingFinished();
    void on_m_pPickPointB_clicked();
    void on_m_pPoint1XE_editingFinished();
    void on_m_pPoint1YE_editingFinished();
    void on_m_pPoint1ZE_editingFinished();
    void on_m_pPoint2XE_editingFinished();
    void on_m_pPoint2YE_editingFinished();
    void on_m_pPoint2ZE_editingFinished();
    void on_m_pPoint3XE_editingFinished();
    void on_m_pPoint3YE_editingFinished();
    void on_m_pPoint3ZE_editingFinished();
    void on_m_pPoint1PickB_clicked();
    void on_m_pPoint2PickB_clicked();
    void on_m_pPoint3PickB_clicked();
    void on_m_pTab2ShowPointsB_toggled(bool checked);
    void on_m_pTab3ShowPointsB_toggled(bool checked);
    void refreshPointMarkers();
    void on_m_pLineThicknessCoordinateSurfaceE_valueChanged(double dThickness);
    void on_m_pContoursE_valueChanged(int nCount);
    void on_m_pColormapB_clicked();
    void on_m_pAnimMinE_editingFinished();
    void on_m_pAnimMaxE_editingFinished();
    void on_m_pAnimSpeedSB_valueChanged(int nValue);
    void on_m_pAnimateCB_currentIndexChanged(int nIndex);
    void on_m_pAnimSweepModeCB_currentIndexChanged(int nIndex);
    void on_m_pAnimBackB_clicked();
    void on_m_pAnimPauseB_clicked();
    void on_m_pAnimPlayB_clicked();
    void on_m_pAnimForwardB_clicked();
    void on_m_pAnimRecordB_clicked();
    void on_m_pAnimRecLoopCB_toggled(bool checked);
    void SlotAnimTimerUpdate();
    void SlotTransparencyChanged(int nValue);
    void SlotTransparencySliderReleased();

protected:
    void closeEvent(QCloseEvent* event) override;
    void createWidgets() override;

private:
    // The two point markers, made once.
    void createPointMarkers();
    void createForm();
    QWidget* createNormalDistancePage();
    QWidget* createNormalPointPage();
    QWidget* createThreePointsPage();
    void createDisplaySettings(QWidget* parent, QGridLayout* grid);
    void createAnimationSection(QWidget* parent, QGridLayout* grid);
    void redraw() const;
    void startAnimTimer();
    void stepSweep(qint64 frames);
    // Hands a plane to the intersector with the own-change guard set.
    void setPlaneGuarded(CPlaneIntersector* intersector, const DVector3D& normal, double value);
    // Sets a distance typed or slid, unclamped; true when it moved the plane.
    bool applyDistance(CPlaneIntersector* intersector, double value);
    void startPick(int slot);
    // The three point fields of "3 Points" slot 0, 1 or 2.
    void pointFields(int slot, CLineEdit*& x, CLineEdit*& y, CLineEdit*& z) const;

    CSelectableBinding m_binding;
    QList<QTableWidgetItem*> m_rowItemList;
    QVector<qint64> m_rowSubjectIdList;
    bool m_bUpdating = false;
    bool m_bOwnChange = false;
    CTransparencyEditor m_transparency;

    bool m_bPointPickPending = false;
    int m_nPickSlot = -1;
    bool m_bPointKept = false;
    double m_dPendingSliderValue = 0.0;
    bool m_bSliderPending = false;
    CPointCloudDrawable* m_pPointMarker = nullptr;
    CPointCloudDrawable* m_pThreePointMarker = nullptr;

    QTimer* m_pAnimTimer = nullptr;
    bool m_bRecording = false;
    // Its paused flag, set by Pause and the step buttons and cleared by Play
    // and the animate combo: while set, refreshes do not start the timer.
    CSweepTransport<CCoordinateSurfaceSelectable> m_sweep;
};
