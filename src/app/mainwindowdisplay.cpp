// CMainWindow: the display commands on the selection of the active view
// (visibility, display type, colours, variables, threshold, transparency),
// the mirror and periodic copies, the demotion mode, unify and the status bar.
#include "app/mainwindow.h"

#include "app/internal/actionbracket.h"
#include "app/internal/mainwindowui.h"
#include "app/internal/slicedstep.h"
#include "app/internal/waitcursor.h"
#include "colormap/annotationcolormap.h"
#include "core/documentgui.h"
#include "core/eventturns.h"
#include "core/filerefusal.h"
#include "core/preferences.h"
#include "dialogs/colormapdialog.h"
#include "dialogs/displayextensiondialog.h"
#include "dialogs/variabledialog.h"
#include "dialogs/vectordialog.h"
#include "io/memorymanager.h"
#include "io/taskrun.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "selectables/selectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/computingscope.h"
#include "simulation/drawable.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "variables/formulavaluescache.h"
#include "variables/solutionvariable.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"
#include "widgets/rangeslider.h"
#include "widgets/sliderwithvalue.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTreeWidgetItem>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

bool CMainWindow::getApplyToChildren() const
{
    return !m_bExiting && m_pApplyToChildrenA && m_pApplyToChildrenA->isChecked();
}

void CMainWindow::applyToSelection(const std::function<void(ISelectable*, bool)>& operation)
{
    // While exiting, the command surface is on its way to deletion.
    if (m_bExiting)
        return;
    if (getSelectedSelectable(-1, -1).isEmpty())
        return;
    CWaitCursor wait;
    // Taken again: the event loop may have changed or deleted what was selected.
    const QVector<ISelectable*> selection = getSelectedSelectable(-1, -1);
    if (selection.isEmpty())
        return;
    const bool children = getApplyToChildren();
    takeSlicedStep(getActiveSimulation(-1), selection.size(),
                   [&](int i) { operation(selection.at(i), children); });
    // A display type or colour set over thousands of blocks builds their
    // display lists again: the paint that follows spreads that over frames,
    // so the window does not wait for it here.
    refreshViewAfterStep(getActiveViewId());
}

void CMainWindow::takeSlicedStep(ISimulation* simulation, int count, const std::function<void(int)>& piece)
{
    if (!simulation) {
        for (int i = 0; i < count; ++i)
            piece(i);
        return;
    }
    const CSlicedStep step(simulation);
    const CEventTurns::CScope turns;
    for (int i = 0; i < count; ++i) {
        piece(i);
        CEventTurns::take();
    }
}

