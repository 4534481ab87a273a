// The expression dialog driven as a user would: references inserted from the
// list and functions from buttons, the red check message at its position,
// storing a new variable, the read-only view, the references offered with
// simulation comparison, and a failed store that leaves an edited variable as
// it was.
#include "dialogs/expressiondialog.h"
#include "support/modalanswer.h"
#include "support/variablefixtures.h"
#include "support/testsimulation.h"

#include "simulation/simulationmanager.h"
#include "variables/expressionvariable.h"
#include "variables/variablemanager.h"
#include "variables/vectorvariable.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

namespace
{
// A document kind whose formulas may use grad, div and curl.
class CGradientSimulation : public CTestSimulation
{
public:
    // With this override grad() and curl() get past the dialog's check.
    // gradientsNeedASolverThatHasThem() uses a plain CTestSimulation and gets the refusal instead.
    bool supportsGradientFunctions() const override { return true; }
};

// The iterator walks the tree depth first, children included, so the list gives the rows from top
// to bottom, separators among them.
QStringList rowTexts(QTreeWidget* tree)
{
    QStringList texts;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        texts << (*it)->text(0);
    return texts;
}
}  // namespace

// Drives CExpressionDialog against the real simulation and variable managers. init() builds a
// fresh simulation with a fixed set of variables before each test and data row, and cleanup()
// takes everything down again, so the tests share no variables. A test opens the dialog with
// editSimulationVariableId(), finds the controls by object name, edits the name and formula, and
// presses OK; then it looks at the label, the recorded message box and the variables in the
// manager. Boxes need their recorder in place before OK is clicked.
class TestExpressionDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Storing a variable saves the preferences: keep them out of the home folder.
        QVERIFY(m_config.isValid());
        // Set once before the first test, so that it is in force before a test stores its first
        // variable.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    }

    // Creates the vertex scalars P, U, V and W, the cell variable Tc, the vector Vel and the
    // constant gamma. Their names appear literally in the formulas and expected lists below, so a
    // variable added here changes what createsVertexVariableFromFormula() must expect.
    void init()
    {
        auto* simulation = new CGradientSimulation;
        m_simulationId = SimulationManager()->addSimulation(simulation, 1);
        simulation->setName("Wing");
        m_p = nativeVariable(m_simulationId, "P");
        m_u = nativeVariable(m_simulationId, "U");
        m_v = nativeVariable(m_simulationId, "V");
        m_w = nativeVariable(m_simulationId, "W");
        // Cell data beside the vertex data: the list for POSITION_NODES must leave it out, and a
        // formula that names it must be refused as unknown.
        m_cells = nativeVariable(m_simulationId, "Tc", POSITION_CELL_CENTERS);
        // The vector is built from the ids of its three components, so U, V and W have to exist
        // first.
        m_velocity = new CVectorVariable(m_simulationId, IVector3D(m_u->getId(), m_v->getId(), m_w->getId()), true);
        m_velocity->setName("Vel");
        // A formula without references and with an empty parent list, which the dialog treats as a
        // constant.
        m_gamma = formulaVariable(m_simulationId, "gamma", "1.4", {});
    }

    void cleanup()
    {
        // Removes from the end, where the later variables stand that refer to earlier ones, and
        // reads the list anew each time, so no index goes stale if a removal changes more than one
        // entry. Qt Test calls cleanup() after a failed test too.
        while (!VariableManager()->getVariables().isEmpty())
            VariableManager()->removeVariable(VariableManager()->getVariables().last()->getId());
        CTestSimulation::removeAllViews();
    }

    void createsVertexVariableFromFormula()
    {
        CExpressionDialog dialog(nullptr);
        // The id -1 asks for a new variable, and false leaves the dialog editable;
        // readOnlyShowsOnly() passes an existing id and true.
        dialog.editSimulationVariableId(m_simulationId, POSITION_NODES, -1, false);
        auto* tree = dialog.findChild<QTreeWidget*>("m_pInputTree");
        auto* formula = dialog.findChild<QTextEdit*>("m_pExpressionT");
        auto* result = dialog.findChild<QLabel*>("m_pResultT");
        QCOMPARE(dialog.windowTitle(), QString("Edit Variable"));
        // Vertex data and constants are offered, cell data is not; natives
        // first, a separator, then the constant; names sorted ignoring case.
        QCOMPARE(rowTexts(tree), (QStringList{"P", "U", "V", "W", "------", "gamma", "------", "Vel"}));
        QCOMPARE(findRow(tree, "Vel")->toolTip(0), QString("Vector - use mag(), dot(), x()/y()/z() to get a scalar"));

        // The mouse and key events below need an exposed window, and the row's rectangle is only
        // meaningful once the tree is laid out.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClicks(dialog.findChild<QLineEdit*>("m_pVariableNameE"), "Ptwice");
        // A double click on a row inserts its reference.
        QTreeWidgetItem* p = findRow(tree, "P");
        // visualItemRect() is in viewport coordinates, so the clicks go to the viewport and not to
        // the tree.
        const QPoint at = tree->visualItemRect(p).center();
        // A single click precedes the double click, as with a real mouse; only one reference may
        // come out of the two.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(formula->toPlainText(), QString("<P>"));
        QTest::mouseClick(dialog.findChild<QPushButton*>("m_pMultiplyB"), Qt::LeftButton);
        // The button inserts the function with its comma and leaves the cursor before it. Typing 2
        // gives "max(2,)", the Right key steps over the comma, and the activated row then lands as
        // the second argument: "max(2,<gamma>)".
        QTest::mouseClick(dialog.findChild<QPushButton*>("m_pMaxB"), Qt::LeftButton);
        QTest::keyClicks(formula, "2");   // the cursor stood before the first argument
        QTest::keyClick(formula, Qt::Key_Right);
        emit tree->itemActivated(findRow(tree, "gamma"), 0);
        QCOMPARE(formula->toPlainText(), QString("<P>*max(2,<gamma>)"));
        QCOMPARE(result->text(), QString("Result: scalar"));
        // An empty style sheet means no error; a refused formula turns the label red, as
        // checkMessages() verifies.
        QVERIFY(result->styleSheet().isEmpty());

        // The picture is written to the build folder to be looked at and is not compared. It is
        // taken before OK closes the dialog.
        dialog.grab().save(QStringLiteral(ORVEL_BINARY_DIR "/expression_dialog.png"));
        QTest::mouseClick(dialog.findChild<QPushButton*>("m_pOKB"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        // searchVariable() returns -1 when nothing matches, so this shows that the variable was
        // stored for this simulation and position.
        const qint64 id = VariableManager()->searchVariable(m_simulationId, "Ptwice", POSITION_NODES);
        QVERIFY(id != -1);
        QCOMPARE(dialog.getVariableId(), id);
        IVariable* stored = VariableManager()->getVariable(id);
        QVERIFY(stored->getIsExpression() && stored->getIsValid());
        QCOMPARE(stored->getFormula(false, false), QString("<P>*max(2,<gamma>)"));
        // The parents come in the order in which the formula names them, P before gamma.
        QCOMPARE(stored->getParentVariableIdList(false), (QVector<long long>{m_p->getId(), m_gamma->getId()}));
    }

    void checkMessages_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("message");
        // Positions count from 1: in "<P>+<Tc>" the first reference takes 1 to 3 and the plus sign
        // 4, so "<Tc>" begins at 5.
        QTest::newRow("unknown variable at its position")
            << "<P>+<Tc>" << "unknown variable '<Tc>' - at '<Tc>', position 5.";
        QTest::newRow("error at the first character reads position 1")
            << "Sin(<P>)" << "'S' cannot be used here - at 'S', position 1.";
        // The formula ends where an operand is due, so there is no token to quote and the message
        // leaves out the "at" part.
        QTest::newRow("error without a token") << "<P>+" << "something is missing here.";
        // The gradient of a scalar is a vector, that of a vector a tensor, which cannot be stored
        // as a variable without being reduced.
        QTest::newRow("tensor result")
            << "grad(<Vel>)"
            << "The result is a tensor. Reduce it to a scalar or a vector - for example with norm(), trace(), q() or lambda2().";
        QTest::newRow("gradient of a constant") << "grad(<gamma>)"
                                                << "'gamma' is a constant, so its gradient is zero everywhere.";
        QTest::newRow("fine formula") << "mag(<Vel>)" << "Result: scalar";
        QTest::newRow("fine gradient")
            << "curl(<Vel>)" << "Result: vector - uses gradients, so displaying it builds a whole-grid tensor";
    }

    // Checks the same formula twice: in the preview label, which follows each change of the text,
    // and through OK, which must come to the same verdict.
    void checkMessages()
    {
        QFETCH(QString, formula);
        QFETCH(QString, message);
        CExpressionDialog dialog(nullptr);
        dialog.editSimulationVariableId(m_simulationId, POSITION_NODES, -1, false);
        dialog.findChild<QTextEdit*>("m_pExpressionT")->setPlainText(formula);
        auto* result = dialog.findChild<QLabel*>("m_pResultT");
        QCOMPARE(result->text(), message);
        // Messages that begin with "Result:" are the accepted formulas; the others are errors. New
        // rows have to keep to this, because the expected colour and the expected outcome of OK
        // both hang on it.
        const bool error = !message.startsWith("Result:");
        QCOMPARE(result->styleSheet(), error ? QString("QLabel {color: #b00020;}") : QString());
        if (formula == "<P>+<Tc>") {
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            dialog.grab().save(QStringLiteral(ORVEL_BINARY_DIR "/expression_dialog_error.png"));
        }

        // OK refuses what the preview refuses, with the same text.
        CMessageBoxRecorder answer;
        // The name is valid and unused, so a refusal can only come from the formula.
        dialog.findChild<QLineEdit*>("m_pVariableNameE")->setText("Checked");
        dialog.findChild<QPushButton*>("m_pOKB")->click();
        if (error) {
            QCOMPARE(answer.m_title, QString("Invalid Expression"));
            QCOMPARE(answer.m_text, message);
            // A refused formula must leave no variable behind under the new name.
            QCOMPARE(VariableManager()->searchVariable(m_simulationId, "Checked", POSITION_NODES), -1LL);
        } else {
            // An accepted formula is stored without a message box.
            QVERIFY(!answer.m_answered);
        }
    }

    void gradientsNeedASolverThatHasThem()
    {
        const qint64 plain = CTestSimulation::createRegistered(1)->getId();
        // Q has to exist in the plain simulation; otherwise the message would be about an unknown
        // variable and not about the solver.
        IVariable* q = nativeVariable(plain, "Q");
        CExpressionDialog dialog(nullptr);
        dialog.editSimulationVariableId(plain, POSITION_NODES, -1, false);
        dialog.findChild<QTextEdit*>("m_pExpressionT")->setPlainText("grad(<Q>)");
        QCOMPARE(dialog.findChild<QLabel*>("m_pResultT")->text(),
                 QString("grad/div/curl are not available for this solver."));
        Q_UNUSED(q);
    }

    // Each row breaks one thing only: the bad names come with the valid formula "1", the formula
    // of blanks with the valid name "Fine".
    void refusedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("name of a native variable") << "P" << "1" << "Invalid Name"
                                                   << "The entered variable name is not valid or already in use";
        QTest::newRow("blank in the name") << "my var" << "1" << "Invalid Name"
                                           << "The entered variable name is not valid or already in use";
        QTest::newRow("empty formula") << "Fine" << "  " << "Empty Expression"
                                       << "Enter an expression. An empty formula cannot be stored as a variable.";
    }

    void refusedNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, formula);
        QFETCH(QString, title);
        QFETCH(QString, text);
        CExpressionDialog dialog(nullptr);
        dialog.editSimulationVariableId(m_simulationId, POSITION_NODES, -1, false);
        dialog.findChild<QLineEdit*>("m_pVariableNameE")->setText(name);
        dialog.findChild<QTextEdit*>("m_pExpressionT")->setPlainText(formula);
        // Counted before OK, so that an equal count afterwards shows that nothing was added.
        const int before = VariableManager()->getVariables().size();
        CMessageBoxRecorder answer;
        dialog.findChild<QPushButton*>("m_pOKB")->click();
        QCOMPARE(answer.m_title, title);
        QCOMPARE(answer.m_text, text);
        QCOMPARE(VariableManager()->getVariables().size(), before);
        QCOMPARE(dialog.getVariableId(), -1LL);
    }

    void readOnlyShowsOnly()
    {
        auto* shown = formulaVariable(m_simulationId, "Shown", "<P>+1", {m_p->getId()});
        CExpressionDialog dialog(nullptr);
        // The true opens the dialog for viewing only, with the stored formula of the given
        // variable.
        dialog.editSimulationVariableId(m_simulationId, POSITION_NODES, shown->getId(), true);
        QCOMPARE(dialog.windowTitle(), QString("Show Variable"));
        auto* formula = dialog.findChild<QTextEdit*>("m_pExpressionT");
        QCOMPARE(formula->toPlainText(), QString("<P>+1"));
        QVERIFY(dialog.findChild<QLabel*>("m_pResultT")->text().isEmpty());   // no preview
        QStringList enabled;
        // Goes through all push buttons and not a list of known names, so a button added to the
        // dialog later must be disabled in this view too.
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->isEnabled())
                enabled << button->objectName();
        QCOMPARE(enabled, QStringList{"m_pCancelB"});
        // Calls and signals bypass the disabled buttons, so the dialog itself has to refuse the
        // insertion; both ways must leave the text alone.
        dialog.addText("sin()", 1);
        emit dialog.findChild<QTreeWidget*>("m_pInputTree")->itemActivated(
            findRow(dialog.findChild<QTreeWidget*>("m_pInputTree"), "P"), 0);
        QCOMPARE(formula->toPlainText(), QString("<P>+1"));
    }

    void comparisonTagsReferences()
    {
        // The id -1 stands for no simulation. In comparison mode such a variable is listed under
        // "(0): Compare" and referenced with the tag 0.
        auto* shared = formulaVariable(-1, "g0", "9.81", {});
        auto* derived = formulaVariable(m_simulationId, "Derived", "<P>*2", {m_p->getId()});
        CExpressionDialog dialog(nullptr);
        dialog.editSimulationVariableId(m_simulationId, POSITION_NODES, derived->getId(), false);
        auto* tree = dialog.findChild<QTreeWidget*>("m_pInputTree");
        // The edited variable is never offered, nor what depends on it.
        formulaVariable(m_simulationId, "Child", "<Derived>+1", {derived->getId()});
        // Child was created after the dialog had filled its list, so the list must be rebuilt
        // before its absence says anything. Offering either name would let the formula refer to
        // itself.
        dialog.updateVariableList();
        QVERIFY(!findRow(tree, "Derived") && !findRow(tree, "Child"));

        dialog.findChild<QCheckBox*>("m_pSimulationCompareCB")->click();
        auto* formula = dialog.findChild<QTextEdit*>("m_pExpressionT");
        // Drops "<P>*2", the formula of the edited variable, so that only the tagged references
        // remain.
        formula->clear();
        QVERIFY(findRow(tree, QString("(%1): Wing").arg(m_simulationId)));
        QVERIFY(findRow(tree, "(0): Compare"));
        emit tree->itemActivated(findRow(tree, "P"), 0);
        dialog.addText("*", 0);
        emit tree->itemActivated(findRow(tree, "g0"), 0);
        // The tag is the simulation's id: with id 3 the text reads "<3@P>*<0@g0>".
        QCOMPARE(formula->toPlainText(), QString("<%1@P>*<0@g0>").arg(m_simulationId));
        QCOMPARE(dialog.findChild<QLabel*>("m_pResultT")->text(), QString("Result: scalar"));
        Q_UNUSED(shared);
    }

    void atSignOnlyWithoutTimeComparison()
    {
        nativeVariable(m_simulationId, "p@wall");   // a name as a solution file gives it
        CExpressionDialog dialog(nullptr);
        dialog.editSimulationVariableId(m_simulationId, POSITION_NODES, -1, false);
        auto* tree = dialog.findChild<QTreeWidget*>("m_pInputTree");
        QVERIFY(findRow(tree, "p@wall"));
        dialog.findChild<QCheckBox*>("m_pTimeCompareCB")->click();
        QVERIFY(!findRow(tree, "p@wall"));
        // P must stay, which shows that the switch filters this one name and does not empty the
        // list.
        QVERIFY(findRow(tree, "P"));
    }

    // Makes the store fail after the formula was accepted, once for an existing variable and once
    // for a new one.
    void failedStoreKeepsTheVariableAsItWas()
    {
        IVariable* q = nativeVariable(m_simulationId, "Q");
        auto* edited = formulaVariable(m_simulationId, "Half", "<P>/2", {m_p->getId()});
        CExpressionDialog dialog(nullptr);
        dialog.editSimulationVariableId(m_simulationId, POSITION_NODES, edited->getId(), false);
        dialog.findChild<QLineEdit*>("m_pVariableNameE")->setText("QHalf");
        // Set while Q still exists. Its removal before OK leads to the message about storing, and
        // not to one of those in checkMessages().
        dialog.findChild<QTextEdit*>("m_pExpressionT")->setPlainText("<Q>/2");
        // The referenced variable disappears while the dialog is open.
        VariableManager()->removeVariable(q->getId());

        CMessageBoxRecorder answer;
        dialog.findChild<QPushButton*>("m_pOKB")->click();
        QCOMPARE(answer.m_text, QString("The expression could not be stored. Check that every referenced variable still exists."));
        // Name and formula were both edited, so both have to be back, and the variable must still
        // be valid under the same id.
        QCOMPARE(edited->getName(), QString("Half"));
        QCOMPARE(edited->getFormula(false, false), QString("<P>/2"));
        QVERIFY(edited->getIsValid());
        QCOMPARE(dialog.getVariableId(), edited->getId());

        // A new variable whose store fails is removed again.
        IVariable* r = nativeVariable(m_simulationId, "R");
        CExpressionDialog create(nullptr);
        create.editSimulationVariableId(m_simulationId, POSITION_NODES, -1, false);
        create.findChild<QLineEdit*>("m_pVariableNameE")->setText("RHalf");
        create.findChild<QTextEdit*>("m_pExpressionT")->setPlainText("<R>/2");
        VariableManager()->removeVariable(r->getId());
        // Counted after R is gone, so an equal count later means that no half-made RHalf was left
        // in the manager.
        const int before = VariableManager()->getVariables().size();
        // Closes the box without reading it; here it only matters that one appeared.
        CModalAnswer second([](QWidget* window) { window->close(); });
        create.findChild<QPushButton*>("m_pOKB")->click();
        QVERIFY(second.m_answered);
        QCOMPARE(VariableManager()->getVariables().size(), before);
        QCOMPARE(create.getVariableId(), -1LL);
    }

private:
    // The folder is deleted with this member, so it lasts as long as the test object, through the
    // whole run.
    QTemporaryDir m_config;
    qint64 m_simulationId = -1;
    // These pointers are set anew by init(). cleanup() removes the variables through the manager,
    // so they are good only within one test.
    IVariable* m_p = nullptr;
    IVariable* m_u = nullptr;
    IVariable* m_v = nullptr;
    IVariable* m_w = nullptr;
    IVariable* m_cells = nullptr;
    IVariable* m_velocity = nullptr;
    IVariable* m_gamma = nullptr;
};

QTEST_MAIN(TestExpressionDialog)
#include "tst_expressiondialog.moc"
