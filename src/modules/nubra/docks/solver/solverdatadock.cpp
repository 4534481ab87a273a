// CSolverDataDock: construction and destruction of the solver settings dock.
#include "modules/nubra/docks/solver/solverdatadock.h"

#include "core/documentgui.h"
#include "core/preferences.h"
#include "dialogs/dvectorlineedit.h"
#include "dialogs/fontscaling.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "modules/nubra/docks/solver/solverdatadockform.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBox>

// Carries the solver settings form from creation through binding to a case, refreshing and
// closing. The dock stores only the case's id and looks the case up again when it needs it, so a
// case that has gone shows as a null result instead of a stale pointer. m_bRefresh is raised
// around code that writes widgets, which keeps their change signals from being stored as edits. In
// batch mode the window's close event and the Close button both pass through settleBatchEdits
// before closeBatchDock ends the run.
CSolverDataDock::CSolverDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    Ui_CSolverDataDock::setupDock(this);
    setupWidgets();
}

// Defined here because the form's class is complete in this file, while the header only
// forward-declares it; destroying the form needs the complete class.
CSolverDataDock::~CSolverDataDock() = default;

void CSolverDataDock::createWidgets()
{
    // The order matters: the font update needs the widgets that setupUi creates, and
    // initializeData writes through the form's pointers.
    ui.reset(new Ui_CSolverDataDock);
    ui->setupUi(this);
    FontScaling().updateFont(this, false);
    initializeData();
}

namespace {

// The thirteen pages in tool-box order.
QVector<QWidget*> pages(const Ui_CSolverDataDock* ui)
{
    return {ui->m_pExecution, ui->m_pFlowCondition, ui->m_pNumericalScheme, ui->m_pTurbulenceModel,
            ui->m_pMPG,       ui->m_pChemistry,     ui->m_pStepsIterations, ui->m_pCutoff,
            ui->m_pCFL,       ui->m_pOutput,        ui->m_pLog,             ui->m_pReferenceValues,
            ui->m_pChimera};
}

// The nine tables in table-id order.
QVector<CTableWidget*> tables(const Ui_CSolverDataDock* ui)
{
    // The position in this list becomes the table's id, which SlotDeleteItem receives. Reordering
    // the entries would make a deletion act on another table's data.
    return {ui->m_pMFCFLTable,       ui->m_pTurbCFLTable,         ui->m_pNEQCFLTable,
            ui->m_pOutputFilesTable, ui->m_pComponentsTable,      ui->m_pOutputParametersTable,
            ui->m_pOutputScopeTable, ui->m_pLogFileTable,         ui->m_pLogParameterTable};
}

// Zones, bodies and formations: the kinds whose removal renames scopes.
bool isWholeItemKind(qint64 kind)
{
    // Compares for equality and does not test bits, so a combined mask such as 384 (128 + 256)
    // does not count.
    return kind == 128 || kind == 256 || kind == 512;
}

} // namespace

void CSolverDataDock::initializeData()
{
    m_nSimulationId = -1;
    prepareFixedWidgets();
    const QVector<CTableWidget*> list = tables(ui);
    for (int id = 0; id < list.size(); ++id) {
        CTableWidget* table = list[id];
        table->m_nId = id;
        connect(table, &CTableWidget::SignalDeleteItem, this, &CSolverDataDock::SlotDeleteItem);
        // Only the output scope table (6) and the log parameter table (8) get this dock as their
        // handler; the other seven get none.
        table->m_pHandler = (id == 6 || id == 8) ? this : nullptr;
    }
    ui->m_pOutputTabWidget->setCurrentIndex(0);
    ui->m_pLogTabWidget->setCurrentIndex(0);
    // Filling an empty combo moves its index from -1 to 0 and emits a change signal. The flag lets
    // the slots tell this from a choice by the user.
    m_bRefresh = true;
    fillOptionCombos();
    ui->m_pToolBox->setCurrentIndex(0);
    for (QWidget* move : {ui->m_pMoveOutputScopeUpB, ui->m_pMoveOutputScopeDownB, ui->m_pMoveLogParameterUpB,
                          ui->m_pMoveLogParameterDownB})
        move->hide();
    m_bRefresh = false;
}