void CMainWindow::setSelectableVisible(bool visible)
{
    if (m_bExiting || getSelectedSelectable(-1, -1).isEmpty())
        return;
    CWaitCursor wait;
    // Taken again: the event loop may have changed or deleted what was selected.
    const QVector<ISelectable*> selection = getSelectedSelectable(-1, -1);
    if (selection.isEmpty())
        return;
    ISimulation* simulation = getActiveSimulation(-1);
    const qint64 simulationId = simulation ? simulation->getId() : -1;
    const bool children = getApplyToChildren();
    // The command sets nothing but the visible flags of the selection's
    // drawables: its undo step keeps the flags that turned, which a
    // snapshot of a case of thousands of blocks would take longer to save
    // than the command itself. A drawable reached twice (a selected child)
    // keeps the flag it had first. A selectable that keeps its visibility
    // elsewhere takes a snapshot as every other command does (the step of
    // flags is then left to the bracket).
    std::optional<CActionBracket> bracket;
    if (!std::all_of(selection.begin(), selection.end(),
                     [](const ISelectable* s) { return s->getIsVisibleInDrawables(); }))
        bracket.emplace(simulation);
    std::vector<std::pair<IDrawable*, bool>> first;
    for (ISelectable* selectable : selection) {
        if (selectable->getSimulationId() == simulationId)
            for (IDrawable* drawable : selectable->getDrawableList(true))
                first.emplace_back(drawable, drawable->getVisibleFlag());
        selectable->setVisible(visible, children);
    }
    std::stable_sort(first.begin(), first.end(),
                     [](const auto& a, const auto& b) { return std::less<IDrawable*>()(a.first, b.first); });
    first.erase(std::unique(first.begin(), first.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                first.end());
    ISimulation::VisibleFlags before;
    for (const auto& flag : first)
        if (flag.first->getVisibleFlag() != flag.second)
            before.append({flag.first->getId(), flag.second});
    if (simulation)
        simulation->addVisibilityStep(before);
    // Blocks shown for the first time build their display lists: the paint
    // that follows spreads that over frames, so the window does not wait
    // for it here.
    refreshViewAfterEvents(getActiveViewId());
}

void CMainWindow::setSelectableNodeVisible(bool visible)
{
    applyProperty(&ISelectable::setNodeVisible, visible);
}

void CMainWindow::setSelectableOnNodes(bool onNodes)
{
    applyProperty(&ISelectable::setDisplayOnNodes, onNodes);
}

void CMainWindow::setSelectableShowHoles(bool show)
{
    applyProperty(&ISelectable::setShowHoles, show);
}

void CMainWindow::setSelectableDisplay(DisplayType_e type)
{
    applyProperty(&ISelectable::setDisplayType, type);
}

void CMainWindow::setSelectableGeometricColor(bool geometric)
{
    applyProperty(&ISelectable::setGeometricColor, geometric);
}

void CMainWindow::setSelectableColor(bool wireframe)
{
    if (wireframe)
        applyProperty(&ISelectable::setWireframeColor, m_cWireframeColor);
    else
        applyProperty(&ISelectable::setShadeColor, m_cShadeColor);
}

void CMainWindow::setSelectableThickness(double thickness)
{
    applyProperty(&ISelectable::setLineThickness, thickness);
}

void CMainWindow::setSelectableColormap(CColormap colormap)
{
    applyProperty(&ISelectable::setColormap, colormap);
}

void CMainWindow::setSelectableColormapRange(QPointF range)
{
    applyProperty(&ISelectable::setColormapRange, range);
}

void CMainWindow::setSelectableThresholdEnable(bool enabled)
{
    applyProperty(&ISelectable::setThresholdEnabled, enabled);
}

void CMainWindow::setSelectableThresholdRange(QPointF range)
{
    applyProperty(&ISelectable::setThresholdRange, range);
}

void CMainWindow::setSelectableAlpha(qint64 alpha)
{
    if (m_bExiting || getTransparencyTargets().isEmpty())
        return;
    CWaitCursor wait;
    // Taken again: the event loop may have changed or deleted them.
    const QVector<ISelectable*> list = getTransparencyTargets();
    const bool children = getApplyToChildren();
    // Thousands of blocks set in slices, one undo step; the views draw it
    // at their next paint, after the events waiting.
    takeSlicedStep(getActiveSimulation(-1), list.size(), [&](int i) { list.at(i)->setAlphaValue(alpha, children); });
    refreshViewAfterStep(getActiveViewId());
}

void CMainWindow::warnIfBeyondMemoryLimit(qint64 simulationId, qint64 viewId, const QString& field) const
{
    const long long limit = Preferences()->getMemoryLimitByte();
    if (limit <= 0)
        return;
    IGrid* grid = GridManager()->getGrid(simulationId, -1, -1,
                                         SimulationManager()->getSimulationTimeCode(viewId, simulationId, false));
    if (!grid)
        return;
    const long long points = grid->getNodeCount();
    grid->Dispose();
    const long long needed = points * qint64(sizeof(double));
    const long long used = MemoryManager()->getMemoryUsageTotal();
    if (points <= 0 || needed + used <= limit)
        return;
    const QString title = QStringLiteral("Memory Limit");
    const QString text = CFileRefusal::memoryLimit(field, needed, limit, used);
    if (IDocumentGui* gui = DocumentGui())
        gui->showWarningMessage(title, text);
    else
        QMessageBox::warning(nullptr, title, text);
}

namespace
{

// A view's simulation shown at a time code.
struct SShownStep
{
    qint64 viewId = -1;
    qint64 simulationId = -1;
    double timeCode = -1.0;
};

// The formula values the shown blocks of these steps colour by and the
// table does not keep, evaluated as one computation of the window: true
// when they all were (or none was missing), false when the user stopped
// it, the kept values then put back as they were before it.
bool evaluateShownFormulaValues(const QVector<SShownStep>& steps)
{
    struct SPending
    {
        qint64 variableId;
        qint64 simulationId;
        qint64 itemId;
        double timeCode;
        bool operator==(const SPending& other) const
        {
            return variableId == other.variableId && simulationId == other.simulationId && itemId == other.itemId
                   && timeCode == other.timeCode;
        }
    };
    QVector<SPending> pending;
    QVector<qint64> simulations;
    for (const SShownStep& step : steps) {
        for (ISelectable* selectable : SelectableManager()->getVisibleSelectableList(step.viewId, step.simulationId, -1)) {
            const SPending block{selectable->getScalarVariable(), step.simulationId, selectable->getItemId(),
                                 step.timeCode};
            const IVariable* variable = block.variableId == -1 ? nullptr : VariableManager()->getVariable(block.variableId);
            if (block.itemId == -1 || !variable || !variable->getIsExpression() || pending.contains(block))
                continue;
            // Values the table keeps need no computation.
            ISolution* solution = SolutionManager()->getSolution(block.variableId, block.simulationId, block.itemId,
                                                                 block.timeCode, IVector3D(1, 1, 1),
                                                                 IVector3D(32000, 32000, 32000));
            const auto* computed = dynamic_cast<CSolutionVariable*>(solution);
            const bool missing = computed && !computed->getEvaluatedValues();
            if (solution)
                solution->Dispose();
            if (!missing)
                continue;
            pending.append(block);
            if (!simulations.contains(block.simulationId))
                simulations.append(block.simulationId);
        }
    }
    if (pending.isEmpty())
        return true;
    const CFormulaValuesCache::Entries keptBefore = FormulaValuesCache().entries();
    // One busy window over all of them; the views of every simulation
    // concerned keep their picture meanwhile.
    const QString label = CComputingScope::label(pending.first().variableId);
    std::vector<std::unique_ptr<CComputingScope>> scopes;
    for (qint64 simulationId : qAsConst(simulations))
        scopes.push_back(std::make_unique<CComputingScope>(simulationId, label));
    bool stopped = false;
    for (int step = 0; step < pending.size() && !stopped; ++step) {
        CComputationTask::CScope::setSteps(step, pending.size());
        const SPending& block = pending.at(step);
        ISolution* solution = SolutionManager()->getSolution(block.variableId, block.simulationId, block.itemId,
                                                             block.timeCode, IVector3D(1, 1, 1),
                                                             IVector3D(32000, 32000, 32000));
        // Kept by the evaluation for the paint.
        if (auto* computed = dynamic_cast<CSolutionVariable*>(solution); computed && !computed->getEvaluatedValues())
            computed->evaluateAll();
        if (solution)
            solution->Dispose();
        stopped = CComputationTask::CScope::stopped();
    }
    while (!scopes.empty())
        scopes.pop_back();
    if (stopped)
        FormulaValuesCache().restore(keptBefore);
    return !stopped;
}

} // namespace

bool CMainWindow::prepareFormulaValues(qint64 viewId, qint64 simulationId, double timeCode)
{
    if (m_bExiting || CTaskRun::isAnyRunning())
        return true;
    return evaluateShownFormulaValues({SShownStep{viewId, simulationId, timeCode}});
}

bool CMainWindow::prepareShownFormulaValues()
{
    if (m_bExiting || CTaskRun::isAnyRunning())
        return true;
    QVector<SShownStep> steps;
    for (qint64 simulationId : SimulationManager()->getSimulationIdList())
        for (qint64 viewId : SimulationManager()->getSimulationViewIdList(simulationId))
            steps.append(SShownStep{viewId, simulationId,
                                    SimulationManager()->getSimulationTimeCode(viewId, simulationId, false)});
    return evaluateShownFormulaValues(steps);
}

void CMainWindow::setSelectableVariableId(VariableType_e type, qint64 variableId)
{
    if (m_bExiting)
        return;
    if (!getOglViewer(m_nActiveViewIndex))
        return;
    ISimulation* simulation = getActiveSimulation(-1);
    const qint64 viewId = getActiveViewId();
    const qint64 simulationId = simulation ? simulation->getId() : -1;
    if (viewId == -1 || simulationId == -1)
        return;
    if (getSelectedSelectable(-1, -1).isEmpty())
        return;
    IVariable* variable = nullptr;
    if (variableId != -1) {
        if (VariableManager()->getIndex(variableId) < 0)
            return;
        variable = VariableManager()->getVariable(variableId);
        if (!variable)
            return;
    }

    CWaitCursor wait;
    if (variable && type != VARIABLE_THRESHOLD)
        warnIfBeyondMemoryLimit(simulationId, viewId, variable->getName());
    QPointF range(0.0, 100.0);
    if (variable && type != VARIABLE_VECTOR) {
        // The variable's values computed while the window paints.
        const CComputingScope computing(simulationId, CComputingScope::label(variableId));
        range = variable->getRange(viewId, simulationId, -1);
        // Cancelled in the busy window: every block keeps what it had.
        if (CComputationTask::CScope::stopped())
            return;
    } else if (variable) {
        // The arrows read a vector over whole blocks: a formula's gradient
        // fields are computed here, while the window paints, with the busy
        // window's Cancel, and stay held for the paint, which would
        // otherwise compute them itself and hold the window.
        const CComputingScope computing(simulationId, CComputingScope::label(variableId));
        QSet<qint64> items;
        QVector<qint64> blocks;
        for (ISelectable* selectable : getSelectedSelectable(viewId, simulationId)) {
            const qint64 item = selectable->getItemId();
            if (item != -1 && !items.contains(item)) {
                items.insert(item);
                blocks.append(item);
            }
        }
        const double timeCode = SimulationManager()->getSimulationTimeCode(viewId, simulationId, false);
        for (int step = 0; step < blocks.size(); ++step) {
            const qint64 item = blocks.at(step);
            CComputationTask::CScope::setSteps(step, blocks.size());
            if (CComputationTask::CScope::stopped())
                break;
            if (ISolution* solution =
                    SolutionManager()->getSolution(variableId, simulationId, item, timeCode, IVector3D(1, 1, 1),
                                                   IVector3D(32000, 32000, 32000)))
                solution->Dispose();
        }
        // Cancelled in the busy window: the arrows keep the variable they had.
        if (CComputationTask::CScope::stopped())
            return;
    }
    // Taken after the event loops ran (the dialog's, the computation's),
    // which may have changed the selection.
    const QVector<ISelectable*> selection = getSelectedSelectable(viewId, simulationId);
    if (selection.isEmpty() || SimulationManager()->getSimulation(simulationId) != simulation
        || (variable && VariableManager()->getVariable(variableId) != variable))
        return;
    const CSlicedStep step(simulation);
    if (type == VARIABLE_SCALAR)
        simulation->m_viewVariableMap[viewId] = variableId;
    const bool children = getApplyToChildren();
    // Thousands of blocks set in slices, the window's events running between
    // them; the views keep their picture until the step ends.
    const CEventTurns::CScope turns;
    for (ISelectable* selectable : selection) {
        switch (type) {
        case VARIABLE_SCALAR:
            selectable->setScalarVariable(variableId, children);
            // The colormap spans the selection's values, not each block's own.
            selectable->setBindColormapToLocalRange(false, children);
            break;
        case VARIABLE_VECTOR:
            selectable->setVectorVariable(variableId, children);
            break;
        case VARIABLE_THRESHOLD:
            selectable->setThresholdVariable(variableId, children);
            selectable->setThresholdRange(range, children);
            break;
        }
        CEventTurns::take();
    }
    if (type == VARIABLE_SCALAR) {
        if (m_pBindLocalC)
            m_pBindLocalC->setCheckState(Qt::Unchecked);
        // Fitted to the values the blocks draw, which each block prepares
        // here from the values read above (the paint then draws them as
        // prepared): the union of the blocks' own, then the fitted colormap
        // set on each.
        QPointF fit = SelectableManager()->getSelectableRange({}, true);
        auto widen = [&fit](const QPointF& own) {
            fit = QPointF(std::min(fit.x(), own.x()), std::max(fit.y(), own.y()));
        };
        for (ISelectable* selectable : selection) {
            widen(SelectableManager()->getSelectableRange({selectable}, true));
            // With "Apply to children" the parts attached to a block took the
            // variable too, and their values count (an unstructured block's
            // entry draws nothing itself: its boundary faces draw it).
            if (children)
                for (IDrawable* drawable : selectable->getDrawableList(true))
                    if (drawable->getVisible() && drawable->getScalarVariable() != -1)
                        widen(drawable->getPreparedVariableRange());
            CEventTurns::take();
        }
        CColormap colormap = m_cColormap;
        // No selected item with a local range gives an empty union: the
        // colormap keeps the range it has.
        if (fit.x() <= fit.y())
            colormap.setRange(fit);
        for (ISelectable* selectable : selection) {
            selectable->setColormap(colormap, children);
            CEventTurns::take();
        }
    }
    // Blocks coloured anew build their display lists again: the paint that
    // follows the step (at its end) spreads that over frames, so the window
    // does not wait for it here.
}

void CMainWindow::SlotBindLocalRange(bool bBind)
{
    if (m_bExiting)
        return;
    const qint64 viewId = getActiveViewId();
    const qint64 simulationId = getActiveSimulationId(viewId);
    if (viewId == -1 || simulationId == -1)
        return;
    const bool children = getApplyToChildren();
    const QVector<ISelectable*> selection = SelectableManager()->getSelectedSelectableList(viewId, simulationId, -1);
    // In slices over thousands of blocks, one undo step (none without a
    // selection, which changes nothing).
    if (!selection.isEmpty())
        takeSlicedStep(SimulationManager()->getSimulation(simulationId), selection.size(),
                       [&](int i) { selection.at(i)->setBindColormapToLocalRange(bBind, children); });
    if (m_pBindLocalC)
        m_pBindLocalC->setCheckState(bBind ? Qt::Checked : Qt::Unchecked);
    refreshViewAfterStep(viewId);
}

// ---------------------------------------------------------------------------
// Property slots of the display menu and toolbars

void CMainWindow::SlotShow() { setSelectableVisible(true); }
void CMainWindow::SlotHide() { setSelectableVisible(false); }
void CMainWindow::SlotOutlineDisplay() { setSelectableDisplay(DISPLAY_OUTLINE); }
void CMainWindow::SlotWireframeDisplay() { setSelectableDisplay(DisplayType_e(1)); }
void CMainWindow::SlotShadedDisplay() { setSelectableDisplay(DisplayType_e(2)); }
void CMainWindow::SlotShadedWireframeDisplay() { setSelectableDisplay(DisplayType_e(3)); }
void CMainWindow::SlotContourDisplay() { setSelectableDisplay(DisplayType_e(4)); }
void CMainWindow::SlotNodeDisplay() { setSelectableDisplay(DisplayType_e(5)); }
void CMainWindow::SlotVectorDisplay() { setSelectableDisplay(DisplayType_e(6)); }
void CMainWindow::SlotGridOnNode() { setSelectableOnNodes(true); }
void CMainWindow::SlotGridOnCellCenter() { setSelectableOnNodes(false); }
void CMainWindow::SlotShowNodes() { setSelectableNodeVisible(true); }
void CMainWindow::SlotHideNodes() { setSelectableNodeVisible(false); }
void CMainWindow::SlotShowHoles() { setSelectableShowHoles(true); }
void CMainWindow::SlotHideHoles() { setSelectableShowHoles(false); }
void CMainWindow::SlotGeometryColor() { setSelectableGeometricColor(true); }
void CMainWindow::SlotScalarColor() { setSelectableGeometricColor(false); }

void CMainWindow::SlotTransparency()
{
    if (m_bExiting)
        return;
    setSelectableAlpha(100 - (m_pTransparencySlider ? m_pTransparencySlider->value() : 0));
}

void CMainWindow::SlotAlphaChanged()
{
    SlotTransparency();
}

// ---------------------------------------------------------------------------
// Colours, line thickness, display extension

void CMainWindow::SlotWireframeColor()
{
    const QColor chosen = QColorDialog::getColor(m_cWireframeColor, nullptr, QString(),
                                                 QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid() || m_bExiting)
        return;
    m_cWireframeColor = chosen;
    setSelectableColor(true);
}

void CMainWindow::SlotShadedColor()
{
    const QColor chosen = QColorDialog::getColor(m_cShadeColor, nullptr, QString(),
                                                 QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid() || m_bExiting)
        return;
    m_cShadeColor = chosen;
    setSelectableColor(false);
}

void CMainWindow::SlotLineThickness()
{
    const QVector<ISelectable*> targets = getSelectedSelectable(-1, -1);
    if (m_bExiting || targets.isEmpty())
        return;
    double proposed = targets.first()->getLineThickness();
    if (proposed == -1.0)
        proposed = double(float(Preferences()->getParameterDouble(QStringLiteral("Display.LineThickness"), 2.0)));
    bool ok = false;
    const double thickness = QInputDialog::getDouble(this, QStringLiteral("Line Thickness"),
                                                     QStringLiteral("Enter line thickness:"), proposed, 0.1, 10.0, 1,
                                                     &ok);
    if (ok)
        setSelectableThickness(thickness);
}

void CMainWindow::SlotRainbowColor()
{
    const qint64 viewId = getActiveViewId();
    if (m_bExiting || !getOglViewer(m_nActiveViewIndex) || viewId == -1 || getSelectedSelectable(-1, -1).isEmpty())
        return;
    CWaitCursor wait;
    // Taken again: the event loop may have changed the selection.
    const QVector<ISelectable*> targets = getSelectedSelectable(-1, -1);
    if (targets.isEmpty())
        return;
    CColormap colormap;
    colormap.m_eName =
        ColormapName_e(Preferences()->getParameterInt(QStringLiteral("Display.DefaultColormap"), 17));
    colormap.setRange(QPointF(0.0, 1.0));
    const int count = targets.size();
    const auto colour = [&](int i) {
        const QColor color = colormap.getColor(double(i) / double(count));
        targets[i]->setWireframeColor(color, false);
        targets[i]->setShadeColor(color, false);
    };
    // Thousands of blocks coloured in slices; the views keep their picture
    // until the step ends.
    takeSlicedStep(getActiveSimulation(-1), count, colour);
    refreshViewAfterStep(viewId);
}

void CMainWindow::SlotDisplayExtension()
{
    const qint64 viewId = getActiveViewId();
    const qint64 simulationId = getActiveSimulationId(viewId);
    if (m_bExiting || viewId == -1 || simulationId == -1)
        return;
    {
        CDisplayExtensionDialog dialog(nullptr);
        dialog.setViewSimulationId(viewId, simulationId);
        dialog.exec();
    }
    updateMirrorDisplayActions();
}

// ---------------------------------------------------------------------------
// Scalar, vector and threshold variables

qint64 CMainWindow::findVariable(qint64 type, const QString& name)
{
    CVariableDialog dialog(nullptr);
    dialog.m_nVariableType = type;
    dialog.setSimulationId(getActiveSimulationId(-1));
    dialog.setEditMode(false);
    QTreeWidgetItem typed;
    typed.setText(0, name);
    dialog.setVariableId(&typed);
    return dialog.m_nVariableId;
}

void CMainWindow::browseVariable(VariableType_e type)
{
    if (m_bExiting || getActiveSimulationId(-1) == -1)
        return;
    // Thresholds are scalars; only the scalar may be cleared with "None".
    CVariableDialog dialog(nullptr);
    dialog.m_nVariableType = type == VARIABLE_VECTOR ? 1 : 0;
    dialog.setSimulationId(getActiveSimulationId(-1));
    dialog.setEditMode(false);
    dialog.setAllowNone(type == VARIABLE_SCALAR);
    if (dialog.exec() == QDialog::Accepted)
        setSelectableVariableId(type, dialog.m_nVariableId);
}

namespace {

// Runs the typed name of the edit through the variable lookup and sets the
// variable found, or reports the name; the edit's signals stay blocked
// meanwhile, so that the message box does not end its editing a second time.
template <typename Lookup, typename Apply>
void enterTypedVariable(QLineEdit* edit, bool simulationActive, const QString& what, Lookup lookup, Apply apply)
{
    if (!edit)
        return;
    const QSignalBlocker blocker(edit);
    const QString name = edit->text();
    if (name.isEmpty() || !simulationActive)
        return;
    const qint64 id = lookup(name);
    if (id == -1) {
        QMessageBox::critical(nullptr, QStringLiteral("Invalid Value"),
                              QStringLiteral("This is not a valid value for the %1.").arg(what));
        return;
    }
    apply(id);
}

} // namespace

void CMainWindow::SlotOnScalarFunctionEntered()
{
    if (m_bExiting)
        return;
    enterTypedVariable(
        m_pScalarE, getActiveSimulationId(-1) != -1, QStringLiteral("scalar"),
        [this](const QString& name) { return findVariable(0, name); },
        [this](qint64 id) { setSelectableVariableId(VARIABLE_SCALAR, id); });
}

void CMainWindow::SlotOnVectorFunctionEntered()
{
    if (m_bExiting)
        return;
    enterTypedVariable(
        m_pVectorE, getActiveSimulationId(-1) != -1, QStringLiteral("vector"),
        [this](const QString& name) { return findVariable(1, name); },
        [this](qint64 id) { setSelectableVariableId(VARIABLE_VECTOR, id); });
}

void CMainWindow::SlotBrowseScalar() { browseVariable(VARIABLE_SCALAR); }
void CMainWindow::SlotBrowseVector() { browseVariable(VARIABLE_VECTOR); }
void CMainWindow::SlotBrowseThreshold() { browseVariable(VARIABLE_THRESHOLD); }

// ---------------------------------------------------------------------------
// Masks and legends

void CMainWindow::SlotToggleMask()
{
    if (m_bExiting || !m_pToggleMasksA)
        return;
    const bool checked = m_pToggleMasksA->isChecked();
    for (QAction* mask : m_lMaskActions) {
        if (mask->isVisible())
            mask->setChecked(checked);
    }
    updateMask();
}

void CMainWindow::SlotToggleColormapLegend()
{
    if (m_bExiting)
        return;
    // Each legend turned once: a block and a part of it that are both
    // selected can show the one legend of the drawable they share, which two
    // turns would leave as it was.
    QVector<CAnnotationColormap*> legends;
    QSet<CAnnotationColormap*> seen;
    for (ISelectable* selectable : getSelectedSelectable(-1, -1))
        if (CAnnotationColormap* legend = selectable->getAnnotationColormap(); legend && !seen.contains(legend)) {
            seen.insert(legend);
            legends.append(legend);
        }
    // In slices over thousands of blocks, one undo step (none without a
    // legend); the views draw the legends at their next paint.
    if (!legends.isEmpty())
        takeSlicedStep(getActiveSimulation(-1), legends.size(),
                       [&](int i) { legends.at(i)->m_bVisible = !legends.at(i)->m_bVisible; });
    refreshViewAfterStep(getActiveViewId());
}

// ---------------------------------------------------------------------------
// Threshold

void CMainWindow::SlotThresholdEnable(bool bEnable)
{
    if (m_bExiting)
        return;
    if (m_pThresholdEnableC)
        m_pThresholdEnableC->setCheckState(bEnable ? Qt::Checked : Qt::Unchecked);
    setSelectableThresholdEnable(bEnable);
}

void CMainWindow::thresholdEditingFinished(bool minimum)
{
    QLineEdit* edit = minimum ? m_pMinThresholdE : m_pMaxThresholdE;
    if (m_bExiting || m_bThresholdUpdating || !edit || !m_pThresholdSlider)
        return;
    const qint64 handle = minimum ? 0 : 1;
    // The edit shows its handle's value to five digits; left as it was shown
    // (focus moved on, Return pressed again), the value stays the handle's
    // own, not the rounded text.
    if (edit->text() == QString::number(m_pThresholdSlider->getHandleValue(handle), 'g', 5))
        return;
    bool ok = false;
    const double typed = edit->text().toDouble(&ok);
    if (!ok)
        return;
    // A handle never passes the other one.
    const double value = minimum ? std::min(typed, m_pThresholdSlider->getHandleValue(1))
                                 : std::max(typed, m_pThresholdSlider->getHandleValue(0));
    m_bThresholdUpdating = true;
    m_pThresholdSlider->setHandleValue(handle, value);
    edit->setText(QString::number(m_pThresholdSlider->getHandleValue(handle), 'g', 5));
    setSelectableThresholdRange(QPointF(m_pThresholdSlider->getHandleValue(0), m_pThresholdSlider->getHandleValue(1)));
    m_bThresholdUpdating = false;
}

void CMainWindow::thresholdHandleMoved(bool minimum, double value)
{
    QLineEdit* edit = minimum ? m_pMinThresholdE : m_pMaxThresholdE;
    if (m_bExiting || m_bThresholdUpdating || !edit || !m_pThresholdSlider)
        return;
    m_bThresholdUpdating = true;
    edit->setText(QString::number(value, 'g', 5));
    setSelectableThresholdRange(QPointF(m_pThresholdSlider->getHandleValue(0), m_pThresholdSlider->getHandleValue(1)));
    m_bThresholdUpdating = false;
}

void CMainWindow::SlotMinThresholdEditingFinished() { thresholdEditingFinished(true); }
void CMainWindow::SlotMaxThresholdEditingFinished() { thresholdEditingFinished(false); }
void CMainWindow::SlotMinThresholdChanged(double dValue) { thresholdHandleMoved(true, dValue); }
void CMainWindow::SlotMaxThresholdChanged(double dValue) { thresholdHandleMoved(false, dValue); }

// ---------------------------------------------------------------------------
// Colormap, transparency and ranges

void CMainWindow::SlotColormap()
{
    const qint64 viewId = getActiveViewId();
    const qint64 simulationId = getActiveSimulationId(viewId);
    if (m_bExiting || simulationId == -1)
        return;
    if (m_pColormapDialog) {
        m_pColormapDialog->setViewSimulationId(viewId, simulationId, false);
        m_pColormapDialog->raise();
        m_pColormapDialog->activateWindow();
        return;
    }
    auto* dialog = new CColormapDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setColormap(m_cColormap);
    dialog->setViewSimulationId(viewId, simulationId, false);
    m_pColormapDialog = dialog;
    connect(SelectableManager(), &CSelectableManager::SignalSelectionChanged, dialog,
            [dialog](qint64 nViewId, qint64 nSimulationId) {
                dialog->setViewSimulationId(nViewId, nSimulationId, false);
            });
    connect(dialog, &QDialog::finished, this, [this]() { m_pColormapDialog = nullptr; });
    dialog->show();
}

QVector<ISelectable*> CMainWindow::getTransparencyTargets() const
{
    QVector<ISelectable*> targets = getSelectedSelectable(-1, -1);
    if (!targets.isEmpty())
        return targets;
    const qint64 viewId = getActiveViewId();
    const qint64 simulationId = getActiveSimulationId(viewId);
    if (viewId == -1 || simulationId == -1)
        return targets;
    return SelectableManager()->getAllSimulationSelectableList(viewId, simulationId);
}

void CMainWindow::SlotGlobalTransparency()
{
    if (m_bExiting || getActiveSimulationId(-1) == -1)
        return;
    const QVector<ISelectable*> targets = getTransparencyTargets();
    if (targets.isEmpty())
        return;
    const QVector<IDrawable*> drawables = targets.first()->getDrawableList(false);
    const int start =
        drawables.isEmpty() ? 0 : int(std::floor((1.0 - drawables.first()->getAlphaValue()) * 100.0 + 0.5));
    const qint64 viewId = getActiveViewId();

    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Transparency"));
    auto* row = new QHBoxLayout(&dialog);
    row->addWidget(new QLabel(QStringLiteral("Transparency"), &dialog));
    auto* slider = new QSlider(Qt::Horizontal, &dialog);
    slider->setRange(0, 100);
    slider->setMinimumWidth(150);
    slider->setValue(start);
    row->addWidget(slider);
    auto* spin = new QSpinBox(&dialog);
    spin->setRange(0, 100);
    spin->setSuffix(QStringLiteral("%"));
    spin->setValue(start);
    row->addWidget(spin);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    row->addWidget(ok);
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), slider, &QSlider::setValue);
    connect(slider, &QSlider::valueChanged, spin, &QSpinBox::setValue);
    // The targets are taken when the dialog opens and kept by id: a timer in
    // the dialog's event loop may take some of them away.
    const QVector<qint64> ids = SelectableManager()->convertSelectableToId(targets);
    connect(slider, &QSlider::valueChanged, &dialog, [ids, viewId](int value) {
        for (ISelectable* selectable : SelectableManager()->findSelectables(-1, -1, ids))
            selectable->setAlphaValue(100 - value, false);
        WidgetManager()->refreshView(viewId, false, true);
    });
    dialog.exec();
}

