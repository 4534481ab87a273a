// CDravoSolverDataDock is the dock in which the user edits the solver settings
// of a Dravo case; the Dravo module shows it bound to the active simulation.
// It holds no copy of the settings: it shows the bound case's settings, and
// its simulation type decides what the form offers (heat transfer or
// ablation). Every edit is written back as one undoable action of the case.
#pragma once

#include "core/dvector3d.h"
#include "modules/unstructured/common/unstructuredsolverdatadock.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class CDravoSimulation;
class CDravoSolver;
class CSolverFilePages;
class ISelectable;
class QLineEdit;
class QTableWidget;
class QTableWidgetItem;

namespace Ui {
class CDravoSolverDataDock;
}

// Sets every widget of the list enabled or disabled (it shows or hides none).
void changeVisibilityTo(bool enabled, QList<QWidget*> widgets);

class CDravoSolverDataDock : public CUnstructuredSolverDataDock
{
    Q_OBJECT
    Q_INTERFACES(IMimeDataHandler)

public:
    // Builds the form, fills its vocabulary combo boxes and folds the
    // heat-transfer rows into the Materials page; hidden and bound to
    // nothing until the module shows it.
    explicit CDravoSolverDataDock(QWidget* parent);
    ~CDravoSolverDataDock() override;

    void initializeData();

    // Shows every setting of the bound case in its editor, writing nothing.
    void updateData() override;
    // Empties the file and ablation lists; the settings stay.
    void clearData();

    // Parameter drops on the output, table and log parameter tables: read,
    // and nothing changes.
    void handleMimeData(qint64 nId, const QMimeData* pMimeData) override;
    // A point picked in a view: nothing.
    void handleMouseClick(DVector3D point, IVector3D index) override;

    // One to three reals split at separator into a point; an empty text is
    // (999999, 999999, 999999) and ok. More than three parts, or a part that
    // is not a finite number, is not ok; missing components are 0.
    DVector3D extractPoint(QString text, QString separator, bool& ok) const;

    // The form, read by the dock's own code and by tests.
    Ui::CDravoSolverDataDock* form() const { return m_pUi; }

public slots:
    // Refills the dock from the bound case.
    void SlotRefreshAll() override;
    // A delete request of one of the seven tables (kind, DravoSolverTables_e):
    // file entries, the current entry's parameters by the stored positions
    // their rows carry, or the ablation cells emptied; one undo step.
    void SlotDeleteItem(QList<QTableWidgetItem*> items, qint64 kind) override;

    // The materials table (names and assigned blocks) and the current
    // material's editors with its decomposition-kinetics table.
    void refreshMaterialBlocksTable();
    void refreshCurrentMaterialData();
    void refreshAblationFileList();

    // Enable or disable the four linear-solver edits of one ablation system.
    void changeVisibilityOfAblation_DecompositionSystemTo(bool isEnabled, Ui::CDravoSolverDataDock* ui);
    void changeVisibilityOfAblation_gas_typeISystemTo(bool isEnabled, Ui::CDravoSolverDataDock* ui);
    void changeVisibilityOfAblation_grid_movementSystemTo(bool isEnabled, Ui::CDravoSolverDataDock* ui);

private slots:
    void on_m_pSimulationTypeCB_currentIndexChanged(int index);
    void on_m_pEOSCB_currentIndexChanged(int index);
    void on_m_pTimeMarchingCB_currentIndexChanged(int index);
    void on_m_pMethodCB_currentIndexChanged(int index);
    void on_m_pNSResDropT_clicked(bool checked);

    void on_m_pPressureE_editingFinished();
    void on_m_pTemperatureE_editingFinished();
    void on_m_pUnderRelaxationE_textEdited();
    void on_m_pKappaE_textEdited();
    void on_m_pRcpE_textEdited();
    void on_m_pVolSourceE_textEdited();
    void on_m_pStepsE_valueChanged(int value);
    void on_m_pTimeStepE_editingFinished();
    void on_m_pIterationE_valueChanged(int value);
    void on_m_pSaveEveryE_valueChanged(int value);
    void on_m_pSaveDirectoryE_editingFinished();
    void on_m_pNSResDropE_valueChanged(double value);
    void on_m_pRefLengthE_editingFinished();
    void on_m_pRefAreaE_editingFinished();
    void on_m_pRefVelocityE_editingFinished();
    void on_m_pRefMomentsLengthE_editingFinished();
    void on_m_pRefMomentsPointE_editingFinished();

