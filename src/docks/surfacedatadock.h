// CSurfaceDataDock edits one surface of a structured block at a time: its
// constant direction and value, the clipping in the two other directions,
// nodes or cell centres, line thickness, contours, transparency and
// colormap. Its lower half sweeps surfaces through their constant direction
// on a 33 ms timer, steps them by hand and records the sweep as a movie.
#pragma once

#include "docks/dockwidget.h"
#include "docks/internal/sweeptransport.h"
#include "docks/internal/transparencyeditor.h"

#include <QPoint>
#include <QVector>

class CRangeSlider;
class CSingleSlider;
class CSurfaceSelectable;
class ISimulation;
class CItem;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;

class CSurfaceDataDock : public CDockWidget
{
    Q_OBJECT

public:
    explicit CSurfaceDataDock(QWidget* parent = nullptr);
    ~CSurfaceDataDock() override;

    void initializeData();
    void clearData();
    // Copies the bound surface into the form; clears and disables the dock
    // when it cannot be shown.
    void updateData();
    void refreshTitle();
    // The clipping editors from the bound surface, leaving `keep` untouched.
    void refreshClipping(const QSpinBox* keep);
    // Writes one clipping limit (M or N direction, start or end), one undo step.
    void setSurfaceLimits(bool mDirection, bool start, long long value);
    CSurfaceSelectable* getBoundSurfaceSelectable() const { return m_pSurface; }
    // The main window reaches this by name when the preferred line thickness changes.
    Q_INVOKABLE void UpdateLineThicknessInSurfaceDataDock();

    void setViewSimulationId(long long viewId, long long simulationId) override;
    // Stops the bound surface's sweep unless it is to keep animating, forgets
    // it for its pair and hides.
    void hideDock() override;

    // Sweep animation.
    void stopAnimAndSyncUi();
    void stopTimerIfIdle();
    bool isAllAnimatingScope() const;
    void refreshAllAnimatingViews();
    void syncComboToPaused();
    void refreshAnimRangeUI();
    void syncConstValueUiFromModel();
    QTimer* getAnimTimer() const { return m_pAnimTimer; }
    bool isRecording() const { return m_bRecording; }
    int getLastAnimateMode() const { return m_sweep.lastMode(); }

    // The form.
    QLabel* m_pDimensionT = nullptr;
    QLabel* m_pDimensionE = nullptr;
    QLabel* m_pDisplayOnT = nullptr;
    QComboBox* m_pDisplayOnCB = nullptr;
    QLabel* m_pConstDirectionT = nullptr;
    QComboBox* m_pConstDirectionCB = nullptr;
    QLabel* m_pConstValueT = nullptr;
    QSpinBox* m_pConstValueE = nullptr;
    CSingleSlider* m_pConstValueSlider = nullptr;
    QGroupBox* m_pClippingBox = nullptr;
    QLabel* m_pStartT = nullptr;
    QLabel* m_pEndT = nullptr;
    QLabel* m_pMDirectionT = nullptr;
    QSpinBox* m_pMDirectionStartE = nullptr;
    QSpinBox* m_pMDirectionEndE = nullptr;
    CRangeSlider* m_pMDirectionSlider = nullptr;
    QLabel* m_pNDirectionT = nullptr;
    QSpinBox* m_pNDirectionStartE = nullptr;
    QSpinBox* m_pNDirectionEndE = nullptr;
    CRangeSlider* m_pNDirectionSlider = nullptr;
    QLabel* m_pLineThicknessSurfaceT = nullptr;
    QDoubleSpinBox* m_pLineThicknessSurfaceE = nullptr;
    QLabel* m_pTransparencyT = nullptr;
    QSlider* m_pTransparencySlider = nullptr;
    QSpinBox* m_pTransparencySpinBox = nullptr;
    QPushButton* m_pColormapB = nullptr;
    QLabel* m_pContoursT = nullptr;
    QSpinBox* m_pContoursE = nullptr;
    QPushButton* m_pCloseB = nullptr;

    QWidget* m_pAnimSectionGB = nullptr;
    QLabel* m_pAnimSectionT = nullptr;
    QLabel* m_pAnimDirectionT = nullptr;
    QComboBox* m_pAnimDirectionCB = nullptr;
    QLabel* m_pAnimMinT = nullptr;
    QSpinBox* m_pAnimMinE = nullptr;
    QLabel* m_pAnimMaxT = nullptr;
    QSpinBox* m_pAnimMaxE = nullptr;
    QLabel* m_pAnimateT = nullptr;
    QComboBox* m_pAnimateCB = nullptr;
    QLabel* m_pAnimSpeedT = nullptr;
    QSpinBox* m_pAnimSpeedSB = nullptr;
    QLabel* m_pAnimSweepModeT = nullptr;
    QComboBox* m_pAnimSweepModeCB = nullptr;
    QCheckBox* m_pKeepAnimOnCloseCB = nullptr;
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
    void SlotSelectableDisplayOnNodes(ISelectable* pSelectable);
    void SlotRefreshAll() override;
    void SlotMMinChanged(double dValue);
    void SlotMMaxChanged(double dValue);
    void SlotNMinChanged(double dValue);
    void SlotNMaxChanged(double dValue);
    void SlotConstValueChanged(double dValue);
    void on_m_pConstDirectionCB_currentIndexChanged(int index);
    void on_m_pConstValueE_valueChanged(int value);
    void on_m_pMDirectionStartE_valueChanged(int value);
    void on_m_pMDirectionEndE_valueChanged(int value);
    void on_m_pNDirectionStartE_valueChanged(int value);
    void on_m_pNDirectionEndE_valueChanged(int value);
    void on_m_pCloseB_clicked();
    void on_m_pDisplayOnCB_currentIndexChanged(int index);
    void on_m_pLineThicknessSurfaceE_valueChanged(double value);
    void on_m_pContoursE_valueChanged(int value);
    void on_m_pColormapB_clicked();
    void SlotTransparencyChanged(int value);
    void SlotTransparencySliderReleased();

    void on_m_pAnimMinE_valueChanged(int value);
    void on_m_pAnimMaxE_valueChanged(int value);
    void on_m_pAnimSpeedSB_valueChanged(int value);
    void on_m_pAnimateCB_currentIndexChanged(int index);
    void on_m_pAnimSweepModeCB_currentIndexChanged(int index);
    void on_m_pAnimDirectionCB_currentIndexChanged(int index);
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
    // The dock's name, sizes and features: what the window lists and
    // restores before the widgets exist.
    void setupDock();
    void createForm();
    // The bound surface's simulation and block item; false when either is missing.
    bool lookUp(ISimulation*& simulation, CItem*& item) const;
    // Node or cell counts, as the surface is displayed.
    QVector<qint64> displayedDimensions(CItem* item) const;
    // The sweep editors from the bound surface (part of updateData).
    void fillSweepEditors(qint64 dimension);
    void refreshSurfaceView() const;
    void startAnimTimer();
    void stepSweep(qint64 frames);

    CSurfaceSelectable* m_pSurface = nullptr;
    // The surface last bound per pair (view id, simulation id).
    QVector<QPoint> m_keyList;
    QVector<CSurfaceSelectable*> m_surfaceList;
    bool m_bUpdating = false;
    CTransparencyEditor m_transparency;
    QTimer* m_pAnimTimer = nullptr;
    bool m_bRecording = false;
    CSweepTransport<CSurfaceSelectable> m_sweep;
};