void CMainWindow::applyColormapRange(bool global)
{
    ISimulation* simulation = getActiveSimulation(-1);
    if (m_bExiting || !simulation)
        return;
    const qint64 viewId = getActiveViewId();
    const QVector<ISelectable*> targets = getSelectedSelectable(-1, -1);
    const QPointF range = global
                              ? SelectableManager()->getSelectableVariableRange(viewId, simulation->getId(), targets)
                              : SelectableManager()->getSelectableRange(targets, true);
    if (range.y() < range.x())
        return;
    const bool children = getApplyToChildren();
    // In slices over thousands of blocks, one undo step; the views draw it
    // at their next paint, after the events waiting.
    takeSlicedStep(simulation, targets.size(), [&](int i) { targets.at(i)->setColormapRange(range, children); });
    refreshViewAfterStep(viewId);
}

void CMainWindow::SlotLocalRange() { applyColormapRange(false); }
void CMainWindow::SlotGlobalRange() { applyColormapRange(true); }

namespace {

// A dialog over the display of a case's blocks, run inside one undo bracket
// of the case: the whole display (thousands of blocks) is saved before it
// shows and again after it closes, each in slices; while it is open the
// views draw its changes as they are made. From its close on they keep
// their picture until the state is saved.
void execInSlicedBracket(ISimulation* simulation, QDialog& dialog)
{
    const qint64 simulationId = simulation->getId();
    CSlicedStep::startBracket(simulation);
    std::optional<CSlicedStep> closing;
    const auto close = [&closing, simulationId] {
        ISimulation* open = SimulationManager()->getSimulation(simulationId);
        if (open && !closing)
            closing.emplace(open, false);
    };
    QObject::connect(&dialog, &QDialog::finished, &dialog, close);
    dialog.exec();
    close();
    if (closing)
        closing->endBracket();
}

} // namespace

