// The Dravo scope dialog over a small vocabulary: the seven scopes with the
// empty one left out, the block scope's title for one and three blocks, no
// BC scope without BCs, choices stored for every block, the table kinds'
// lists and icons, tri-state clicks, Check and Uncheck, the filter, and
// OK's order with a stored name outside the vocabulary kept.
#include "modules/unstructured/dravo/dravoscopedialog.h"
#include "modules/unstructured/dravo/dravovocabulary.h"
#include "support/dravodockcase.h"

#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace tst_dravo_scope_dialog {

using dravodockcase::kAny;

namespace {

QStringList texts(const QTreeWidget* tree, const QTreeWidgetItem* parent = nullptr)
{
    QStringList out;
    const int n = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < n; ++i)
        out << (parent ? parent->child(i) : tree->topLevelItem(i))->text(0);
    return out;
}

QList<QTreeWidgetItem*> all(const QTreeWidget* tree, const QString& text)
{
    return tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive, 0);
}

} // namespace

class TestDravoScopeDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    qint64 m_nextView = 1800;
    CDravoSimulation* m_case = nullptr;

    qint64 makeCase(const QVector<QStringList>& blocks)
    {
        m_case = dravodockcase::newCase(++m_nextView, blocks);
        return m_case->getId();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(dravodockcase::readVocabulary(m_dir.path()));
        QVERIFY(getDravoPlotParameterList(DRAVO_SCOPE_ABLATION_ENERGY_EQ).isEmpty());
    }

    void cleanup()
    {
        if (m_case)
            SimulationManager()->removeSimulation(m_case->getId(), m_nextView);
        m_case = nullptr;
    }

    void shapes_data()
    {
        QTest::addColumn<QVector<QStringList>>("blocks");
        QTest::addColumn<qint64>("kind");
        QTest::addColumn<QStringList>("top");
        const QStringList ablation{"Ablation Gas", "Ablation Decomposition", "Ablation Grid Movement"};
        QTest::newRow("one block, no BCs") << QVector<QStringList>{{}} << qint64(DravoTable_OutputParameters)
                                           << (QStringList{"block1", "Solve"} + ablation);
        QTest::newRow("three blocks, BCs on one")
            << QVector<QStringList>{{}, {"inlet", "wall"}, {}} << qint64(DravoTable_TableParameters)
            << (QStringList{"Blocks", "Boundary Condition", "Solve"} + ablation);
        QTest::newRow("log lists") << QVector<QStringList>{{"wall"}} << qint64(DravoTable_LogParameters)
                                   << QStringList{"block1", "Boundary Condition", "Solve"};
    }

    void shapes()
    {
        QFETCH(QVector<QStringList>, blocks);
        QFETCH(qint64, kind);
        QFETCH(QStringList, top);
        const qint64 id = makeCase(blocks);
        CDravoScopeDialog dialog(nullptr);
        QCOMPARE(dialog.objectName(), QStringLiteral("CDravoScopeDialog"));
        QCOMPARE(QString::fromLatin1(dialog.metaObject()->className()), QStringLiteral("CDravoScopeDialog"));
        dialog.initializeData(id, 0, DravoSolverTables_e(kind), {});
        const QTreeWidget* tree = dialog.form().m_pDataTree;
        QCOMPARE(texts(tree), top);
        const bool log = kind == DravoTable_LogParameters;
        QCOMPARE(texts(tree, tree->topLevelItem(0)).first(), QString::fromLatin1(blocks.size() == 3 ? "block1"
                                                                                 : log                ? "T.max"
                                                                                                      : "T"));
        if (blocks.size() == 3) {
            QCOMPARE(texts(tree, tree->topLevelItem(0)), (QStringList{"block1", "block2", "block3"}));
            QCOMPARE(texts(tree, tree->topLevelItem(1)), (QStringList{"inlet", "wall"}));
            QCOMPARE(all(tree, QStringLiteral("q")).size(), 2);
        }
        QCOMPARE(texts(tree, all(tree, QStringLiteral("Solve")).first()), QStringList{log ? "iter" : "res"});
        QCOMPARE(all(tree, QStringLiteral("Solve")).first()->child(0)->text(1), QString::fromLatin1(log ? "Iteration"
                                                                                                 : "Residual"));
        // Table files take the plot lists and the log icon.
        const QString icon = kind == DravoTable_OutputParameters ? QStringLiteral(":/Icons/save.png")
                                                                 : QStringLiteral(":/Icons/log.png");
        QCOMPARE(dialog.windowIcon().pixmap(16).toImage(), QIcon(icon).pixmap(16).toImage());
    }

    // A choice stored for any block is checked under each of them; clicks,
    // Check and Uncheck follow the tri-state rules; the filter hides without
    // changing a state; OK returns the checked leaves last first, then the
    // stored pair no leaf stood for.
    void choose()
    {
        const qint64 id = makeCase({{"wall"}, {"wall"}, {}});
        CDravoSolver& s = m_case->getDravoSolver();
        s.setOutputFileParameterList(0, {"T", "gone", "rate"});
        s.setOutputFileScopeInfoList(0, {{0, kAny, kAny}, {2, kAny, kAny}, {5, kAny, kAny}});
        CDravoScopeDialog dialog(nullptr);
        dialog.initializeData(id, 0, DravoTable_OutputParameters, {});
        QTreeWidget* tree = dialog.form().m_pDataTree;
        const QList<QTreeWidgetItem*> temperatures = all(tree, QStringLiteral("T"));
        QCOMPARE(temperatures.size(), 3);
        for (QTreeWidgetItem* leaf : temperatures) {
            QCOMPARE(leaf->checkState(0), Qt::Checked);
            QCOMPARE(leaf->parent()->checkState(0), Qt::PartiallyChecked);
        }
        QTreeWidgetItem* blocks = tree->topLevelItem(0);
        QCOMPARE(blocks->checkState(0), Qt::PartiallyChecked);

        // A click on the partly checked scope checks all below it; one leaf
        // unchecked makes its block and the scope partial again.
        QMetaObject::invokeMethod(&dialog, "on_m_pDataTree_itemClicked", Q_ARG(QTreeWidgetItem*, blocks),
                                  Q_ARG(int, 0));
        QCOMPARE(blocks->checkState(0), Qt::Checked);
        QCOMPARE(all(tree, QStringLiteral("rho")).first()->checkState(0), Qt::Checked);
        QTreeWidgetItem* rho = all(tree, QStringLiteral("rho")).first();
        rho->setCheckState(0, Qt::Unchecked);
        QMetaObject::invokeMethod(&dialog, "on_m_pDataTree_itemClicked", Q_ARG(QTreeWidgetItem*, rho), Q_ARG(int, 0));
        QCOMPARE(rho->parent()->checkState(0), Qt::PartiallyChecked);
        QCOMPARE(blocks->checkState(0), Qt::PartiallyChecked);
        // Uncheck on the selected BC scope, Check on one of its BCs.
        QTreeWidgetItem* bcScope = all(tree, QStringLiteral("Boundary Condition")).first();
        bcScope->setSelected(true);
        dialog.form().m_pCheckB->click();
        QCOMPARE(all(tree, QStringLiteral("q")).last()->checkState(0), Qt::Checked);
        dialog.form().m_pUncheckB->click();
        QCOMPARE(all(tree, QStringLiteral("q")).last()->checkState(0), Qt::Unchecked);
        bcScope->setSelected(false);
        QTreeWidgetItem* firstWall = all(tree, QStringLiteral("wall")).first();
        firstWall->setSelected(true);
        dialog.form().m_pCheckB->click();
        QCOMPARE(bcScope->checkState(0), Qt::PartiallyChecked);

        // The filter: case ignored, descriptions matched, a matching group
        // keeps its leaves' own filtering, states untouched.
        dialog.form().m_pFilterE->setText(QStringLiteral("GAS PRESSURE"));
        QTreeWidgetItem* gas = all(tree, QStringLiteral("Ablation Gas")).first();
        QVERIFY(!gas->isHidden() && !gas->child(0)->isHidden());
        QVERIFY(blocks->isHidden());
        dialog.form().m_pFilterE->setText(QStringLiteral("blocks"));
        QVERIFY(!blocks->isHidden());
        QVERIFY(rho->isHidden());
        QCOMPARE(all(tree, QStringLiteral("T")).first()->checkState(0), Qt::Checked);

        // Hidden leaves count; reverse tree order; the unknown name kept.
        dialog.form().m_pOKB->click();
        const qint64 b1 = m_case->getItemIdList(0)[0];
        const qint64 b2 = m_case->getItemIdList(0)[1];
        const qint64 b3 = m_case->getItemIdList(0)[2];
        const qint64 wall1 = dynamic_cast<CUnstructuredBlock*>(m_case->getItem(b1, -1))->getBCId(0);
        QCOMPARE(dialog.getParameterList(), (QStringList{"rate", "q", "rho", "T", "rho", "T", "T", "gone"}));
        QCOMPARE(dialog.getScopeInfoList(),
                 (QVector<IVector3D>{{5, kAny, kAny}, {1, b1, wall1}, {0, b3, kAny}, {0, b3, kAny}, {0, b2, kAny},
                                     {0, b2, kAny}, {0, b1, kAny}, {2, kAny, kAny}}));
    }
};

} // namespace tst_dravo_scope_dialog

using tst_dravo_scope_dialog::TestDravoScopeDialog;

QTEST_MAIN(TestDravoScopeDialog)
#include "tst_dravo_scope_dialog.moc"
