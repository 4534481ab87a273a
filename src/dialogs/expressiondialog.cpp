// The dialog in which calculated variables are written, checked and stored.
#include "dialogs/expressiondialog.h"

#include "dialogs/fontscaling.h"
#include "dialogs/internal/dialogresources.h"
#include "dialogs/variabletreeitem.h"

#include "core/preferences.h"
#include "simulation/shownformulavalues.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "variables/fieldexprcatalog.h"
#include "variables/formulavaluescache.h"
#include "variables/variablegroups.h"
#include "variables/variablemanager.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{
// Builds the formula editor, fills a tree with the variables a formula may refer to, and stores
// the result as an expression variable. Editing starts in editSimulationVariableId, which sets the
// check boxes, rebuilds the tree and then loads the formula. While the text is editable, a change
// to it runs checkExpression for the preview line, and OK runs the same check before it stores
// anything. updateVariableList refills m_offeredIdList and m_nameList together: the check reads
// the names, and OK hands the ids to the variable. Tree rows and buttons write into the formula
// through addText.
struct SMathButton
{
    // Must match the name inside the button's slot, on_<objectName>_clicked, because the slots are
    // connected by name. A changed name here leaves the button without effect, with no compile
    // error.
    const char* objectName;
    const char* text;
    const char* toolTip;
    int row;
    int column;
};

// The buttons of the "Math" box; what each inserts is in its slot.
const SMathButton MathButtons[] = {
    {"m_pDevideB", "/", "", 0, 0},         {"m_pMultiplyB", "*", "", 0, 1},
    {"m_pMinusB", "-", "", 0, 2},          {"m_pPlusB", "+", "", 0, 3},
    {"m_pPiB", "Pi", "", 0, 4},            {"m_pOpenBracketB", "(", "", 1, 0},
    {"m_pCloseBracketB", ")", "", 1, 1},   {"m_pSqrtB", "\u221A", "", 1, 2},
    {"m_pPowB", "pow", "", 1, 3},          {"m_pExpB", "exp", "", 1, 4},
    {"m_pSinB", "sin", "Sinus (rad)", 2, 0}, {"m_pCosB", "cos", "Cosine (rad)", 2, 1},
    {"m_pTanB", "tan", "Tangent (rad)", 2, 2}, {"m_pLogB", "log", "", 2, 3},
    {"m_pAbsB", "abs", "", 2, 4},          {"m_pMinB", "min", "", 3, 0},
    {"m_pMaxB", "max", "", 3, 1},          {"m_pCeilB", "ceil", "", 3, 2},
    {"m_pFloorB", "floor", "", 3, 3},
};

// The layout that receives the spacer through addItem owns it, so each call makes a new one.
QSpacerItem* expandingSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}
}  // namespace

// The order matters: setUpForm makes the layout that buildOperatorButtons fills. The preview is
// connected last, once the widgets it reads and writes exist.
CExpressionDialog::CExpressionDialog(QWidget* parent)
    : QDialog(parent)
{
    registerDialogResources();
    setUpForm();
    m_nSimulationId = -1;
    m_position = POSITION_NODES;
    m_nVariableId = -1;
    buildOperatorButtons();
    connect(m_pExpressionT, &QTextEdit::textChanged, this, &CExpressionDialog::updateResultPreview);
}

