// CZoneDataDock: the zone selection per simulation, the panel's fill from one
// or several zones, its enabling, and the field editors of group "1D".
#include "modules/nubra/docks/zonedatadock.h"

#include "core/preferences.h"
#include "core/textvalidator.h"
#include "dialogs/fontscaling.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "dialogs/treewidget.h"
#include "modules/nubra/docks/advancebuttonstate.h"
#include "modules/nubra/docks/zonedatadockform.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/items/zone.h"
#include "modules/nubra/solver/bctables.h"
#include "modules/nubra/solver/chimeratables.h"
#include "modules/nubra/solver/generaltables.h"
#include "modules/nubra/solver/schemetables.h"
#include "modules/nubra/solver/solver.h"
#include "modules/nubra/solver/turbulencetables.h"
#include "selectables/selectable.h"
#include "simulation/simulationmanager.h"
#include "widgets/switchbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolBox>

#include <cmath>
#include <limits>

namespace zonedatadock {

// Shows the zones selected in the current simulation and writes each edit back to them. updateData
// reads the "1D." parameters for all selected ids at once, shows differing values as a blank box
// or "-Multiple-", and then settles which fields are enabled. While m_bGuard is set, the slots
// that a fill triggers return without writing. Edits leave by two routes, each inside one
// startAction and endAction pair: writeLinked calls a CZone setter on the selected zones and their
// linked occurrences, while writeSelected works on the selected ids alone.
const qint64 kAdvanceSection = 3;
// Stands for a real that is not set. updateData passes it as the default and shows it as empty
// text, and readNumberEdit turns empty text back into it, so both directions must use the same
// number.
const double kUnsetReal = 999999.0;
// Marks an integer on which the selected zones differ. It lies far outside the int range of the
// option values, so it can't be mistaken for one; test for it before casting to int.
const qint64 kMixedInt = std::numeric_limits<qint64>::min();
// Shown where the selected zones differ. The name and position slots compare against it, so it is
// kept as one fixed text and not translated.
const QString kMultiple = QStringLiteral("-Multiple-");

QString oneD(const char* name)
{
    // For example, oneD("Layers") gives "1D.Layers".
    return QStringLiteral("1D.%1").arg(QLatin1String(name));
}

// Serves options whose stored value is the entry's own index: a count of 3 gives 0, 1, 2.
QVector<int> indexValues(int count)
{
    QVector<int> values(count);
    for (int i = 0; i < count; ++i)
        values[i] = i;
    return values;
}

// The value list that stands behind each option box, in box order.
const QVector<int>& bcDetectValues() { return *getBCDetectValueList(); }
const QVector<int>& minimizationValues()
{
    // Built on the first call and kept, so the returned reference stays valid for the whole run.
    static const QVector<int> values = indexValues(getMinimizationPriorityNameList().size());
    return values;
}

// The option's entries: for each value of the list, the name at that value.
void fillBox(QComboBox* box, const QStringList& names, const QVector<int>& values)
{
    box->clear();
    // The value itself is the index into names, not its place in the list: values 0 and 2 give
    // names[0] and names[2]. A value without a name still gets an empty entry, because skipping it
    // would shift the later entries away from their values.
    for (int value : values)
        box->addItem(value >= 0 && value < names.size() ? names[value] : QString());
}

// The value of the entry the box shows, -1 without one.
qint64 entryValue(const QComboBox* box, const QVector<int>& values)
{
    const int index = box->currentIndex();
    return index >= 0 && index < values.size() ? values[index] : -1;
}

// The shortest text that reads back as the same number.
QString exactText(double value)
{
    // Six digits are enough for 0.1, while 1.2345678 first reads back equal at eight. Seventeen
    // digits identify any double, so the last return needs no test.
    for (int digits = 6; digits < 17; ++digits) {
        const QString text = QString::number(value, 'g', digits);
        if (text.toDouble() == value)
            return text;
    }
    return QString::number(value, 'g', 17);
}

} // namespace zonedatadock

using namespace zonedatadock;

CZoneDataDock::CZoneDataDock(QWidget* parent)
    : CNubraItemDock(parent)
{
    setDockArea(Qt::RightDockWidgetArea);
    Ui::CZoneDataDock::setupDock(this);
    // The title the emptied panel shows.
    refreshTitle();
    setupWidgets();
}

CZoneDataDock::~CZoneDataDock() = default;

void CZoneDataDock::createWidgets()
{
    m_pUi.reset(new Ui::CZoneDataDock);
    m_pUi->setupUi(this);
    FontScaling().updateFont(this, false);
    initializeData();
}

QString CZoneDataDock::titleKind() const
{
    return tr("Zone");
}

void CZoneDataDock::initializeData()
{
    m_pUi->m_pToolBox->setCurrentIndex(0);
    CNubraItemDock::initializeData();
    wireLists();
    // Adding the first entry to an empty box selects it and raises currentIndexChanged. Without
    // the guard the option slots would write that entry into the zones.
    m_bGuard = true;
    fillOptionBoxes();
    QTableWidget* table = m_pUi->m_pSuitabilityFunctionTable;
    const QStringList& names = getSuitabilityDisplayNameList();
    table->setRowCount(names.size());
    for (int row = 0; row < names.size(); ++row) {
        auto* name = new QTableWidgetItem(names[row]);
        // Without ItemIsEditable the name column is read-only; only the weights in column 1 can be
        // typed in.
        name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        // The starting weights are 1 in row 2 and 0 elsewhere. updateData replaces them wherever
        // getSuitabilityValue returns a text.
        auto* weight = new QTableWidgetItem(row == 2 ? QStringLiteral("1") : QStringLiteral("0"));
        weight->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
        FontScaling().updateFont(name, false);
        FontScaling().updateFont(weight, false);
        table->setItem(row, 0, name);
        table->setItem(row, 1, weight);
    }
    // The parameters' names whole ("Wall Distance", not "Wall ..."): the
    // weights take the rest.
    table->resizeColumnToContents(0);
    m_bGuard = false;
}

