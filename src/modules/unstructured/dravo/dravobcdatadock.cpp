// CDravoBCDataDock: binding to the BCs opened per simulation, the combined
// values over the selection, the type, sub-type and parameter edits with the
// field rules, and the faces' transparency and colormap.
#include "modules/unstructured/dravo/dravobcdatadock.h"

#include "core/preferences.h"
#include "dialogs/fontscaling.h"
#include "dialogs/lineedit.h"
#include "core/textvalidator.h"
#include "modules/unstructured/dravo/dravounsblock.h"
#include "modules/unstructured/dravo/dravovocabulary.h"
#include "modules/unstructured/dravo/dravobcdatadockform.h"
#include "simulation/selectable.h"
#include "simulation/moduleinterface.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QToolBox>

namespace {
using bcdock::kMixed;
using bcdock::kUnset;
using bcdock::parameterText;
} // namespace

// Shows what the selected boundary conditions have in common and writes edits back to their
// blocks. updateData reads the combined values and fills the widgets; the slots carry a user's
// change the other way, to the block occurrences, between startAction and endAction. Both
// directions share m_bUpdating: while it is set, the combo handlers and setBCParameter return at
// once, so filling a widget stores nothing. The field rules run in both directions and erase
// stored values only while the flag is clear. Reads go to the blocks afresh, so a handler sees its
// own writes as soon as they are made.
CDravoBCDataDock::CDravoBCDataDock(QWidget* parent)
    : CUnstructuredBCDataDock(parent)
{
    qRegisterMetaType<QVector<ISelectable*>>();
    Ui::CDravoBCDataDock().setupDock(this);
    setupWidgets();
}

void CDravoBCDataDock::createWidgets()
{
    m_pUi.reset(new Ui::CDravoBCDataDock);
    m_pUi->setupUi(this);
    FontScaling().updateFont(this, false);
    // On the first call m_editList is still empty, so the clearData inside reaches no editors.
    initializeData();
    m_pUi->m_pToolBox->setCurrentIndex(0);
    // Position ties this list to m_parameterNameList and to the slot numbers: editorFinished(4)
    // reads the Qs editor here and stores under "Qs" there. Adding or moving an entry means
    // changing all three together.
    m_editList = {m_pUi->m_pPressureE, m_pUi->m_pTemperatureE, m_pUi->m_pRobin_AE, m_pUi->m_pRobin_GE,
                  m_pUi->m_pQsE,       m_pUi->m_pRadEqE,       m_pUi->m_pTInfE,    m_pUi->m_pConvE,
                  m_pUi->m_pHrE,       m_pUi->m_pLambdaE,      m_pUi->m_pNodeXE,   m_pUi->m_pNodeYE,
                  m_pUi->m_pNodeZE};
    m_parameterNameList = {QStringLiteral("Pressure"), QStringLiteral("Temperature"), QStringLiteral("Robin_A"),
                           QStringLiteral("Robin_G"),  QStringLiteral("Qs"),          QStringLiteral("RadEq"),
                           QStringLiteral("TInf"),     QStringLiteral("Conv"),        QStringLiteral("Hr"),
                           QStringLiteral("Lambda"),   QStringLiteral("NodeX"),       QStringLiteral("NodeY"),
                           QStringLiteral("NodeZ")};
}

bool CDravoBCDataDock::servesSimulation(qint64 simulationId) const
{
    const ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    return simulation && simulation->getModuleType() == MODULE_DRAVO;
}

// Defined here because the header only forward-declares the form type that m_pUi holds.
CDravoBCDataDock::~CDravoBCDataDock() = default;

void CDravoBCDataDock::initializeData()
{
    resetBinding(m_pUi->m_pTransparencySlider, m_pUi->m_pTransparencySpinBox);
    // Clearing a combo and adding its first item both change the current index; without the flag
    // the type handler would take that for a user's choice.
    m_bUpdating = true;
    m_pUi->m_pTypeCB->clear();
    // Rows follow this list's order, which lets the type handler turn a row back into a type
    // through the same list.
    for (int type : getDravoBCTypeValueList())
        m_pUi->m_pTypeCB->addItem(getDravoBCTypeDisplayNameList().value(type));
    clearData();
    // clearData leaves the flag set, so it can be released only after that call.
    m_bUpdating = false;
    makeTitleLabel(QStringLiteral("m_pViewSelectedT"));
}

