// CBCDataDock is the dock in which the user inspects and edits the boundary
// conditions of the zones of a Nubra case: their type, face, subtype, flags,
// priority and clipping range, their solver options and their flow condition
// with the gas composition, for one BC or several at once (values that differ
// among them show as "-Multiple-" or a blank choice), and the transparency
// and colormap of the selected faces in their view. It keeps, per
// simulation, the BCs double-clicked last there.
#pragma once

#include "docks/dockwidget.h"
#include "docks/internal/transparencyeditor.h"

#include <QVector>

#include <functional>

class CZone;
class ISimulation;
class QLabel;
class QSpinBox;
class QTableWidgetItem;

namespace Ui {
class CBCDataDock;
}

class CBCDataDock : public CDockWidget
{
    Q_OBJECT

public:
    // One BC: the zone's item id and the id under which the zone keeps it.
    struct SBCSelection
    {
        qint64 zoneId = -1;
        qint64 bcId = -1;
        bool operator==(const SBCSelection& other) const { return zoneId == other.zoneId && bcId == other.bcId; }
    };

    explicit CBCDataDock(QWidget* parent = nullptr);
    ~CBCDataDock() override;

    void initializeData();
    // Makes the simulation's kept selection current (none when it keeps
    // none), refills, and hides when the simulation is no Nubra case.
    void setSimulationId(qint64 simulationId);
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    // Forgets the kept selections of every simulation and hides.
    void hideDock() override;
    // Fills every widget from the selection, or clears and disables the panel.
    void updateData();
    // Empties the editors and leaves the edit handlers blocked until the
    // next successful updateData.
    void clearData();
    void refreshTitle();
    // Editors enabled when shown and the mode is 0 (an editable case).
    void enablePanel(bool shown, qint64 mode);
    // The subtype choices of the common type on the first BC's face; with
    // applyFirst, subtype 0 is stored on the selection.
    void refreshSubType(bool applyFirst);
    // Labels, ranges and values of the clipping rows; the source spin box
    // keeps its range and value.
    void refreshClipping(const QSpinBox* source);
    void updateComponentsTable();

    // Common values over the selection; see the sentinels in bcdatadock.cpp.
    qint64 getBCType() const;
    qint64 getBCSubType() const;
    qint64 getIsForce() const;
    qint64 getIsEntity() const;
    qint64 getIsDistance() const;
    qint64 getWallFunction() const;
    QString getLogiZone();
    QString getSurfaceAngleTolerance() const;
    QString getSurfaceDistanceTolerance() const;
    qint64 getSurfacePriority() const;
    double getBCParameter(const QString& name) const;
    // getBCParameter of each name in one walk over the selection.
    QVector<double> getBCParameterList(const QStringList& names) const;
    // -1 none, 0 or 1 common, 2 differing.
    qint64 getBCUseComponents() const;
    // 0 I, 1 J, 2 K; -1 none or differing.
    qint64 getBCFaceDirection() const;
    double getComponentFraction(qint64 component) const;

    // Writes one parameter (empty text: not set) to every selected BC and
    // every zone linked with theirs, in one undo step; text that is no
    // finite number, or the common value, writes nothing.
    void setBCParameter(const QString& name, const QString& text);
    void setComponentFraction(qint64 component, double value);
    // A clipping spin box changed: one corner component of the one BC.
    void setBCLimits(bool isM, bool isStart, qint64 value);

    qint64 getSimulationId() const { return m_nSimulationId; }
    qint64 getViewId() const { return m_nViewId; }
    qint64 getLogiZoneId() const { return m_nLogiZoneId; }
    QVector<SBCSelection> getSelection() const { return m_selection; }
    const QVector<qint64>& getSimulationIdList() const { return m_simulationIdList; }
    QLabel* getTitleLabel() const { return m_pTitleT; }
    Ui::CBCDataDock* getForm() const { return m_pUi; }
    // The title's "Multiple Selection" link: a box listing the selected BCs.
    // A plain member, connected to the title label by hand: the label bears
    // another name, so the name-based connection has nothing to match.
    void on_m_pViewSelectedT_clicked();

public slots:
    void SlotSelectableDoubleClicked(ISelectable* selectable) override;
    void SlotSelectableDoubleClicked(QVector<ISelectable*> selectables) override;
    void SlotSelectableDeleted(ISelectable* selectable) override;
    void SlotRefreshAll() override;
    void SlotMMinChanged(double value);
    void SlotMMaxChanged(double value);
    void SlotNMinChanged(double value);
    void SlotNMaxChanged(double value);
    void on_m_pAdvanceBCCB_clicked(bool on);