void CExpressionDialog::setUpForm()
{
    setObjectName(QStringLiteral("CExpressionDialog"));
    setWindowTitle(QStringLiteral("Edit Variable"));
    setWindowIcon(QIcon(QStringLiteral(":/Icons/Annotation.png")));
    resize(850, 505);

    m_pVariableNameT = new QLabel(QStringLiteral("Variable Name"), this);
    m_pVariableNameT->setObjectName(QStringLiteral("m_pVariableNameT"));
    m_pVariableNameE = new QLineEdit(this);
    m_pVariableNameE->setObjectName(QStringLiteral("m_pVariableNameE"));

    m_pInputTree = new QTreeWidget(this);
    m_pInputTree->setObjectName(QStringLiteral("m_pInputTree"));
    m_pInputTree->setColumnCount(1);
    m_pInputTree->headerItem()->setText(0, QStringLiteral("Parameters"));
    m_pInputTree->headerItem()->setIcon(0, QIcon(QStringLiteral(":/images/in.png")));

    auto* label = new QLabel(QStringLiteral("Expression"), this);
    label->setObjectName(QStringLiteral("label"));
    QFont bold = label->font();
    bold.setWeight(75);
    label->setFont(bold);
    m_pSimulationCompareCB = new QCheckBox(QStringLiteral("Enable Simulation Comparison"), this);
    m_pSimulationCompareCB->setObjectName(QStringLiteral("m_pSimulationCompareCB"));
    m_pSimulationCompareCB->setIcon(QIcon(QStringLiteral(":/Icons/compare.png")));
    m_pTimeCompareCB = new QCheckBox(QStringLiteral("Enable Time Comparison"), this);
    m_pTimeCompareCB->setObjectName(QStringLiteral("m_pTimeCompareCB"));
    m_pTimeCompareCB->setIcon(QIcon(QStringLiteral(":/Icons/time.png")));
    m_pExpressionT = new QTextEdit(this);
    m_pExpressionT->setObjectName(QStringLiteral("m_pExpressionT"));
    m_pExpressionT->setPlaceholderText(QStringLiteral("Enter Expression"));
    // Pasted text arrives without formatting, so the field shows just what toPlainText() later
    // hands to the check.
    m_pExpressionT->setAcceptRichText(false);
    m_pResultT = new QLabel(this);
    m_pResultT->setObjectName(QStringLiteral("m_pResultT"));
    m_pResultT->setWordWrap(true);

    // Made without a parent and still empty here. It gets its owner when gridLayout_4 takes it in
    // below, and its content from buildOperatorButtons.
    m_pOperatorsL = new QVBoxLayout;
    m_pOperatorsL->setObjectName(QStringLiteral("m_pOperatorsL"));

    m_pMathGB = new QGroupBox(QStringLiteral("Math"), this);
    m_pMathGB->setObjectName(QStringLiteral("m_pMathGB"));
    auto* gridLayout_3 = new QGridLayout(m_pMathGB);
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    gridLayout_3->setSpacing(3);
    gridLayout_3->setContentsMargins(4, 4, 4, 4);
    for (const SMathButton& math : MathButtons) {
        // The label of the square root button is not Latin-1, so the texts are decoded as UTF-8;
        // the object names are plain ASCII.
        auto* button = new QPushButton(QString::fromUtf8(math.text), m_pMathGB);
        button->setObjectName(QString::fromLatin1(math.objectName));
        button->setToolTip(QString::fromUtf8(math.toolTip));
        button->setFixedSize(40, 40);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // press whichever of them has the focus. Turning this off on the other buttons leaves
        // Enter to OK.
        button->setAutoDefault(false);
        gridLayout_3->addWidget(button, math.row, math.column);
    }

    m_pCancelB = new QPushButton(QStringLiteral("Cancel"), this);
    m_pCancelB->setObjectName(QStringLiteral("m_pCancelB"));
    m_pCancelB->setAutoDefault(false);
    m_pOKB = new QPushButton(QStringLiteral("OK"), this);
    m_pOKB->setObjectName(QStringLiteral("m_pOKB"));
    m_pOKB->setDefault(true);

    auto* gridLayout_2 = new QGridLayout;
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->addWidget(label, 0, 0);
    gridLayout_2->addWidget(m_pSimulationCompareCB, 0, 1);
    gridLayout_2->addWidget(m_pTimeCompareCB, 0, 2);
    gridLayout_2->addItem(expandingSpacer(), 0, 3);
    gridLayout_2->addWidget(m_pExpressionT, 1, 0, 1, 4);
    gridLayout_2->addWidget(m_pResultT, 2, 0, 1, 4);

    auto* gridLayout_4 = new QGridLayout;
    gridLayout_4->setObjectName(QStringLiteral("gridLayout_4"));
    gridLayout_4->addWidget(m_pInputTree, 0, 0, 3, 1);
    gridLayout_4->addLayout(gridLayout_2, 0, 1, 1, 3);
    gridLayout_4->addLayout(m_pOperatorsL, 1, 1, 2, 1);
    gridLayout_4->addItem(expandingSpacer(), 1, 2);
    gridLayout_4->addWidget(m_pMathGB, 1, 3, 2, 1);

    auto* gridLayout = new QGridLayout;
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->addItem(expandingSpacer(), 0, 0);
    gridLayout->addWidget(m_pCancelB, 0, 2);
    gridLayout->addWidget(m_pOKB, 0, 3);
    gridLayout->setColumnStretch(0, 1);

    // The only layout given the dialog as its parent, which installs it as the top-level one. The
    // grids built before it are nested in it, directly or through one another, and are owned that
    // way.
    auto* gridLayout_5 = new QGridLayout(this);
    gridLayout_5->setObjectName(QStringLiteral("gridLayout_5"));
    gridLayout_5->addWidget(m_pVariableNameT, 0, 0);
    gridLayout_5->addWidget(m_pVariableNameE, 0, 1);
    gridLayout_5->addLayout(gridLayout_4, 1, 0, 1, 2);
    gridLayout_5->addLayout(gridLayout, 2, 0, 1, 2);

    // Connects the on_<objectName>_<signal> slots to the child widgets, so it has to come after
    // all object names are set. The buttons that buildOperatorButtons adds later are not reached
    // by it and are connected by hand.
    QMetaObject::connectSlotsByName(this);
}

