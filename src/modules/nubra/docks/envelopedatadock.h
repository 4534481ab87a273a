// CEnvelopeDataDock is the dock in which the user edits one envelope of a
// Nubra zone: its index box, whether it acts as a kill or a revive region,
// and the zones, bodies and formations in which it cuts holes. A double-click
// on the envelope's box binds it; each simulation keeps the envelope last
// bound in it, so that switching tabs shows each one's envelope again.
#pragma once

#include "core/coreenums.h"
#include "dialogs/mimedatahandler.h"
#include "docks/dockwidget.h"

#include <QList>
#include <QVector>

class CZone;
class ISimulation;
class QSpinBox;
class QTableWidgetItem;
class Ui_CEnvelopeDataDock;

class CEnvelopeDataDock : public CDockWidget, public IMimeDataHandler
{
    Q_OBJECT
    Q_INTERFACES(IMimeDataHandler)

public:
    explicit CEnvelopeDataDock(QWidget* parent = nullptr);
    ~CEnvelopeDataDock() override;

    // Empties the bindings, wires the sliders and the table, clears.
    void initializeData();
    // Binds the simulation's kept envelope (none when it keeps none) and
    // hides when the simulation is not a Nubra case. The view id is not used.
    void setSimulationId(qint64 simulationId);
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    // Forgets the shown simulation's binding and hides.
    void hideDock() override;
    // Items dropped on the cut-item table become cut items.
    void handleMimeData(qint64 nId, const QMimeData* pMimeData) override;

    // Fills every widget from the envelope; clears and disables the dock
    // when it is gone.
    void updateData();
    void clearData();
    void refreshCutItems();
    // The box's spin boxes and sliders; the one the user edits is skipped.
    void refreshClipping(const QSpinBox* skipped);
    void refreshTitle();
    void changeLimit(Direction_e direction, bool isStart, qint64 value);
    void changeUsage(qint64 usage);

    qint64 getCurrentSimulationId() const { return m_nSimulationId; }
    qint64 getCurrentZoneId() const { return m_nZoneId; }
    qint64 getCurrentEnvelopeId() const { return m_nEnvelopeId; }
    const QVector<qint64>& getSimulationIdList() const { return m_vSimulationIdList; }
    // The form, for tests and the window's pictures.
    Ui_CEnvelopeDataDock* getForm() const { return ui; }

    // Its other overload is the base's.
    using CDockWidget::SlotSelectableDoubleClicked;

public slots:
    void SlotSelectableDoubleClicked(ISelectable* pSelectable) override;
    void SlotSelectableDeleted(ISelectable* pSelectable) override;
    void SlotRefreshAll() override;
    void SlotRefreshRelativeLists();
    void SlotDeleteCutItem(QList<QTableWidgetItem*> pSelectedItems, qint64 nId);
    void SlotMouseRelease(Qt::MouseButton eButton, qint64 nId);
    void SlotIMinChanged(double value);
    void SlotIMaxChanged(double value);
    void SlotJMinChanged(double value);
    void SlotJMaxChanged(double value);
    void SlotKMinChanged(double value);
    void SlotKMaxChanged(double value);

private slots:
    void on_m_pISE_valueChanged(int value);
    void on_m_pIEE_valueChanged(int value);
    void on_m_pJSE_valueChanged(int value);
    void on_m_pJEE_valueChanged(int value);
    void on_m_pKSE_valueChanged(int value);
    void on_m_pKEE_valueChanged(int value);
    void on_m_pKillRegionCB_clicked(bool checked);
    void on_m_pReviveRegionCB_clicked(bool checked);
    void on_actionSelect_Items_triggered();
    void on_actionModify_Cutted_Items_triggered();
    void on_m_pCloseB_clicked();

private:
    ISimulation* currentSimulation() const;
    // The shown zone when it still holds the shown envelope, else null.
    CZone* currentZone() const;
    // The item id of a table cell; -1 when the cell is not listed.
    qint64 listedItemId(QTableWidgetItem* cell) const;
    void removeBinding(int index);
    // A closed case's binding goes: a new case may take its id.
    void forgetSimulation(qint64 simulationId);

    void createWidgets() override;
    void readPutOffPanel() override { updateData(); }

    CDockForm<Ui_CEnvelopeDataDock> ui{this};
    QVector<qint64> m_vSimulationIdList;
    QVector<qint64> m_vZoneIdList;
    QVector<qint64> m_vEnvelopeIdList;
    qint64 m_nSimulationId = -1;
    qint64 m_nZoneId = -1;
    qint64 m_nEnvelopeId = -1;
    QVector<QTableWidgetItem*> m_vCutItemList;
    QVector<qint64> m_vCutItemIdList;
    bool m_bRefresh = false;
};