// Pairs each box with the list that gives its entries their order. updateData and the change slots
// turn values into indices and back through the same lists, so a list changed here must be changed
// there too.
void CZoneDataDock::fillOptionBoxes()
{
    fillBox(m_pUi->m_pBCDetectionCB, *getBCDetectNameList(), bcDetectValues());
    fillBox(m_pUi->m_pSpatialOrderCB, getSpatialOrderNameList(), getSpatialOrderValueList());
    fillBox(m_pUi->m_pSpatialOrderSubTypeCB, getOrderSubTypeNameList(), getOrderSubTypeValueList());
    fillBox(m_pUi->m_pHybridBlendFunctionCB, getHybridBlendDisplayNameList(), getHybridBlendValueList());
    fillBox(m_pUi->m_pGISShieldCB, getGISShieldDisplayNameList(), getGISShieldValueList());
    fillBox(m_pUi->m_pMinimizationPriorityCB, getMinimizationPriorityNameList(), minimizationValues());
    fillBox(m_pUi->m_pZonalTurbulenceCB, getZonalTurbulenceDisplayNameList(), getZonalTurbulenceValueList());
    fillBox(m_pUi->m_pSGSLengthCB, getSGSLengthDisplayNameList(), getSGSLengthValueList());
    fillBox(m_pUi->m_pGridLengthScaleCB, getGridLengthScaleDisplayNameList(), getGridLengthScaleValueList());
    fillBox(m_pUi->m_pChimeraModeCB, getChimeraModeDisplayNameList(), getChimeraModeValueList());
    fillBox(m_pUi->m_pFkMethodCB, getFkMethodDisplayNameList(), getFkMethodValueList());
}

// ---- Selection ----------------------------------------------------------------

void CZoneDataDock::SlotSelectableDoubleClicked(ISelectable* selectable)
{
    // The mask must match exactly, so a double-click on another kind of item leaves the panel as
    // it is. A zone goes on as a selection of one.
    if (!selectable || selectable->getMask() != itemMask())
        return;
    SlotSelectableDoubleClicked(QVector<ISelectable*>{selectable});
}

void CZoneDataDock::SlotSelectableDoubleClicked(QVector<ISelectable*> selectables)
{
    if (!showSelectables(selectables))
        return;
    m_pUi->m_pNameE->setFocus(Qt::OtherFocusReason);
}

void CZoneDataDock::SlotSelectableDeleted(ISelectable* selectable)
{
    if (!selectable)
        return;
    // The selectable names its own simulation, which needn't be the current one. Without a
    // simulation, or with one of a type this dock doesn't serve, nothing is refreshed.
    ISimulation* simulation = SimulationManager()->getSimulation(selectable->getSimulationId());
    if (!simulation || !servesSimulationType(simulation->getModuleType()))
        return;
    // The lists that show the deleted item drop its row.
    const qint64 id = selectable->getItemId();
    if (m_exclusiveIds.contains(id))
        refreshExclusiveList();
    if (m_priorityIds.contains(id))
        refreshInterpolationPriorityList();
    if (m_surfaceCutIds.contains(id))
        refreshSurfaceCutList();
    forgetSelectableFromList(selectable);
}

void CZoneDataDock::SlotRefreshAll()
{
    // A hidden panel is not refilled.
    if (isVisible())
        updateData();
}

// ---- Fill -----------------------------------------------------------------------

qint64 CZoneDataDock::openMode() const
{
    const auto* nubra = dynamic_cast<const CNubraSimulation*>(currentSimulation());
    // Without a Nubra simulation this gives 0, the mode that enablePanel treats as editable, so an
    // empty panel keeps its fields visible.
    return nubra ? nubra->getOpenMode() : 0;
}

bool CZoneDataDock::runsHybridModel() const
{
    const auto* nubra = dynamic_cast<const CNubraSimulation*>(currentSimulation());
    // The hybrid parameter counts only under equation set 2. With another set the answer is false,
    // whatever value is stored.
    if (!nubra || nubra->getSolver().getEquationSet() != 2)
        return false;
    return nubra->getSolver().getParameterInt(QStringLiteral("Turb.HybridModel"), 0) != 0;
}

bool CZoneDataDock::autoOverlap() const
{
    const auto* nubra = dynamic_cast<const CNubraSimulation*>(currentSimulation());
    return nubra && nubra->getSolver().getParameterBool(QStringLiteral("Chimera.AutoOverlap"), false);
}

void CZoneDataDock::setBoxValue(QComboBox* box, const QVector<int>& values, qint64 value, bool differ)
{
    // The flag is needed because the cast would cut kMixedInt down to 0 and select the entry for
    // value 0. A value missing from the list also gives -1, which leaves the box blank.
    box->setCurrentIndex(differ ? -1 : values.indexOf(static_cast<int>(value)));
}