void CSolverDataDock::setSimulationId(qint64 simulationId)
{
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    // A case of another module counts as unusable, just like a missing one. The early return below
    // leaves the bound id and the widgets' contents as they were.
    setIsUsable(simulation && simulation->getModuleType() == MODULE_NUBRA);
    if (!getIsUsable()) {
        hideDock();
        return;
    }
    // Only a shown dock asks the others to hide: a hidden dock follows the
    // active case without closing what the user has open.
    if (isVisible())
        emit SignalCloseExcept(this);
    if (simulationId == m_nSimulationId)
        SlotRefreshScopeNames();
    else
        m_nSimulationId = simulationId;
    // Runs for a new and for an unchanged id, and only after the id is stored, because it looks
    // the case up through m_nSimulationId.
    updateData();
}

void CSolverDataDock::setViewSimulationId(qint64, qint64 simulationId)
{
    setSimulationId(simulationId);
}

void CSolverDataDock::updateData()
{
    // The cast gives null both for a missing case and for one of another type, so both take the
    // clearing path.
    auto* simulation = dynamic_cast<CNubraSimulation*>(SimulationManager()->getSimulation(m_nSimulationId));
    ui->m_pToolBox->setEnabled(simulation != nullptr);
    if (!simulation) {
        clearData();
        return;
    }
    // In any open mode other than 0 the pages are disabled but still filled, so the values can be
    // read. The tool box itself stays enabled, which lets the user go on switching pages.
    const bool editable = simulation->getOpenMode() == 0;
    for (QWidget* page : pages(ui))
        page->setEnabled(editable);
    // The flag is a plain bool that does not count nesting. Code called before it is lowered must
    // leave it set, or the pages that follow would store what they display as edits.
    m_bRefresh = true;
    // The pages write their widgets here, in tool-box order.
    updateExecutionFlow(simulation);
    updateNumericalScheme(simulation);
    updateGasComponents(simulation);
    updateTurbulence(simulation);
    updateStepsCutoffCFL(simulation);
    refreshOutputFileList();
    refreshLogFileList();
    updateReferenceChimera(simulation);
    m_bRefresh = false;
    repaint();
}

// Other widgets keep the values of the last case shown; when updateData calls this, it has already
// disabled the whole tool box.
void CSolverDataDock::clearData()
{
    m_bRefresh = true;
    ui->m_pReactionsFileE->setText(QString());
    ui->m_pDominantComponentE->setText(QString());
    for (CTableWidget* table : tables(ui))
        table->setRowCount(0);
    m_bRefresh = false;
    repaint();
}

void CSolverDataDock::showSolver()
{
    show();
    emit SignalCloseExcept(this);
}

void CSolverDataDock::hideVyreData(bool hide)
{
    // The casts give the braced list one element type, which the loop cannot deduce from a mix of
    // widget classes.
    for (QWidget* widget : {static_cast<QWidget*>(ui->m_pNEQCFLT), static_cast<QWidget*>(ui->m_pUsedNEQCFLT),
                            static_cast<QWidget*>(ui->m_pUsedNEQCFLCB), static_cast<QWidget*>(ui->m_pInitialNEQCFLT),
                            static_cast<QWidget*>(ui->m_pInitialNEQCFLE), static_cast<QWidget*>(ui->m_pNEQCFLTable),
                            static_cast<QWidget*>(ui->m_pAddNEQCFLB)})
        widget->setVisible(!hide);
}

void CSolverDataDock::hideWidget(QWidget* page)
{
    page->hide();
    // removeItem does not delete the page, so the form's pointer stays valid and pages() can still
    // list it. A page already taken out gives -1, so a second call changes nothing more.
    const int index = ui->m_pToolBox->indexOf(page);
    if (index >= 0)
        ui->m_pToolBox->removeItem(index);
}

void CSolverDataDock::setBatchMode()
{
    setIsBatchMode(true);
    hideWidget(ui->m_pOutput);
    hideWidget(ui->m_pLog);
    for (QWidget* widget :
         {static_cast<QWidget*>(ui->m_pMCGPresetT), static_cast<QWidget*>(ui->m_pMCGPresetCB),
          static_cast<QWidget*>(ui->m_pDisableChemicalKineticsCB), static_cast<QWidget*>(ui->m_pReactionsFileT),
          static_cast<QWidget*>(ui->m_pReactionsFileE), static_cast<QWidget*>(ui->m_pReactionsFileB),
          static_cast<QWidget*>(ui->m_pDominantComponentT), static_cast<QWidget*>(ui->m_pDominantComponentE),
          static_cast<QWidget*>(ui->m_pComponentsTable), static_cast<QWidget*>(ui->m_pSetDefaultFractionB),
          static_cast<QWidget*>(ui->m_pRemoveComponentB), static_cast<QWidget*>(ui->m_pAddComponentB)})
        widget->hide();
}

