// CSelkaSolverDataDock is the dock in which the user edits the solver settings
// of a Selka case; the Selka module shows it bound to the active simulation.
// It holds no copy of the settings: it shows the bound case's settings and
// writes every edit back as an undoable action of that case.
#pragma once

#include "docks/dockwidget.h"

#include <QMap>
#include <QString>

namespace Ui {
class CSelkaSolverDataDock;
}

class CSelkaSolverDataDock : public CDockWidget
{
    Q_OBJECT

public:
    // Builds the form and fills its vocabulary combo boxes; hidden and bound
    // to nothing until the module shows it.
    explicit CSelkaSolverDataDock(QWidget* parent);
    ~CSelkaSolverDataDock() override;

    // Binds the dock to a Selka simulation (-1: none) and refills it. Does
    // nothing while the dock is hidden; hides it for a simulation that is not
    // a Selka case.
    void setSimulationId(qint64 simulationId);
    qint64 getSimulationId() const { return m_nSimulationId; }
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;

    // Shows every setting of the bound case in its editor, writing nothing.
    void updateData();

    // The form, read by the dock's own code and by tests.
    Ui::CSelkaSolverDataDock* form() const { return m_pUi; }

public slots:
    // Refills a visible dock from the bound case.
    void SlotRefreshAll();

private slots:
    void on_m_pCloseB_clicked();

private:
    void initializeData();
    // Widget state that follows the flow entry mode, the free-stream state
    // entry and the flow regime.
    void applyFlowEntryMode(int mode);
    void applyStateEntry(bool useISA);
    void applyFlowRegime(int regime);
    // Fills a combo with one entry per value, showing the value's display name.
    static void fillCombo(class QComboBox* combo, const QVector<int>& values, const QStringList& names);

    Ui::CSelkaSolverDataDock* m_pUi = nullptr;
    qint64 m_nSimulationId = -1;
    bool m_bUpdating = false;
    QMap<QString, double> m_mapDefaultFraction;
};
