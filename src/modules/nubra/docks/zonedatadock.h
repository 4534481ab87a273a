// CZoneDataDock is the dock in which the user edits the zones of a Nubra
// case, one zone or several at once: their name and position, the solver,
// chimera, interpolation and turbulence settings of group "1D", the related
// item lists, the multigrid and cropping settings and the grid tools. Values
// the selected zones do not share show as "-Multiple-", an empty choice or a
// partly checked box, and an edit of such a field writes nothing until the
// user picks a value. It keeps, per simulation, the zones double-clicked
// there last.
#pragma once

#include "dialogs/mimedatahandler.h"
#include "dialogs/mimedatasupplier.h"
#include "modules/nubra/docks/nubraitemdock.h"

#include <QList>

class CZone;
class QCheckBox;
class QSpinBox;
class QComboBox;
class QIcon;
class QTableWidgetItem;
class QTreeWidgetItem;

namespace Ui {
class CZoneDataDock;
}

class CZoneDataDock : public CNubraItemDock, public IMimeDataHandler, public IMimeDataSupplier
{
    Q_OBJECT

public:
    explicit CZoneDataDock(QWidget* parent = nullptr);
    ~CZoneDataDock() override;

    // Empties the memory, fills the option boxes and the suitability rows.
    void initializeData();
    void clearData() override;
    void updateData() override;
    // Enables and shows the rows by open mode (0 editable) and the advanced switch.
    void enablePanel(bool enable, qint64 mode, bool advanced);
    void refreshTitle() override;

    Ui::CZoneDataDock* form() const { return m_pUi; }

    // ---- The related-item lists ----------------------------------------
    // The case's bodies, checked where the selected zones exclude them.
    void refreshExclusiveList();
    // Checked, unchecked, or partly checked where the selected zones differ.
    Qt::CheckState getExclusiveItem(qint64 bodyId) const;
    // Checked adds, unchecked removes the body for the selected zones; a
    // partly checked state writes nothing.
    void setExclusiveItem(qint64 bodyId, Qt::CheckState state);
    bool getIsPassFilter(QTableWidgetItem* row, const QString& filter) const;
    // The single zone's priorities towards other items; enabled only for one
    // zone of an editable case.
    void refreshInterpolationPriorityList();
    // Into every selected zone but the item itself; 999999 removes.
    void setInterpolationPriority(qint64 itemId, qint64 priority);
    // Four groups (None, Far, Near, Tight) with the single zone's items.
    void refreshSurfaceCutList();
    void setSurfaceCut(qint64 itemId, qint64 mode);
    QMimeData* supplyTreeMimeData(qint64 listId, QList<QTreeWidgetItem*> entries) const override;
    // Drops on the cut-by-bodies table (0), the priority table (1) and the
    // surface-cut tree (2).
    void handleMimeData(qint64 listId, const QMimeData* data) override;

