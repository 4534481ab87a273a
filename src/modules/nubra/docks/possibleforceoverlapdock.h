// CPossibleForceOverlapDock is the panel of the search for candidate force
// overlaps between the zones of a Nubra case: the tolerances, an optional
// subset of zones to examine, the candidates the case holds, shown in the
// views while selected, and their creation as force overlap items. It is
// bound to one view and simulation at a time.
#pragma once

#include "docks/dockwidget.h"

#include <QVector>

class CNubraSimulation;
class QTreeWidgetItem;
class Ui_CPossibleForceOverlapDock;

class CPossibleForceOverlapDock : public CDockWidget
{
    Q_OBJECT

public:
    explicit CPossibleForceOverlapDock(QWidget* parent = nullptr);
    ~CPossibleForceOverlapDock() override;

    void initializeData();
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    // Hides the candidates shown in the views, unbinds and hides.
    void hideDock() override;
    // Hides every other dock and shows this one.
    void showPossibleForceOverlap();
    void refreshPossibleForceOverlap();
    bool isPassFilter(QTreeWidgetItem* row) const;

    qint64 getCurrentSimulationId() const { return m_nSimulationId; }
    qint64 getCurrentViewId() const { return m_nViewId; }
    bool getIsZoneSubset() const { return m_bZoneSubset; }
    const QVector<qint64>& getZoneSubset() const { return m_zoneSubset; }
    // The form, for tests and the window's pictures.
    Ui_CPossibleForceOverlapDock* getForm() const { return ui; }

public slots:
    void SlotRefreshData();

protected:
    void createWidgets() override;
    void readPutOffPanel() override;

private slots:
    void on_m_pCloseB_clicked();
    void on_m_pCreateB_clicked();
    void on_m_pSearchB_clicked();
    void on_m_pForcingList_itemSelectionChanged();
    void on_m_pFilterE_textChanged(const QString& text);
    void on_m_pZonesSubSetCB_clicked(bool checked);

private:
    CNubraSimulation* currentSimulation() const;

    CDockForm<Ui_CPossibleForceOverlapDock> ui{this};
    qint64 m_nSimulationId = -1;
    qint64 m_nViewId = -1;
    bool m_bZoneSubset = false;
    QVector<qint64> m_zoneSubset;
    bool m_bGuard = false;
};
