// Ui::CSelkaBCDataDock: the wall-distance flag and the flow condition of the
// boundary-condition dock, and their texts.
#include "modules/unstructured/selka/selkabcdatadockform.h"

#include "dialogs/lineedit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QToolBox>

namespace Ui {

// Adds the solver's own rows to the shared boundary-condition form by overriding its setup steps.
// setupDescriptionRows and setupFlowPage create the widgets without texts, retranslateSolver gives
// them their labels, and finishSetup chooses the initial page and row. The widgets must therefore
// exist before the last two run. The order of the combo rows is a contract with the dock, which
// turns row numbers into stored values.
CSelkaBCDataDock::CSelkaBCDataDock()
    : CUnstructuredBCDataDock("CSelkaBCDataDock", 376)
{
}

// Places the wall-distance row at the given grid row and returns the next free one, so a call with
// 2 returns 3.
int CSelkaBCDataDock::setupDescriptionRows(int row)
{
    m_pIsDistanceT = named(new QLabel(page), "m_pIsDistanceT");
    m_pIsDistanceCB = named(new QComboBox(page), "m_pIsDistanceCB");
    // The blank items reserve the rows, because setItemText in retranslateSolver only changes
    // items that exist.
    m_pIsDistanceCB->addItems({QString(), QString(), QString()});
    gridLayout_3->addWidget(m_pIsDistanceT, row, 0);
    gridLayout_3->addWidget(m_pIsDistanceCB, row, 1);
    return row + 1;
}

void CSelkaBCDataDock::setupFlowPage()
{
    // The outer grid fills the page and holds the inner one, which takes all the editor rows.
    gridLayout_5 = named(new QGridLayout(m_pFlowConditionPage), "gridLayout_5");
    gridLayout_4 = named(new QGridLayout(), "gridLayout_4");
    QWidget* flow = m_pFlowConditionPage;
    auto editor = [flow](const char* name) {
        // The validator limits typing to numbers; the final check is still made in the dock's
        // setBCParameter.
        CLineEdit* edit = named(new CLineEdit(flow, Validator_Double), name);
        edit->setClearButtonEnabled(true);
        return edit;
    };
    // The label starts in column 0 and covers span columns, while the editor always goes into
    // column 3, so the editors line up whatever the span is.
    auto row = [this](QLabel* label, QWidget* edit, int at, int span) {
        gridLayout_4->addWidget(label, at, 0, 1, span);
        gridLayout_4->addWidget(edit, at, 3);
    };
    m_pFlowEntryT = named(new QLabel(flow), "m_pFlowEntryT");
    QFont bold = m_pFlowEntryT->font();
    bold.setBold(true);
    m_pFlowEntryT->setFont(bold);
    m_pFlowEntryCB = named(new QComboBox(flow), "m_pFlowEntryCB");
    m_pFlowEntryCB->setMinimumWidth(105);
    // Three rows to match the three entries of the dock's kFlowModes; a row added here needs its
    // mode added there.
    m_pFlowEntryCB->addItems({QString(), QString(), QString()});
    row(m_pFlowEntryT, m_pFlowEntryCB, 0, 2);
    // Rows 1 to 7 hold the editors of all entry modes at once. The dock shows just those of the
    // chosen mode, so each one keeps a fixed row.
    m_pMachT = named(new QLabel(flow), "m_pMachT");
    m_pMachE = editor("m_pMachE");
    row(m_pMachT, m_pMachE, 1, 2);
    m_pVelocityT = named(new QLabel(flow), "m_pVelocityT");
    m_pVelocityE = editor("m_pVelocityE");
    row(m_pVelocityT, m_pVelocityE, 2, 2);
    m_pAlphaT = named(new QLabel(flow), "m_pAlphaT");
    m_pAlphaE = editor("m_pAlphaE");
    row(m_pAlphaT, m_pAlphaE, 3, 2);
    m_pBetaT = named(new QLabel(flow), "m_pBetaT");
    m_pBetaE = editor("m_pBetaE");
    row(m_pBetaT, m_pBetaE, 4, 2);
    m_pUT = named(new QLabel(flow), "m_pUT");
    m_pUE = editor("m_pUE");
    row(m_pUT, m_pUE, 5, 2);
    m_pVT = named(new QLabel(flow), "m_pVT");
    m_pVE = editor("m_pVE");
    row(m_pVT, m_pVE, 6, 2);
    m_pWT = named(new QLabel(flow), "m_pWT");
    m_pWE = editor("m_pWE");
    row(m_pWT, m_pWE, 7, 2);
    // Spans columns 0 to 3, the full width of labels and editors.
    gridLayout_4->addWidget(sunkenLine(flow, "line"), 9, 0, 1, 4);
    m_pPressureT = named(new QLabel(flow), "m_pPressureT");
    m_pPressureE = editor("m_pPressureE");
    row(m_pPressureT, m_pPressureE, 10, 2);
    m_pTemperatureT = named(new QLabel(flow), "m_pTemperatureT");
    m_pTemperatureE = editor("m_pTemperatureE");
    row(m_pTemperatureT, m_pTemperatureE, 11, 2);
    m_pMassFlowRateT = named(new QLabel(flow), "m_pMassFlowRateT");
    m_pMassFlowRateE = named(new QLineEdit(flow), "m_pMassFlowRateE");
    // Starts disabled; the dock's applySubTypeRules enables it for sub-type 12 alone.
    m_pMassFlowRateE->setEnabled(false);
    row(m_pMassFlowRateT, m_pMassFlowRateE, 12, 1);
    gridLayout_4->addWidget(sunkenLine(flow, "line_2"), 13, 0, 1, 4);
    m_pTurbIntensityT = named(new QLabel(flow), "m_pTurbIntensityT");
    m_pTurbIntensityE = editor("m_pTurbIntensityE");
    row(m_pTurbIntensityT, m_pTurbIntensityE, 14, 2);
    gridLayout_5->addLayout(gridLayout_4, 0, 0);
    // The expanding spacer takes the spare height below the rows and keeps them together at the
    // top.
    gridLayout_5->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
}

void CSelkaBCDataDock::finishSetup()
{
    m_pToolBox->setCurrentIndex(1);
    m_pFlowEntryCB->setCurrentIndex(0);
}

void CSelkaBCDataDock::retranslateSolver()
{
    m_pIsDistanceT->setText(tr("IsDistance"));
    m_pIsDistanceCB->setItemText(0, tr("No"));
    m_pIsDistanceCB->setItemText(1, tr("Yes"));
    m_pIsDistanceCB->setItemText(2, tr("Default"));
    m_pToolBox->setItemText(1, tr("Flow Condition"));
    m_pFlowEntryT->setText(tr("Enter:"));
    // The texts must keep to the order of kFlowModes: rows 0, 1 and 2 stand for modes 0, 1 and 3.
    m_pFlowEntryCB->setItemText(0, tr("Mach"));
    m_pFlowEntryCB->setItemText(1, tr("Velocity TAS"));
    m_pFlowEntryCB->setItemText(2, tr("U, V, W"));
    m_pMachT->setText(tr("Mach"));
    m_pVelocityT->setText(tr("Velocity [m/sec]"));
    m_pAlphaT->setText(tr("Alpha [deg]"));
    m_pBetaT->setText(tr("Beta [deg]"));
    m_pUT->setText(tr("U [m/sec]"));
    m_pVT->setText(tr("V [m/sec]"));
    m_pWT->setText(tr("W [m/sec]"));
    m_pPressureT->setText(tr("Pressure [Pa]"));
    m_pTemperatureT->setText(tr("Temperature [K]"));
    m_pMassFlowRateT->setText(tr("Mass Flow Rate [Kg / s] "));
    m_pMassFlowRateE->setText(tr("Not Set"));
    m_pTurbIntensityT->setText(tr("Turbulence Intensity"));
    // A placeholder shows only while the editor is empty, so it marks an unset parameter without
    // becoming text that could be parsed.
    for (CLineEdit* edit : {m_pMachE, m_pVelocityE, m_pAlphaE, m_pBetaE, m_pUE, m_pVE, m_pWE, m_pPressureE,
                            m_pTemperatureE, m_pTurbIntensityE})
        edit->setPlaceholderText(tr("Not Set"));
}

} // namespace Ui
