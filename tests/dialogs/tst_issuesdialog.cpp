// The issues dialog over the items of a test document: self-acceptance
// without issues, files shown in order (missing ones before mismatches)
// with their headlines, pages and button texts, Discard, per-item
// decisions, "Continue without grids display" only when offered, and
// "Update all dimensions" adopting each item's block of a real Plot3D file.

#include "dialogs/issuesdialog.h"
#include "support/testblockitem.h"
#include "support/testsimulation.h"

#include <QCommandLinkButton>
#include <QDataStream>
#include <QFile>
#include <QLabel>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_issuesdialog {

namespace {

// An item with a grid issue on a grid file.
qint64 addIssue(CTestSimulation* simulation, const QString& file, qint64 issue, const QString& name,
                qint64 fileIndex = 0)
{
    const qint64 id = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
    CItem* item = simulation->getItem(id, -1);
    item->setName(name, 0);
    item->setParameter(QStringLiteral("Grid.AbsoluteFileName"), file, QString());
    item->setParameter(QStringLiteral("Grid.FileIndex"), fileIndex, qint64(-1));
    item->setGridType(1);
    item->setIssue(issue);
    return id;
}

// A C-binary multi-block Plot3D grid of the block sizes (coordinates zero).
bool writeGrid(const QString& path, const QVector<IVector3D>& sizes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out << qint32(sizes.size());
    for (const IVector3D& n : sizes)
        out << qint32(n.x) << qint32(n.y) << qint32(n.z);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    for (const IVector3D& n : sizes)
        for (qint64 v = 0; v < 3 * n.x * n.y * n.z; ++v)
            out << float(v % 7);
    return out.status() == QDataStream::Ok;
}

} // namespace

