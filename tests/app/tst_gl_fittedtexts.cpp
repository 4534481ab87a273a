// Long names in the real main window under Xvfb, at the window's default
// layout: the item panel's tab of a case with a long name elides it (its
// tool tip holds it whole) and keeps its close button in reach, which closes
// the case; the item tree elides long block and boundary names within the
// panel and holds them whole as tool tips; the streamline dock's block boxes show their blocks whole or
// carry them whole as tool tips; the analysis window's tree elides a long
// item name and holds it whole in its tool tip. Each is compared with a
// reference image.
#include "analysis/analysisdatadock.h"
#include "analysis/analysiswindow.h"
#include "app/itempanel.h"
#include "app/tabwidget.h"
#include "dialogs/filebrowser.h"
#include "dialogs/listdialog.h"
#include "dialogs/support/modalanswer.h"
#include "dialogs/treewidget.h"
#include "docks/internal/streamlinedockform.h"
#include "docks/streamlinedatadock.h"
#include "modules/plot3d/plot3ddialog.h"
#include "modules/plot3d/support/plot3dfiles.h"
#include "simulation/simulation.h"
#include "analysis/analyzeitem.h"
#include "analysis/analyzeitemmanager.h"
#include "support/cuttexts.h"
#include "support/kindanswer.h"
#include "support/menuaction.h"
#include "support/recordingdocumentgui.h"
#include "support/runfolders.h"
#include "support/widgetimage.h"
#include "support/windowfixture.h"

#include <QDockWidget>
#include <QHelpEvent>
#include <QPushButton>
#include <QToolTip>
#include <QTreeWidgetItemIterator>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace tst_gl_fittedtexts {

const int kTolerance = 24;
const int kAllowedPixels = 400;

