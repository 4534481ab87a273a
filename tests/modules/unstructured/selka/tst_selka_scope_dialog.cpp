// The Selka scope dialog: the tree's shapes for cases of zero to two blocks,
// pre-checked choices, tri-state groups, clicks, Check and Uncheck, the
// filter, OK's order with the stored choices no leaf stood for, and Cancel.
#include "modules/unstructured/selka/selkascopedialog.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/selka/selkasolver.h"
#include "modules/unstructured/selka/selkavocabulary.h"
#include "modules/unstructured/common/unstructuredblock.h"
#include "modules/unstructured/common/unstructuredparsers.h"
#include "simulation/simulationmanager.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace tst_selka_scope_dialog {

namespace {

// Stands in a scope entry for an id that isn't narrowed: {0, b1, kAny} is a choice for one block,
// {2, kAny, kAny} one for the whole of scope 2.
constexpr long long kAny = 999999;

// Reads column 0 of the direct children in tree order. A null parent means the top level.
QStringList texts(const QTreeWidgetItem* parent, const QTreeWidget* tree)
{
    QStringList out;
    const int n = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < n; ++i)
        out << (parent ? parent->child(i) : tree->topLevelItem(i))->text(0);
    return out;
}

// Searches all levels for an exact match in column 0 and returns match number nth, counted from 0,
// or null when there are too few. checkedAndKept needs the matches in tree order to tell the leaf
// of block1 from the one of block2.
QTreeWidgetItem* find(const QTreeWidget* tree, const QString& text, int nth = 0)
{
    const QList<QTreeWidgetItem*> items = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive, 0);
    return nth < items.size() ? items[nth] : nullptr;
}

} // namespace

// The dialogs are never shown. A test builds a case with makeCase, opens a dialog on it with
// initializeData, drives the widgets through form() and reads the result lists back. cleanup then
// takes the case out of the simulation manager, so no test sees the blocks or stored choices of
// another.
class TestSelkaScopeDialog : public QObject
{
    Q_OBJECT

    qint64 m_nextView = 900;
    // Null between tests and in form(), which makes no case. It is handed to the simulation
    // manager and not deleted here.
    CSelkaSimulation* m_case = nullptr;

    // A case of the blocks, each with the BC names given.
    qint64 makeCase(const QVector<QStringList>& blocks)
    {
        // Call once per test: m_case and m_nextView remember just the latest case, and cleanup
        // removes that one.
        m_case = new CSelkaSimulation;
        const qint64 id = SimulationManager()->addSimulation(m_case, ++m_nextView);
        for (int b = 0; b < blocks.size(); ++b) {
            // Item type 0 is a block, the same type that blockIds() lists.
            const qint64 itemId = m_case->createItem(0, -1, false, -1, -1, 0);
            auto* block = dynamic_cast<CUnstructuredBlock*>(m_case->getItem(itemId, -1));
            // Names count from 1 while the index counts from 0, so blocks[0] becomes "block1".
            block->setName(QStringLiteral("block%1").arg(b + 1), 0);
            for (const QString& bc : blocks[b])
                block->createBC(bc, 4, false);
        }
        // Adds an output file entry to the solver. The tests store and read choices in entry 0,
        // and oneScopeAndCancel also opens entry 1.
        m_case->getSelkaSolver().addOutputFile();
        return id;
    }
    // The tests take position 0 as block1, position 1 as block2 and so on, so they depend on
    // creation order.
    QVector<qint64> blockIds() const { return m_case->getItemIdList(0); }
    // Scopes as the tests use them: 0 block, 1 boundary condition, 2 Solve, 3 Mean-Flow, 4
    // Turbulence.
    const QStringList& plot(int scope) const { return getSelkaPlotParameterList(scope); }

private slots:
    void initTestCase()
    {
        // Has to run before plot() is used. shapes_data() reads the scope 4 list too, which works
        // because Qt Test calls initTestCase ahead of the data functions.
        extractSelkaData();
        // Scopes 0 to 3 need two names or more: a group with a single leaf can't be partly
        // checked, and the filter test reads the second Mean-Flow leaf. Scope 4 may be empty.
        for (int scope = 0; scope <= 4; ++scope)
            QVERIFY2(plot(scope).size() >= 2 || scope == 4, qPrintable(QString::number(scope)));
    }

    void cleanup()
    {
        // Runs after each test function and data row, also after a failed one. m_nextView still
        // holds the view in which makeCase registered the case.
        if (m_case)
            SimulationManager()->removeSimulation(m_case->getId(), m_nextView);
        // Without the reset, a following test that makes no case would remove this one a second
        // time.
        m_case = nullptr;
    }