void CMainWindow::SlotColormapDialog()
{
    ISimulation* simulation = getActiveSimulation(-1);
    if (m_bExiting || !simulation)
        return;
    CColormapDialog dialog(nullptr);
    dialog.setColormap(m_cColormap);
    dialog.setViewSimulationId(getActiveViewId(), simulation->getId(), true);
    execInSlicedBracket(simulation, dialog);
}

void CMainWindow::SlotVectorDialog()
{
    ISimulation* simulation = getActiveSimulation(-1);
    if (m_bExiting || !simulation)
        return;
    CVectorDialog dialog(nullptr);
    dialog.setViewSimulationId(getActiveViewId(), simulation->getId());
    execInSlicedBracket(simulation, dialog);
}

// ---------------------------------------------------------------------------
// Mirror and periodic copies

void CMainWindow::SlotMirrorDisplayX() { toggleMirrorAxis(AXIS_X); }
void CMainWindow::SlotMirrorDisplayY() { toggleMirrorAxis(AXIS_Y); }
void CMainWindow::SlotMirrorDisplayZ() { toggleMirrorAxis(AXIS_Z); }

void CMainWindow::toggleMirrorAxis(Axis_e axis)
{
    if (m_bExiting)
        return;
    const qint64 viewId = getActiveViewId();
    const qint64 simulationId = getActiveSimulationId(viewId);
    if (viewId == -1 || simulationId == -1) {
        updateMirrorDisplayActions();
        return;
    }
    SMirrorState state = SimulationManager()->getViewSimulationMirrorState(viewId, simulationId);
    bool& flag = axis == AXIS_X ? state.mirrorX : axis == AXIS_Y ? state.mirrorY : state.mirrorZ;
    flag = !flag;
    SimulationManager()->setViewSimulationMirrorState(viewId, simulationId, state);
    applyPeriodicMirror();
}

