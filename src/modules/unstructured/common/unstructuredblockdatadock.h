// CUnstructuredBlockDataDock is the base of the docks that show one block of
// an unstructured case and edit its grid scale; each module makes one and the
// main window adds it hidden. It keeps, per simulation, the block opened last
// there while it stays open. The Selka and Dravo block docks say which module
// types they serve and read and write their own block class's scale.
#pragma once

#include "docks/dockwidget.h"

#include <QVector>

class CItem;

namespace Ui {
class CUnstructuredBlockDataDock;
}

class CUnstructuredBlockDataDock : public CDockWidget
{
    Q_OBJECT

public:
    ~CUnstructuredBlockDataDock() override;

    void initializeData();
    void clearData();
    // Binds to the block kept for the simulation, or to none.
    void setSimulationId(qint64 simulationId);
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    void updateData();
    void refreshTitle();
    void enablePanel(bool enable);
    // Forgets every kept block and hides.
    void hideDock() override;

    qint64 getSimulationId() const { return m_nSimulationId; }
    qint64 getItemId() const { return m_nItemId; }

public slots:
    void SlotSelectableDoubleClicked(ISelectable* selectable) override;
    void SlotSelectableDoubleClicked(QVector<ISelectable*> selectables) override;
    void SlotSelectableDeleted(ISelectable* selectable) override;
    void SlotRefreshAll() override;
    void on_m_pCloseB_clicked();
    void on_m_pScaleE_editingFinished();

protected:
    // Builds the dock under the object name.
    CUnstructuredBlockDataDock(QWidget* parent, const QString& objectName);

    // Whether the dock serves simulations of the module type.
    virtual bool servesModuleType(qint64 moduleType) const = 0;
    // The block's grid scale (999999: not set); false when the item is no
    // block of the served kind.
    virtual bool readGridScale(const CItem* item, double& scale) const = 0;
    virtual void writeGridScale(CItem* item, double scale) const = 0;

private:
    bool servesSimulation(qint64 simulationId) const;
    // The bound block, or none.
    CItem* boundBlock() const;

    Ui::CUnstructuredBlockDataDock* m_pUi = nullptr;
    QVector<qint64> m_simulationIdList;
    QVector<qint64> m_itemIdList;
    qint64 m_nSimulationId = -1;
    qint64 m_nItemId = -1;
    bool m_bUpdating = false;
};