void CExpressionDialog::buildOperatorButtons()
{
    m_pOperatorsL->setSpacing(4);
    m_pOperatorsL->setContentsMargins(0, 0, 0, 0);
    QGroupBox* box = nullptr;
    QGridLayout* grid = nullptr;
    QString title;
    int row = 0, column = 0;
    // Opens a new box whenever the group title differs from that of the entry before, so the
    // entries of one group must stand next to each other in the catalogue; a title that came back
    // later would get a second box. Buttons fill rows of three: the fourth entry of a group lands
    // in row 1, column 0.
    for (const SFieldExprFunctionInfo& entry : getFieldExprFunctionList()) {
        if (box && entry.groupTitle == title) {
            if (++column == 3) {
                ++row;
                column = 0;
            }
        } else {
            title = entry.groupTitle;
            box = new QGroupBox(title, this);
            grid = new QGridLayout(box);
            grid->setSpacing(3);
            grid->setContentsMargins(6, 4, 6, 4);
            m_pOperatorsL->addWidget(box);
            if (entry.advanced) {
                // A box hidden explicitly stays hidden when the dialog is shown, until the
                // Advanced button makes it visible.
                box->hide();
                m_advancedBoxList.append(box);
            }
            row = column = 0;
        }
        auto* button = new QPushButton(entry.name, box);
        button->setToolTip(entry.description);
        button->setAutoDefault(false);
        grid->addWidget(button, row, column);
        // The lambda keeps its own copy of the text, since the loop's entry is gone when the
        // button is clicked. The caret goes back over the closing bracket and one place per comma:
        // "f(,)" has one comma, so it moves 2 places and stands right after the opening bracket.
        const QString insert = entry.insertText;
        connect(button, &QPushButton::clicked, this,
                [this, insert] { addText(insert, 1 + insert.count(QLatin1Char(','))); });
    }
    auto* advanced = new QPushButton(QStringLiteral("Advanced"), this);
    advanced->setCheckable(true);
    advanced->setAutoDefault(false);
    advanced->setToolTip(QStringLiteral("Show the tensor operators the other groups are built from"));
    connect(advanced, &QPushButton::toggled, this, [this, advanced](bool on) {
        for (QGroupBox* advancedBox : m_advancedBoxList)
            advancedBox->setVisible(on);
        advanced->setText(on ? QStringLiteral("Hide advanced") : QStringLiteral("Advanced"));
        adjustSize();
    });
    m_pOperatorsL->addWidget(advanced);
    m_pOperatorsL->addStretch();
    FontScaling().updateFont(this, false);
}

