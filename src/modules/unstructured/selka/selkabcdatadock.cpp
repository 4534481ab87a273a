// CSelkaBCDataDock: binding to the BCs opened per simulation, the combined
// values over the selection, the edits in one undo step each, and the faces'
// transparency and colormap.
#include "modules/unstructured/selka/selkabcdatadock.h"

#include "core/preferences.h"
#include "dialogs/fontscaling.h"
#include "dialogs/lineedit.h"
#include "modules/unstructured/selka/selkavocabulary.h"
#include "modules/unstructured/selka/selkabcdatadockform.h"
#include "modules/unstructured/selka/unsblock.h"
#include "simulation/selectable.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QToolBox>

#include <cmath>

namespace {
using bcdock::kMixed;
using bcdock::kUnset;
using bcdock::parameterText;
// Shows the boundary conditions of the current selection in one form and writes edits back to the
// blocks. The getters merge the values of all selected BCs, and updateData puts the results into
// the widgets while m_bUpdating is set, which keeps the slots from taking the refill for user
// input. An edit goes the other way: a slot turns a combo row or a text into a value and stores it
// in each occurrence of the selected blocks, between startAction and endAction. The combo boxes
// hold row numbers, not codes, so the lists that translate them must keep the order in which the
// rows were added.
const QVector<qint64> kFlowModes = {0, 1, 3};

// Gives null for a null simulation, and also when the item found is not a CUnsBlock, so callers
// need just one test.
CUnsBlock* blockOf(const ISimulation* simulation, qint64 blockId)
{
    return simulation ? dynamic_cast<CUnsBlock*>(simulation->getItem(blockId, -1)) : nullptr;
}
} // namespace

// The temporary form only sets up the dock itself; the form that owns the editors is made in
// createWidgets. setupWidgets is called from this constructor's body, where virtual calls already
// reach the overrides of this class.
CSelkaBCDataDock::CSelkaBCDataDock(QWidget* parent)
    : CUnstructuredBCDataDock(parent)
{
    Ui::CSelkaBCDataDock().setupDock(this);
    setupWidgets();
}

// The form has to be set up before initializeData, which uses its widgets through m_pUi.
void CSelkaBCDataDock::createWidgets()
{
    m_pUi.reset(new Ui::CSelkaBCDataDock);
    m_pUi->setupUi(this);
    FontScaling().updateFont(this, false);
    initializeData();
    // The form's own finishSetup picks page 1; here the dock turns to the first page.
    m_pUi->m_pToolBox->setCurrentIndex(0);
}

bool CSelkaBCDataDock::servesSimulation(qint64 simulationId) const
{
    const ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    return simulation && (simulation->getModuleType() == 2 || simulation->getModuleType() == 8);
}

// Defined here because the header only forward-declares the form class, which is complete in this
// file.
CSelkaBCDataDock::~CSelkaBCDataDock() = default;

void CSelkaBCDataDock::initializeData()
{
    resetBinding(m_pUi->m_pTransparencySlider, m_pUi->m_pTransparencySpinBox);
    // Clearing and filling a combo box emits currentIndexChanged; the flag makes the type slot
    // ignore it.
    m_bUpdating = true;
    m_pUi->m_pTypeCB->clear();
    // Rows follow the value list, so row n stands for its n-th value. updateData and the type slot
    // translate through the same list.
    for (int type : getSelkaBCTypeValueList())
        m_pUi->m_pTypeCB->addItem(getSelkaBCTypeDisplayNameList().value(type));
    clearData();
    // clearData returns with the flag still set, so it is released here.
    m_bUpdating = false;
    makeTitleLabel(QStringLiteral("m_pTitleT"));
}

// Gives the type that all selected BCs share, or 4 when there is none. Types 0 and 0 give 0, while
// 0 and 1 give 4; a single BC that can't be found also makes the result 4.
qint64 CSelkaBCDataDock::getBCType() const
{
    const ISimulation* simulation = boundSimulation();
    if (!simulation)
        return 4;
    qint64 type = 4;
    for (const BCReference& reference : m_selection) {
        const CUnsBlock* block = blockOf(simulation, reference.blockId);
        if (!block || block->getBCIndex(reference.bcId) < 0)
            return 4;
        const qint64 value = block->getBCType(reference.bcId);
        if (type != 4 && type != value)
            return 4;
        // 4 doubles as "nothing read yet", so the first BC passes the comparison above and sets
        // the value for the rest.
        type = value;
    }
    return type;
}