void CZoneDataDock::updateData()
{
    ISimulation* simulation = currentSimulation();
    const QVector<qint64>& ids = getCurrentItemIds();
    // The switch is remembered per simulation. With none current, the box keeps the state it
    // shows.
    const bool advanced = simulation ? getAdvanceButtonState(*simulation, kAdvanceSection)
                                     : m_pUi->m_pAdvanceZoneCB->isChecked();
    m_pUi->m_pAdvanceZoneCB->setChecked(advanced);
    // setChecked doesn't raise clicked, so the handler is called directly to show or hide the
    // advanced rows.
    on_m_pAdvanceZoneCB_clicked(advanced);
    const qint64 mode = openMode();
    // Counts as empty: no simulation, no ids, the single id -1, or a single id whose item no
    // longer exists.
    if (!simulation || ids.isEmpty() || (ids.size() == 1 && (ids.first() == -1 || !simulation->getItem(ids.first(), -1)))) {
        clearData();
        // Comes after clearData, which enables the cut table and the surface cut tree; this call
        // disables them again.
        enablePanel(false, mode, advanced);
        return;
    }
    m_bGuard = true;
    // A first, coarse pass over the panel. The end of the fill narrows it by what the boxes then
    // show, so these later steps must stay behind it.
    enablePanel(true, mode, advanced);
    Ui::CZoneDataDock& ui = *m_pUi;

    const auto readInt = [&](const char* name, qint64 def) {
        return simulation->getItemParameterInt(ids, oneD(name), def, kMixedInt);
    };
    const auto showBox = [&](QComboBox* box, const QVector<int>& values, const char* name, qint64 def) {
        const qint64 value = readInt(name, def);
        setBoxValue(box, values, value, value == kMixedInt);
    };
    // The offset is the value of the first entry. "Layers" has offset 1, so a stored 2 selects
    // index 1, and on_m_pLayersCB_currentIndexChanged adds the 1 back. Mixed values and indices
    // outside the box leave it blank.
    const auto showIndex = [&](QComboBox* box, const char* name, qint64 def, qint64 offset) {
        const qint64 value = readInt(name, def);
        const qint64 index = value == kMixedInt ? -1 : value - offset;
        box->setCurrentIndex(index >= 0 && index < box->count() ? static_cast<int>(index) : -1);
    };
    const auto showText = [&](QLineEdit* edit, const char* name) {
        edit->setText(simulation->getItemParameterString(ids, oneD(name), QString(), kMultiple));
        edit->setModified(false);
    };
    // A real that the zones may not hold: empty when unset.
    const auto showReal = [&](QLineEdit* edit, const char* name) {
        // NaN marks zones that differ. It compares unequal to everything, itself included, so it
        // has to be found with isnan and not with ==.
        const double value = simulation->getItemParameterDouble(ids, oneD(name), kUnsetReal,
                                                                std::numeric_limits<double>::quiet_NaN());
        edit->setText(std::isnan(value) ? kMultiple : value == kUnsetReal ? QString() : exactText(value));
        edit->setModified(false);
    };
    const auto showCheck = [&](QCheckBox* box, const char* name, bool def) {
        // The parameter comes back as a check state, so zones that differ can show as partially
        // checked.
        box->setCheckState(simulation->getItemParameterBool(ids, oneD(name), def));
    };

    ui.m_pNameE->setText(simulation->getItemName(ids, 0));
    ui.m_pPositionE->setText(simulation->getItemName(ids, 1));
    ui.m_pNameE->setModified(false);
    ui.m_pPositionE->setModified(false);
    // Shown to ten digits, not as the shortest exact text. The stored tolerance keeps all its
    // digits, because its slot writes only an edited field.
    const double tolerance = simulation->getItemParameterDouble(ids, oneD("Tolerance"), kUnsetReal,
                                                                std::numeric_limits<double>::quiet_NaN());
    ui.m_pToleranceE->setText(std::isnan(tolerance) ? kMultiple
                              : tolerance == kUnsetReal ? QString()
                                                        : QString::number(tolerance, 'g', 10));
    ui.m_pToleranceE->setModified(false);
    if (ids.size() >= 2) {
        ui.m_pGridPathE->setText(kMultiple);
    } else {
        CZone* zone = dynamic_cast<CZone*>(simulation->getItem(ids.first(), -1));
        ui.m_pGridPathE->setText(zone ? zone->getGridAbsoluteFileName() : QString());
    }
    // A long path ends past the field's edge: the tool tip holds all of it.
    ui.m_pGridPathE->setToolTip(ui.m_pGridPathE->text());
    showBox(ui.m_pBCDetectionCB, bcDetectValues(), "BCDetect", 0);
    showIndex(ui.m_pLayersCB, "Layers", 2, 1);
    // A number box can't be blank, so 1 is shown both for an unset factor and for zones that
    // differ. The multigrid level below does the same with 0.
    const double cfl = simulation->getItemParameterDouble(ids, oneD("CFLFactor"), 1.0, 1.0);
    ui.m_pCFLFactorE->setValue(cfl);
    showBox(ui.m_pSpatialOrderCB, getSpatialOrderValueList(), "SpatialOrder", 3);
    showBox(ui.m_pSpatialOrderSubTypeCB, getOrderSubTypeValueList(), "SpatialOrderSubType", 3);
    showBox(ui.m_pHybridBlendFunctionCB, getHybridBlendValueList(), "HybridBlendFunction", 6);
    showIndex(ui.m_pHybridCentralOrderCB, "HybridCentralOrder", 0, 0);
    showReal(ui.m_pHybridSigma0E, "HybridSigma0");
    showBox(ui.m_pGISShieldCB, getGISShieldValueList(), "GISShield", 4);
    showCheck(ui.m_pGISWallDistanceCB, "GISWallDistanceShield", true);
    showReal(ui.m_pGISWallDistanceE, "GISWallDistanceValue");
    showIndex(ui.m_pMinimizationPriorityCB, "MinimizationPriority", 6, 0);
    for (int row = 0; row < ui.m_pSuitabilityFunctionTable->rowCount(); ++row) {
        if (QTableWidgetItem* cell = ui.m_pSuitabilityFunctionTable->item(row, 1)) {
            const QString weight = getSuitabilityValue(row);
            // The test is for a null text, not an empty one: null leaves the cell as it is, while
            // an empty weight still clears it.
            if (!weight.isNull())
                cell->setText(weight);
        }
    }
    showCheck(ui.m_pInnerInterpCB, "AllowInnerInterp", false);
    showCheck(ui.m_pFSInterpCB, "AllowFSInterp", false);
    showCheck(ui.m_pAllowUnhandledInterCB, "AllowUnhandledInterpolation", false);
    showCheck(ui.m_pDisableInterpCB, "DisableInterpolation", false);
    const Qt::CheckState cutByBodies = simulation->getItemParameterBool(ids, oneD("CutByBodies"), true);
    // Entry 1 is on and entry 0 is off; a partial state, where the zones differ, leaves the box
    // blank.
    ui.m_pCutByBodiesCB->setCurrentIndex(cutByBodies == Qt::Checked ? 1 : cutByBodies == Qt::Unchecked ? 0 : -1);
    showIndex(ui.m_pApplySurfaceCutCB, "SurfaceCut", 4, 0);
    ui.m_pChimeraToleranceE->setText(simulation->getItemParameterString(ids, oneD("ChimeraTolerance"), QString(), kMultiple));
    ui.m_pChimeraToleranceE->setModified(false);
    showBox(ui.m_pZonalTurbulenceCB, getZonalTurbulenceValueList(), "ZonalTurbulence", 3);
    showBox(ui.m_pSGSLengthCB, getSGSLengthValueList(), "SGSLength", 5);
    showBox(ui.m_pGridLengthScaleCB, getGridLengthScaleValueList(), "GridLengthScale", 2);
    showBox(ui.m_pChimeraModeCB, getChimeraModeValueList(), "ChimeraMode", 2);
    showBox(ui.m_pFkMethodCB, getFkMethodValueList(), "FkMethod", 3);
    showText(ui.m_pFkValueE, "FkValue");
    const qint64 level = readInt("MultigridLevel", 0);
    ui.m_pMultigridLevelE->setValue(level == kMixedInt ? 0 : static_cast<int>(level));
    showIndex(ui.m_pMultigridDampCB, "MultigridDamp", 2, 0);

    ui.m_pSurfaceCutTree->setEnabled(readInt("SurfaceCut", 4) != kMixedInt && mode == 0);
    refreshMultigridTable();
    refreshExclusiveList();
    refreshInterpolationPriorityList();
    refreshSurfaceCutList();

    showCheck(ui.m_pCropDirectionICB, "EnableCropDirection0", true);
    showCheck(ui.m_pCropDirectionJCB, "EnableCropDirection1", true);
    showCheck(ui.m_pCropDirectionKCB, "EnableCropDirection2", true);
    QSpinBox* limits[] = {ui.m_pCropLimitIE, ui.m_pCropLimitJE, ui.m_pCropLimitKE};
    for (qint64 d = 0; d < 3; ++d) {
        const qint64 limit = getCropLimit(d);
        // A negative limit is not shown; the box keeps the number it has.
        if (limit >= 0)
            limits[d]->setValue(static_cast<int>(limit));
    }

    // The enabling the fill decides.
    for (QWidget* w : {static_cast<QWidget*>(ui.m_pNameT), static_cast<QWidget*>(ui.m_pNameE),
                       static_cast<QWidget*>(ui.m_pPositionT), static_cast<QWidget*>(ui.m_pPositionE)})
        w->setEnabled(true);
    // A blank box must be tested by its index, because entryValue returns -1 for it, and that
    // would pass the test against 0.
    refreshHybridRows(ui.m_pHybridBlendFunctionCB->currentIndex() >= 0
                      && entryValue(ui.m_pHybridBlendFunctionCB, getHybridBlendValueList()) != 0);
    const bool hybrid = runsHybridModel();
    ui.m_pGISShieldT->setEnabled(hybrid);
    ui.m_pGISShieldCB->setEnabled(hybrid);
    ui.m_pGISWallDistanceCB->setEnabled(hybrid && ui.m_pGISShieldCB->currentIndex() >= 0
                                        && entryValue(ui.m_pGISShieldCB, getGISShieldValueList()) != 0);
    // Reads the enabled state set just above, so the order matters. A partial check state keeps
    // the distance editable here.
    ui.m_pGISWallDistanceE->setEnabled(ui.m_pGISWallDistanceCB->isEnabled()
                                       && ui.m_pGISWallDistanceCB->checkState() != Qt::Unchecked);
    on_m_pMinimizationPriorityCB_currentIndexChanged(ui.m_pMinimizationPriorityCB->currentIndex());
    // Index 5 is the entry under which the weights table is used; enablePanel tests the same
    // index. The box has been filled by now, so the test sees the new selection.
    const bool custom = ui.m_pMinimizationPriorityCB->currentIndex() == 5;
    ui.m_pSuitabilityFunctionT->setEnabled(custom);
    ui.m_pSuitabilityFunctionTable->setEnabled(custom);
    // A partial state, where the zones differ, disables the table as well.
    ui.m_pCutByBodiesTable->setEnabled(cutByBodies == Qt::Checked && mode == 0);

    ui.m_pChangeGridT->show();
    ui.m_pChangeGridB->show();
    ui.m_pChangeCollarT->hide();
    ui.m_pChangeCollarB->hide();
    ui.m_pConvertCollarT->hide();
    ui.m_pConvertCollarB->hide();
    refreshTitle();
    m_bGuard = false;
    update();
}

