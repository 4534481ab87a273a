// Ui::CDravoBCDataDock: the boundary parameters of the thermal
// boundary-condition dock and their texts.
#include "modules/unstructured/dravo/dravobcdatadockform.h"

#include "dialogs/lineedit.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QToolBox>
#include <QVBoxLayout>

namespace {
// Builds the thermal boundary-parameter page of the dock's form on top of the shared one.
// setupFlowPage creates the labels and editors without texts, retranslateSolver then sets the
// texts on those same pointers, so it needs them made first, and finishSetup adjusts the labels
// that the shared form supplies. normalWeight changes only the weight of a widget's own font,
// leaving family and size as they were.
void normalWeight(QWidget* widget)
{
    QFont font = widget->font();
    font.setWeight(QFont::Normal);
    widget->setFont(font);
}
} // namespace

namespace Ui {

CDravoBCDataDock::CDravoBCDataDock()
    : CUnstructuredBCDataDock("CDravoBCDataDock", 455)
{
}

void CDravoBCDataDock::setupFlowPage()
{
    verticalLayout = named(new QVBoxLayout(m_pFlowConditionPage), "verticalLayout");
    gridLayout_4 = named(new QGridLayout(), "gridLayout_4");
    QWidget* flow = m_pFlowConditionPage;
    // Label and editor come in as references to the member pointers, so each call fills the
    // members that retranslateSolver and the dock use later. The span is the number of columns the
    // label covers from column 0; the editor sits in column 3.
    auto row = [this, flow](QLabel*& label, const char* labelName, CLineEdit*& edit, const char* editName, int at,
                            int span) {
        label = named(new QLabel(flow), labelName);
        normalWeight(label);
        // The object name matches the dock's slot, as in m_pQsE and on_m_pQsE_editingFinished, the
        // pattern by which Qt connects slots by name.
        edit = named(new CLineEdit(flow, Validator_Double), editName);
        normalWeight(edit);
        // These are only hints to an on-screen keyboard; the validator is what restricts typed
        // text.
        edit->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhFormattedNumbersOnly);
        edit->setClearButtonEnabled(true);
        gridLayout_4->addWidget(label, at, 0, 1, span);
        gridLayout_4->addWidget(edit, at, 3);
    };
    line = sunkenLine(flow, "line");
    gridLayout_4->addWidget(line, 1, 0, 1, 4);
    // Qt's default tab order follows creation, so the order of these calls is also the order in
    // which Tab visits the editors.
    row(m_pPressureT, "m_pPressureT", m_pPressureE, "m_pPressureE", 2, 2);
    row(m_pTemperatureT, "m_pTemperatureT", m_pTemperatureE, "m_pTemperatureE", 3, 2);
    m_pRobinDefinitionT = named(new QLabel(flow), "m_pRobinDefinitionT");
    // Across the grid, wrapped: its sentence would widen the label column.
    m_pRobinDefinitionT->setWordWrap(true);
    gridLayout_4->addWidget(m_pRobinDefinitionT, 4, 0, 1, 4);
    row(m_pRobinAT, "m_pRobinAT", m_pRobin_AE, "m_pRobin_AE", 5, 1);
    row(m_pRobinGT, "m_pRobinGT", m_pRobin_GE, "m_pRobin_GE", 6, 1);
    row(m_pQsT, "m_pQsT", m_pQsE, "m_pQsE", 7, 1);
    row(m_pRadEqT, "m_pRadEqT", m_pRadEqE, "m_pRadEqE", 8, 1);
    row(m_pTInfT, "m_pTInfT", m_pTInfE, "m_pTInfE", 10, 1);
    row(m_pConvT, "m_pConvT", m_pConvE, "m_pConvE", 11, 1);
    row(m_pHrT, "m_pHrT", m_pHrE, "m_pHrE", 12, 1);
    row(m_pLambdaT, "m_pLambdaT", m_pLambdaE, "m_pLambdaE", 13, 1);
    row(m_pNodeXT, "m_pNodeXT", m_pNodeXE, "m_pNodeXE", 14, 1);
    row(m_pNodeYT, "m_pNodeYT", m_pNodeYE, "m_pNodeYE", 16, 1);
    // The label m_pNodeYT_2 belongs to the Z editor, despite its name.
    row(m_pNodeYT_2, "m_pNodeYT_2", m_pNodeZE, "m_pNodeZE", 18, 1);
    line_2 = sunkenLine(flow, "line_2");
    gridLayout_4->addWidget(line_2, 22, 0, 1, 4);
    verticalLayout->addLayout(gridLayout_4);
    // The expanding spacer takes up spare height, keeping the rows together at the top of the
    // page.
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void CDravoBCDataDock::finishSetup()
{
    for (QLabel* label : {m_pTransparencyT, m_pTypeT, m_pSubTypeT})
        normalWeight(label);
    m_pToolBox->setCurrentIndex(0);
}

void CDravoBCDataDock::retranslateSolver()
{
    m_pToolBox->setItemText(1, tr("Boundary Parameters"));
    m_pPressureT->setText(tr("Pressure [Pg]"));
    m_pTemperatureT->setText(tr("Temperature [Ta]"));
    m_pRobinDefinitionT->setText(tr("Robin boundary condition of the form: a * T + k * grad(T) = g"));
    m_pRobinAT->setText(tr("Robin [A]"));
    m_pRobinGT->setText(tr("Robin [G]"));
    m_pQsT->setText(tr("Heat-Flux [Qs]"));
    m_pRadEqT->setText(tr("Emissivity [Rad.eq]"));
    m_pTInfT->setText(tr("Embient Tempature [T.inf]"));
    m_pConvT->setText(tr("Heat Transfer Coefficient [Conv]"));
    m_pHrT->setText(tr("External Gas Enthalpy [Hr]"));
    m_pLambdaT->setText(tr("Blowing-Correction Correlation [Lambda]"));
    m_pNodeXT->setText(tr("Boundary Node Displacement [Node X]"));
    m_pNodeYT->setText(tr("Boundary Node Displacement [Node Y]"));
    m_pNodeYT_2->setText(tr("Boundary Node Displacement [Node Z]"));
    // The placeholder appears while an editor is empty, which agrees with setBCParameter storing
    // blank text as not set.
    for (CLineEdit* edit : {m_pPressureE, m_pTemperatureE, m_pRobin_AE, m_pRobin_GE, m_pQsE, m_pRadEqE, m_pTInfE,
                            m_pConvE, m_pHrE, m_pLambdaE, m_pNodeXE, m_pNodeYE, m_pNodeZE})
        edit->setPlaceholderText(tr("Not Set"));
}

} // namespace Ui