// Sets the whole state for one variable. A variableId the manager does not know, such as -1 for a
// new variable, leaves the name and the formula empty and both comparisons off.
void CExpressionDialog::editSimulationVariableId(qint64 simulationId, VariablePosition_e position,
                                                 qint64 variableId, bool readOnly)
{
    m_nSimulationId = simulationId;
    m_position = position;
    m_nVariableId = variableId;
    setWindowTitle(readOnly ? QStringLiteral("Show Variable") : QStringLiteral("Edit Variable"));

    m_pVariableNameE->setReadOnly(readOnly);
    m_pExpressionT->setReadOnly(readOnly);
    m_pOKB->setEnabled(!readOnly);
    m_pSimulationCompareCB->setEnabled(!readOnly);
    m_pTimeCompareCB->setEnabled(!readOnly);
    m_pInputTree->setEnabled(!readOnly);
    // Covers the Math, operator and Advanced buttons in one go; Cancel stays enabled as the way
    // out.
    if (readOnly) {
        for (QPushButton* button : findChildren<QPushButton*>())
            if (button != m_pCancelB)
                button->setEnabled(false);
    }

    const IVariable* variable = VariableManager()->getVariable(variableId);
    if (variable) {
        const QVector<long long> simulations = variable->getSimulationIdList();
        // Comparison is on when the variable uses several simulations or a single one other than
        // the simulation being edited. With simulationId 3, the list {3} leaves the box unticked,
        // while {5} or {3, 5} ticks it; an empty list leaves it unticked too.
        m_pSimulationCompareCB->setChecked(simulations.size() > 1
                                           || (simulations.size() == 1 && simulations[0] != simulationId));
        m_pTimeCompareCB->setChecked(variable->getIsCompareTime());
        m_pVariableNameE->setText(variable->getName());
    } else {
        m_pSimulationCompareCB->setChecked(false);
        m_pTimeCompareCB->setChecked(false);
        m_pVariableNameE->clear();
    }
    // setChecked does not emit clicked, so the check box slots have not run and the list must be
    // rebuilt here. It has to happen before the formula is set: setPlainText emits textChanged,
    // and the preview then checks the references against m_nameList.
    updateVariableList();
    m_pExpressionT->setPlainText(
        variable ? variable->getFormula(m_pSimulationCompareCB->isChecked(), m_pTimeCompareCB->isChecked())
                 : QString());
}

