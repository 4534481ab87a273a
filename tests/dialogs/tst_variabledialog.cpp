// The variable dialog driven as a user would, and the ordering of its rows:
// groups with separators, the "Compare" row, the type filter, the filter
// field, the Edit button's label, deletion with derived variables, the name
// check, and a vertex variable created from a formula through the menu and
// the expression dialog.
#include "dialogs/expressiondialog.h"
#include "dialogs/variabledialog.h"
#include "dialogs/variabletreeitem.h"
#include "support/modalanswer.h"
#include "support/variablefixtures.h"
#include "support/testsimulation.h"

#include "simulation/simulationmanager.h"
#include "variables/expressionvariable.h"
#include "variables/gradientscalarvariable.h"
#include "variables/variablemanager.h"
#include "variables/vectorvariable.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

namespace
{
// The rows as the user sees them, children indented by two blanks.
QStringList rowTexts(QTreeWidget* tree)
{
    // The iterator goes through the tree from top to bottom, each parent before its children, and
    // includes hidden rows. The filter test therefore does its own walk with isHidden.
    QStringList texts;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        texts << ((*it)->parent() ? "  " : "") + (*it)->text(0);
    return texts;
}

// Clears first, so a text without a row leaves nothing selected. The row with the empty name in
// editButtonLabel_data uses this.
void selectRow(QTreeWidget* tree, const QString& text)
{
    tree->clearSelection();
    if (QTreeWidgetItem* row = findRow(tree, text))
        row->setSelected(true);
}

// Makes a row that belongs to no tree, with just the two roles and the text that the ordering
// reads. The caller owns it and wraps it in a unique_ptr.
CVariableTreeItem* row(int group, const QString& name, bool separator = false)
{
    auto* item = new CVariableTreeItem;
    item->setData(0, VariableTreeGroupRole, group);
    item->setData(0, VariableTreeSeparatorRole, separator);
    item->setText(0, name);
    return item;
}
}  // namespace

