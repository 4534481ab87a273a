// CForcingDataDock is the dock in which the user edits the force overlaps of
// a Nubra case. Bound to one force overlap it edits everything: the zone,
// face and index range of both sides, their colour and display in the view,
// and the priority, overlap method, logical interpolation and Lmax. Bound to
// several it edits only those four, showing what the overlaps share and
// writing to all of them. Each simulation keeps the overlaps last
// double-clicked in it.
#pragma once

#include "docks/dockwidget.h"
#include "simulation/drawable.h"

#include <QString>
#include <QVector>

#include <functional>

class CForcing;
class ISimulation;
class Ui_CForcingDataDock;

class CForcingDataDock : public CDockWidget
{
    Q_OBJECT

public:
    explicit CForcingDataDock(QWidget* parent = nullptr);
    ~CForcingDataDock() override;

    // Empties the bindings, wires the sliders and buttons, fills the method
    // list, clears.
    void initializeData();
    // Binds the simulation's kept overlaps (none when it keeps none) and
    // hides when the simulation is not a Nubra case. The view id is not used.
    void setSimulationId(qint64 simulationId);
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    // Forgets the shown simulation's binding and hides.
    void hideDock() override;

    void updateData();
    void clearData();
    // The range widgets of one side (0 the zone to keep, 1 the zone to
    // remove); clamps the stored range into the zone.
    void refreshRange(qint64 side);
    // Enables the editing widgets when enable holds and the case is editable
    // (open mode 0); the display buttons, swap and Close stay as they are.
    void enablePanel(bool enable, qint64 openMode);

    // What the bound overlaps share: -1, 0, 0 and "-Multiple-" when they
    // differ (see updateData).
    qint64 getPriority() const;
    qint64 getOverlapMethod() const;
    qint64 getLogi() const;
    QString getLmax() const;

    void changeLimit(qint64 side, bool isM, bool isStart, qint64 value);
    void changeFace(qint64 side, Face_e face);
    void changeZone(qint64 side);
    void changeColor(qint64 side);
    void changeDisplay(qint64 side, DisplayType_e type);

    qint64 getCurrentSimulationId() const { return m_nSimulationId; }
    const QVector<qint64>& getCurrentItemIds() const { return m_vItemIdList; }
    const QVector<qint64>& getSimulationIdList() const { return m_vSimulationIdList; }
    qint64 getZoneId(qint64 side) const { return side == 0 ? m_nZoneId1 : m_nZoneId2; }
    // The form, for tests and the window's pictures.
    Ui_CForcingDataDock* getForm() const { return ui; }

public slots:
    void SlotSelectableDoubleClicked(ISelectable* pSelectable) override;
    void SlotSelectableDoubleClicked(QVector<ISelectable*> selectables) override;
    void SlotSelectableDeleted(ISelectable* pSelectable) override;
    void SlotRefreshAll() override;
    void SlotRefreshZones();
    void SlotMMin1Changed(double value);
    void SlotMMax1Changed(double value);
    void SlotNMin1Changed(double value);
    void SlotNMax1Changed(double value);
    void SlotMMin2Changed(double value);
    void SlotMMax2Changed(double value);
    void SlotNMin2Changed(double value);
    void SlotNMax2Changed(double value);

private slots:
    void on_m_pPriorityE_editingFinished();
    void on_m_pOverlapMethodCB_currentIndexChanged(int index);
    void on_m_pLogiE_valueChanged(int value);
    void on_m_pLmaxE_editingFinished();
    void on_m_pSwapB_clicked();
    void on_m_pMDirectionStart1E_valueChanged(int value);
    void on_m_pMDirectionEnd1E_valueChanged(int value);
    void on_m_pNDirectionStart1E_valueChanged(int value);
    void on_m_pNDirectionEnd1E_valueChanged(int value);
    void on_m_pMDirectionStart2E_valueChanged(int value);
    void on_m_pMDirectionEnd2E_valueChanged(int value);
    void on_m_pNDirectionStart2E_valueChanged(int value);
    void on_m_pNDirectionEnd2E_valueChanged(int value);
    void on_m_pFace1CB_currentIndexChanged(int index);
    void on_m_pFace2CB_currentIndexChanged(int index);
    void on_actionChoose1_triggered();
    void on_actionChoose2_triggered();
    void on_m_pColor1B_clicked();
    void on_m_pColor2B_clicked();
    void on_actionOutline1_triggered();
    void on_actionWireframe1_triggered();
    void on_actionShaded1_triggered();
    void on_actionShadedWireframe1_triggered();
    void on_actionOutline2_triggered();
    void on_actionWireframe2_triggered();
    void on_actionShaded2_triggered();
    void on_actionShadedWireframe2_triggered();
    void on_m_pDisplay1B_triggered(QAction* action);
    void on_m_pDisplay2B_triggered(QAction* action);
    void on_m_pCloseB_clicked();

private:
    ISimulation* currentSimulation() const;
    // The one bound overlap, or null for none, several or a missing one.
    CForcing* singleForcing() const;
    // The bound overlaps that exist, in binding order.
    QVector<CForcing*> boundForcings() const;
    // One undo step around a write into every bound overlap that exists;
    // refreshes the views after it when asked.
    void editForcings(const std::function<void(CForcing*)>& write, bool refreshViews);
    // One undo step around a write into the single overlap; false when there
    // is none.
    bool editSingle(const std::function<void(CForcing*)>& write);
    void removeBinding(int index);
    // A closed case's binding goes: a new case may take its id.
    void forgetSimulation(qint64 simulationId);

    void createWidgets() override;
    void readPutOffPanel() override { updateData(); }

    CDockForm<Ui_CForcingDataDock> ui{this};
    QVector<qint64> m_vSimulationIdList;
    QVector<QVector<qint64>> m_vItemIdListList;
    qint64 m_nZoneId1 = -1;
    qint64 m_nZoneId2 = -1;
    qint64 m_nSimulationId = -1;
    QVector<qint64> m_vItemIdList;
    bool m_bRefresh = false;
    // Whether enablePanel last enabled the editing widgets: the refreshes
    // after it only narrow.
    bool m_bEditable = false;
};
