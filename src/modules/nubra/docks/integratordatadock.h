// CIntegratorDataDock is the dock in which the user edits one integrator of a
// Nubra case: its name, type and subtype, and its subjects (a face of a zone
// clipped to an index range), which zones chosen in a check list join, the
// Delete key removes, and the deletion of their zone drops. For the current
// row it shows the subject's face and its first and last indices in the two
// directions that span the face. It keeps, per simulation, the integrator
// double-clicked last there.
#pragma once

#include "docks/dockwidget.h"

#include <QList>
#include <QVector>

class CIntegrator;
class ISimulation;
class QSpinBox;
class QTableWidgetItem;

namespace Ui {
class CIntegratorDataDock;
}

class CIntegratorDataDock : public CDockWidget
{
    Q_OBJECT

public:
    explicit CIntegratorDataDock(QWidget* parent = nullptr);
    ~CIntegratorDataDock() override;

    void initializeData();
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    void setSimulationId(qint64 simulationId);
    // Drops the current simulation from the memory and hides.
    void hideDock() override;
    void updateData();
    void clearData();
    void refreshTitle();
    void enablePanel(bool shown, qint64 mode);
    void refreshSubjectList();
    void refreshClipping(const QSpinBox* except);
    // One corner component of the current subject's range, in the M or N
    // direction of its face.
    void changeLimit(bool isM, bool isStart, qint64 value);

    qint64 getCurrentSimulationId() const { return m_nSimulationId; }
    const QVector<qint64>& getCurrentIntegratorIdList() const { return m_integratorIds; }
    const QVector<qint64>& getSimulationIdList() const { return m_simulationIds; }
    // The subject each table cell shows, two cells a row.
    const QVector<qint64>& getCellSubjectIdList() const { return m_cellSubjectIds; }
    Ui::CIntegratorDataDock* getForm() const { return m_pUi; }

public slots:
    void SlotSelectableDoubleClicked(ISelectable* selectable) override;
    void SlotSelectableDoubleClicked(QVector<ISelectable*> selectables) override;
    void SlotSelectableDeleted(ISelectable* selectable) override;
    void SlotMouseRelease(Qt::MouseButton button, qint64 tableId);
    void SlotMMinChanged(double value);
    void SlotMMaxChanged(double value);
    void SlotNMinChanged(double value);
    void SlotNMaxChanged(double value);
    void SlotDeleteItem(QList<QTableWidgetItem*> items, qint64 tableId);
    void SlotRefreshAll() override;
    void on_m_pNameE_editingFinished();
    void on_m_pTypeCB_currentIndexChanged(int index);
    void on_m_pSubTypeCB_currentIndexChanged(int index);
    void on_actionAdd_Zones_triggered();
    void on_m_pCloseB_clicked();
    void on_m_pSubjectTable_currentCellChanged(int row, int column, int previousRow, int previousColumn);
    void on_m_pFaceCB_currentIndexChanged(int face);
    void on_m_pMDirectionStartE_valueChanged(int value);
    void on_m_pMDirectionEndE_valueChanged(int value);
    void on_m_pNDirectionStartE_valueChanged(int value);
    void on_m_pNDirectionEndE_valueChanged(int value);

private:
    ISimulation* currentSimulation() const;
    qint64 currentMode() const;
    CIntegrator* currentIntegrator() const;
    // The subject of the table's current row, -1 for none.
    qint64 currentSubject() const;
    // Deletes the kept subjects of a deleted zone once the simulation no
    // longer holds it.
    void dropSubjectsOfZone(qint64 simulationId, qint64 integratorId, qint64 zoneId, QVector<qint64> subjects);

    void createWidgets() override;
    void readPutOffPanel() override { updateData(); }

    CDockForm<Ui::CIntegratorDataDock> m_pUi{this};
    QVector<qint64> m_simulationIds;
    QVector<QVector<qint64>> m_keptIntegratorIds;
    qint64 m_nSimulationId = -1;
    QVector<qint64> m_integratorIds;
    QVector<QTableWidgetItem*> m_cells;
    QVector<qint64> m_cellSubjectIds;
    bool m_bUpdating = false;
};