// Works like getBCType, with 0 for no common sub-type: 12 and 12 give 12, 12 and 13 give 0.
qint64 CSelkaBCDataDock::getBCSubType() const
{
    const ISimulation* simulation = boundSimulation();
    if (!simulation)
        return 0;
    qint64 subType = 0;
    for (const BCReference& reference : m_selection) {
        const CUnsBlock* block = blockOf(simulation, reference.blockId);
        if (!block || block->getBCIndex(reference.bcId) < 0)
            return 0;
        const qint64 value = block->getBCSubType(reference.bcId);
        if (subType != 0 && subType != value)
            return 0;
        subType = value;
    }
    return subType;
}

// The result is used directly as a combo row: 0 No, 1 Yes, 2 Default. Differing flags or a missing
// BC give -1, which leaves the combo box without a current row.
qint64 CSelkaBCDataDock::getIsDistance() const
{
    const ISimulation* simulation = boundSimulation();
    if (!simulation)
        return 0;
    if (m_selection.isEmpty())
        return 2;
    qint64 first = -1;
    for (int i = 0; i < m_selection.size(); ++i) {
        const CUnsBlock* block = blockOf(simulation, m_selection[i].blockId);
        if (!block || block->getBCIndex(m_selection[i].bcId) < 0)
            return -1;
        const qint64 value = block->getBCIsDistance(m_selection[i].bcId);
        // The first value is taken by position, not by comparing with a marker, since 0, 1 and 2
        // are all real flags.
        if (i == 0)
            first = value;
        else if (value != first)
            return -1;
    }
    return first;
}

// Values are compared exactly, so 0.5 and 0.7 give kMixed, and so does any other pair of unequal
// doubles.
double CSelkaBCDataDock::getBCParameter(const QString& name) const
{
    const ISimulation* simulation = boundSimulation();
    if (!simulation || m_selection.isEmpty())
        return kUnset;
    double first = kUnset;
    bool mixed = false;
    for (int i = 0; i < m_selection.size(); ++i) {
        const CUnsBlock* block = blockOf(simulation, m_selection[i].blockId);
        if (!block || block->getBCIndex(m_selection[i].bcId) < 0)
            return kUnset;
        const double value = block->getBCParameter(m_selection[i].bcId, name);
        if (i == 0)
            first = value;
        else if (value != first)
            mixed = true;
    }
    return mixed ? kMixed : first;
}

// The getters read one block per reference, but edits go through this list so that the block's
// other occurrences get the same value. The simulation must not be null, which the slots check
// first.
QVector<CUnsBlock*> CSelkaBCDataDock::occurrencesOf(ISimulation* simulation, const BCReference& reference) const
{
    QVector<CUnsBlock*> blocks;
    for (CItem* item : simulation->getItemOccurrencesList(reference.blockId, true))
        if (auto* block = dynamic_cast<CUnsBlock*>(item))
            blocks.append(block);
    return blocks;
}

// Common path of all parameter editors. The text is parsed and compared with the current value
// before an action is started, so rejected or unchanged input leaves no undo step.
void CSelkaBCDataDock::setBCParameter(const QString& name, const QString& text)
{
    if (m_bUpdating)
        return;
    double value = kUnset;
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty()) {
        bool ok = false;
        // The C locale expects a decimal point whatever the system language is. The parser can
        // accept "inf" and "nan" too, hence the isfinite test below.
        value = QLocale::c().toDouble(trimmed, &ok);
        if (!ok || !std::isfinite(value))
            return;
    }
    ISimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    // Clearing an editor whose parameter is already unset compares kUnset with kUnset and writes
    // nothing. For a mixed selection the text comparison is skipped, so a typed number reaches all
    // the BCs.
    const double current = getBCParameter(name);
    // Leaving an editor as it was filled writes nothing, even where the
    // shown digits round the stored value.
    if (value == current || (current != kMixed && trimmed == parameterText(current)))
        return;
    simulation->startAction();
    for (const BCReference& reference : m_selection)
        for (CUnsBlock* block : occurrencesOf(simulation, reference))
            block->setBCParameter(reference.bcId, name, value);
    simulation->endAction(false);
}

void CSelkaBCDataDock::clearData()
{
    m_bUpdating = true;
    for (QLineEdit* edit : {static_cast<QLineEdit*>(m_pUi->m_pMachE), static_cast<QLineEdit*>(m_pUi->m_pVelocityE),
                            static_cast<QLineEdit*>(m_pUi->m_pAlphaE), static_cast<QLineEdit*>(m_pUi->m_pBetaE),
                            static_cast<QLineEdit*>(m_pUi->m_pUE), static_cast<QLineEdit*>(m_pUi->m_pVE),
                            static_cast<QLineEdit*>(m_pUi->m_pWE), static_cast<QLineEdit*>(m_pUi->m_pPressureE),
                            static_cast<QLineEdit*>(m_pUi->m_pTemperatureE),
                            static_cast<QLineEdit*>(m_pUi->m_pTurbIntensityE)})
        edit->setText(QString());
    repaint();
}

