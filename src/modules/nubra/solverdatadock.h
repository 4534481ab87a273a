// CSolverDataDock is the dock in which the user edits the simulation-wide
// settings of a Nubra case: execution defaults, flow condition, schemes,
// physics models, steps, cutoffs, CFL schedules, output, log, reference
// values and chimera options, on the thirteen pages of one form.
#pragma once

#include "core/ivector3d.h"
#include "dialogs/mimedatahandler.h"
#include "docks/dockwidget.h"

#include <QList>
#include <QStringList>
#include <QVector>

class Ui_CSolverDataDock;
class QTableWidgetItem;

class CSolverDataDock : public CDockWidget, public IMimeDataHandler
{
    Q_OBJECT

public:
    // Builds the form, gives every widget the application font and brings
    // the dock to its start-up state.
    explicit CSolverDataDock(QWidget* parent);
    ~CSolverDataDock() override;

    // The start-up state of the form's controls.
    void initializeData();
    void handleMimeData(qint64 nId, const QMimeData* pMimeData) override;

    // Binds the dock to the simulation and refreshes it; hides it when the
    // registry holds no simulation of that id. The view id is not used.
    void setSimulationId(qint64 simulationId);
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    qint64 getSimulationId() const { return m_nSimulationId; }
    // Refills every widget from the bound simulation; empties the lists and
    // disables the pages when there is none.
    void updateData();
    // Empties the list-like widgets.
    void clearData();
    // Shows the dock and hides every other dock.
    void showSolver();
    // Hides (true) or shows (false) the widgets of the NEQ CFL ramp.
    void hideVyreData(bool hide);
    // The form shown alone from the command line.
    void setBatchMode();
    // Takes a point picked in a 3D view as the reference point; no undo step.
    void handleMouseClick(DVector3D point, IVector3D index) override;

    // Adds output scope entries for dropped items to the current output
    // file: the whole items with one data kind asked for the whole drop,
    // then one index range per range item.
    void appendOutputItems(const QVector<qint64>& wholeItems, const QVector<qint64>& rangeItems,
                           const QVector<IVector3D>& rangeMinima, const QVector<IVector3D>& rangeMaxima);
    // Pairs each chosen log parameter with each dropped item in the current
    // log file.
    void appendLogItems(const QVector<qint64>& items);
    // Rebuild the output scope table and the log parameter table of the
    // current files.
    void refreshOutputFileScope();
    void refreshLogFileParameters();

public slots:
    void SlotDeleteItem(QList<QTableWidgetItem*> pTableWidgetItemList, qlonglong nTableId);
    void SlotSelectableDeleted(ISelectable* pSelectable);
    void SlotRefreshScopeNames();
    void SlotRefreshAll();
    void on_m_pCloseB_clicked();

protected:
    // Hides the page and takes it out of the tool box.
    void hideWidget(QWidget* page);
    // The relaxation bounds, the cutoff rows, the physical-model choice,
    // the chimera combos indexed by setting and the suitability rows.
    void prepareFixedWidgets();
    // Fills every option combo from its code and text lists once.
    void fillOptionCombos();
    // The current row of the output or log file table when it names a file
    // of the case; -1 otherwise.
    qint64 currentOutputFile() const;
    qint64 currentLogFile() const;
    // The log parameters the user picks, in the order picked; empty when
    // cancelled.
    QStringList chooseLogParameters() const;

    Ui_CSolverDataDock* ui = nullptr;
    // The bound simulation; -1 for none.
    qint64 m_nSimulationId = -1;
    // Set while the dock writes its widgets, so that their change signals do
    // not turn into edits.
    bool m_bRefresh = false;
    // The component indices that the current reaction file names.
    QVector<qint64> m_vValidComponentList;
};