// Null when no simulation is bound, the item is not found, or the item is not a Dravo block;
// callers that have not checked exists must test it.
CDravoUnsBlock* CDravoBCDataDock::blockOf(qint64 blockId) const
{
    const ISimulation* simulation = boundSimulation();
    return simulation ? dynamic_cast<CDravoUnsBlock*>(simulation->getItem(blockId, -1)) : nullptr;
}

bool CDravoBCDataDock::exists(const BCReference& reference) const
{
    const CDravoUnsBlock* block = blockOf(reference.blockId);
    return block && block->getBCIndex(reference.bcId) >= 0;
}

// Each BC is compared with the one before it, and a mismatch or a vanished BC ends the search. A
// wall (0) selected with an axis (1) therefore gives DRAVO_BC_NONE (4), the same answer as an
// empty selection.
int CDravoBCDataDock::getBCType() const
{
    if (!boundSimulation() || m_selection.isEmpty())
        return DRAVO_BC_NONE;
    int type = DRAVO_BC_NONE;
    for (int i = 0; i < m_selection.size(); ++i) {
        const BCReference& reference = m_selection[i];
        if (!exists(reference))
            return DRAVO_BC_NONE;
        const int value = int(blockOf(reference.blockId)->getBCType(reference.bcId));
        if (i > 0 && value != type)
            return DRAVO_BC_NONE;
        type = value;
    }
    return type;
}

int CDravoBCDataDock::getBCSubType() const
{
    if (getBCType() == DRAVO_BC_NONE)
        return DRAVO_BC_SUB_NONE;
    int subType = DRAVO_BC_SUB_NONE;
    for (int i = 0; i < m_selection.size(); ++i) {
        const BCReference& reference = m_selection[i];
        // getBCType gave a type only after finding every reference, so blockOf cannot be null
        // here.
        const int value = int(blockOf(reference.blockId)->getBCSubType(reference.bcId));
        if (i > 0 && value != subType)
            return DRAVO_BC_SUB_NONE;
        subType = value;
    }
    return subType;
}

double CDravoBCDataDock::getBCParameter(const QString& name) const
{
    if (!boundSimulation() || m_selection.isEmpty() || !exists(m_selection.first()))
        return kUnset;
    const double first = blockOf(m_selection.first().blockId)->getBCParameter(m_selection.first().bcId, name);
    // Only NaN differs from itself. It would match no other value, so it is reported as mixed even
    // for a single BC.
    if (first != first)
        return kMixed;
    for (int i = 1; i < m_selection.size(); ++i) {
        const BCReference& reference = m_selection[i];
        if (!exists(reference))
            return kUnset;
        // The comparison is exact, with no tolerance, and stops at the first difference: 300, 350
        // and then a missing BC reads mixed, while 300, a missing BC and then 350 reads unset.
        if (blockOf(reference.blockId)->getBCParameter(reference.bcId, name) != first)
            return kMixed;
    }
    return first;
}

// Reads use the one block that blockOf finds, but writes go through this list so that the block's
// occurrences stay in step. Items of other types are dropped.
QVector<CDravoUnsBlock*> CDravoBCDataDock::occurrencesOf(ISimulation* simulation,
                                                         const BCReference& reference) const
{
    QVector<CDravoUnsBlock*> blocks;
    for (CItem* item : simulation->getItemOccurrencesList(reference.blockId, true))
        if (auto* block = dynamic_cast<CDravoUnsBlock*>(item))
            blocks.append(block);
    return blocks;
}