    void on_m_pTypeCB_currentIndexChanged(int index);
    void on_m_pSubTypeCB_currentIndexChanged(int index);
    void on_m_pFaceCB_currentIndexChanged(int index);
    void on_m_pPriorityE_valueChanged(int value);
    void on_m_pIsForceCB_currentIndexChanged(int index);
    void on_m_pIsEntityCB_currentIndexChanged(int index);
    void on_m_pIsDistanceCB_currentIndexChanged(int index);
    void on_m_pMDirectionStartE_valueChanged(int value);
    void on_m_pMDirectionEndE_valueChanged(int value);
    void on_m_pNDirectionStartE_valueChanged(int value);
    void on_m_pNDirectionEndE_valueChanged(int value);
    void on_m_pWallFunctionCB_currentIndexChanged(int index);
    void on_m_pSurfacePriorityCB_currentIndexChanged(int index);
    void on_m_pSurfaceAngleTolE_editingFinished();
    void on_m_pSurfaceDistanceTolE_editingFinished();
    void on_m_pLogiZoneB_clicked();
    void on_m_pUE_editingFinished();
    void on_m_pVE_editingFinished();
    void on_m_pWE_editingFinished();
    void on_m_pPE_editingFinished();
    void on_m_pTE_editingFinished();
    void on_m_pFE_editingFinished();
    void on_m_pEE_editingFinished();
    void on_m_pVTE_editingFinished();
    void on_m_pVFE_editingFinished();
    void on_m_pTurbIntensityE_editingFinished();
    void on_m_pRQE_editingFinished();
    void on_m_pMuTE_editingFinished();
    void on_m_pGasFractionE_editingFinished();
    void on_m_pVaporFractionE_editingFinished();
    void on_m_pTRB_clicked();
    void on_m_pFRB_clicked();
    void on_m_pERB_clicked();
    void on_m_pVTRB_clicked(bool checked);
    void on_m_pVFRB_clicked(bool checked);
    void on_m_pUseComponentsCB_clicked(bool checked);
    void on_m_pComponentsTable_itemChanged(QTableWidgetItem* item);
    void on_m_pResetComponentsB_clicked();
    void SlotTransparencyChanged(int value);
    void SlotTransparencySliderReleased();
    void on_m_pColormapB_clicked();
    void on_m_pCloseB_clicked();

private:
    ISimulation* currentSimulation() const;
    CZone* zoneOf(const ISimulation* simulation, qint64 zoneId) const;
    // The zone of entry i, or null when it is gone; hasBC tells whether it
    // still holds the BC. Looked up once per entry while updateData runs.
    CZone* entryZone(const ISimulation* simulation, int i, bool* hasBC) const;
    // The open mode of the current simulation, 0 without one.
    qint64 currentMode() const;
    // The common value of a per-BC integer: sentinels for no simulation, an
    // empty selection and a missing BC or differing values.
    qint64 commonValue(const std::function<qint64(CZone*, qint64)>& read, qint64 noSimulation,
                       qint64 empty, qint64 differing) const;
    // One undo step writing into every selected BC of every occurrence of
    // its zone.
    void applyToSelection(const std::function<void(CZone*, qint64)>& write);
    // The same for the one BC of the selection; false without it.
    bool applyToFirstZone(const std::function<void(CZone*, qint64)>& write);
    // The first entry's BC selectable in the dock's view, or none.
    ISelectable* bcSelectableOf(const SBCSelection& entry) const;
    void applyTransparency(int transparency);
    // Shows the thermal wall rows for "UseFlux" and "UseVibFlux".
    void showThermalChoice(qint64 useFlux);
    void showVibrationalChoice(qint64 useVibFlux);
    // The visibility of the logical-interpolation and surface rows.
    void refreshAdvancedRows(bool on, qint64 type);
    void setTableText(QTableWidgetItem* item, const QString& text);
    // What getSurfacePriority and getLogiZone make of a common value.
    static qint64 surfacePriorityOf(double value);
    QString logiZoneText(double value);

    void createWidgets() override;
    void readPutOffPanel() override { updateData(); }

    CDockForm<Ui::CBCDataDock> m_pUi{this};
    QVector<qint64> m_simulationIdList;
    QVector<QVector<SBCSelection>> m_selectionList;
    qint64 m_nViewId = -1;
    qint64 m_nSimulationId = -1;
    qint64 m_nLogiZoneId = -1;
    QVector<SBCSelection> m_selection;
    bool m_bUpdating = false;
    QLabel* m_pTitleT = nullptr;
    CTransparencyEditor m_transparency;
    struct SResolved
    {
        CZone* zone;
        bool hasBC;
    };
    // Filled for the duration of one updateData, empty otherwise.
    QVector<SResolved> m_resolved;
};