void CZoneDataDock::clearData()
{
    m_bGuard = true;
    Ui::CZoneDataDock& ui = *m_pUi;
    ui.m_pNameE->clear();
    ui.m_pPositionE->clear();
    ui.m_pToleranceE->clear();
    ui.m_pGridPathE->clear();
    ui.m_pGridPathE->setToolTip(QString());
    ui.m_pCutByBodiesCB->setCurrentIndex(1);
    ui.m_pCutByBodiesTable->setRowCount(0);
    ui.m_pCutByBodiesTable->setEnabled(true);
    // These lists go together with the rows they describe. SlotSelectableDeleted searches the ids
    // to decide whether a list needs a refresh, so old ids would cause refreshes for rows that are
    // gone.
    m_exclusiveCells.clear();
    m_exclusiveIds.clear();
    ui.m_pApplySurfaceCutCB->setCurrentIndex(0);
    ui.m_pSurfaceCutTree->clear();
    ui.m_pSurfaceCutTree->setEnabled(true);
    m_surfaceCutGroups.clear();
    m_surfaceCutEntries.clear();
    m_surfaceCutIds.clear();
    ui.m_pMultigridLevelE->setValue(0);
    // Index 2 is also the default that updateData uses for "MultigridDamp".
    ui.m_pMultigridDampCB->setCurrentIndex(2);
    ui.m_pMultigridTable->setRowCount(0);
    ui.m_pChangeGridT->show();
    ui.m_pChangeGridB->show();
    ui.m_pChangeCollarT->hide();
    ui.m_pChangeCollarB->hide();
    ui.m_pConvertCollarT->hide();
    ui.m_pConvertCollarB->hide();
    setWindowTitle(tr("Zone: Not Selected"));
    m_bGuard = false;
    update();
}