// Rebuilds the tree, m_offeredIdList and m_nameList from the two check boxes, the position and the
// edited variable. Whatever changes one of these has to call it before the formula is checked
// again.
void CExpressionDialog::updateVariableList()
{
    m_pInputTree->clear();
    // A double click on a row is meant to insert its reference, so it must not fold the simulation
    // headings as well.
    m_pInputTree->setExpandsOnDoubleClick(false);
    const bool compareSimulations = m_pSimulationCompareCB->isChecked();
    const bool compareTimes = m_pTimeCompareCB->isChecked();

    QVector<qint64> simulationIds;
    if (compareSimulations) {
        simulationIds = SimulationManager()->getSimulationIdList();
        // The extra id stands for the compare entry. No simulation is found for it, so the loop
        // below labels it "(0): Compare" and tags its references with "0@".
        simulationIds.append(-1);
    } else {
        simulationIds = {m_nSimulationId};
    }
    m_offeredIdList.clear();

    for (qint64 s : simulationIds) {
        QString label, tag;
        if (const ISimulation* simulation = SimulationManager()->getSimulation(s)) {
            label = QStringLiteral("(%1): %2").arg(s).arg(simulation->getName());
            if (compareSimulations)
                tag = QStringLiteral("%1@").arg(s);
        } else {
            label = QStringLiteral("(0): Compare");
            if (compareSimulations)
                tag = QStringLiteral("0@");
        }
        const QVector<long long> ids = VariableManager()->getVariableIdList(s, false);
        if (ids.isEmpty())
            continue;
        // Kept per simulation, so each heading gets its own separators.
        bool groupHasRow[VariableTreeGroupCount] = {};
        bool separatorMade[VariableTreeGroupCount] = {};
        QTreeWidgetItem* parent = nullptr;

        for (long long id : ids) {
            // A formula cannot refer to itself. The dependsOn test further down also drops
            // variables that are built on the edited one, which would close a circle. A new
            // variable has id -1, and nothing can depend on it yet.
            if (id == -1 || id == m_nVariableId)
                continue;
            const IVariable* variable = VariableManager()->getVariable(id);
            if (!variable || variable->getType() == 2)
                continue;
            const QString name = variable->getName();
            // References are written as <name>, so a name that holds one of these brackets could
            // not be told from the end or start of a reference.
            if (name.contains(QLatin1Char('<')) || name.contains(QLatin1Char('>')))
                continue;
            if (compareTimes && name.contains(QLatin1Char('@')))
                continue;
            if (m_nVariableId != -1 && variable->dependsOn(m_nVariableId))
                continue;
            // Values must lie at the same place as the edited variable's, nodes or cells;
            // constants have no place and fit both.
            if (variable->getPosition() != m_position && variable->getPosition() != POSITION_CONSTANT)
                continue;
            // Only variables that passed every test above get here, so the list matches the rows
            // of the tree. It later supplies the names for the check and the candidates of the
            // stored variable.
            m_offeredIdList.append(id);

            // The heading is made with the first row that needs it, so a simulation whose
            // variables were all filtered out shows no empty heading. Its status tip is empty,
            // which makes activating it insert nothing.
            if (compareSimulations && !parent) {
                parent = new QTreeWidgetItem(m_pInputTree);
                parent->setText(0, label);
                parent->setData(0, Qt::StatusTipRole, QString());
                parent->setFlags(Qt::ItemIsEnabled);
            }
            const int group = getVariableTreeGroup(variable);
            // A separator goes in once per group, and only when a group with a smaller number
            // already has a row; the first group listed therefore starts without a line above it.
            bool smallerGroupListed = false;
            for (int g = 0; g < group; ++g)
                smallerGroupListed = smallerGroupListed || groupHasRow[g];
            if (smallerGroupListed && !separatorMade[group]) {
                CVariableTreeItem* separator = parent ? appendVariableGroupSeparator(parent, group)
                                                      : appendVariableGroupSeparator(m_pInputTree, group);
                separator->setData(0, Qt::StatusTipRole, QString());
                separatorMade[group] = true;
            }
            groupHasRow[group] = true;

            auto* row = parent ? new CVariableTreeItem(parent) : new CVariableTreeItem(m_pInputTree);
            row->setData(0, VariableTreeGroupRole, group);
            row->setText(0, name);
            // The text that activating the row inserts. For a variable named p in simulation 3 it
            // is <3@p> with simulation comparison on and <p> with it off. Both parts go into one
            // arg() call, so a percent sign in the name is not taken for a place marker.
            row->setData(0, Qt::StatusTipRole, QStringLiteral("<%1%2>").arg(tag, name));
            row->setFlags(Qt::ItemIsEnabled);
            QStringList toolTip;
            if (variable->getType() == 1) {
                const QIcon vectorIcon(QStringLiteral(":/Icons/vector.png"));
                row->setIcon(0, variable->hasWarning() ? addFallbackWarningBadge(vectorIcon) : vectorIcon);
                toolTip << QStringLiteral("Vector - use mag(), dot(), x()/y()/z() to get a scalar");
            } else if (variable->hasWarning()) {
                row->setIcon(0, getFallbackWarningIcon());
            }
            if (variable->hasWarning())
                toolTip << variable->getWarning();
            if (!toolTip.isEmpty())
                row->setToolTip(0, toolTip.join(QLatin1Char('\n')));
        }
    }
    // Needs the finished id list of all simulations. The comparison flag has to be the one the row
    // texts were built with, or the references inserted from the tree would not be found by the
    // check.
    m_nameList = CExpressionVariable::buildNameList(m_offeredIdList, compareSimulations);
    m_pInputTree->sortItems(0, Qt::AscendingOrder);
    m_pInputTree->expandAll();
}