void CSelkaBCDataDock::enablePanel(bool enabled)
{
    // The casts give the braced list one element type, which the loop needs to deduce it from
    // labels, combo boxes and pages.
    for (QWidget* widget : {static_cast<QWidget*>(m_pUi->m_pTypeT), static_cast<QWidget*>(m_pUi->m_pTypeCB),
                            static_cast<QWidget*>(m_pUi->m_pSubTypeT), static_cast<QWidget*>(m_pUi->m_pSubTypeCB),
                            static_cast<QWidget*>(m_pUi->m_pIsDistanceT),
                            static_cast<QWidget*>(m_pUi->m_pIsDistanceCB), m_pUi->m_pFlowConditionPage})
        widget->setEnabled(enabled);
}

// Refills the whole form from the blocks. The type comes first, because it decides which sub-types
// are listed, and the sub-type in turn decides which editors are enabled.
void CSelkaBCDataDock::updateData()
{
    const ISimulation* simulation = boundSimulation();
    bool missing = !simulation || m_selection.isEmpty();
    // Only a single reference is checked for a missing block or BC. With several, the getters
    // report it through their none values, such as type 4 or kUnset.
    if (!missing && m_selection.size() == 1) {
        const BCReference& only = m_selection.first();
        const CUnsBlock* block = only.blockId == -1 ? nullptr : blockOf(simulation, only.blockId);
        missing = !block || block->getBCIndex(only.bcId) < 0;
    }
    if (missing) {
        clearData();
        enablePanel(false);
        getTitleLabel()->setText(tr("Boundary: Not Selected"));
        return;
    }
    enablePanel(true);
    m_bUpdating = true;
    const qint64 type = getBCType();
    m_pUi->m_pTypeCB->setCurrentIndex(getSelkaBCTypeValueList().indexOf(int(type)));
    refreshSubType(false);
    // refreshSubType clears the flag when it has filled the list, so it must be set again before
    // the next index changes.
    m_bUpdating = true;
    const qint64 subType = getBCSubType();
    // A sub-type that isn't in the list gives index -1, which leaves the combo box without a
    // current row.
    m_pUi->m_pSubTypeCB->setCurrentIndex(getSelkaBCSubTypeList(type).indexOf(int(subType)));
    m_pUi->m_pIsDistanceT->setVisible(type == 0);
    m_pUi->m_pIsDistanceCB->setVisible(type == 0);
    m_pUi->m_pIsDistanceCB->setCurrentIndex(int(getIsDistance()));
    m_pUi->m_pFlowConditionPage->setEnabled(type != 2);

    const double entry = getBCParameter(QStringLiteral("FlowConditionEntry"));
    // An unset entry counts as mode 0. The mixed marker has to be caught before the cast, because
    // the lowest double doesn't fit into qint64 and converting it would be undefined.
    const qint64 mode = entry == kUnset ? 0 : entry == kMixed ? -1 : qint64(entry);
    // Translates mode to row: mode 3 is found at row 2, and the mixed -1 is not found, so no row
    // is current.
    m_pUi->m_pFlowEntryCB->setCurrentIndex(kFlowModes.indexOf(mode));

    const QVector<QPair<QLineEdit*, const char*>> editors = {
        {m_pUi->m_pMachE, "Mach"},           {m_pUi->m_pVelocityE, "Velocity"},
        {m_pUi->m_pAlphaE, "Alpha"},         {m_pUi->m_pBetaE, "Beta"},
        {m_pUi->m_pUE, "Vx"},                {m_pUi->m_pVE, "Vy"},
        {m_pUi->m_pWE, "Vz"},                {m_pUi->m_pPressureE, "Pressure"},
        {m_pUi->m_pTemperatureE, "Temperature"}, {m_pUi->m_pTurbIntensityE, "TurbIntensity"},
        {m_pUi->m_pMassFlowRateE, "MassFlowRate"}};
    for (const auto& editor : editors)
        editor.first->setText(parameterText(getBCParameter(QString::fromLatin1(editor.second))));
    m_pUi->m_pMassFlowRateE->setPlaceholderText(tr("Not Set"));
    // Both calls depend on the steps above: the rules take the sub-type just read, and the
    // visibility follows the current row of the flow-entry combo box.
    applySubTypeRules(subType);
    updateFlowEntryVisibility();

    showFaceLook(m_pUi->m_pColormapB);
    m_bUpdating = false;
    refreshTitle();
    repaint();
}