void CZoneDataDock::enablePanel(bool enable, qint64 mode, bool advanced)
{
    // Enabling needs a selection and mode 0, visibility only mode 0. An empty selection in mode 0
    // gives greyed fields that stay in view, while in mode 1 those rows disappear.
    const bool e = enable && mode == 0;
    const bool v = mode == 0;
    Ui::CZoneDataDock& ui = *m_pUi;
    // A negative visible leaves the widgets' visibility alone; the boolean arguments arrive as 0
    // or 1.
    const auto set = [](std::initializer_list<QWidget*> widgets, bool enabled, int visible) {
        for (QWidget* w : widgets) {
            w->setEnabled(enabled);
            if (visible >= 0)
                w->setVisible(visible != 0);
        }
    };
    set({ui.m_pNameT, ui.m_pNameE, ui.m_pPositionT, ui.m_pPositionE}, e, -1);
    set({ui.m_pToleranceT, ui.m_pToleranceE, ui.m_pBCDetectionT, ui.m_pBCDetectionCB, ui.m_pLayersT, ui.m_pLayersCB,
         ui.m_pCFLFactorT, ui.m_pCFLFactorE, ui.m_pSpatialOrderT, ui.m_pSpatialOrderCB},
        e, v);
    set({ui.m_pSpatialOrderSubTypeT, ui.m_pSpatialOrderSubTypeCB}, e, v && advanced);
    set({ui.m_pHybridBlendFunctionT, ui.m_pHybridBlendFunctionCB, ui.m_pHybridCentralOrderT,
         ui.m_pHybridCentralOrderCB, ui.m_pHybridSigma0T, ui.m_pHybridSigma0E, ui.m_pGISShieldT, ui.m_pGISShieldCB,
         ui.m_pGISWallDistanceCB, ui.m_pGISWallDistanceE},
        e, v);
    // The suitability line below depends on the entry that the priority box shows now. When
    // updateData calls this method, that is still the entry of the previous selection, so
    // updateData sets those widgets again after filling the box.
    const bool overlap = autoOverlap();
    set({ui.m_pMinimizationPriorityT, ui.m_pMinimizationPriorityCB}, enable && v && overlap, -1);
    set({ui.m_pSuitabilityFunctionT, ui.m_pSuitabilityFunctionTable},
        v && overlap && ui.m_pMinimizationPriorityCB->currentIndex() == 5, -1);
    set({ui.m_pInnerInterpCB, ui.m_pFSInterpCB}, e, v);
    set({ui.m_pAllowUnhandledInterCB, ui.m_pDisableInterpCB}, e, v && advanced);
    set({ui.m_pCutByBodiesT, ui.m_pCutByBodiesCB, ui.m_pCutByBodiesTable}, e, v);
    ui.m_pFilterE->setVisible(v);
    ui.m_pApplySurfaceCutCB->setEnabled(e);
    ui.m_pSurfaceCutTree->setEnabled(e && getCurrentItemIds().size() == 1
                                     && ui.m_pApplySurfaceCutCB->currentIndex() >= 0);
    set({ui.m_pCropDirectionT, ui.m_pCropDirectionICB, ui.m_pCropDirectionJCB, ui.m_pCropDirectionKCB,
         ui.m_pCropLimitT, ui.m_pCropLimitIE, ui.m_pCropLimitJE, ui.m_pCropLimitKE},
        e, -1);
}

void CZoneDataDock::refreshTitle()
{
    const QVector<qint64>& ids = getCurrentItemIds();
    if (ids.size() >= 2) {
        setWindowTitle(tr("Zone: Multiple Selection"));
        return;
    }
    ISimulation* simulation = currentSimulation();
    // A missing simulation, an empty selection and an id without an item all end as a null item,
    // and so as "Not Selected".
    CItem* item = simulation && !ids.isEmpty() ? simulation->getItem(ids.first(), -1) : nullptr;
    setWindowTitle(item ? tr("Zone: %1").arg(item->getFullName()) : tr("Zone: Not Selected"));
}