void CDravoBCDataDock::setBCParameter(const QString& name, const QString& text)
{
    if (m_bUpdating)
        return;
    // Blank text skips the parser and keeps this default, which is how emptying an editor stores
    // "not set".
    double value = kUnset;
    if (!text.trimmed().isEmpty() && !CTextValidator::readNumber(text, value))
        return;
    ISimulation* simulation = boundSimulation();
    // Tested before startAction so that an unchanged value opens no undo step. A mixed selection
    // of 300 and 350 reads kMixed, so typing 300 still writes to both BCs.
    if (!simulation || getBCParameter(name) == value)
        return;
    simulation->startAction();
    for (const BCReference& reference : m_selection)
        for (CDravoUnsBlock* block : occurrencesOf(simulation, reference))
            block->setBCParameter(reference.bcId, name, value);
    simulation->endAction(false);
}

void CDravoBCDataDock::clearData()
{
    m_bUpdating = true;
    for (CLineEdit* edit : m_editList)
        edit->setText(QString());
    repaint();
}

void CDravoBCDataDock::setPanelEnabled(bool enabled)
{
    // The casts give the braced list a single element type; labels and combos mixed would not
    // deduce one.
    for (QWidget* widget : {static_cast<QWidget*>(m_pUi->m_pTypeT), static_cast<QWidget*>(m_pUi->m_pTypeCB),
                            static_cast<QWidget*>(m_pUi->m_pSubTypeT), static_cast<QWidget*>(m_pUi->m_pSubTypeCB),
                            m_pUi->m_pFlowConditionPage})
        widget->setEnabled(enabled);
}

void CDravoBCDataDock::updateData()
{
    bool nothing = !boundSimulation() || m_selection.isEmpty();
    // Only a single selection is refused for a missing BC. With several, the panel stays enabled
    // and the getters report none, unset or mixed.
    if (!nothing && m_selection.size() == 1)
        nothing = m_selection.first().blockId == -1 || !exists(m_selection.first());
    if (nothing) {
        clearData();
        setPanelEnabled(false);
        return;
    }
    setPanelEnabled(true);
    m_bUpdating = true;
    const int type = getBCType();
    // A type that is not in the list gives index -1, which leaves the combo without a current
    // entry.
    m_pUi->m_pTypeCB->setCurrentIndex(getDravoBCTypeValueList().indexOf(type));
    refreshSubType(false);
    // refreshSubType clears the flag once it has refilled the combo, so it must be set again
    // before the remaining widgets are filled.
    m_bUpdating = true;
    const int subType = getBCSubType();
    m_pUi->m_pSubTypeCB->setCurrentIndex(getDravoBCSubTypeList(type).indexOf(subType));
    m_pUi->m_pFlowConditionPage->setEnabled(type == DRAVO_BC_WALL || type == DRAVO_BC_2D);
    for (int i = 0; i < m_editList.size(); ++i)
        m_editList[i]->setText(parameterText(getBCParameter(m_parameterNameList[i])));
    // The flag is still set, so the rules only empty and disable editors here. Showing a
    // convection wall blanks the Temperature editor but leaves a stored temperature alone.
    if (type == DRAVO_BC_WALL && subType != DRAVO_BC_SUB_NONE)
        enableFieldsInParametersTab(DravoBCSubType_e(subType));
    else if (type == DRAVO_BC_2D)
        enableFieldsOf2D();
    showFaceLook(m_pUi->m_pColormapB);
    m_bUpdating = false;
    refreshTitle();
    repaint();
}

