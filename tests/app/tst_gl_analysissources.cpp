// Data sources added from the analysis window's property dock in the real
// main window, on a Plot3D case of many blocks: a computational line over
// every face of the case, added to a table shown in its sub-window and to a
// plot, gives the window back at once, each face a source with its rows (and
// the table's columns fitted to them) or its line.
#include "analysis/analysiswindow.h"
#include "analysis/analyzeitem.h"
#include "analysis/analyzeitemmanager.h"
#include "analysis/analyzeitempropertydock.h"
#include "analysis/mdisubwindow.h"
#include "analysis/support/windowitems.h"
#include "analysis/tableitemwidget.h"
#include "dialogs/support/modalanswer.h"
#include "dialogs/tablewidget.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/plot3d/support/importfixtures.h"
#include "modules/plot3d/support/plot3dfiles.h"
#include "support/recordingdocumentgui.h"
#include "support/windowfixture.h"
#include "support/windowwork.h"
#include "support/sanitized.h"
#include "views/checklist.h"

#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

using namespace plot3dimport;

namespace {

// Blocks enough that the faces' sources make a table of thousands of rows.
const int kBlocks = buildkind::kSanitized ? 8 : 24;
const qint64 kHoldBoundMs = buildkind::kSanitized ? 5000 : 1000;
const IVector3D kDims(12, 12, 12);

DVector3D rowNode(int block, qint64 i, qint64 j, qint64 k)
{
    return DVector3D(double(i + block * (kDims.x - 1)), double(j), double(k));
}

std::array<double, 5> flow(const DVector3D& p) { return {1.0 + 0.01 * p.x, 0.1, 0.0, 0.0, 2.5}; }

} // namespace

class TestAnalysisSources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void facesLinesGiveTheWindowBack_data();
    void facesLinesGiveTheWindowBack();

private:
    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_pWindow;
    CPlot3DSimulation* m_pCase = nullptr;
};

void TestAnalysisSources::initTestCase()
{
    QVERIFY(m_config.isValid() && m_dir.isValid());
    installProgramModules(m_config.path(), &m_gui);
    m_pWindow = showMainWindow(QSize(900, 700));
    const qint64 viewId = m_pWindow->getActiveViewId();
    const QString grid = m_dir.filePath(QStringLiteral("row.x"));
    const QString q = m_dir.filePath(QStringLiteral("row.q"));
    const QVector<IVector3D> dims(kBlocks, kDims);
    QVERIFY(plot3dfiles::writeGrid(grid, dims, rowNode));
    QVERIFY(plot3dfiles::writeQ(q, dims, rowNode, flow));
    m_pCase = new CPlot3DSimulation;
    SimulationManager()->addSimulation(m_pCase, viewId);
    QVERIFY(m_pCase->updateComputationalData(gridPack(grid), probed(q), {}, false, false));
    SimulationManager()->setActiveSimulationId(viewId, m_pCase->getId());
    m_pWindow->SlotActiveSimulationChanged();
    m_pWindow->SlotShowAnalyzeWindow(true);
    QVERIFY(QTest::qWaitForWindowExposed(m_pWindow->getAnalysisWindow()));
}

void TestAnalysisSources::cleanupTestCase()
{
    clearAnalysis();
    m_pWindow->SlotShowAnalyzeWindow(false);
    closeProgramWindow(m_pWindow);
}

void TestAnalysisSources::facesLinesGiveTheWindowBack_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("custom table") << int(ANALYZEITEM_CUSTOM_TABLE);
    QTest::newRow("custom 2D plot") << int(ANALYZEITEM_SCATTER_2D);
}

// The item made from the Create menu and opened as a user does, its "+"
// pressed for a computational line and every face checked in the list.
void TestAnalysisSources::facesLinesGiveTheWindowBack()
{
    QFETCH(int, kind);
    CAnalysisWindow* analysis = m_pWindow->getAnalysisWindow();
    const QVector<qint64> before = AnalyzeItemManager()->getAnalyzeItemIdList(AnalyzeItem_e(kind));
    analysis->getCreateActions()[kind]->trigger();
    const QVector<qint64> after = AnalyzeItemManager()->getAnalyzeItemIdList(AnalyzeItem_e(kind));
    QCOMPARE(after.size(), before.size() + 1);
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(after.last());
    emit item->SignalItemActivated(item->getId());
    QVERIFY(analysis->getSubWindow(item->getId()));
    CAnalyzeItemPropertyDock* dock = analysis->getPropertyDock();
    dock->m_pTabWidget->setCurrentIndex(0);
    QVERIFY(dock->m_pAddDataB->isVisible());
    QTest::qWait(50);

    const int faces = kBlocks * 6;
    int listed = 0;
    CWindowWork work;
    std::unique_ptr<CModalAnswer> list;
    std::unique_ptr<CModalAnswer> coordinates;
    CModalAnswer menu(
        [&](QWidget* window) {
            auto* popup = qobject_cast<QMenu*>(window);
            QAction* line = nullptr;
            for (QAction* action : popup->actions())
                if (action->text() == QLatin1String("Computational Line"))
                    line = action;
            list = std::make_unique<CModalAnswer>([&](QWidget* modal) {
                auto* checks = qobject_cast<CCheckList*>(modal);
                if (!checks)
                    return;
                for (int top = 0; top < checks->m_pTreeWidget->topLevelItemCount(); ++top)
                    checks->m_pTreeWidget->topLevelItem(top)->setCheckState(0, Qt::Checked);
                // The plot asks for its Y data once, for all the faces: R.
                coordinates = std::make_unique<CModalAnswer>([](QWidget* dialog) {
                    if (auto* tree = dialog->findChild<QTreeWidget*>(QStringLiteral("m_pDataTree")))
                        for (QTreeWidgetItemIterator it(tree); *it; ++it)
                            if ((*it)->text(0) == QLatin1String("R"))
                                (*it)->setCheckState(0, Qt::Checked);
                    if (auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("m_pOKB")))
                        ok->click();
                });
                work.start();
                checks->m_pOKB->click();
                listed = 1;
            });
            QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, popup->actionGeometry(line).center());
        },
        true);
    dock->m_pAddDataB->click();
    work.note();
    QTest::qWait(100);
    work.stop();
    qInfo("longest hold of the window: %lld ms (%lld ms with its waits for a processor)", work.longestHeldMs(),
          work.longestWallMs());
    QVERIFY(menu.m_answered);
    QCOMPARE(listed, 1);
    QCOMPARE(item->getDataSourceCount(), qint64(faces));
    QVERIFY2(work.longestHeldMs() < kHoldBoundMs,
             qPrintable(QStringLiteral("adding the faces' lines held the window %1 ms").arg(work.longestHeldMs())));
    // The property dock lists every source, the last one chosen.
    QCOMPARE(dock->m_pDataSourceTable->rowCount(), faces);
    QCOMPARE(dock->m_pDataSourceTable->currentRow(), faces - 1);
    if (kind == ANALYZEITEM_CUSTOM_TABLE) {
        auto* widget = qobject_cast<CTableItemWidget*>(item->getWidget(1));
        QVERIFY(widget);
        CTableWidget* table = widget->table();
        QCOMPARE(table->rowCount(), faces * kDims.x);
        // The columns are fitted to what they hold once the window is back.
        const int fitted = table->horizontalHeader()->sectionSize(1);
        table->resizeColumnsToContents();
        QCOMPARE(table->horizontalHeader()->sectionSize(1), fitted);
    }
    AnalyzeItemManager()->removeItem(item->getId());
}

QTEST_MAIN(TestAnalysisSources)
#include "tst_gl_analysissources.moc"