    // Ablation: linear-solver settings, surface recession, property tables,
    // permeabilities and the decomposition-kinetics table.
    void on_m_pSurfaceRecessionB_clicked();
    void on_m_pablation_decompositionKspTypeE_textEdited();
    void on_m_pablation_decompositionPcTypeE_textEdited();
    void on_m_pablation_decompositionRtolE_textEdited();
    void on_m_pablation_decompositionMaxE_textEdited();
    void on_m_pAblation_energy_eqKspTypeE_textEdited();
    void on_m_pAblation_energy_eqPcTypeE_textEdited();
    void on_m_pAblation_energy_eqRtolE_textEdited();
    void on_m_pAblation_energy_eqIterE_textEdited();
    void on_m_pAblation_gas_typeIKspTypeE_textEdited();
    void on_m_pAblation_gas_typeIPcTypeE_textEdited();
    void on_m_pAblation_gas_typeIRtolE_textEdited();
    void on_m_pAblation_gas_typeIMaxIterE_textEdited();
    void on_m_pAblation_grid_movementKspTypeE_textEdited();
    void on_m_pAblation_grid_movementPcTypeE_textEdited();
    void on_m_pAblation_grid_movementRtolE_textEdited();
    void on_m_pAblation_grid_movementMaxIterE_textEdited();
    void on_m_pVirginTableE_editingFinished();
    void on_m_pCharTableE_editingFinished();
    void on_m_pGasTableE_editingFinished();
    void on_m_pBTableE_editingFinished();
    void on_m_pVirginTableB_clicked();
    void on_m_pCharTableB_clicked();
    void on_m_pGasTableB_clicked();
    void on_m_pBTableB_clicked();
    void on_m_pPermVE_textEdited();
    void on_m_pPorosityE_textEdited();
    void on_m_pPermCE_textEdited();
    void on_m_pAddAblationFilesB_clicked();
    void on_m_pRemoveAblationFilesB_clicked();
    void on_m_pAblationFilesTable_itemChanged(QTableWidgetItem* item);

    // Materials and their blocks.
    void on_m_pMaterialCountE_editingFinished();
    void on_m_pCurrentMaterialCB_currentIndexChanged(int index);
    void on_m_pMaterialBlocksTable_cellChanged(int row, int column);
    void on_m_pMaterialBlocksTable_cellDoubleClicked(int row, int column);

private:
    // The file pages' shared logic on this dock's widgets.
    void initializeFilePages();
    // A linear-solver type as typed (empty unsets) under the system's key.
    void storeSolverText(QLineEdit* edit, const char* key);
    // A current-material value in one undo step; nothing while filling,
    // unbound or without a current material.
    void storeMaterial(const std::function<void(CDravoSolver&, qint64)>& store);
    // A typed material number: empty unsets, a text that is no finite
    // number stores nothing.
    void storeMaterialNumber(QLineEdit* edit, void (CDravoSolver::*setter)(qint64, double));
    void storeMaterialPath(QLineEdit* edit, void (CDravoSolver::*setter)(qint64, const QString&));
    void browseMaterialPath(QLineEdit* edit, const QString& caption);
    // The material box from the settings, material 0 current.
    void fillMaterialBox();
    // The name of a block item, "Block <id>" for an id the case lacks.
    QString blockName(qint64 itemId) const;

    // Moves the heat-transfer rows into a container on the Materials page
    // and takes their page out of the tool box.
    void foldHeatTransferPage();
    // Enables the step and time-step rows for an unsteady time marching.
    void applyTimeMarching(int value);
    // Rebuilds the time-marching combo for the mode, under the guard.
    void fillTimeMarching(bool ablation);
    // The bound case, whether or not the dock is filling its editors.
    CDravoSimulation* boundSimulation() const;
    // The bound case while the dock is not filling its editors; else null.
    CDravoSimulation* editedSimulation() const;
    // One undo step storing key in the bound case's Dravo settings.
    template <typename T>
    void store(const QString& key, T value, T def);
    // An editing-finished number: only text the user edited since the fill,
    // holding a finite number (at least 0 when asked); an empty text stores
    // the default when emptyUnsets, else nothing.
    void storeEditedNumber(QLineEdit* edit, const QString& key, double def, bool emptyUnsets,
                           bool notNegative = false);
    // A typed number: each text that converts, an empty text unsets.
    void storeTypedNumber(QLineEdit* edit, const QString& key);
    // A typed base-10 integer: each text that converts, an empty text unsets.
    void storeTypedInteger(QLineEdit* edit, const QString& key);
    // A moment vector read with commas, else with blanks.
    void storeMoment(QLineEdit* edit, bool point);

    void createWidgets() override;
    qint64 solverModuleType() const override;

    CDockForm<Ui::CDravoSolverDataDock> m_pUi{this};
    qint64 m_nCurrentMaterialIndex = 0;
    qint64 m_nMaxMaterialCount = 1;
};