// A mixed selection arrives here as 0, which disables mass flow and enables Mach and the angles.
void CSelkaBCDataDock::applySubTypeRules(qint64 subType)
{
    m_pUi->m_pMassFlowRateE->setEnabled(subType == 12);
    m_pUi->m_pMachE->setEnabled(subType != 16);
    m_pUi->m_pAlphaE->setEnabled(subType != 16);
    m_pUi->m_pBetaE->setEnabled(subType != 16);
}

void CSelkaBCDataDock::refreshSubType(bool apply)
{
    // The type is read back from the blocks, so a caller that changes it must store it before
    // calling this.
    const QVector<int> list = getSelkaBCSubTypeList(getBCType());
    m_pUi->m_pSubTypeT->setVisible(!list.isEmpty());
    m_pUi->m_pSubTypeCB->setVisible(!list.isEmpty());
    m_pUi->m_pSubTypeT->setEnabled(!list.isEmpty());
    m_pUi->m_pSubTypeCB->setEnabled(!list.isEmpty());
    if (list.isEmpty() || m_selection.isEmpty() || !blockOf(boundSimulation(), m_selection.first().blockId))
        return;
    m_bUpdating = true;
    m_pUi->m_pSubTypeCB->clear();
    for (int subType : list)
        m_pUi->m_pSubTypeCB->addItem(getSelkaBCSubTypeDisplayNameList().value(subType));
    m_pUi->m_pSubTypeCB->setCurrentIndex(0);
    // Must be released before the slot is called below, or the slot would return at once and store
    // nothing.
    m_bUpdating = false;
    if (apply)
        on_m_pSubTypeCB_currentIndexChanged(0);
}

void CSelkaBCDataDock::updateFlowEntryVisibility()
{
    // Without a current row the index is -1 and the mode becomes -1, so all the velocity editors
    // are hidden. Row 2 gives mode 3 and shows the three components.
    const qint64 mode = kFlowModes.value(m_pUi->m_pFlowEntryCB->currentIndex(), -1);
    const bool mach = mode == 0;
    const bool velocity = mode == 1 || mode == 2;
    const bool angles = mode == 0 || mode == 1 || mode == 2;
    const bool components = mode == 3;
    m_pUi->m_pMachE->setVisible(mach);
    m_pUi->m_pMachT->setVisible(mach);
    m_pUi->m_pVelocityE->setVisible(velocity);
    m_pUi->m_pVelocityT->setVisible(velocity);
    for (QWidget* widget : {static_cast<QWidget*>(m_pUi->m_pAlphaE), static_cast<QWidget*>(m_pUi->m_pAlphaT),
                            static_cast<QWidget*>(m_pUi->m_pBetaE), static_cast<QWidget*>(m_pUi->m_pBetaT)})
        widget->setVisible(angles);
    for (QWidget* widget : {static_cast<QWidget*>(m_pUi->m_pUE), static_cast<QWidget*>(m_pUi->m_pUT),
                            static_cast<QWidget*>(m_pUi->m_pVE), static_cast<QWidget*>(m_pUi->m_pVT),
                            static_cast<QWidget*>(m_pUi->m_pWE), static_cast<QWidget*>(m_pUi->m_pWT)})
        widget->setVisible(components);
}

void CSelkaBCDataDock::on_m_pTypeCB_currentIndexChanged(int position)
{
    if (m_bUpdating)
        return;
    ISimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    const qint64 type = getSelkaBCTypeValueList().value(position, 4);
    // Stops an edit that changes nothing. In a mixed selection getBCType gives 4, so picking any
    // other type goes on and is written to all the BCs.
    if (type == getBCType())
        return;
    simulation->startAction();
    for (const BCReference& reference : m_selection)
        for (CUnsBlock* block : occurrencesOf(simulation, reference))
            block->setBCType(reference.bcId, type);
    // The new type is already in the blocks, so this lists its sub-types and stores the first one.
    // The sub-type slot and setBCParameter may open their own actions in there, nested inside this
    // one.
    refreshSubType(true);
    simulation->refreshViews();
    m_pUi->m_pIsDistanceT->setVisible(type == 0);
    m_pUi->m_pIsDistanceCB->setVisible(type == 0);
    m_pUi->m_pFlowConditionPage->setEnabled(type != 2);
    simulation->endAction(false);
}