// Inserts text at the caret, replacing a selection if there is one, then moves the caret back by
// that many characters. Empty text is ignored, which is what headings and separators of the tree
// rely on.
void CExpressionDialog::addText(QString text, qint64 back)
{
    if (text.isEmpty() || m_pExpressionT->isReadOnly())
        return;
    QTextCursor cursor = m_pExpressionT->textCursor();
    cursor.insertText(text);
    if (back != 0)
        cursor.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor, int(back));
    // textCursor() returned a copy, so the moved caret takes effect only when it is set back. The
    // focus then returns to the text, and typing goes on inside the brackets.
    m_pExpressionT->setTextCursor(cursor);
    m_pExpressionT->setFocus();
}

// Reports the first problem found, from syntax to the needs of the gradient functions. Blank text
// gives no error, so a caller that must not accept it has to test for that itself, as OK does. The
// rank and gradient flag are filled in even when the formula fails.
QString CExpressionDialog::checkExpression(int& rank, bool& usesGradients)
{
    rank = 0;
    usesGradients = false;
    const QString text = m_pExpressionT->toPlainText();
    if (text.trimmed().isEmpty())
        return QString();
    CExpressionVariable::SFormulaCheck check;
    const bool ok = CExpressionVariable::checkFormula(text, m_nameList, m_pSimulationCompareCB->isChecked(),
                                                      m_pTimeCompareCB->isChecked(), check);
    rank = check.rank;
    usesGradients = check.usesGradients;
    if (!ok) {
        if (!check.errorToken.isEmpty())
            return QStringLiteral("%1 - at '%2', position %3.")
                .arg(check.errorMessage, check.errorToken)
                .arg(check.errorPosition + 1);
        return QStringLiteral("%1.").arg(check.errorMessage);
    }
    if (check.rank == 2)
        return QStringLiteral("The result is a tensor. Reduce it to a scalar or a vector - for example with "
                              "norm(), trace(), q() or lambda2().");
    if (!check.usesGradients)
        return QString();

    // The position of the first variable in the formula decides that of the result, so a
    // cell-centred one in front rules out gradients even if every differentiated variable has
    // vertex data.
    const IVariable* first = VariableManager()->getVariable(check.firstParentId);
    if (first && first->getPosition() == POSITION_CELL_CENTERS)
        return QStringLiteral("grad/div/curl need vertex data - this variable would be cell-centred, because its "
                              "first term '%1' is. Lead the formula with vertex data.")
            .arg(first->getName());
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    // When the simulation is not found, this test is passed over and the variables alone decide.
    if (simulation && !simulation->supportsGradientFunctions())
        return QStringLiteral("grad/div/curl are not available for this solver.");
    // Looks at just the variables under grad, div or curl; others in the formula may be constants
    // or computed vectors. An id that no longer resolves is skipped.
    for (long long id : check.gradientVariableIds) {
        const IVariable* variable = VariableManager()->getVariable(id);
        if (!variable)
            continue;
        if (variable->getPosition() == POSITION_CELL_CENTERS)
            return QStringLiteral("grad/div/curl need vertex data - '%1' is cell-centred.").arg(variable->getName());
        if (variable->getPosition() == POSITION_CONSTANT)
            return QStringLiteral("'%1' is a constant, so its gradient is zero everywhere.").arg(variable->getName());
        if (variable->getType() == 1 && !variable->getIsComponentVector())
            return QStringLiteral("grad/div/curl need a vector built from scalar components - '%1' is computed, so "
                                  "its components are not stored fields. Differentiate the components instead.")
                .arg(variable->getName());
    }
    return QString();
}