void CZoneDataDock::refreshHybridRows(bool enable)
{
    for (QWidget* w : {static_cast<QWidget*>(m_pUi->m_pHybridCentralOrderT),
                       static_cast<QWidget*>(m_pUi->m_pHybridCentralOrderCB),
                       static_cast<QWidget*>(m_pUi->m_pHybridSigma0T),
                       static_cast<QWidget*>(m_pUi->m_pHybridSigma0E)})
        w->setEnabled(enable);
}

// The related lists, suitability, multigrid and cropping: zonedatadocklists.cpp;
// the grid change and the data copy: zonedatadocktools.cpp.

// The collar tools are offered by the form but do nothing.
void CZoneDataDock::on_m_pChangeCollarB_clicked() {}
void CZoneDataDock::on_m_pConvertCollarB_clicked() {}

// ---- The edit rules ---------------------------------------------------------

void CZoneDataDock::writeLinked(const std::function<void(CZone*)>& write)
{
    ISimulation* simulation = currentSimulation();
    if (!simulation)
        return;
    // All writes of one edit lie between this call and endAction, so an edit of many zones is one
    // action.
    simulation->startAction();
    // Linked occurrences form one group: a selected zone already written as
    // another's occurrence has the same group, and writing it again would
    // store the same value once more.
    QSet<CItem*> written;
    for (qint64 id : getCurrentItemIds()) {
        CItem* selected = simulation->getItem(id, -1);
        // With linked zones A and B both selected, the pass for A writes both, and B is then
        // skipped here.
        if (!selected || written.contains(selected))
            continue;
        for (CItem* item : simulation->getItemOccurrencesList(id, true)) {
            if (written.contains(item))
                continue;
            // Marked before the cast, so an occurrence that is not a CZone isn't looked at twice
            // either.
            written.insert(item);
            if (auto* zone = dynamic_cast<CZone*>(item))
                write(zone);
        }
    }
    simulation->endAction(false);
}

// Hands over just the selected ids, without looking up their occurrences as writeLinked does. The
// callback runs before this method returns, so callers may capture their locals by reference.
void CZoneDataDock::writeSelected(const std::function<void(ISimulation*, const QVector<qint64>&)>& write)
{
    ISimulation* simulation = currentSimulation();
    if (!simulation)
        return;
    simulation->startAction();
    write(simulation, getCurrentItemIds());
    simulation->endAction(false);
}

bool CZoneDataDock::readNumberEdit(const QLineEdit* edit, double& value)
{
    // Empty is a valid entry that unsets the number, not a failure. For other text that can't be
    // read the result is false, and the value must not be used, since it has been overwritten by
    // then.
    if (edit->text().isEmpty()) {
        value = kUnsetReal;
        return true;
    }
    bool ok = false;
    value = CTextValidator::readNumber(edit->text(), ok);
    return ok;
}

bool CZoneDataDock::acceptsNonNegativeText(const QString& text)
{
    // An empty text passes, so both callers can store it to clear their parameter. Of the others,
    // "0" passes while "-0.5" and text that is not a number are refused.
    if (text.isEmpty())
        return true;
    bool ok = false;
    const double value = CTextValidator::readNumber(text, ok);
    return ok && value >= 0;
}

void CZoneDataDock::writeCheck(QCheckBox* box, bool checked, const std::function<void(CZone*, bool)>& write)
{
    if (m_bGuard || !currentSimulation())
        return;
    // Once a Qt check box has shown a partial state it stays tristate, so a click can land on
    // partial again. Setting a full state here keeps the box equal to the value written, and it
    // raises no second clicked.
    box->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    writeLinked([&](CZone* zone) { write(zone, checked); });
}

// ---- Name, position, switch, close -------------------------------------------

void CZoneDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}

void CZoneDataDock::on_m_pNameE_editingFinished()
{
    const QVector<qint64> ids = getCurrentItemIds();
    const QString text = m_pUi->m_pNameE->text();
    if (m_bGuard || ids.isEmpty() || text.isEmpty())
        return;
    // With several zones selected this text is the marker for differing names. For a single zone
    // it is taken as an ordinary name.
    if (ids.size() > 1 && text == kMultiple)
        return;
    ISimulation* simulation = currentSimulation();
    if (!simulation)
        return;
    simulation->startAction();
    for (qint64 id : ids) {
        CItem* item = simulation->getItem(id, -1);
        // Zones that already have the name are left alone, as are ids whose item is gone.
        if (!item || item->getName(0) == text)
            continue;
        item->setName(text, 0);
        item->updateSelectableInItemPanel(-1);
    }
    simulation->endAction(false);
    m_pUi->m_pNameE->setModified(false);
    if (ids.size() >= 2) {
        setWindowTitle(tr("Multiple Selection"));
    } else {
        CItem* item = simulation->getItem(ids.first(), -1);
        setWindowTitle(tr("Zone: %1").arg(item ? item->getName(0) : text));
    }
}

void CZoneDataDock::on_m_pPositionE_editingFinished()
{
    if (m_bGuard)
        return;
    const QVector<qint64> ids = getCurrentItemIds();
    const QString text = m_pUi->m_pPositionE->text();
    // Unlike the name, an empty text goes on from here and is written as the position name.
    if (ids.size() != 1 && text == kMultiple)
        return;
    ISimulation* simulation = currentSimulation();
    if (!simulation)
        return;
    simulation->startAction();
    for (qint64 id : ids) {
        auto* item = dynamic_cast<CNubraItem*>(simulation->getItem(id, -1));
        if (!item || item->getPositionName() == text)
            continue;
        item->setPositionName(text);
        item->updateSelectableInItemPanel(-1);
    }
    simulation->endAction(false);
    m_pUi->m_pPositionE->setModified(false);
    refreshTitle();
}