void CDravoBCDataDock::refreshSubType(bool apply)
{
    // The list comes from the type stored in the blocks, not from the combo, so a new type must be
    // written before this is called.
    const QVector<int> list = getDravoBCSubTypeList(getBCType());
    m_pUi->m_pSubTypeT->setVisible(!list.isEmpty());
    m_pUi->m_pSubTypeCB->setVisible(!list.isEmpty());
    m_pUi->m_pSubTypeT->setEnabled(!list.isEmpty());
    m_pUi->m_pSubTypeCB->setEnabled(!list.isEmpty());
    if (list.isEmpty() || !boundSimulation() || m_selection.isEmpty() || !blockOf(m_selection.first().blockId))
        return;
    m_bUpdating = true;
    m_pUi->m_pSubTypeCB->clear();
    for (int subType : list)
        m_pUi->m_pSubTypeCB->addItem(getDravoBCSubTypeDisplayNameList().value(subType));
    m_pUi->m_pSubTypeCB->setCurrentIndex(0);
    m_bUpdating = false;
    // Selecting row 0 above was silenced by the flag, so the handler is called directly to store
    // that sub-type.
    if (apply)
        on_m_pSubTypeCB_currentIndexChanged(0);
}

void CDravoBCDataDock::on_m_pTypeCB_currentIndexChanged(int index)
{
    if (m_bUpdating)
        return;
    const QVector<int> types = getDravoBCTypeValueList();
    if (index < 0 || index >= types.size())
        return;
    const int type = types.at(index);
    ISimulation* simulation = boundSimulation();
    // A selection of a wall and an axis reads as none, so picking wall passes this test and is
    // written to both.
    if (!simulation || type == getBCType())
        return;
    // This pair encloses those opened by the sub-type handler and by setBCParameter, so the type,
    // the sub-type and the erased parameters belong to one action.
    simulation->startAction();
    for (const BCReference& reference : m_selection)
        for (CDravoUnsBlock* block : occurrencesOf(simulation, reference))
            block->setBCType(reference.bcId, type);
    refreshSubType(true);
    simulation->refreshViews();
    m_pUi->m_pFlowConditionPage->setEnabled(type == DRAVO_BC_WALL || type == DRAVO_BC_2D);
    // The wall rules are applied for temperature without reading the stored sub-type back, so
    // temperature has to stay first in the wall's sub-type list, the entry refreshSubType(true)
    // stores.
    if (type == DRAVO_BC_WALL)
        enableFieldsInParametersTab(DRAVO_BC_SUB_TEMPERATURE);
    else if (type == DRAVO_BC_2D)
        enableFieldsOf2D();
    else
        disableAll();
    simulation->endAction(false);
}

void CDravoBCDataDock::on_m_pSubTypeCB_currentIndexChanged(int index)
{
    if (m_bUpdating)
        return;
    const int type = getBCType();
    // An index outside the list, such as -1 from a cleared combo, falls back to temperature.
    const int subType = getDravoBCSubTypeList(type).value(index, DRAVO_BC_SUB_TEMPERATURE);
    ISimulation* simulation = boundSimulation();
    if (!simulation || subType == getBCSubType())
        return;
    // One undo step: the parameters the field rules erase and the sub-type.
    simulation->startAction();
    if (type == DRAVO_BC_2D)
        enableFieldsOf2D();
    else if (type == DRAVO_BC_WALL)
        enableFieldsInParametersTab(DravoBCSubType_e(subType));
    for (const BCReference& reference : m_selection)
        for (CDravoUnsBlock* block : occurrencesOf(simulation, reference))
            block->setBCSubType(reference.bcId, subType);
    simulation->endAction(false);
}

void CDravoBCDataDock::changeVisibilityOfFields(QList<CLineEdit*>& enabled, QList<CLineEdit*>& all,
                                                QList<QString>& names)
{
    for (int i = 0; i < all.size(); ++i) {
        CLineEdit* edit = all[i];
        if (enabled.contains(edit)) {
            edit->setEnabled(true);
            continue;
        }
        edit->setText(QString());
        // Qt emits no editingFinished for setText, so the erasure has to be stored explicitly.
        // Parameters already unset are skipped inside.
        setBCParameter(names.value(i), QString());
        edit->setEnabled(false);
    }
}