// Runs on each text change and after a comparison box is clicked. In read-only mode it leaves the
// label untouched.
void CExpressionDialog::updateResultPreview()
{
    if (m_pExpressionT->isReadOnly())
        return;
    int rank = 0;
    bool usesGradients = false;
    const QString error = checkExpression(rank, usesGradients);
    if (!error.isEmpty()) {
        m_pResultT->setStyleSheet(QStringLiteral("QLabel {color: #b00020;}"));
        m_pResultT->setText(error);
        return;
    }
    // Takes away the red left by an earlier error before the label is cleared or gets a result.
    m_pResultT->setStyleSheet(QString());
    if (m_pExpressionT->toPlainText().trimmed().isEmpty()) {
        m_pResultT->clear();
        return;
    }
    // Rank 2 has already come back as an error, so whatever is not a vector here is a scalar.
    const QString kind = rank == 1 ? QStringLiteral("vector") : QStringLiteral("scalar");
    m_pResultT->setText(usesGradients ? QStringLiteral("Result: %1 - uses gradients, so displaying it builds a "
                                                       "whole-grid tensor")
                                            .arg(kind)
                                      : QStringLiteral("Result: %1").arg(kind));
}

// Checks name, blank text and formula in turn, and changes no variable until all three pass. Each
// failure returns without accept(), so the dialog stays open with the user's input.
void CExpressionDialog::on_m_pOKB_clicked()
{
    const QString name = m_pVariableNameE->text();
    if (!VariableManager()->isValidName(m_nVariableId, name, m_nSimulationId, m_position)) {
        QMessageBox::critical(this, QStringLiteral("Invalid Name"),
                              QStringLiteral("The entered variable name is not valid or already in use"));
        return;
    }
    const QString formula = m_pExpressionT->toPlainText();
    if (formula.trimmed().isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("Empty Expression"),
                              QStringLiteral("Enter an expression. An empty formula cannot be stored as a variable."));
        return;
    }
    int rank = 0;
    bool usesGradients = false;
    const QString error = checkExpression(rank, usesGradients);
    if (!error.isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("Invalid Expression"), error);
        return;
    }

    const qint64 earlierId = m_nVariableId;
    IVariable* variable = VariableManager()->getVariable(m_nVariableId);
    // An existing variable that is not an expression is never overwritten: a new one is made
    // beside it. This also makes the static_cast below valid, since the pointer is then either new
    // or known to be an expression.
    const bool created = !variable || !variable->getIsExpression();
    if (created) {
        variable = new CExpressionVariable(m_nSimulationId, true);
        // From here on the dialog edits the new variable. earlierId keeps the former id for the
        // case that storing fails.
        m_nVariableId = variable->getId();
    }
    const QString earlierName = variable->getName();
    auto* expression = static_cast<CExpressionVariable*>(variable);
    // The formula as it stands (valid or one that no longer compiles) and
    // the values kept of it (and of the formulas made of it), put back when
    // the user stops the evaluation of the new formula's colours.
    const QVector<qint64> earlierCandidates = expression->m_CandidateIdList;
    const CExpressionVariable::SFormulaState earlierState = expression->getFormulaState();
    const CFormulaValuesCache::Entries earlierValues =
        created ? CFormulaValuesCache::Entries() : FormulaValuesCache().entries();
    variable->setName(name);
    // Set before setFormula, so the variable works with the same ids the formula was checked
    // against.
    expression->m_CandidateIdList = m_offeredIdList;
    if (variable->setFormula(formula, m_pSimulationCompareCB->isChecked(), m_pTimeCompareCB->isChecked())) {
        // The shown blocks coloured by the formula, or by one made of it,
        // take the new values as a computation before the views draw them.
        IShownFormulaValues* shown = ShownFormulaValues();
        // Skipped for a variable just created, which nothing shown can be coloured by yet. A false
        // result means the user cancelled.
        if (!created && shown && !shown->prepareShownFormulaValues()) {
            expression->m_CandidateIdList = earlierCandidates;
            expression->restoreFormulaState(earlierState);
            variable->setName(earlierName);
            FormulaValuesCache().restore(earlierValues);
            // Comes last, so the views are refreshed when formula, name and kept values are all
            // the earlier ones again.
            variable->updateDrawables();
            m_pResultT->setStyleSheet(QStringLiteral("QLabel {color: #b00020;}"));
            m_pResultT->setText(QStringLiteral("Not stored: the computation of its values was cancelled. The "
                                               "variable keeps its formula."));
            // The dialog stays open with the new text still in the field, so the user can change
            // it or press OK again.
            return;
        }
        variable->updateDrawables();
        if (variable->getIsValid()) {
            Preferences()->UpdateVariableFormula(variable);
            Preferences()->savePreferences(QStringLiteral("Tamrix"), QStringLiteral("Orvel"));
        }
        accept();
        return;
    }
    QMessageBox::critical(this, QStringLiteral("Invalid Expression"),
                          QStringLiteral("The expression could not be stored. Check that every referenced variable "
                                         "still exists."));
    if (created) {
        // The new variable is taken out through the manager, so the pointer must not be used after
        // this. With the former id back, another OK starts from the same state as the first.
        VariableManager()->removeVariable(m_nVariableId);
        m_nVariableId = earlierId;
    } else {
        // The variable keeps the name it had with the formula it keeps.
        variable->setName(earlierName);
    }
}