void CSolverDataDock::handleMouseClick(DVector3D point, IVector3D index)
{
    Q_UNUSED(index);
    m_bRefresh = true;
    auto* simulation = dynamic_cast<CNubraSimulation*>(SimulationManager()->getSimulation(m_nSimulationId));
    if (!simulation) {
        m_bRefresh = false;
        return;
    }
    // The text is rounded to six significant digits while the unrounded point is stored: an x of
    // 1.23456789 shows as 1.23457.
    ui->m_pRefPointE->setText(QStringLiteral("%1 %2 %3")
                                  .arg(QString::number(point.x, 'g', 6), QString::number(point.y, 'g', 6),
                                       QString::number(point.z, 'g', 6)));
    // A pick is not an edit: it is stored directly and leaves no undo step.
    simulation->getSolver().setRefPoint(point);
    m_bRefresh = false;
    // One click ends the picking, so later clicks in the view do not move the reference point.
    withdrawMouseClickReceiver();
}

void CSolverDataDock::SlotSelectableDeleted(ISelectable* pSelectable)
{
    if (!isVisible() || !pSelectable)
        return;
    if (pSelectable->getSimulationId() == m_nSimulationId && isWholeItemKind(pSelectable->getMask()))
        SlotRefreshScopeNames();
}

void CSolverDataDock::SlotRefreshScopeNames()
{
    refreshOutputFileScope();
    refreshLogFileParameters();
}

void CSolverDataDock::SlotRefreshAll()
{
    if (isVisible())
        updateData();
}

bool CSolverDataDock::settleBatchEdits()
{
    CNubraSimulation* simulation = boundCase();
    if (!getIsBatchMode() || !simulation)
        return true;
    // Changes are found by comparing the case's serialized bytes with the saved ones. An edit that
    // the user has set back to its old value therefore raises no question, provided the bytes
    // match again.
    const QByteArray current = simulation->saveToByteArray();
    const QByteArray saved = simulation->getSavedSimulationBytes();
    if (current.size() == saved.size() && current == saved)
        return true;
    // Kept by id: the question's event loop may let the case go.
    const qint64 simulationId = simulation->getId();
    IDocumentGui* gui = DocumentGui();
    const QString path = simulation->getFilePath();
    // Without a GUI to ask, the answer counts as Cancel, so the dock stays open and the edits are
    // kept.
    const IDocumentGui::SaveAnswer_e answer =
        gui ? gui->askSaveChanges(tr("Solver"),
                                  tr("The solver settings were changed. Save them into the case?\n%1").arg(path))
            : IDocumentGui::SAVE_CANCEL;
    switch (answer) {
    case IDocumentGui::SAVE_SAVE: {
        // A save that fails has said why; the dock stays open with the edits.
        CModuleInterface* module = ModuleManager()->getModule(MODULE_NUBRA);
        // Uses only the path and the id, both fetched before the question, and no longer the case
        // pointer. A missing module gives false, like a failed save.
        return module && module->startSaveSimulation(path, simulationId);
    }
    case IDocumentGui::SAVE_DISCARD:
        // Nothing is rolled back in the case; true only lets the dock close without saving.
        return true;
    case IDocumentGui::SAVE_CANCEL:
        break;
    }
    return false;
}

void CSolverDataDock::closeBatchDock()
{
    // Unbound before hiding, so that a slot triggered by the hide or the exit no longer works on
    // the case.
    m_nSimulationId = -1;
    hide();
    WidgetManager()->startExit(true);
}

void CSolverDataDock::closeEvent(QCloseEvent* event)
{
    if (!getIsBatchMode()) {
        CDockWidget::closeEvent(event);
        return;
    }
    if (!settleBatchEdits()) {
        // An ignored close event makes Qt keep the window open, so the user can go on editing.
        event->ignore();
        return;
    }
    event->accept();
    closeBatchDock();
}

void CSolverDataDock::on_m_pCloseB_clicked()
{
    // Outside batch mode no question is asked, since the handlers have already stored the edits in
    // the case. With the id reset, the next setSimulationId binds afresh even for the same case.
    if (!getIsBatchMode()) {
        m_nSimulationId = -1;
        hide();
        return;
    }
    // hide() sends no close event, so the question has to be asked here as well as in closeEvent.
    if (settleBatchEdits())
        closeBatchDock();
}