class TestGlFittedTexts : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_window;
    CStreamlineDataDock* m_pStreamlineDock = nullptr;

    void trigger(const QStringList& path)
    {
        QAction* action = visibleMenuAction(m_window.get(), path);
        QVERIFY2(action, qPrintable(path.join(QStringLiteral(" > "))));
        action->trigger();
    }

    // File > Analyze... > PLOT3D of a grid file, its blocks kept.
    ISimulation* analyzePlot3D(const QString& grid)
    {
        QStringList chosen{grid};
        CPlot3DDialog::setFileChooser([&chosen](const QString&, const QString&, const QString&) {
            return chosen.isEmpty() ? QString() : chosen.takeFirst();
        });
        CModalAnswer import([](QWidget* modal) {
            auto* dialog = qobject_cast<CPlot3DDialog*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            {
                CKindAnswer<CListDialog> grids([](CListDialog* list) { list->m_pOKB->click(); });
                dialog->SlotPushButtonClicked(QPoint(0, -1), 0);
            }
            dialog->on_m_pOKB_clicked();
        });
        QAction* plot3d = visibleMenuAction(m_window.get(), {"File", "Analyze...", "PLOT3D"});
        if (plot3d)
            plot3d->trigger();
        CPlot3DDialog::setFileChooser(nullptr);
        return import.m_answered ? m_window->getActiveSimulation(-1) : nullptr;
    }

    QDockWidget* itemDock() const
    {
        return m_window->findChild<QDockWidget*>(QStringLiteral("m_pSimulationItemPanel"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_dir.isValid());
        installProgramModules(m_config.path(), &m_gui);
        CItemPanel::installItemPanelCreator();
        m_window = showMainWindow(QSize(1200, 800));
    }

    void cleanupTestCase() { closeProgramWindow(m_window); }

    // A case named after its long folder name, as cases taken from a
    // meshing program's files are.
    void longCaseNameTab()
    {
        const QString folder = m_dir.filePath(QStringLiteral("CgnsInterface_3D-Region1-Hexahedra_27v_refined_wall"));
        QVERIFY(QDir().mkpath(folder));
        const QString grid = folder + QStringLiteral("/wing.x");
        QVERIFY(plot3dfiles::writeGrid(grid, {IVector3D(3, 3, 3)}, [](int, qint64 i, qint64 j, qint64 k) {
            return DVector3D(double(i), double(j), double(k));
        }));
        QDockWidget* dock = itemDock();
        QVERIFY(dock);
        const int emptyWidth = dock->width();
        ISimulation* simulation = analyzePlot3D(grid);
        QVERIFY(simulation);
        const QString name = simulation->getName();
        QVERIFY2(name.startsWith(QStringLiteral("CgnsInterface_3D-Region1-Hexahedra_27v_refined_wall")), qPrintable(name));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

        auto* tabs = m_window->findChild<CTabWidget*>(QStringLiteral("m_pSimulationTabList"));
        QVERIFY(tabs);
        CTabBar* bar = tabs->m_pTabBar;
        QCOMPARE(bar->count(), 1);
        QCOMPARE(bar->tabText(0), name);
        QVERIFY2(bar->tabToolTip(0).contains(name), qPrintable(bar->tabToolTip(0)));
        // The dock keeps the width it had: the name gives way.
        QVERIFY2(dock->width() <= emptyWidth + 40,
                 qPrintable(QStringLiteral("the dock grew from %1 to %2").arg(emptyWidth).arg(dock->width())));
        QVERIFY2(bar->tabRect(0).width() < bar->fontMetrics().horizontalAdvance(name),
                 qPrintable(QStringLiteral("the tab is %1 wide").arg(bar->tabRect(0).width())));
        // No scroll arrows; the close button lies inside the bar, and the
        // bar inside the dock.
        for (QToolButton* arrow : bar->findChildren<QToolButton*>())
            QVERIFY2(!arrow->isVisible(), "the tab bar shows its scroll arrows");
        QWidget* close = bar->tabButton(0, QTabBar::RightSide);
        QVERIFY(close && close->isVisible());
        const QRect inDock(close->mapTo(dock, QPoint(0, 0)), close->size());
        QVERIFY2(dock->rect().contains(inDock) && bar->rect().contains(close->geometry()),
                 qPrintable(QStringLiteral("the close button at %1,%2 in a dock of %3 x %4")
                                .arg(inDock.x()).arg(inDock.y()).arg(dock->width()).arg(dock->height())));
        const QString mismatch =
            checkWidgetImage(settledGrab(dock), QStringLiteral("app"), QStringLiteral("item-panel-long-name-tab"),
                             kTolerance, kAllowedPixels);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        // Renamed to a longer name still: the tool tip follows.
        simulation->setName(name + QStringLiteral("_renamed"));
        QCOMPARE(bar->tabText(0), name + QStringLiteral("_renamed"));
        QVERIFY(bar->tabToolTip(0).contains(name + QStringLiteral("_renamed")));

        // The close button closes the case.
        const qint64 id = simulation->getId();
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!SimulationManager()->getSimulation(id));
        QCOMPARE(bar->tabText(0), QStringLiteral("No Simulation"));
    }

    // A CGNS result whose zone and wall carry long names, as a meshing
    // program names them, analysed through File > Analyze... > CGNS: every
    // entry of the item tree ends inside the panel, elided where it must be,
    // and holds its whole text as its tool tip, which a pause over it shows.
    void longItemNames()
    {
        const QString zone = QStringLiteral("CgnsInterface_2D-Region2-ElementType1-Shell_Quadrilaterals_4v");
        const QString wall = QStringLiteral("Leading_edge_slat_lower_wall_01");
        const QString folder = m_dir.filePath(QStringLiteral("results"));
        QVERIFY(!runfolders::writeResult(folder, zone, QString(), 1, 1.0, runfolders::TYPED, {wall}).isEmpty());
        CFileBrowser::setAnswerer([folder](const QString&, const QString&) { return folder; });
        trigger({"File", "Analyze...", "CGNS"});
        CFileBrowser::setAnswerer(nullptr);
        const qint64 view = m_window->getActiveViewId();
        ISimulation* simulation = m_window->getActiveSimulation(view);
        QVERIFY(simulation);
        auto* panel = dynamic_cast<CItemPanel*>(SimulationManager()->getItemPanel(view, simulation->getId()));
        QVERIFY(panel);
        CTreeWidget* tree = panel->m_pCategoryTreeList;
        tree->expandAll();
        QTest::qWait(100);

        QStringList found;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            QTreeWidgetItem* item = *it;
            const QRect at = tree->visualItemRect(item);
            QVERIFY2(at.right() < tree->viewport()->width(),
                     qPrintable(QStringLiteral("\"%1\" ends at %2 in a tree %3 wide")
                                    .arg(item->text(0)).arg(at.right()).arg(tree->viewport()->width())));
            QVERIFY2(item->toolTip(0).contains(item->text(0)), qPrintable(item->text(0) + " / " + item->toolTip(0)));
            if (item->text(0) == zone || item->text(0) == wall)
                found << item->text(0);
        }
        QCOMPARE(found, (QStringList{zone, wall}));
        QTreeWidgetItem* block = tree->findItems(zone, Qt::MatchExactly | Qt::MatchRecursive).value(0);
        QVERIFY(block);
        const QRect at = tree->visualItemRect(block);
        QVERIFY2(at.width() < tree->fontMetrics().horizontalAdvance(zone), "the name is not elided");
        QHelpEvent hover(QEvent::ToolTip, at.center(), tree->viewport()->mapToGlobal(at.center()));
        QCoreApplication::sendEvent(tree->viewport(), &hover);
        QTRY_COMPARE(QToolTip::text(), zone);
        QToolTip::hideText();

        QDockWidget* dock = itemDock();
        const QStringList cut = cuttexts::cutTexts(dock);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        const QString mismatch = checkWidgetImage(settledGrab(dock), QStringLiteral("app"),
                                                  QStringLiteral("item-panel-long-item-names"), kTolerance,
                                                  kAllowedPixels);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        SimulationManager()->removeSimulation(simulation->getId(), view);
    }

    // Three blocks, the last of 17 x 13 x 9 nodes, and a streamline made
    // through Create > Streamline: the dock's block boxes at the dock's
    // width in the window, on the seed table's page and on the
    // computational plane's, each scrolled into sight.
    void streamlineBlockBoxes_data()
    {
        QTest::addColumn<int>("method");
        QTest::newRow("seeds table") << 0;
        QTest::newRow("computational plane") << 4;
    }

    void streamlineBlockBoxes()
    {
        QFETCH(int, method);
        if (!m_pStreamlineDock) {
            const QVector<IVector3D> dims{IVector3D(5, 5, 5), IVector3D(5, 5, 5), IVector3D(17, 13, 9)};
            const QString grid = m_dir.filePath(QStringLiteral("blocks.x"));
            QVERIFY(plot3dfiles::writeGrid(grid, dims, [](int b, qint64 i, qint64 j, qint64 k) {
                return DVector3D(double(b) * 5 + 0.25 * double(i), 0.25 * double(j), 0.25 * double(k));
            }));
            QVERIFY(analyzePlot3D(grid));
            trigger({"Create", "Streamline"});
            m_pStreamlineDock = m_window->findChild<CStreamlineDataDock*>();
        }
        CStreamlineDataDock* dock = m_pStreamlineDock;
        QVERIFY(dock && dock->isVisible());
        CStreamlineDockForm* form = dock->ui;
        form->m_pSeedMethodCB->setCurrentIndex(method);
        QComboBox* blocks = method == 0 ? form->m_pAddPointZoneCB : form->m_pCPZoneCB;
        QCOMPARE(blocks->count(), 3);
        blocks->setCurrentIndex(2);
        QCOMPARE(blocks->currentText(), QStringLiteral("Block 3 (17 x 13 x 9)"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        form->m_pSeedsScrollArea->ensureWidgetVisible(blocks);
        // Whole, or elided and whole in the tool tip.
        const QString shown = blocks->toolTip().isEmpty() ? blocks->currentText() : blocks->toolTip();
        QCOMPARE(shown, QStringLiteral("Block 3 (17 x 13 x 9)"));
        const QImage picture = settledGrab(dock);
        const QStringList cut = cuttexts::cutTexts(dock);
        if (!cut.isEmpty())
            picture.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/streamline-dock-block-boxes-cut.png"));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        const QString mismatch =
            checkWidgetImage(picture, QStringLiteral("app"),
                             QStringLiteral("streamline-dock-block-box-%1").arg(method == 0 ? "seeds-table" : "plane"),
                             kTolerance, kAllowedPixels);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // A force and moment distribution table in the analysis window's tree.
    void analysisTreeNames()
    {
        m_window->SlotShowAnalyzeWindow(true);
        CAnalysisWindow* analysis = m_window->getAnalysisWindow();
        QVERIFY(analysis);
        CAnalyzeItem* item = AnalyzeItemManager()->createItem(ANALYZEITEM_FORCE_DISTRIBUTION_TABLE);
        QVERIFY(item);
        QCoreApplication::processEvents();
        CAnalysisDataDock* dock = analysis->getDataDock();
        QTreeWidgetItem* node = dock->getItemNode(item->getId());
        QVERIFY(node);
        QCOMPARE(node->text(0), item->getDisplayName());
        // Drawn inside the tree, whole or elided with the whole name as its tool tip.
        CTreeWidget* tree = dock->getExplorerTree();
        const QRect at = tree->visualItemRect(node);
        QVERIFY2(at.right() < tree->viewport()->width(),
                 qPrintable(QStringLiteral("the entry ends at %1 in a tree %2 wide").arg(at.right()).arg(tree->viewport()->width())));
        QCOMPARE(node->toolTip(0), item->getDisplayName());
        const QStringList cut = cuttexts::cutTexts(dock);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        const QString mismatch = checkWidgetImage(settledGrab(dock), QStringLiteral("app"),
                                                  QStringLiteral("analysis-tree-long-name"), kTolerance, kAllowedPixels);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
};

} // namespace tst_gl_fittedtexts

using tst_gl_fittedtexts::TestGlFittedTexts;
QTEST_MAIN(TestGlFittedTexts)
#include "tst_gl_fittedtexts.moc"
