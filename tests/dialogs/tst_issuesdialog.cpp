// The issues dialog over a simulation whose items have grid issues: the
// issue lists, files not found before dimension mismatches, the headline,
// buttons and detail pages of a file with several items and of one item,
// Discard, deciding per item, and the dialog accepting itself when no issue
// is left.
#include "dialogs/filebrowser.h"
#include "dialogs/issuesdialog.h"
#include "simulation/item.h"
#include "simulation/simulationmanager.h"
#include "support/testsimulation.h"

#include <QCommandLinkButton>
#include <QLabel>
#include <QStackedWidget>
#include <QTableWidget>
#include <QtTest>

namespace tst_issuesdialog {

namespace {

// Adds a block item with the issue and grid file; its id.
qint64 addIssue(CTestSimulation* simulation, const QString& name, qint64 issue, const QString& file)
{
    const qint64 id = simulation->createItem(0, 0, false, -1, -1, 0);
    CItem* item = simulation->getItem(id, -1);
    item->setName(name, 0);
    item->setIssue(issue);
    item->setDimension(IVector3D(4, 3, 2));
    item->setGridType(1);
    setGridAbsoluteFileName(*item, file);
    return id;
}

} // namespace

class TestIssuesDialog : public QObject
{
    Q_OBJECT

    qint64 m_view = 700;

private slots:
    void cleanup() { CTestSimulation::removeAllViews(); }

    void noIssueAcceptsAtOnce()
    {
        CTestSimulation* simulation = CTestSimulation::createRegistered(++m_view);
        addIssue(simulation, "Fine", -1, "/grids/fine.x");
        CIssuesDialog dialog(nullptr);
        dialog.setSimulationId(simulation->getId());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.hasIssuedFiles());
        // A simulation that is gone has no issues either.
        CIssuesDialog orphan(nullptr);
        orphan.setSimulationId(12345);
        QCOMPARE(orphan.result(), int(QDialog::Accepted));
        QVERIFY(orphan.getIssuedFileList(-1).isEmpty());
    }