void CSelkaBCDataDock::on_m_pSubTypeCB_currentIndexChanged(int position)
{
    if (m_bUpdating)
        return;
    ISimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    // The row is looked up in the list of the stored type, the same list that filled the combo
    // box. A row outside it falls back to 1.
    const qint64 subType = getSelkaBCSubTypeList(getBCType()).value(position, 1);
    if (subType == getBCSubType())
        return;
    simulation->startAction();
    for (const BCReference& reference : m_selection)
        for (CUnsBlock* block : occurrencesOf(simulation, reference))
            block->setBCSubType(reference.bcId, subType);
    m_pUi->m_pMassFlowRateE->setText(QString());
    m_pUi->m_pMassFlowRateE->setPlaceholderText(tr("Not Set"));
    // A mass flow rate doesn't outlive a change of sub-type: the empty text unsets it on all
    // selected BCs, also when the new sub-type is again one that uses it.
    setBCParameter(QStringLiteral("MassFlowRate"), QString());
    applySubTypeRules(subType);
    simulation->endAction(false);
}

void CSelkaBCDataDock::on_m_pIsDistanceCB_currentIndexChanged(int position)
{
    if (m_bUpdating || position < 0)
        return;
    ISimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    simulation->startAction();
    // The row number is itself the stored flag, so no translation list is needed; reordering the
    // rows would change the meaning of saved values.
    for (const BCReference& reference : m_selection)
        for (CUnsBlock* block : occurrencesOf(simulation, reference))
            block->setBCIsDistance(reference.bcId, position);
    simulation->endAction(false);
}

void CSelkaBCDataDock::on_m_pFlowEntryCB_currentIndexChanged(int position)
{
    if (m_bUpdating || position < 0)
        return;
    ISimulation* simulation = boundSimulation();
    if (!simulation)
        return;
    // The row is not the stored number: row 2 is written as 3.0, which updateData turns back into
    // row 2.
    const qint64 mode = kFlowModes.value(position, 0);
    simulation->startAction();
    // Mode 0 is stored as its value: a BC without the key reads as 0 too.
    for (const BCReference& reference : m_selection)
        for (CUnsBlock* block : occurrencesOf(simulation, reference))
            block->setBCParameter(reference.bcId, QStringLiteral("FlowConditionEntry"), double(mode));
    updateFlowEntryVisibility();
    simulation->endAction(false);
}

// This and the following slots differ only in key and editor. Their names follow Qt's pattern for
// connecting by object name, so widget and slot should be renamed together.
void CSelkaBCDataDock::on_m_pPressureE_editingFinished()
{
    setBCParameter(QStringLiteral("Pressure"), m_pUi->m_pPressureE->text());
}

void CSelkaBCDataDock::on_m_pTemperatureE_editingFinished()
{
    setBCParameter(QStringLiteral("Temperature"), m_pUi->m_pTemperatureE->text());
}

void CSelkaBCDataDock::on_m_pTurbIntensityE_editingFinished()
{
    setBCParameter(QStringLiteral("TurbIntensity"), m_pUi->m_pTurbIntensityE->text());
}

void CSelkaBCDataDock::on_m_pMachE_editingFinished()
{
    setBCParameter(QStringLiteral("Mach"), m_pUi->m_pMachE->text());
}

void CSelkaBCDataDock::on_m_pVelocityE_editingFinished()
{
    setBCParameter(QStringLiteral("Velocity"), m_pUi->m_pVelocityE->text());
}

// The angle is stored as typed, in the degrees that the form's label states.
void CSelkaBCDataDock::on_m_pAlphaE_editingFinished()
{
    setBCParameter(QStringLiteral("Alpha"), m_pUi->m_pAlphaE->text());
}

void CSelkaBCDataDock::on_m_pBetaE_editingFinished()
{
    setBCParameter(QStringLiteral("Beta"), m_pUi->m_pBetaE->text());
}

// The editors labelled U, V and W are stored under the keys Vx, Vy and Vz; updateData reads the
// same keys.
void CSelkaBCDataDock::on_m_pUE_editingFinished()
{
    setBCParameter(QStringLiteral("Vx"), m_pUi->m_pUE->text());
}

void CSelkaBCDataDock::on_m_pVE_editingFinished()
{
    setBCParameter(QStringLiteral("Vy"), m_pUi->m_pVE->text());
}

void CSelkaBCDataDock::on_m_pWE_editingFinished()
{
    setBCParameter(QStringLiteral("Vz"), m_pUi->m_pWE->text());
}

// This editor has no number validator, so any text can arrive; one that isn't a number, such as
// "Not Set", is dropped by setBCParameter.
void CSelkaBCDataDock::on_m_pMassFlowRateE_editingFinished()
{
    setBCParameter(QStringLiteral("MassFlowRate"), m_pUi->m_pMassFlowRateE->text());
}