void CZoneDataDock::on_m_pAdvanceZoneCB_clicked(bool on)
{
    // Without a simulation nothing is stored and the rows simply follow the switch. With one, the
    // state is stored in any mode, but the advanced rows appear only in mode 0, the same rule
    // enablePanel applies.
    bool editable = true;
    if (ISimulation* simulation = currentSimulation()) {
        setAdvanceButtonState(*simulation, kAdvanceSection, on);
        editable = openMode() == 0;
    }
    const bool shown = on && editable;
    m_pUi->m_pSpatialOrderSubTypeT->setVisible(shown);
    m_pUi->m_pSpatialOrderSubTypeCB->setVisible(shown);
    m_pUi->m_pAllowUnhandledInterCB->setVisible(shown);
    m_pUi->m_pDisableInterpCB->setVisible(shown);
    m_pUi->m_pAdvanceZoneLabel->setText(on ? tr("On") : tr("Off"));
}

// ---- Solver page ----------------------------------------------------------------

void CZoneDataDock::on_m_pToleranceE_editingFinished()
{
    if (m_bGuard || !isEdited(m_pUi->m_pToleranceE))
        return;
    double value = 0;
    // Returning before the flag is cleared leaves a number that can't be read marked as edited, so
    // it is tried again the next time editing ends.
    if (!readNumberEdit(m_pUi->m_pToleranceE, value))
        return;
    // A line edit can raise editingFinished on Return and again when it loses the focus. Clearing
    // the flag makes the second one return early, so one edit is one action.
    m_pUi->m_pToleranceE->setModified(false);
    writeLinked([value](CZone* zone) { zone->setTolerance(value); });
}

void CZoneDataDock::on_m_pBCDetectionCB_currentIndexChanged(int index)
{
    // Index -1 means the box was blanked and there is no value to write. The other option slots
    // make the same test.
    if (m_bGuard || index < 0)
        return;
    // The index is a place in the list that filled the box; the zones store the value found there.
    const qint64 value = bcDetectValues().value(index);
    writeLinked([value](CZone* zone) { zone->setBCDetect(value); });
}

void CZoneDataDock::on_m_pLayersCB_currentIndexChanged(int index)
{
    if (m_bGuard || index < 0)
        return;
    // Entry 0 stands for one layer, the reverse of the offset 1 in updateData.
    writeLinked([index](CZone* zone) { zone->setLayers(index + 1); });
}

void CZoneDataDock::on_m_pCFLFactorE_valueChanged(double value)
{
    if (m_bGuard)
        return;
    // Each change of the number is written as an action of its own; there is no edited flag to
    // wait for.
    writeLinked([value](CZone* zone) { zone->setCFLFactor(value); });
}

void CZoneDataDock::on_m_pSpatialOrderCB_currentIndexChanged(int index)
{
    if (m_bGuard || index < 0)
        return;
    const qint64 value = getSpatialOrderValueList().value(index);
    writeLinked([value](CZone* zone) { zone->setSpatialOrder(value); });
}

void CZoneDataDock::on_m_pSpatialOrderSubTypeCB_currentIndexChanged(int index)
{
    if (m_bGuard || index < 0)
        return;
    const qint64 value = getOrderSubTypeValueList().value(index);
    writeLinked([value](CZone* zone) { zone->setSpatialOrderSubType(value); });
}

void CZoneDataDock::on_m_pHybridBlendFunctionCB_currentIndexChanged(int index)
{
    // The simulation is tested here as well, although writeLinked does so itself, because the rows
    // below would otherwise be enabled with nothing written.
    if (m_bGuard || index < 0 || !currentSimulation())
        return;
    const qint64 value = getHybridBlendValueList().value(index);
    writeLinked([value](CZone* zone) { zone->setHybridBlendFunction(value); });
    // This slot doesn't refill the panel, so it applies the rule of updateData itself: value 0
    // disables the dependent rows.
    refreshHybridRows(value != 0);
}

void CZoneDataDock::on_m_pHybridCentralOrderCB_currentIndexChanged(int index)
{
    if (m_bGuard || index < 0)
        return;
    // For this option the index is the stored value, matching the offset 0 in updateData.
    writeLinked([index](CZone* zone) { zone->setHybridCentralOrder(index); });
}

void CZoneDataDock::on_m_pHybridSigma0E_editingFinished()
{
    if (m_bGuard || !isEdited(m_pUi->m_pHybridSigma0E))
        return;
    double value = 0;
    if (!readNumberEdit(m_pUi->m_pHybridSigma0E, value))
        return;
    m_pUi->m_pHybridSigma0E->setModified(false);
    writeLinked([value](CZone* zone) { zone->setHybridSigma(value); });
}

void CZoneDataDock::on_m_pGISShieldCB_currentIndexChanged(int index)
{
    if (m_bGuard || index < 0 || !currentSimulation())
        return;
    const qint64 value = getGISShieldValueList().value(index);
    writeLinked([value](CZone* zone) { zone->setGISShield(value); });
    // The check box comes first, because the distance field's state is derived from whether that
    // box is enabled.
    m_pUi->m_pGISWallDistanceCB->setEnabled(value != 0 && runsHybridModel());
    m_pUi->m_pGISWallDistanceE->setEnabled(m_pUi->m_pGISWallDistanceCB->isEnabled()
                                           && m_pUi->m_pGISWallDistanceCB->checkState() == Qt::Checked);
}

void CZoneDataDock::on_m_pGISWallDistanceCB_clicked(bool checked)
{
    if (m_bGuard || !currentSimulation())
        return;
    writeCheck(m_pUi->m_pGISWallDistanceCB, checked,
               [](CZone* zone, bool on) { zone->setGISWallDistanceShield(on); });
    // Runs after writeCheck, which has by then settled the box as checked or unchecked;
    // refreshGISRows reads that state.
    refreshGISRows();
}