    void filesOneAfterAnother()
    {
        CTestSimulation* simulation = CTestSimulation::createRegistered(++m_view);
        const qint64 mismatch = addIssue(simulation, "Odd", 1, "/grids/odd.x");
        const qint64 a = addIssue(simulation, "A", 0, "/grids/gone.x");
        addIssue(simulation, "Fine", -1, "/grids/gone.x");
        const qint64 b = addIssue(simulation, "B", 0, "/grids/gone.x");
        const qint64 pylon = addIssue(simulation, "Pylon", 0, "/grids/lost.x");
        const qint64 c = addIssue(simulation, "C", 0, "/grids/gone.x");

        CIssuesDialog dialog(nullptr);
        dialog.setSimulationId(simulation->getId());
        QVERIFY(dialog.hasIssuedFiles());
        QCOMPARE(dialog.getIssuedFileList(-1), (QStringList{"/grids/odd.x", "/grids/gone.x", "/grids/lost.x"}));
        QCOMPARE(dialog.getIssuedFileList(0), (QStringList{"/grids/gone.x", "/grids/lost.x"}));
        QCOMPARE(dialog.getIssuedItemIdList("/grids/gone.x", 0), (QVector<qint64>{a, b, c}));
        QCOMPARE(dialog.getIssuedItemIdList("/grids/odd.x", 0), QVector<qint64>());

        // Files not found come first, whatever the item order.
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Grid Not Found"));
        QCOMPARE(dialog.m_pHeadlineT->text(), QStringLiteral("/grids/gone.x was not found. 3 items effected."));
        QCOMPARE(dialog.m_pDiscardB->text(), QStringLiteral("Discard all items"));
        QCOMPARE(dialog.m_pDecideB->text(), QStringLiteral("Let me decide for each item..."));
        QVERIFY(dialog.m_pUpdateDimensionsB->isHidden());
        QVERIFY(dialog.m_pDiscardDisplayB->isHidden());
        QCOMPARE(dialog.m_pDetailsStackWidget->currentIndex(), 0);
        QCOMPARE(dialog.m_pDetailsTable->rowCount(), 3);
        QCOMPARE(dialog.m_pDetailsTable->item(1, 0)->text(), QStringLiteral("B"));
        QCOMPARE(dialog.m_pDetailsTable->item(1, 1)->text(), QStringLiteral("0"));
        QCOMPARE(dialog.m_pDetailsTable->item(1, 2)->text(), QStringLiteral("(4 x 3 x 2)"));
        QVERIFY(dialog.m_pDetailsTable->isColumnHidden(3));

        dialog.m_pDiscardB->click();
        QCOMPARE(simulation->getItemIdList(-1).size(), 3);
        QCOMPARE(dialog.m_pHeadlineT->text(), QStringLiteral("Pylon grid was not found"));
        QCOMPARE(dialog.m_pDiscardB->text(), QStringLiteral("Discard item"));
        QCOMPARE(dialog.m_pDecideB->text(), QStringLiteral("Let me decide for each file..."));
        QCOMPARE(dialog.m_pDetailsStackWidget->currentIndex(), 1);
        QCOMPARE(dialog.m_pDetailFilePathE->text(), QStringLiteral("/grids/lost.x : 0"));

        dialog.m_pDiscardB->click();
        QVERIFY(!simulation->getItem(pylon, -1));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Dimension Mismatch"));
        QCOMPARE(dialog.m_pHeadlineT->text(), QStringLiteral("Odd dimensions mismatch"));
        QVERIFY(!dialog.m_pUpdateDimensionsB->isHidden());
        QCOMPARE(dialog.m_pUpdateDimensionsB->text(), QStringLiteral("Update dimensions"));
        // The missing file has no block: the file's sizes read (0 x 0 x 0).
        QCOMPARE(dialog.m_pDetailFileDimensionE->text(), QStringLiteral("(0 x 0 x 0)"));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        dialog.m_pDiscardB->click();
        QVERIFY(!simulation->getItem(mismatch, -1));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.hasIssuedFiles());
        QCOMPARE(simulation->getItemIdList(-1).size(), 1);
    }

    void discardTakesEachOccurrence()
    {
        // Items of another type than 0 and second occurrences of one id are
        // removed as they are, and the dialog gets to its end.
        CTestSimulation* simulation = CTestSimulation::createRegistered(++m_view);
        const qint64 group = simulation->createItem(1, 0, false, -1, -1, 0);
        const qint64 block = simulation->createItem(0, 0, false, -1, -1, 0);
        simulation->createItem(0, 0, false, -1, block, 3);
        for (CItem* item : simulation->getItemList(-1)) {
            item->setIssue(0);
            setGridAbsoluteFileName(*item, "/grids/gone.x");
        }
        CIssuesDialog dialog(nullptr);
        dialog.setSimulationId(simulation->getId());
        QCOMPARE(dialog.m_pHeadlineT->text(), QStringLiteral("/grids/gone.x was not found. 3 items effected."));
        dialog.m_pDiscardB->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!simulation->getItem(group, -1));
        QVERIFY(!simulation->getItem(block, -1));
        QCOMPARE(simulation->getItemCount(), qint64(0));
    }

    void decidePerItem()
    {
        CTestSimulation* simulation = CTestSimulation::createRegistered(++m_view);
        const qint64 a = addIssue(simulation, "A", 0, "/grids/gone.x");
        const qint64 b = addIssue(simulation, "B", 0, "/grids/gone.x");
        addIssue(simulation, "C", 0, "/grids/gone.x");
        CIssuesDialog dialog(nullptr);
        dialog.enableDiscardDisplay();
        QVERIFY(!dialog.m_pDiscardDisplayB->isHidden());
        dialog.setSimulationId(simulation->getId());
        dialog.m_pDecideB->click();
        QCOMPARE(dialog.m_pHeadlineT->text(), QStringLiteral("A grid was not found"));
        dialog.m_pDiscardB->click();
        QVERIFY(!simulation->getItem(a, -1));
        QCOMPARE(dialog.m_pHeadlineT->text(), QStringLiteral("B grid was not found"));
        // Going on without a grid display settles the one item only.
        dialog.m_pDiscardDisplayB->click();
        QCOMPARE(simulation->getItem(b, -1)->getIssue(), qint64(-1));
        QCOMPARE(dialog.m_pHeadlineT->text(), QStringLiteral("C grid was not found"));
        dialog.m_pDecideB->click();
        QCOMPARE(dialog.m_pDiscardB->text(), QStringLiteral("Discard item"));
        dialog.m_pDiscardB->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(simulation->getItemIdList(-1), (QVector<qint64>{b}));
    }
};

} // namespace tst_issuesdialog

using tst_issuesdialog::TestIssuesDialog;

QTEST_MAIN(TestIssuesDialog)
#include "tst_issuesdialog.moc"