class TestIssuesDialog : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { CTestSimulation::removeAllViews(); }

    void acceptsWithoutIssues()
    {
        CTestSimulation* simulation = CTestSimulation::createRegistered(1);
        addIssue(simulation, QStringLiteral("/a.x"), -1, QStringLiteral("fine"));
        CIssuesDialog dialog(nullptr);
        dialog.setSimulationId(simulation->getId());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.hasIssuedFiles());
        QVERIFY(dialog.getIssuedFileList(-1).isEmpty());
    }

    void filesInOrderAndDiscard()
    {
        CTestSimulation* simulation = CTestSimulation::createRegistered(1);
        addIssue(simulation, QStringLiteral("/m.x"), 1, QStringLiteral("mismatched"));
        for (const QString& name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
            addIssue(simulation, QStringLiteral("/first.x"), 0, name);
        addIssue(simulation, QStringLiteral("/second.x"), 0, QStringLiteral("lone"));
        CIssuesDialog dialog(nullptr);
        dialog.setSimulationId(simulation->getId());
        QVERIFY(dialog.hasIssuedFiles());
        QCOMPARE(dialog.getIssuedFileList(-1), (QStringList{"/m.x", "/first.x", "/second.x"}));
        QCOMPARE(dialog.getIssuedFileList(0), (QStringList{"/first.x", "/second.x"}));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Grid Not Found"));
        QCOMPARE(dialog.m_pHeadlineT->text(), QStringLiteral("/first.x was not found. 3 items effected."));
        QCOMPARE(dialog.m_pDiscardB->text(), QStringLiteral("Discard all items"));
        QCOMPARE(dialog.m_pDecideB->text(), QStringLiteral("Let me decide for each item..."));
        QCOMPARE(dialog.m_pDetailsStackWidget->currentIndex(), 0);
        QCOMPARE(dialog.m_pDetailsTable->rowCount(), 3);
        QVERIFY(dialog.m_pDetailsTable->isColumnHidden(3));
        QVERIFY(!dialog.m_pUpdateDimensionsB->isVisibleTo(&dialog));
        QVERIFY(!dialog.m_pDiscardDisplayB->isVisibleTo(&dialog));

        dialog.m_pDiscardB->click();
        QCOMPARE(simulation->getItemCount(), 2);
        QCOMPARE(dialog.m_pHeadlineT->text(), QStringLiteral("lone grid was not found"));
        QCOMPARE(dialog.m_pDiscardB->text(), QStringLiteral("Discard item"));
        QCOMPARE(dialog.m_pDetailsStackWidget->currentIndex(), 1);

        dialog.enableDiscardDisplay();
        QVERIFY(dialog.m_pDiscardDisplayB->isVisibleTo(&dialog));
        dialog.m_pDiscardDisplayB->click();
        QCOMPARE(simulation->getItemCount(), 2);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Dimension Mismatch"));
        QCOMPARE(dialog.m_pHeadlineT->text(), QStringLiteral("mismatched dimensions mismatch"));
        QVERIFY(dialog.m_pUpdateDimensionsB->isVisibleTo(&dialog));
        QVERIFY(!dialog.m_pDetailFileDimensionE->isHidden());
        dialog.m_pDiscardB->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.hasIssuedFiles());
    }

    void decidePerItem()
    {
        CTestSimulation* simulation = CTestSimulation::createRegistered(1);
        for (const QString& name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
            addIssue(simulation, QStringLiteral("/f.x"), 0, name);
        CIssuesDialog dialog(nullptr);
        dialog.setSimulationId(simulation->getId());
        dialog.m_pDecideB->click();
        QStringList headlines;
        while (dialog.hasIssuedFiles()) {
            headlines << dialog.m_pHeadlineT->text();
            QCOMPARE(dialog.m_pDecideB->text(), QStringLiteral("Let me decide for each file..."));
            dialog.m_pDiscardB->click();
        }
        QCOMPARE(headlines, (QStringList{"a grid was not found", "b grid was not found", "c grid was not found"}));
        QCOMPARE(simulation->getItemCount(), 0);
    }

    void updateAllDimensions()
    {
        QTemporaryDir dir;
        const QString grid = dir.filePath(QStringLiteral("two.x"));
        QVERIFY(writeGrid(grid, {IVector3D(3, 4, 5), IVector3D(2, 2, 2)}));
        CTestSimulation* simulation = CTestSimulation::createRegistered(1);
        const qint64 first = addIssue(simulation, grid, 1, QStringLiteral("p"), 1);
        const qint64 second = addIssue(simulation, grid, 1, QStringLiteral("q"), 0);
        const qint64 outside = addIssue(simulation, grid, 1, QStringLiteral("r"), 4);
        CIssuesDialog dialog(nullptr);
        dialog.setSimulationId(simulation->getId());
        QCOMPARE(dialog.m_pUpdateDimensionsB->text(), QStringLiteral("Update all dimensions"));
        QCOMPARE(dialog.m_pDetailsTable->item(0, 3)->text(), QStringLiteral("(2 x 2 x 2)"));
        dialog.m_pUpdateDimensionsB->click();
        QCOMPARE(simulation->getItem(first, -1)->getDimension(), IVector3D(2, 2, 2));
        QCOMPARE(simulation->getItem(second, -1)->getDimension(), IVector3D(3, 4, 5));
        QCOMPARE(simulation->getItem(second, -1)->getDescription(), QStringLiteral("(3 x 4 x 5)"));
        QCOMPARE(simulation->getItem(first, -1)->getIssue(), qint64(-1));
        // A file index past the file's blocks: the grid counts as not found.
        QCOMPARE(simulation->getItem(outside, -1)->getIssue(), qint64(0));
        QCOMPARE(dialog.m_pHeadlineT->text(), QStringLiteral("r grid was not found"));
        QVERIFY(dynamic_cast<CTestBlockItem*>(simulation->getItem(first, -1))->m_registerGridCount > 0);
    }
};

} // namespace tst_issuesdialog

using tst_issuesdialog::TestIssuesDialog;

QTEST_MAIN(TestIssuesDialog)
#include "tst_issuesdialog.moc"