// Each test starts with one registered simulation and ends with no variables. Widgets are looked
// up by object name, so renaming one in the dialog makes findChild return null here.
class TestVariableDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // Points the user's configuration directory on Unix to a temporary one, before any dialog
        // is built, so that the tests neither read nor change the real settings.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    }

    void init()
    {
        // Keeps only the id; the tests pass it on to the variables and to the dialog.
        m_simulationId = CTestSimulation::createRegistered(1)->getId();
    }

    void cleanup()
    {
        // Asks the manager for its list again on every pass instead of looping over a copy. That
        // stays right even when one removal takes several variables along.
        while (!VariableManager()->getVariables().isEmpty())
            VariableManager()->removeVariable(VariableManager()->getVariables().last()->getId());
        CTestSimulation::removeAllViews();
    }

    // The last two columns hold the comparison in both directions. False in both means that the
    // rows count as equal, which a sort needs for rows that have no order between them.
    void rowOrder_data()
    {
        QTest::addColumn<int>("leftGroup");
        QTest::addColumn<QString>("leftName");
        QTest::addColumn<bool>("leftSeparator");
        QTest::addColumn<int>("rightGroup");
        QTest::addColumn<QString>("rightName");
        QTest::addColumn<bool>("rightSeparator");
        QTest::addColumn<bool>("less");
        QTest::addColumn<bool>("greater");
        QTest::newRow("smaller group first") << 1 << "z" << false << 2 << "a" << false << true << false;
        QTest::newRow("names ignoring case") << 4 << "alpha" << false << 4 << "Beta" << false << true << false;
        // Equal in both directions: the case is ignored and does not serve as a tie-break either.
        QTest::newRow("names differing in case only") << 4 << "rho" << false << 4 << "RHO" << false << false << false;
        QTest::newRow("separator above its group") << 3 << "------" << true << 3 << "A" << false << true << false;
        // The group is compared before the separator flag: group 2 comes before group 3 even
        // though the other row is a separator.
        QTest::newRow("separator below a smaller group") << 3 << "------" << true << 2 << "zz" << false << false << true;
        // A row that came before its own equal would break the strict ordering that sorting relies
        // on.
        QTest::newRow("two separators") << 3 << "------" << true << 3 << "------" << true << false << false;
    }

    void rowOrder()
    {
        QFETCH(int, leftGroup);
        QFETCH(QString, leftName);
        QFETCH(bool, leftSeparator);
        QFETCH(int, rightGroup);
        QFETCH(QString, rightName);
        QFETCH(bool, rightSeparator);
        QFETCH(bool, less);
        QFETCH(bool, greater);
        std::unique_ptr<CVariableTreeItem> left(row(leftGroup, leftName, leftSeparator));
        std::unique_ptr<CVariableTreeItem> right(row(rightGroup, rightName, rightSeparator));
        // Both operands are dereferenced so that the items' own operator is tested and not the
        // order of the pointers.
        QCOMPARE(*left < *right, less);
        QCOMPARE(*right < *left, greater);
    }

    void plainParentRowSortsAsGroupZero()
    {
        // A plain tree item has no value under the group role; the missing value reads as 0, which
        // puts the item into the same group as the native rows.
        QTreeWidgetItem parent;
        parent.setText(0, "Compare");
        std::unique_ptr<CVariableTreeItem> native(row(0, "A"));
        std::unique_ptr<CVariableTreeItem> constant(row(1, "A"));
        QVERIFY(!(*constant < parent));   // group 1 after group 0
        QVERIFY(*native < parent);        // same group: "A" before "Compare"
    }

    // Builds variables for each group of the list and checks the resulting rows as one list, then
    // the type column, the tooltip and the separators. The expected order is native variables,
    // constant formulas, program-defined variables, the gradient quantity and last the user's
    // formula, with a separator between neighbouring groups.
    void groupsSeparatorsAndTypes()
    {
        IVariable* p = nativeVariable(m_simulationId, "P");
        IVariable* u = nativeVariable(m_simulationId, "u");
        IVariable* v = nativeVariable(m_simulationId, "v");
        formulaVariable(m_simulationId, "mach", "<P>*2", {p->getId()});
        formulaVariable(m_simulationId, "Pinf", "1", {});
        // The last argument false marks the formula as not made by the user, so "Cp" is listed
        // with "Velocity" and not with "mach".
        formulaVariable(m_simulationId, "Cp", "<P>-1", {p->getId()}, false);
        auto* velocity = new CVectorVariable(m_simulationId, IVector3D(u->getId(), v->getId(), -1), true);
        velocity->setName("Velocity");
        velocity->setIsUserDefined(false);
        auto* q = new CGradientScalarVariable(m_simulationId, GradientScalarQCriterion,
                                              IVector3D(u->getId(), v->getId(), -1), true);
        q->setName("Q-criterion");
        formulaVariable(m_simulationId, "Rgas", "287", {})->setWarning("Seeded with a standard dry-air gas property");
        // Exists in the manager but must not turn up in the expected rows below.
        nativeVariable(m_simulationId, "Hidden")->setIsListed(false);
        formulaVariable(-1, "g0", "9.81", {});                   // depends on no simulation
        const qint64 other = CTestSimulation::createRegistered(1)->getId();
        const qint64 third = CTestSimulation::createRegistered(1)->getId();
        IVariable* a = nativeVariable(other, "A");
        IVariable* b = nativeVariable(third, "B");
        // Has no simulation of its own, like g0, but depends on two simulations that are not the
        // dialog's. It must be missing under "Compare", where g0 does appear.
        formulaVariable(-1, "AB", "<A>+<B>", {a->getId(), b->getId()});   // compares other simulations only

        CVariableDialog dialog(nullptr);
        dialog.setSimulationId(m_simulationId);
        dialog.setEditMode(false);
        auto* tree = dialog.findChild<QTreeWidget*>("m_pVariableTree");
        // The plain "Compare" row sorts by its text among the native rows.
        QCOMPARE(rowTexts(tree), (QStringList{"Compare", "  g0", "P", "u", "v", "------", "Pinf", "Rgas", "------", "Cp",
                                              "Velocity", "------", "Q-criterion", "------", "mach"}));
        QCOMPARE(findRow(tree, "Velocity")->text(1), QString("Vector"));
        QCOMPARE(findRow(tree, "Cp")->text(1), QString("Scalar"));
        QCOMPARE(findRow(tree, "Rgas")->toolTip(0), QString("Seeded with a standard dry-air gas property"));
        // A separator that could be selected could also be chosen or deleted as if it were a
        // variable.
        QVERIFY(!(findRow(tree, "------")->flags() & Qt::ItemIsSelectable));

        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Saved for looking at; nothing is compared with it.
        dialog.grab().save(QStringLiteral(ORVEL_BINARY_DIR "/variable_dialog.png"));

        CVariableDialog vectors(nullptr);
        // Set before setSimulationId, since the rows are expected to be filtered as soon as that
        // call returns. With only "Velocity" left, the "Compare" row and the separators go as
        // well.
        vectors.m_nVariableType = 1;
        vectors.setSimulationId(m_simulationId);
        QCOMPARE(rowTexts(vectors.findChild<QTreeWidget*>("m_pVariableTree")), QStringList{"Velocity"});
    }

    // Typing "rho" must keep "RHOu", which differs in case, and "xrhoy", which has the letters in
    // the middle, while "p" is hidden. The separator between the native and the formula group
    // stays although its own text does not match.
    void filterKeepsSeparators()
    {
        IVariable* rhou = nativeVariable(m_simulationId, "RHOu");
        nativeVariable(m_simulationId, "p");
        formulaVariable(m_simulationId, "xrhoy", "<RHOu>", {rhou->getId()});
        CVariableDialog dialog(nullptr);
        dialog.setSimulationId(m_simulationId);
        auto* tree = dialog.findChild<QTreeWidget*>("m_pVariableTree");
        QTest::keyClicks(dialog.findChild<QLineEdit*>("m_pFilterE"), "rho");
        QStringList visible;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if (!(*it)->isHidden())
                visible << (*it)->text(0);
        QCOMPARE(visible, (QStringList{"RHOu", "------", "xrhoy"}));
        // An empty filter lets every row through, so clearing the field brings the whole list
        // back.
        QVERIFY(CVariableDialog::isPassFilter("", "anything"));
        QVERIFY(!CVariableDialog::isPassFilter("rho", "pressure"));
    }

    // Label and enabled state are checked apart because they do not go together: "Cp" reads "Show"
    // and is enabled, since a program formula can be looked at, while "P" reads "Show" and is
    // disabled.
    void editButtonLabel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("native") << "P" << "Show" << false;
        QTest::newRow("user formula") << "Twice" << "Edit" << true;
        QTest::newRow("program formula") << "Cp" << "Show" << true;
        QTest::newRow("gradient quantity without a velocity vector") << "Q" << "Show" << false;
        QTest::newRow("nothing selected") << "" << "Show" << false;
    }

    void editButtonLabel()
    {
        QFETCH(QString, name);
        QFETCH(QString, label);
        QFETCH(bool, enabled);
        IVariable* p = nativeVariable(m_simulationId, "P");
        IVariable* u = nativeVariable(m_simulationId, "U");
        formulaVariable(m_simulationId, "Twice", "<P>*2", {p->getId()});
        formulaVariable(m_simulationId, "Cp", "<P>-1", {p->getId()}, false);
        new CGradientScalarVariable(m_simulationId, GradientScalarQCriterion, IVector3D(u->getId(), p->getId(), -1),
                                    true);
        // The constructor enters the new variable into the manager, so it is the last in the list
        // and can be named from there.
        VariableManager()->getVariables().last()->setName("Q");
        CVariableDialog dialog(nullptr);
        dialog.setSimulationId(m_simulationId);
        auto* tree = dialog.findChild<QTreeWidget*>("m_pVariableTree");
        auto* edit = dialog.findChild<QPushButton*>("m_pEditB");
        selectRow(tree, name);
        QCOMPARE(edit->text(), label);
        QCOMPARE(edit->isEnabled(), enabled);
    }

    // Deletes first a native variable, which is refused silently, then "Base", once answered with
    // No and once with Yes, and compares the number of variables after each answer.
    void deleteNamesDerivedVariables()
    {
        IVariable* p = nativeVariable(m_simulationId, "P");
        auto* base = formulaVariable(m_simulationId, "Base", "<P>+1", {p->getId()});
        long long previous = base->getId();
        // D01 is "<Base>*2", D02 is "<D01>*2" and so on up to D15. Only D01 refers to Base
        // directly, so the dialog must follow the whole chain to reach 15. The number is padded to
        // two digits, so that the names sort in the order of creation.
        for (int i = 1; i <= 15; ++i)   // a chain: each derived from the one before
            previous = formulaVariable(m_simulationId, QString("D%1").arg(i, 2, 10, QChar('0')),
                                       "<" + VariableManager()->getVariable(previous)->getName() + ">*2",
                                       {previous})->getId();
        CVariableDialog dialog(nullptr);
        dialog.setSimulationId(m_simulationId);
        dialog.show();
        auto* tree = dialog.findChild<QTreeWidget*>("m_pVariableTree");
        auto* remove = dialog.findChild<QPushButton*>("m_pDeleteB");

        // A native variable is never deleted, and nothing is asked.
        selectRow(tree, "P");
        {
            // Closes any window that does appear, so that a wrong question fails the check below
            // instead of blocking the test. The braces end its life before the next answer is set
            // up.
            CModalAnswer unexpected([](QWidget* window) { window->close(); });
            remove->click();
            QVERIFY(!unexpected.m_answered);
        }
        QVERIFY(VariableManager()->getVariable(p->getId()));

        QString title, text;
        // Makes the answer for one button. The button is captured by value because the parameter
        // is gone once this lambda returns, whereas title and text are locals of the test and may
        // be captured by reference.
        auto answerWith = [&](QMessageBox::StandardButton button) {
            return [&, button](QWidget* window) {
                auto* box = qobject_cast<QMessageBox*>(window);
                QVERIFY(box);
                title = box->windowTitle();
                text = box->text();
                box->button(button)->click();
            };
        };
        selectRow(tree, "Base");
        {
            CModalAnswer no(answerWith(QMessageBox::No));
            remove->click();
        }
        QCOMPARE(title, QString("Delete Variable"));
        // Twelve names are written out and the rest is counted: 15 - 12 = 3 more.
        QCOMPARE(text, QString("Would you like to delete the variable Base?\n\nThis will also delete 15 variable(s) "
                               "derived from it:\nD01, D02, D03, D04, D05, D06, D07, D08, D09, D10, D11, D12, and 3 more"));
        // P, Base and the 15 derived ones make 17, so No has removed nothing.
        QCOMPARE(VariableManager()->getVariables().size(), 17);

        selectRow(tree, "Base");
        {
            CModalAnswer yes(answerWith(QMessageBox::Yes));
            remove->click();
        }
        // Yes removes Base and its 15 descendants and leaves only P, which Base was built from:
        // deletion runs towards the derived variables, never back to the source.
        QCOMPARE(VariableManager()->getVariables().size(), 1);
        QCOMPARE(rowTexts(tree), QStringList{"P"});
    }

    void nameCheckIgnoresCase()
    {
        nativeVariable(m_simulationId, "Rho");
        const long long second = nativeVariable(m_simulationId, "RHO")->getId();
        // The expected id comes from the manager's own search, so the dialog is held to the same
        // pick among the two names that differ only in case.
        const long long first = VariableManager()->searchVariable(m_simulationId, "Rho", POSITION_NODES);
        CVariableDialog dialog(nullptr);
        dialog.setSimulationId(m_simulationId);
        dialog.setEditMode(false);
        dialog.hide();
        // A plain item with nothing but a text is enough, because the dialog finds the variable by
        // the name in the row.
        QTreeWidgetItem typed;
        typed.setText(0, "rho");
        dialog.setVariableId(&typed);
        QCOMPARE(dialog.m_nVariableId, qint64(first));
        typed.setText(0, "nothing");
        dialog.setVariableId(&typed);
        QCOMPARE(dialog.m_nVariableId, qint64(first));   // no match keeps the choice
        Q_UNUSED(second);
    }

    // Goes through the choosing mode in one dialog: OK without a selection, OK with one, then None
    // after showing it again.
    void choosing()
    {
        nativeVariable(m_simulationId, "P");
        CVariableDialog dialog(nullptr);
        dialog.setSimulationId(m_simulationId);
        dialog.setEditMode(false);
        dialog.setAllowNone(true);
        // Needed before the button checks: a child of a hidden dialog reports itself as not
        // visible, whatever its own setting.
        dialog.show();
        auto* ok = dialog.findChild<QPushButton*>("m_pOKB");
        QVERIFY(dialog.findChild<QPushButton*>("m_pNoneB")->isVisible());
        QVERIFY(!dialog.findChild<QPushButton*>("m_pCloseB")->isVisible());
        ok->click();   // nothing selected: the dialog stays
        QVERIFY(dialog.isVisible());
        selectRow(dialog.findChild<QTreeWidget*>("m_pVariableTree"), "P");
        ok->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.m_nVariableId, qint64(VariableManager()->searchVariable(m_simulationId, "P", POSITION_NODES)));
        // The accepted dialog has hidden itself and still holds the id of "P", so None has a real
        // choice to replace with -1.
        dialog.show();
        dialog.findChild<QPushButton*>("m_pNoneB")->click();
        QCOMPARE(dialog.m_nVariableId, qint64(-1));
    }

    void createVertexVariableThroughTheMenu()
    {
        IVariable* p = nativeVariable(m_simulationId, "P");
        // Present only to be left out: it lies at the cell centres, and the formula to be written
        // is for the vertices.
        nativeVariable(m_simulationId, "Tc", POSITION_CELL_CENTERS);
        CVariableDialog dialog(nullptr);
        dialog.setSimulationId(m_simulationId);
        dialog.setEditMode(false);
        dialog.show();

        // The position menu: choose "Vertex Variable".
        QStringList menuTexts;
        // Both answers are set up before the click on Create, because that one click runs the menu
        // and then the dialog before it returns.
        CModalAnswer menu(
            [&](QWidget* popup) {
                auto* m = qobject_cast<QMenu*>(popup);
                QVERIFY(m);
                for (QAction* action : m->actions())
                    menuTexts << action->text();
                // Return triggers the active action, so the first entry is made active beforehand.
                m->setActiveAction(m->actions().first());
                QTest::keyClick(m, Qt::Key_Return);
            },
            true);
        // Then the expression dialog: name, formula, OK.
        QString offered;
        // Notes the offered inputs, each followed by a semicolon, so that "P;" stands for exactly
        // one row. Then it fills in name and formula and presses OK, which ends the dialog the
        // click is waiting for.
        CModalAnswer expression([&](QWidget* window) {
            auto* editor = qobject_cast<CExpressionDialog*>(window);
            QVERIFY(editor);
            auto* tree = editor->findChild<QTreeWidget*>("m_pInputTree");
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                offered += (*it)->text(0) + ";";
            editor->findChild<QLineEdit*>("m_pVariableNameE")->setText("Pk");
            editor->findChild<QTextEdit*>("m_pExpressionT")->setPlainText("<P>/1000");
            editor->grab().save(QStringLiteral(ORVEL_BINARY_DIR "/variable_dialog_create.png"));
            editor->findChild<QPushButton*>("m_pOKB")->click();
        });
        dialog.findChild<QPushButton*>("m_pCreateB")->click();
        QCOMPARE(menuTexts, (QStringList{"Vertex Variable", "Cell Center Variable", "Constant Variable"}));
        // Shows that the expression dialog really came up; otherwise the checks in its lambda
        // would have been skipped unnoticed.
        QVERIFY(expression.m_answered);
        QCOMPARE(offered, QString("P;"));   // no cell-centred variable in a vertex formula

        const long long id = VariableManager()->searchVariable(m_simulationId, "Pk", POSITION_NODES);
        // -1 is the search's answer for a name it does not find.
        QVERIFY(id != -1);
        IVariable* created = VariableManager()->getVariable(id);
        QVERIFY(created->getIsExpression() && created->getIsValid());
        // The reference "<P>" in the text must have become a real dependency; deleting derived
        // variables builds on such links.
        QVERIFY(created->dependsOn(p->getId()));
        auto* tree = dialog.findChild<QTreeWidget*>("m_pVariableTree");
        QVERIFY(findRow(tree, "Pk"));   // listed after the refresh
    }

private:
    // A member and not a local of initTestCase: QTemporaryDir deletes its directory when
    // destroyed, and the configuration path has to last through all the tests.
    QTemporaryDir m_config;
    qint64 m_simulationId = -1;
};

// Creates the QApplication and runs the slots in the order of their declaration, with init and
// cleanup around each test and each data row.
QTEST_MAIN(TestVariableDialog)
#include "tst_variabledialog.moc"