    void form()
    {
        CSelkaScopeDialog dialog(nullptr);
        QCOMPARE(dialog.objectName(), QStringLiteral("CSelkaScopeDialog"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Desired Data"));
        QCOMPARE(dialog.size(), QSize(496, 450));
        QCOMPARE(dialog.form().m_pFilterE->placeholderText(), QStringLiteral("Filter"));
        QVERIFY(dialog.form().m_pOKB->isDefault());
        QCOMPARE(dialog.form().m_pDataTree->headerItem()->text(1), QStringLiteral("Description"));
        // An unknown case leaves the tree empty; OK returns nothing.
        dialog.initializeData(-5, 0, SelkaTable_OutputParameters, {});
        QCOMPARE(dialog.form().m_pDataTree->topLevelItemCount(), 0);
        // click() runs the connected slots before it returns, so the result can be read at once
        // without an event loop.
        dialog.form().m_pOKB->click();
        QVERIFY(dialog.getParameterList().isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void shapes_data()
    {
        QTest::addColumn<QVector<QStringList>>("blocks");
        QTest::addColumn<QStringList>("top");
        const QStringList globals{"Solve", "Mean-Flow"};
        // head comes in by value, so appending leaves the caller's list alone. with({"block1"})
        // gives block1, Solve, Mean-Flow, and Turbulence when scope 4 has names.
        auto with = [&](QStringList head) {
            head << globals;
            if (!getSelkaPlotParameterList(4).isEmpty())
                head << QStringLiteral("Turbulence");
            return head;
        };
        QTest::newRow("no blocks") << QVector<QStringList>{} << with({});
        // The inner braces are one block with no BCs, while the empty braces of the row above are
        // no block at all.
        QTest::newRow("one block without BCs") << QVector<QStringList>{{}} << with({"block1"});
        QTest::newRow("one block with BCs") << QVector<QStringList>{{"inlet", "wall"}}
                                           << with({"block1", "Boundary Condition"});
        QTest::newRow("two blocks, one with BCs") << QVector<QStringList>{{}, {"inlet", "wall"}}
                                                  << with({"Blocks", "Boundary Condition"});
    }

    void shapes()
    {
        QFETCH(QVector<QStringList>, blocks);
        QFETCH(QStringList, top);
        const qint64 id = makeCase(blocks);
        CSelkaScopeDialog dialog(nullptr);
        dialog.initializeData(id, 0, SelkaTable_OutputParameters, {});
        const QTreeWidget* tree = dialog.form().m_pDataTree;
        QCOMPARE(texts(nullptr, tree), top);
        // A single block is itself the first top item, with the scope 0 names as its leaves. With
        // two blocks a "Blocks" group comes in between, one level deeper.
        if (blocks.size() == 1)
            QCOMPARE(texts(tree->topLevelItem(0), tree), plot(0));
        if (blocks.size() == 2) {
            QCOMPARE(texts(tree->topLevelItem(0), tree), (QStringList{"block1", "block2"}));
            // Only block2 has BCs: they sit directly under the scope.
            QCOMPARE(texts(tree->topLevelItem(1), tree), (QStringList{"inlet", "wall"}));
        }
        // Holds for the row "one block with BCs" alone: in the two-block row the first block has
        // none, and its BCs were compared above.
        if (!blocks.isEmpty() && !blocks.first().isEmpty())
            QCOMPARE(texts(tree->topLevelItem(1), tree), (QStringList{"inlet", "wall"}));
        QCOMPARE(texts(find(tree, QStringLiteral("Solve")), tree), plot(2));
        // value() gives an empty string for a missing entry instead of asserting.
        QCOMPARE(find(tree, QStringLiteral("Solve"))->child(0)->text(1), getSelkaPlotParameterDescription(2).value(0));
    }

    // Stored choices check their leaves; the same name under two blocks is
    // two leaves; OK returns the checked leaves last first, then the stored
    // choices no leaf stood for, in stored order.
    void checkedAndKept()
    {
        const qint64 id = makeCase({{"inlet"}, {"wall"}});
        const qint64 b1 = blockIds()[0];
        const qint64 b2 = blockIds()[1];
        CSelkaSolver& s = m_case->getSelkaSolver();
        const QString p0 = plot(0).first();
        const QString solve = plot(2).first();
        const QString mean = plot(3).first();
        // Names and scopes are parallel lists, matched by position. p0 of block1, solve and mean
        // have leaves. "gone" is no name of scope 2 and 777 is no block of this case, so choices 1
        // and 3 have none and must survive OK.
        s.setOutputFileParameterList(0, {p0, QStringLiteral("gone"), solve, p0, mean});
        s.setOutputFileScopeInfoList(0, {{0, b1, kAny}, {2, kAny, kAny}, {2, kAny, kAny}, {0, 777, kAny},
                                         {3, kAny, kAny}});
        CSelkaScopeDialog dialog(nullptr);
        dialog.initializeData(id, 0, SelkaTable_OutputParameters, {});
        QTreeWidget* tree = dialog.form().m_pDataTree;
        QTreeWidgetItem* first = find(tree, p0, 0);
        QTreeWidgetItem* second = find(tree, p0, 1);
        QCOMPARE(first->parent()->text(0), QStringLiteral("block1"));
        QCOMPARE(first->checkState(0), Qt::Checked);
        QCOMPARE(second->checkState(0), Qt::Unchecked);
        QCOMPARE(first->parent()->checkState(0), plot(0).size() > 1 ? Qt::PartiallyChecked : Qt::Checked);
        QCOMPARE(find(tree, QStringLiteral("Blocks"))->checkState(0), Qt::PartiallyChecked);

        // A click on a partly checked group's name checks its subtree only.
        QTreeWidgetItem* block2 = second->parent();
        // Invoked by name, which on the same thread runs the slot directly. Column 1 is the
        // description, and a click there leaves the unchecked group as it is.
        QMetaObject::invokeMethod(&dialog, "on_m_pDataTree_itemClicked", Q_ARG(QTreeWidgetItem*, block2),
                                  Q_ARG(int, 1));
        QCOMPARE(second->checkState(0), Qt::Unchecked);
        QVERIFY(block2->childCount() > 1);
        // Checking the last leaf makes the group partly checked while its first leaf, the one
        // watched here, stays unchecked.
        block2->child(block2->childCount() - 1)->setCheckState(0, Qt::Checked);
        QCOMPARE(block2->checkState(0), Qt::PartiallyChecked);
        QMetaObject::invokeMethod(&dialog, "on_m_pDataTree_itemClicked", Q_ARG(QTreeWidgetItem*, block2),
                                  Q_ARG(int, 0));
        QCOMPARE(second->checkState(0), Qt::Checked);
        QCOMPARE(block2->checkState(0), Qt::Checked);
        QCOMPARE(first->checkState(0), Qt::Checked);
        // Uncheck the rest of block2 but the first leaf, through the buttons.
        block2->setSelected(true);
        dialog.form().m_pUncheckB->click();
        QCOMPARE(second->checkState(0), Qt::Unchecked);
        // The group has to be deselected first, or Check would act on all of block2 and not on its
        // first leaf alone.
        block2->setSelected(false);
        second->setSelected(true);
        dialog.form().m_pCheckB->click();
        QCOMPARE(second->checkState(0), Qt::Checked);
        QCOMPARE(block2->checkState(0), plot(0).size() > 1 ? Qt::PartiallyChecked : Qt::Checked);

        dialog.form().m_pOKB->click();
        // Checked leaves from the top are p0 of block1, p0 of block2, solve, mean. Reversed they
        // give the first four names, and "gone" and the p0 of block 777 follow.
        QCOMPARE(dialog.getParameterList(), (QStringList{mean, solve, p0, p0, QStringLiteral("gone"), p0}));
        QCOMPARE(dialog.getScopeInfoList(), (QVector<IVector3D>{{3, kAny, kAny}, {2, kAny, kAny}, {0, b2, kAny},
                                                                {0, b1, kAny}, {2, kAny, kAny}, {0, 777, kAny}}));
    }

    // Check with a partly checked group and one of its checked leaves
    // selected checks the whole group; the filter hides what neither a name
    // nor a description holds, keeps ancestors, changes no state, and hidden
    // leaves count at OK.
    void checkButtonAndFilter()
    {
        const qint64 id = makeCase({});
        CSelkaSolver& s = m_case->getSelkaSolver();
        const QString leaf = plot(2).first();
        s.setOutputFileParameterList(0, {leaf});
        s.setOutputFileScopeInfoList(0, {{2, kAny, kAny}});
        CSelkaScopeDialog dialog(nullptr);
        dialog.initializeData(id, 0, SelkaTable_OutputParameters, {});
        QTreeWidget* tree = dialog.form().m_pDataTree;
        QTreeWidgetItem* solve = find(tree, QStringLiteral("Solve"));
        QCOMPARE(solve->checkState(0), Qt::PartiallyChecked);
        solve->setSelected(true);
        // The leaf is now reached by itself and through its group, so Check has to set the state:
        // flipping it would clear the leaf.
        solve->child(0)->setSelected(true);
        dialog.form().m_pCheckB->click();
        for (int i = 0; i < solve->childCount(); ++i)
            QCOMPARE(solve->child(i)->checkState(0), Qt::Checked);
        QCOMPARE(solve->checkState(0), Qt::Checked);

        const QString description = getSelkaPlotParameterDescription(3).value(1);
        QVERIFY(!description.isEmpty());
        // Upper case shows that the match ignores case. The text is the description of the second
        // Mean-Flow leaf, hence child(1) below.
        dialog.form().m_pFilterE->setText(description.toUpper());
        QTreeWidgetItem* mean = find(tree, QStringLiteral("Mean-Flow"));
        QVERIFY(!mean->isHidden());
        QVERIFY(!mean->child(1)->isHidden());
        QVERIFY(mean->child(0)->isHidden() || mean->child(0)->text(1).contains(description, Qt::CaseInsensitive));
        QVERIFY(solve->isHidden());
        QCOMPARE(solve->checkState(0), Qt::Checked);
        dialog.form().m_pFilterE->clear();
        QVERIFY(!solve->isHidden() && !mean->child(0)->isHidden());
        dialog.form().m_pFilterE->setText(QStringLiteral("no such text"));
        dialog.form().m_pOKB->click();
        QCOMPARE(dialog.getParameterList().size(), plot(2).size());
        // Results run from the last leaf to the first, so the first Solve leaf comes out at the
        // end.
        QCOMPARE(dialog.getParameterList().last(), leaf);
    }

    // One scope only: its items sit at the top; a named block narrows the
    // list. Cancel leaves the result empty; OK with nothing checked too.
    void oneScopeAndCancel()
    {
        const qint64 id = makeCase({{}, {}, {}});
        const qint64 b2 = blockIds()[1];
        const qint64 b3 = blockIds()[2];
        CSelkaScopeDialog dialog(nullptr);
        // block1 isn't in the list given and must not appear. With a single scope there is no
        // "Blocks" group above the blocks.
        dialog.initializeData(id, 0, SelkaTable_LogParameters, {{0, b2, kAny}, {0, b3, kAny}});
        QCOMPARE(texts(nullptr, dialog.form().m_pDataTree), (QStringList{"block2", "block3"}));
        QVERIFY(!dialog.form().m_pDataTree->topLevelItem(0)->icon(0).isNull());
        // The dialog is filled again without being rebuilt. The exact comparison shows that no
        // block item of the first call is left.
        dialog.initializeData(id, 0, SelkaTable_OutputParameters, {{2, kAny, kAny}});
        QCOMPARE(texts(nullptr, dialog.form().m_pDataTree), plot(2));
        dialog.form().m_pCancelB->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(dialog.getParameterList().isEmpty());
        // OK without a change hands back every stored choice of the entry:
        // those of the scope shown as checked leaves, the others kept.
        dialog.form().m_pOKB->click();
        const CSelkaSolver& s = m_case->getSelkaSolver();
        QStringList stored = s.getOutputFileParameterList(0);
        QStringList returned = dialog.getParameterList();
        QVERIFY(!stored.isEmpty());
        // Both lists are sorted copies, because OK returns the checked leaves in reverse and the
        // kept choices after them.
        std::sort(stored.begin(), stored.end());
        std::sort(returned.begin(), returned.end());
        QCOMPARE(returned, stored);
        QCOMPARE(dialog.getScopeInfoList().size(), s.getOutputFileScopeInfoList(0).size());
        // A fresh entry and nothing checked: two empty lists.
        dialog.initializeData(id, 1, SelkaTable_OutputParameters, {});
        // The dialog still carries the lists of the last OK, so empty ones also show that nothing
        // is left over from it.
        dialog.form().m_pOKB->click();
        QVERIFY(dialog.getParameterList().isEmpty() && dialog.getScopeInfoList().isEmpty());
    }
};

} // namespace tst_selka_scope_dialog

using tst_selka_scope_dialog::TestSelkaScopeDialog;

// The using line lets the macro name the class without its namespace. The .moc include must stay,
// since the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSelkaScopeDialog)
#include "tst_selka_scope_dialog.moc"