void CMainWindow::SlotMirrorOffsetChanged()
{
    if (m_bExiting)
        return;
    const qint64 viewId = getActiveViewId();
    const qint64 simulationId = getActiveSimulationId(viewId);
    if (viewId == -1 || simulationId == -1)
        return;
    SMirrorState state = SimulationManager()->getViewSimulationMirrorState(viewId, simulationId);
    const std::pair<QLineEdit*, double*> edits[] = {
        {m_pOffsetXE, &state.offsetX}, {m_pOffsetYE, &state.offsetY}, {m_pOffsetZE, &state.offsetZ}};
    for (const auto& edit : edits) {
        bool ok = false;
        const double value = edit.first ? edit.first->text().toDouble(&ok) : 0.0;
        if (ok)
            *edit.second = value;
    }
    SimulationManager()->setViewSimulationMirrorState(viewId, simulationId, state);
    applyPeriodicMirror();
}

qint64 CMainWindow::countPeriodicTransforms(const SMirrorState& mirror, const SPeriodicMirrorState& periodic)
{
    // Sector counts come from spin boxes bounded to 1000, so the product of
    // the three factors and the mirror doublings stays far inside 64 bits.
    auto factor = [](bool on, qint64 sectors) { return on && sectors > 1 ? sectors : qint64(1); };
    qint64 count = factor(periodic.periodicX, periodic.sectorX);
    for (bool mirrored : {mirror.mirrorX, mirror.mirrorY, mirror.mirrorZ}) {
        if (mirrored)
            count *= 2;
    }
    count *= factor(periodic.periodicY, periodic.sectorY);
    count *= factor(periodic.periodicZ, periodic.sectorZ);
    return count;
}

