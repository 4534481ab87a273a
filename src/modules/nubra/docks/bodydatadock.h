// CBodyDataDock is the dock in which the user edits one or several bodies of
// a Nubra case: their name and position, their three switches (Multiblock,
// External, Cut Zones) and, for one body, the zones inside it, which zones
// dragged from the item panel join, the Delete key removes and a check list
// of the view's zones replaces. It keeps, per simulation, the bodies
// double-clicked last there; every change is one undo step.
#pragma once

#include "dialogs/mimedatahandler.h"
#include "docks/dockwidget.h"

#include <QList>
#include <QVector>

class CItem;
class ISimulation;
class QTableWidgetItem;

namespace Ui {
class CBodyDataDock;
}

class CBodyDataDock : public CDockWidget, public IMimeDataHandler
{
    Q_OBJECT

public:
    explicit CBodyDataDock(QWidget* parent = nullptr);
    ~CBodyDataDock() override;

    void initializeData();
    // Empties the fields and the zones table; the title reads "Body: Not Selected".
    void clearData();
    void updateData();
    // The zones table of the one current body; empty and disabled otherwise.
    void refreshItemsInside();
    void refreshTitle();
    void setSimulationId(qint64 simulationId);
    // The switches only in mode 0 (an editable case); the table in every mode.
    void enablePanel(bool enable, qint64 mode);
    // Forgets the current simulation's bodies and hides.
    void hideDock() override;
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    // A drop on the zones table (table id 0): the item panel's zones of the
    // current simulation join the one current body.
    void handleMimeData(qint64 tableId, const QMimeData* data) override;

    qint64 getCurrentSimulationId() const { return m_nSimulationId; }
    const QVector<qint64>& getCurrentBodyIdList() const { return m_bodyIds; }
    const QVector<qint64>& getSimulationIdList() const { return m_simulationIds; }
    // The zone of each table row, in the order the rows were filled.
    const QVector<qint64>& getRowZoneIdList() const { return m_rowZoneIds; }
    Ui::CBodyDataDock* getForm() const { return m_pUi; }

protected:
    void createWidgets() override;
    void readPutOffPanel() override;

public slots:
    void SlotSelectableDoubleClicked(ISelectable* selectable) override;
    void SlotSelectableDoubleClicked(QVector<ISelectable*> selectables) override;
    void SlotSelectableDeleted(ISelectable* selectable) override;
    void SlotDeleteItem(QList<QTableWidgetItem*> items, qint64 tableId);
    void SlotRefreshRelativeLists();
    void SlotRefreshAll() override;
    void SlotMouseRelease(Qt::MouseButton button, qint64 tableId);
    void on_m_pNameE_editingFinished();
    void on_m_pPositionE_editingFinished();
    void on_m_pCloseB_clicked();
    void on_m_pMultiblockCB_currentIndexChanged(int index);
    void on_m_pExternalCB_currentIndexChanged(int index);
    void on_actionSelect_Zones_Items_triggered();
    void on_actionModify_Zones_Inside_triggered();
    void on_m_pCutZonesCB_currentIndexChanged(int index);

private:
    ISimulation* currentSimulation() const;
    qint64 currentMode() const;
    // The one current body when it is an item of the current simulation.
    CItem* singleBody() const;
    // One action setting the switch on every occurrence of every current body.
    void setSwitch(const QString& key, bool value, bool defaultValue);
    // The zones of the selected rows, through the row items.
    QVector<qint64> selectedZoneIds() const;

    CDockForm<Ui::CBodyDataDock> m_pUi{this};
    QVector<qint64> m_simulationIds;
    QVector<QVector<qint64>> m_keptBodyIds;
    qint64 m_nSimulationId = -1;
    QVector<qint64> m_bodyIds;
    QVector<QTableWidgetItem*> m_rowItems;
    QVector<qint64> m_rowZoneIds;
    bool m_bUpdating = false;
};