void CZoneDataDock::refreshGISRows()
{
    // A blank box counts as shield 0 here. The -1 that entryValue returns for it would pass the
    // test against 0 and enable the distance.
    const qint64 shield = m_pUi->m_pGISShieldCB->currentIndex() >= 0
                              ? entryValue(m_pUi->m_pGISShieldCB, getGISShieldValueList())
                              : 0;
    m_pUi->m_pGISWallDistanceE->setEnabled(runsHybridModel() && shield != 0
                                           && m_pUi->m_pGISWallDistanceCB->isChecked());
}

void CZoneDataDock::on_m_pGISWallDistanceE_editingFinished()
{
    if (m_bGuard || !isEdited(m_pUi->m_pGISWallDistanceE))
        return;
    double value = 0;
    if (!readNumberEdit(m_pUi->m_pGISWallDistanceE, value))
        return;
    m_pUi->m_pGISWallDistanceE->setModified(false);
    writeLinked([value](CZone* zone) { zone->setGISWallDistanceValue(value); });
}

// ---- Chimera page ---------------------------------------------------------------

void CZoneDataDock::on_m_pChimeraModeCB_currentIndexChanged(int index)
{
    if (m_bGuard || index < 0)
        return;
    writeOption("ChimeraMode", getChimeraModeValueList().value(index), 2);
}

void CZoneDataDock::on_m_pChimeraToleranceE_editingFinished()
{
    const QString text = m_pUi->m_pChimeraToleranceE->text();
    // A refused text returns before its flag is cleared, so nothing is written and the field still
    // counts as edited.
    if (m_bGuard || !isEdited(m_pUi->m_pChimeraToleranceE) || !acceptsNonNegativeText(text))
        return;
    m_pUi->m_pChimeraToleranceE->setModified(false);
    writeSelected([&text](ISimulation* simulation, const QVector<qint64>& ids) {
        for (qint64 id : ids) {
            // The tolerance is stored as text, so a typed 1e-6 is not turned into a number and
            // formatted anew. Ids that are not zones are passed over.
            if (auto* zone = dynamic_cast<CZone*>(simulation->getItem(id, -1)))
                zone->setChimeraTolerance(text);
        }
    });
}

// ---- Interpolation page ----------------------------------------------------------

void CZoneDataDock::on_m_pInnerInterpCB_clicked(bool checked)
{
    // The checkbox slots on this page differ only in the setter; writeCheck holds the guard,
    // settles the box and reaches the linked zones.
    writeCheck(m_pUi->m_pInnerInterpCB, checked, [](CZone* zone, bool on) { zone->setAllowInnerInterp(on); });
}

void CZoneDataDock::on_m_pFSInterpCB_clicked(bool checked)
{
    writeCheck(m_pUi->m_pFSInterpCB, checked, [](CZone* zone, bool on) { zone->setAllowFSInterp(on); });
}

void CZoneDataDock::on_m_pAllowUnhandledInterCB_clicked(bool checked)
{
    writeCheck(m_pUi->m_pAllowUnhandledInterCB, checked,
               [](CZone* zone, bool on) { zone->setAllowUnhandledInterpolation(on); });
}

void CZoneDataDock::on_m_pDisableInterpCB_clicked(bool checked)
{
    writeCheck(m_pUi->m_pDisableInterpCB, checked,
               [](CZone* zone, bool on) { zone->setDisableInterpolation(on); });
}

// ---- Turbulence page ---------------------------------------------------------------

void CZoneDataDock::writeOption(const char* name, qint64 value, qint64 def)
{
    writeSelected([&](ISimulation* simulation, const QVector<qint64>& ids) {
        // The default is the one updateData reads the same name with: 3 for "ZonalTurbulence" and
        // "FkMethod", 5 for "SGSLength", 2 for "GridLengthScale" and "ChimeraMode". Change both
        // places together, or an unset zone is shown with a different default from the one used
        // here.
        simulation->setItemParameter(ids, oneD(name), value, def);
    });
}

void CZoneDataDock::on_m_pZonalTurbulenceCB_currentIndexChanged(int index)
{
    if (m_bGuard || index < 0)
        return;
    const qint64 value = getZonalTurbulenceValueList().value(index);
    writeOption("ZonalTurbulence", value, 3);
}

void CZoneDataDock::on_m_pSGSLengthCB_currentIndexChanged(int index)
{
    if (m_bGuard || index < 0)
        return;
    const qint64 value = getSGSLengthValueList().value(index);
    writeOption("SGSLength", value, 5);
}

void CZoneDataDock::on_m_pGridLengthScaleCB_currentIndexChanged(int index)
{
    if (m_bGuard || index < 0)
        return;
    const qint64 value = getGridLengthScaleValueList().value(index);
    writeOption("GridLengthScale", value, 2);
}

void CZoneDataDock::on_m_pFkMethodCB_currentIndexChanged(int index)
{
    if (m_bGuard || index < 0)
        return;
    const qint64 value = getFkMethodValueList().value(index);
    writeOption("FkMethod", value, 3);
}

void CZoneDataDock::on_m_pFkValueE_editingFinished()
{
    const QString text = m_pUi->m_pFkValueE->text();
    if (m_bGuard || !isEdited(m_pUi->m_pFkValueE) || !acceptsNonNegativeText(text))
        return;
    m_pUi->m_pFkValueE->setModified(false);
    writeSelected([&text](ISimulation* simulation, const QVector<qint64>& ids) {
        // Stored as the typed text with an empty default, which is also how showText reads it: a
        // zone without a value shows an empty field.
        simulation->setItemParameter(ids, oneD("FkValue"), text, QString());
    });
}