void CMainWindow::applyPeriodicMirror()
{
    if (m_bExiting)
        return;
    const qint64 viewId = getActiveViewId();
    const qint64 simulationId = getActiveSimulationId(viewId);
    if (viewId == -1 || simulationId == -1 || !m_pPeriodicXA || !m_pSectorXS) {
        updateMirrorDisplayActions();
        return;
    }
    SPeriodicMirrorState state;
    state.periodicX = m_pPeriodicXA->isChecked();
    state.periodicY = m_pPeriodicYA->isChecked();
    state.periodicZ = m_pPeriodicZA->isChecked();
    state.sectorX = m_pSectorXS->value();
    state.sectorY = m_pSectorYS->value();
    state.sectorZ = m_pSectorZS->value();
    const SMirrorState mirror = SimulationManager()->getViewSimulationMirrorState(viewId, simulationId);
    const qint64 count = countPeriodicTransforms(mirror, state);
    const qint64 limit = CSimulationManager::MaxTransformCount;
    const QString title = tr("Periodic Mirror");
    bool store = true;
    if (count > limit) {
        QMessageBox box(QMessageBox::Warning, title,
                        tr("The requested sector configuration would generate %1 transforms, which exceeds the "
                           "safety limit of %2. Reduce the sector count or disable one of the periodic axes.")
                            .arg(count)
                            .arg(limit),
                        QMessageBox::Ok, this);
        box.exec();
        store = false;
    } else if (count > 512) {
        QMessageBox box(QMessageBox::Question, title,
                        tr("This configuration will generate %1 transforms, which may slow down rendering. "
                           "Proceed anyway?")
                            .arg(count),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setDefaultButton(QMessageBox::No);
        store = box.exec() == QMessageBox::Yes;
    }
    if (!store) {
        updateMirrorDisplayActions();
        return;
    }
    SimulationManager()->setViewSimulationPeriodicMirrorState(viewId, simulationId, state);
    updateMirrorDisplayActions();
    refreshView(viewId, true, true);
}

// ---------------------------------------------------------------------------
// Demotion while the camera moves

void CMainWindow::setDemotionMode(int mode)
{
    for (COglViewer* viewer : m_lOglViewers) {
        if (viewer->m_pOglDrawer)
            viewer->m_pOglDrawer->m_nDemotionMode = mode;
    }
}

void CMainWindow::SlotDemotionNone() { setDemotionMode(0); }
void CMainWindow::SlotDemotionWireframe() { setDemotionMode(1); }
void CMainWindow::SlotDemotionBoundingBox() { setDemotionMode(2); }

// ---------------------------------------------------------------------------
// Unify

void CMainWindow::SlotUnify()
{
    if (m_bExiting)
        return;
    if (!m_pUnifyA || !m_pUnifyA->isChecked()) {
        m_pUnifySource = nullptr;
        m_bUnifyPickSource = false;
        return;
    }
    const QVector<ISelectable*> selection = getSelectedSelectable(-1, -1);
    if (selection.size() == 1) {
        m_pUnifySource = selection.first();
        m_bUnifyPickSource = false;
    } else {
        m_pUnifySource = nullptr;
        m_bUnifyPickSource = true;
    }
    if (COglViewer* viewer = getOglViewer(m_nActiveViewIndex))
        viewer->setFocus();
}

void CMainWindow::SlotSelectionChangedForUnify(qint64 nViewId, qint64 nSimulationId)
{
    if (m_bExiting)
        return;
    if (!m_pUnifyA || !m_pUnifyA->isChecked())
        return;
    const QVector<ISelectable*> selection =
        SelectableManager()->getSelectedSelectableList(nViewId, nSimulationId, -1);
    ISimulation* simulation = SimulationManager()->getSimulation(nSimulationId);
    if (selection.isEmpty() || !simulation)
        return;
    // A source deleted (the pointer is null then) or taken out of the views
    // since it was chosen is no source.
    if (!m_bUnifyPickSource && (!m_pUnifySource || !SelectableManager()->isFound(m_pUnifySource))) {
        m_pUnifySource = nullptr;
        m_bUnifyPickSource = true;
    }
    if (m_bUnifyPickSource && !m_pUnifySource) {
        if (selection.size() != 1)
            return;
        ISelectable* source = selection.first();
        {
            CWaitCursor wait;
            if (!SelectableManager()->isFound(source))
                return;
            // Every block of its kind set from it, in slices (the copies
            // take the turns), one undo step.
            takeSlicedStep(simulation, 1, [source](int) { source->unifyToSelectable(); });
        }
        m_pUnifySource = nullptr;
        m_bUnifyPickSource = false;
        m_pUnifyA->setChecked(false);
        WidgetManager()->refreshView(nViewId, false, false);
        return;
    }
    if (!m_pUnifySource)
        return;
    {
        CWaitCursor wait;
        // Taken again: the event loop may have changed the selection.
        const QVector<ISelectable*> targets =
            SelectableManager()->getSelectedSelectableList(nViewId, nSimulationId, -1);
        if (!m_pUnifySource || !SelectableManager()->isFound(m_pUnifySource)
            || !SimulationManager()->getSimulation(nSimulationId))
            return;
        // The source's display copied to thousands of blocks in slices, one
        // undo step.
        ISelectable* source = m_pUnifySource;
        takeSlicedStep(simulation, targets.size(), [&](int i) {
            if (targets.at(i) != source)
                source->copyPropertiesTo(targets.at(i));
        });
    }
    WidgetManager()->refreshView(nViewId, false, false);
}

// ---------------------------------------------------------------------------
// Status bar

void CMainWindow::setStatusbarText(QString text)
{
    setSimulationStatusbarText(-1, text);
}

void CMainWindow::setSimulationStatusbarText(qint64 simulationId, QString text)
{
    if (!ui)
        return;
    m_nStatusSimulationId = text.isEmpty() ? -1 : simulationId;
    ui->m_pStatusBar->showMessage(text);
    if (!text.isEmpty() && (QGuiApplication::keyboardModifiers() & Qt::AltModifier))
        QGuiApplication::clipboard()->setText(text);
}