void CExpressionDialog::on_m_pCancelB_clicked()
{
    reject();
}

// The list comes first, because the preview checks against the names it rebuilds. The formula
// itself is not rewritten: references typed for the other mode stay as they are and are checked
// anew.
void CExpressionDialog::on_m_pSimulationCompareCB_clicked()
{
    updateVariableList();
    updateResultPreview();
}

void CExpressionDialog::on_m_pTimeCompareCB_clicked()
{
    updateVariableList();
    updateResultPreview();
}

// Reads the reference stored with the row, not its visible name, and leaves the caret behind it.
void CExpressionDialog::on_m_pInputTree_itemActivated(QTreeWidgetItem* item, int)
{
    if (item)
        addText(item->data(0, Qt::StatusTipRole).toString(), 0);
}

// These slots have no connect call of their own; each is found by its name. Operators, brackets
// and pi leave the caret after the inserted text.
void CExpressionDialog::on_m_pDevideB_clicked() { addText(QStringLiteral("/"), 0); }
void CExpressionDialog::on_m_pMultiplyB_clicked() { addText(QStringLiteral("*"), 0); }
void CExpressionDialog::on_m_pMinusB_clicked() { addText(QStringLiteral("-"), 0); }
void CExpressionDialog::on_m_pPlusB_clicked() { addText(QStringLiteral("+"), 0); }
void CExpressionDialog::on_m_pPiB_clicked() { addText(QStringLiteral("pi"), 0); }
void CExpressionDialog::on_m_pOpenBracketB_clicked() { addText(QStringLiteral("("), 0); }
void CExpressionDialog::on_m_pCloseBracketB_clicked() { addText(QStringLiteral(")"), 0); }
// One place back puts the caret between the brackets.
void CExpressionDialog::on_m_pSqrtB_clicked() { addText(QStringLiteral("sqrt()"), 1); }
// Two places back, over the closing bracket and the comma, so the first argument is typed first.
// min and max below do the same.
void CExpressionDialog::on_m_pPowB_clicked() { addText(QStringLiteral("pow(,)"), 2); }
void CExpressionDialog::on_m_pExpB_clicked() { addText(QStringLiteral("exp()"), 1); }
void CExpressionDialog::on_m_pSinB_clicked() { addText(QStringLiteral("sin()"), 1); }
void CExpressionDialog::on_m_pCosB_clicked() { addText(QStringLiteral("cos()"), 1); }
void CExpressionDialog::on_m_pTanB_clicked() { addText(QStringLiteral("tan()"), 1); }
void CExpressionDialog::on_m_pLogB_clicked() { addText(QStringLiteral("log()"), 1); }
void CExpressionDialog::on_m_pAbsB_clicked() { addText(QStringLiteral("abs()"), 1); }
void CExpressionDialog::on_m_pMinB_clicked() { addText(QStringLiteral("min(,)"), 2); }
void CExpressionDialog::on_m_pMaxB_clicked() { addText(QStringLiteral("max(,)"), 2); }
void CExpressionDialog::on_m_pCeilB_clicked() { addText(QStringLiteral("ceil()"), 1); }
void CExpressionDialog::on_m_pFloorB_clicked() { addText(QStringLiteral("floor()"), 1); }