void CDravoBCDataDock::enableFieldsInParametersTab(DravoBCSubType_e subType)
{
    QList<CLineEdit*> enabled;
    CLineEdit* pressure = m_pUi->m_pPressureE;
    const QList<CLineEdit*> nodes = {m_pUi->m_pNodeXE, m_pUi->m_pNodeYE, m_pUi->m_pNodeZE};
    // Whatever is not listed for a sub-type is erased on a user's change: going from temperature
    // to heat flux keeps pressure and the node values and drops the temperature, while going to
    // Robin drops pressure too. A sub-type without a case enables nothing.
    switch (subType) {
    case DRAVO_BC_SUB_TEMPERATURE:
        enabled = QList<CLineEdit*>{pressure, m_pUi->m_pTemperatureE} + nodes;
        break;
    case DRAVO_BC_SUB_HEAT_FLUX:
        enabled = QList<CLineEdit*>{pressure, m_pUi->m_pQsE} + nodes;
        break;
    case DRAVO_BC_SUB_CONVECTION:
        enabled = QList<CLineEdit*>{pressure,        m_pUi->m_pRadEqE, m_pUi->m_pTInfE,
                                    m_pUi->m_pConvE, m_pUi->m_pHrE,    m_pUi->m_pLambdaE} +
                  nodes;
        break;
    case DRAVO_BC_SUB_ROBIN:
        enabled = QList<CLineEdit*>{m_pUi->m_pRobin_AE, m_pUi->m_pRobin_GE} + nodes;
        break;
    case DRAVO_BC_SUB_RADIATION:
        enabled = QList<CLineEdit*>{pressure, m_pUi->m_pRadEqE, m_pUi->m_pTInfE} + nodes;
        break;
    default:
        break;
    }
    changeVisibilityOfFields(enabled, m_editList, m_parameterNameList);
}

void CDravoBCDataDock::enableFieldsOf2D()
{
    QList<CLineEdit*> enabled = {m_pUi->m_pNodeXE, m_pUi->m_pNodeYE, m_pUi->m_pNodeZE};
    changeVisibilityOfFields(enabled, m_editList, m_parameterNameList);
}

void CDravoBCDataDock::disableAll()
{
    // Left empty on purpose of the rule: no editor matches, so all are cleared. It needs a name
    // because the callee takes non-const references.
    QList<CLineEdit*> enabled;
    changeVisibilityOfFields(enabled, m_editList, m_parameterNameList);
}

void CDravoBCDataDock::editorFinished(int position)
{
    CLineEdit* edit = m_editList.value(position);
    // Leaving an editor the user did not change writes nothing: its six
    // digits may round the stored value.
    if (!edit || !edit->isModified())
        return;
    setBCParameter(m_parameterNameList.at(position), edit->text());
    // Return and a later loss of focus both emit editingFinished; with the flag cleared, the
    // second one writes nothing.
    edit->setModified(false);
}

// The numbers are positions in m_editList, from 0 for Pressure to 12 for NodeZ.
void CDravoBCDataDock::on_m_pPressureE_editingFinished() { editorFinished(0); }
void CDravoBCDataDock::on_m_pTemperatureE_editingFinished() { editorFinished(1); }
void CDravoBCDataDock::on_m_pRobin_AE_editingFinished() { editorFinished(2); }
void CDravoBCDataDock::on_m_pRobin_GE_editingFinished() { editorFinished(3); }
void CDravoBCDataDock::on_m_pQsE_editingFinished() { editorFinished(4); }
void CDravoBCDataDock::on_m_pRadEqE_editingFinished() { editorFinished(5); }
void CDravoBCDataDock::on_m_pTInfE_editingFinished() { editorFinished(6); }
void CDravoBCDataDock::on_m_pConvE_editingFinished() { editorFinished(7); }
void CDravoBCDataDock::on_m_pHrE_editingFinished() { editorFinished(8); }
void CDravoBCDataDock::on_m_pLambdaE_editingFinished() { editorFinished(9); }
void CDravoBCDataDock::on_m_pNodeXE_editingFinished() { editorFinished(10); }
void CDravoBCDataDock::on_m_pNodeYE_editingFinished() { editorFinished(11); }
void CDravoBCDataDock::on_m_pNodeZE_editingFinished() { editorFinished(12); }