    // ---- Suitability, multigrid and cropping ----------------------------
    void refreshMultigridTable();
    // The weight the selected zones share, "-Multiple-" where they differ.
    QString getSuitabilityValue(qint64 row) const;
    // The largest limit of the selected zones, never below 2.
    qint64 getCropLimit(qint64 direction) const;
    void setCropDirection(qint64 direction, bool on, QCheckBox* box);
    void setCropLimit(qint64 direction, qint64 limit);

public slots:
    void SlotSelectableDoubleClicked(ISelectable* selectable) override;
    void SlotSelectableDoubleClicked(QVector<ISelectable*> selectables) override;
    void SlotSelectableDeleted(ISelectable* selectable) override;
    void SlotDeleteTableItem(QList<QTableWidgetItem*> items, qint64 listId);
    void SlotDeleteTreeItem(QList<QTreeWidgetItem*> items, qint64 listId);
    void SlotMouseRelease(Qt::MouseButton button, qint64 listId);
    void SlotRefreshAll() override;

private slots:
    void on_m_pCloseB_clicked();
    void on_m_pNameE_editingFinished();
    void on_m_pPositionE_editingFinished();
    void on_m_pToleranceE_editingFinished();
    void on_m_pBCDetectionCB_currentIndexChanged(int index);
    void on_m_pLayersCB_currentIndexChanged(int index);
    void on_m_pCFLFactorE_valueChanged(double value);
    void on_m_pSpatialOrderCB_currentIndexChanged(int index);
    void on_actionSelect_Items_triggered();
    void on_actionModify_Exclusive_Items_triggered();
    void on_m_pCutByBodiesCB_currentIndexChanged(int index);
    void on_m_pCutByBodiesTable_itemChanged(QTableWidgetItem* item);
    void on_m_pFilterE_textChanged(const QString& text);
    void on_m_pChangeGridB_clicked();
    void on_m_pCopyDataB_clicked();
    void on_m_pChangeCollarB_clicked();
    void on_m_pConvertCollarB_clicked();
    void on_m_pApplySurfaceCutCB_currentIndexChanged(int index);
    void on_m_pInnerInterpCB_clicked(bool checked);
    void on_m_pFSInterpCB_clicked(bool checked);
    void on_m_pSpatialOrderSubTypeCB_currentIndexChanged(int index);
    void on_m_pAdvanceZoneCB_clicked(bool on);
    void on_m_pAllowUnhandledInterCB_clicked(bool checked);
    void on_m_pDisableInterpCB_clicked(bool checked);
    void on_m_pMinimizationPriorityCB_currentIndexChanged(int index);
    void on_m_pSuitabilityFunctionTable_itemChanged(QTableWidgetItem* item);
    void on_m_pCropDirectionICB_clicked(bool checked);
    void on_m_pCropDirectionJCB_clicked(bool checked);
    void on_m_pCropDirectionKCB_clicked(bool checked);
    void on_m_pCropLimitIE_valueChanged(int value);
    void on_m_pCropLimitJE_valueChanged(int value);
    void on_m_pCropLimitKE_valueChanged(int value);
    void on_m_pGISShieldCB_currentIndexChanged(int index);
    void on_m_pGISWallDistanceCB_clicked(bool checked);
    void on_m_pGISWallDistanceE_editingFinished();
    void on_m_pHybridBlendFunctionCB_currentIndexChanged(int index);
    void on_m_pHybridCentralOrderCB_currentIndexChanged(int index);
    void on_m_pHybridSigma0E_editingFinished();
    void on_m_pChimeraToleranceE_editingFinished();
    void on_m_pZonalTurbulenceCB_currentIndexChanged(int index);
    void on_m_pSGSLengthCB_currentIndexChanged(int index);
    void on_m_pGridLengthScaleCB_currentIndexChanged(int index);
    void on_m_pFkMethodCB_currentIndexChanged(int index);
    void on_m_pFkValueE_editingFinished();
    void on_m_pChimeraModeCB_currentIndexChanged(int index);
    void on_m_pMultigridLevelE_valueChanged(int value);
    void on_m_pMultigridTable_itemClicked(QTableWidgetItem* item);
    void on_m_pInterpolationPriorityTable_itemChanged(QTableWidgetItem* item);
    void on_m_pMultigridDampCB_currentIndexChanged(int index);

protected:
    qint64 itemMask() const override { return 128; }
    QString titleKind() const override;

private:
    // Rule A: each selected zone with its linked occurrences, in one undo step.
    void writeLinked(const std::function<void(CZone*)>& write);
    // Rule B: the selected zones only, in one undo step.
    void writeSelected(const std::function<void(ISimulation*, const QVector<qint64>&)>& write);
    // Rule B for an option box's value.
    void writeOption(const char* name, qint64 value, qint64 def);
    // The number edit rule: empty text 999999, a finite number, else nothing.
    static bool readNumberEdit(const QLineEdit* edit, double& value);
    // The text-valued rule: empty, or a finite number not below 0.
    static bool acceptsNonNegativeText(const QString& text);
    // A check box's click: leaves the mixed state, then writes on rule A.
    void writeCheck(QCheckBox* box, bool checked, const std::function<void(CZone*, bool)>& write);
    // Whether the current case runs a hybrid turbulence model.
    bool runsHybridModel() const;
    bool autoOverlap() const;
    qint64 openMode() const;
    void refreshHybridRows(bool enable);
    void refreshGISRows();
    void setBoxValue(QComboBox* box, const QVector<int>& values, qint64 value, bool differ);
    void fillOptionBoxes();
    // The lists' handlers, ids and signals.
    void wireLists();
    // The single selected zone of an editable case, else null.
    CZone* editableSingleZone() const;
    // The selected zones that exist.
    QVector<CZone*> selectedZones() const;
    QIcon maskIcon(qint64 mask) const;
    // The item behind a cell or entry of a list, -1 for none.
    qint64 exclusiveBodyId(QTableWidgetItem* cell) const;
    qint64 priorityItemId(QTableWidgetItem* cell) const;
    qint64 surfaceCutItemId(QTreeWidgetItem* entry) const;
    // The multigrid key of a level and direction, and its state over the zones.
    static QString multigridKey(qint64 direction, qint64 level);
    Qt::CheckState multigridState(qint64 direction, qint64 level) const;

    void createWidgets() override;

    CDockForm<Ui::CZoneDataDock> m_pUi{this};
    // Rebuilt by each refresh: the rows and entries and the item ids behind them.
    QList<QTableWidgetItem*> m_exclusiveCells;
    QVector<qint64> m_exclusiveIds;
    QList<QTableWidgetItem*> m_priorityCells;
    QVector<qint64> m_priorityIds;
    QList<QTreeWidgetItem*> m_surfaceCutGroups;
    QList<QTreeWidgetItem*> m_surfaceCutEntries;
    QVector<qint64> m_surfaceCutIds;
};
