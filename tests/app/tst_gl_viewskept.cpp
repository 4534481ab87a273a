// Split views of the bundled sample case in the real main window under
// Xvfb, with the program's own boxes and dialogs answered as a user does.
// Ctrl+Q with the case shown in a pane and in its headline's Split > Copy,
// the copy given an ISO surface: each view's display is backed up beside
// the case in a file of its own, and at the reopen the chooser offers the
// backup of the view last worked in first, whose OK brings the ISO surface
// back. Closing the copy's pane with its headline's close button asks about
// the display file and backs the copy's display up. Edit > Transform >
// Translate... of a block, OK, then Ctrl+Z: the translate alone is undone,
// and the view shows what it showed before (pictures compared). A
// coordinate surface across translated blocks is cut again at once
// (reference image). A Split > Copy with a Cp legend names the wall's patch
// in its legend as the first pane does and counts its blocks drawn; its
// Maximize button and un-maximizing show the panes drawn, not black (window
// and screen pictures). A complete restart file is refused for a Plot3D
// case never saved as a case file, an import whose case file is gone
// changes nothing, and the import of a saved case offers no display file
// while it loads and keeps the active pane.
#include "analysis/analyzeitemmanager.h"
#include "app/itempanel.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "dialogs/dvectorlineedit.h"
#include "dialogs/filebrowser.h"
#include "dialogs/treewidget.h"
#include "docks/coordinatesurfacedatadock.h"
#include "docks/translatedatadock.h"
#include "modules/plot3d/block.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/plot3d/support/importfixtures.h"
#include "modules/plot3d/support/plot3dfiles.h"
#include "selectables/isosurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/displaystate/displaystatefile.h"
#include "simulation/simulationmanager.h"
#include "support/menuaction.h"
#include "support/caseviewfixture.h"
#include "support/windowfixture.h"
#include "support/modalsteps.h"
#include "support/widgetimage.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <memory>

namespace tst_gl_viewskept {

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The number of ISO surfaces a display file's JSON lists, wherever it keeps them.
int isoSurfaceCount(const QJsonValue& value)
{
    int count = 0;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            count += it.key() == QLatin1String("isoSurfaces") ? it.value().toArray().size()
                                                                : isoSurfaceCount(it.value());
    } else if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            count += isoSurfaceCount(item);
    }
    return count;
}

int isoSurfaceCount(const QString& displayFile)
{
    return isoSurfaceCount(QJsonDocument::fromJson(readAll(displayFile)).object());
}

// What the "Select Display File" chooser showed: its rows and the row it
// had selected when it came up.
struct SChooser
{
    QStringList rows;
    QString selected;
};

// A step that answers the display file chooser with the button, keeping
// what it showed.
std::function<bool(QWidget*)> chooser(const QString& button, SChooser* shown)
{
    return [button, shown](QWidget* window) {
        if (window->windowTitle() != QLatin1String("Select Display File"))
            return false;
        auto* table = window->findChild<QTableWidget*>(QStringLiteral("m_pTable"));
        for (int row = 0; table && row < table->rowCount(); ++row)
            for (int column = 0; column < table->columnCount(); ++column)
                if (QTableWidgetItem* item = table->item(row, column)) {
                    shown->rows << item->text();
                    if (item->isSelected())
                        shown->selected = item->text();
                }
        auto* pressed = window->findChild<QPushButton*>(button == QLatin1String("OK") ? QStringLiteral("m_pOKB")
                                                                                       : QStringLiteral("m_pCancelB"));
        if (!pressed)
            return false;
        QMetaObject::invokeMethod(pressed, "click", Qt::QueuedConnection);
        return true;
    };
}

} // namespace

class TestGlViewsKept : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_case;
    std::unique_ptr<CMainWindow> m_window;

    QString folder() const { return m_case.filePath(QStringLiteral("sample")); }
    QString samplePath() const { return folder() + QStringLiteral("/sample.orvel"); }
    QStringList displayFiles() const
    {
        return QDir(folder()).entryList({QStringLiteral("*.disp")}, QDir::Files, QDir::Name);
    }
    CPlot3DSimulation* active() const { return dynamic_cast<CPlot3DSimulation*>(m_window->getActiveSimulation(-1)); }
    COglViewer* pane(qint64 viewIndex) const { return m_window->getOglViewer(viewIndex); }

    // What the quit left, as a program started again finds it: no case
    // shown, one pane, the window up.
    void restart()
    {
        SimulationManager()->discardAllSimulations();
        while (m_window->getNextViewIndex() > 2)
            m_window->SlotViewerClose(m_window->getNextViewIndex() - 1);
        if (!m_window->isVisible()) {
            m_window->show();
            QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        }
    }

    // File > Open of the sample case, the display file chooser (when it
    // comes) answered with the button.
    CPlot3DSimulation* openSample(const QString& button = QStringLiteral("Skip"), SChooser* shown = nullptr)
    {
        SChooser ignored;
        CModalSteps steps({chooser(button, shown ? shown : &ignored)}, CModalSteps::OWN_WINDOWS);
        m_window->SlotOpenSimulation(samplePath());
        QTest::qWait(300);
        return active();
    }

    // The headline's Split > Copy of the pane, side by side.
    bool splitCopy(qint64 viewIndex)
    {
        COglViewer* viewer = pane(viewIndex);
        auto* copy = viewer ? viewer->findChild<QAction*>(QStringLiteral("actionHCopy")) : nullptr;
        if (!copy)
            return false;
        copy->trigger();
        QTest::qWait(200);
        return m_window->getActiveViewIndex() == m_window->getNextViewIndex() - 1;
    }

    // Create > ISO Surface in the active pane.
    int createISOSurface()
    {
        QAction* create = visibleMenuAction(m_window.get(), {"Create", "ISO Surface"});
        if (!create)
            return -1;
        create->trigger();
        QTest::qWait(200);
        return isoSurfacesShown(m_window->getActiveViewId());
    }

    int isoSurfacesShown(qint64 view) const
    {
        int count = 0;
        if (CPlot3DSimulation* simulation = active())
            for (ISelectable* selectable : SelectableManager()->getAllSimulationSelectableList(view, simulation->getId()))
                count += dynamic_cast<CISOSurfaceSelectable*>(selectable) ? 1 : 0;
        return count;
    }

    QImage picture() const
    {
        return settledImage(qobject_cast<COpenGLDrawer*>(m_window->getViewDrawingWidget(m_window->getActiveViewId())));
    }

    CBlock* firstBlock() const
    {
        CPlot3DSimulation* simulation = active();
        return simulation ? dynamic_cast<CBlock*>(simulation->getItemList(0).value(0)) : nullptr;
    }

    // Edit > Transform > Translate... of the block, the offset typed in
    // the dock, OK.
    bool translate(const QVector<CItem*>& blocks, const QString& offset)
    {
        const qint64 view = m_window->getActiveViewId();
        QVector<ISelectable*> selectables;
        for (CItem* block : blocks)
            if (ISelectable* selectable = block ? block->getMainSelectable(view) : nullptr)
                selectables << selectable;
        QAction* action = visibleMenuAction(m_window.get(), {"Edit", "Transform", "Translate..."});
        auto* dock = m_window->findChild<CTranslateDataDock*>();
        if (selectables.isEmpty() || selectables.size() != blocks.size() || !action || !dock)
            return false;
        SelectableManager()->selectOnly(view, active()->getId(), selectables);
        action->trigger();
        if (!dock->isVisible())
            return false;
        dock->m_pOffsetE->clear();
        QTest::keyClicks(dock->m_pOffsetE, offset);
        QTest::keyClick(dock->m_pOffsetE, Qt::Key_Return);
        QTest::mouseClick(dock->m_pApplyB, Qt::LeftButton);
        QTest::qWait(200);
        return !dock->isVisible();
    }

    QLineEdit* scalarEdit() const
    {
        auto* bar = m_window->findChild<QToolBar*>(QStringLiteral("AnalyzeToolbar"));
        for (QAction* action : bar ? bar->actions() : QList<QAction*>())
            if (auto* edit = qobject_cast<QLineEdit*>(bar->widgetForAction(action)))
                return edit;
        return nullptr;
    }

    // The selection coloured by the scalar typed in the tool bar.
    void typeScalar(const QString& name)
    {
        QLineEdit* scalar = scalarEdit();
        QVERIFY(scalar);
        scalar->setFocus();
        scalar->selectAll();
        QTest::keyClicks(scalar, name);
        QTest::keyClick(scalar, Qt::Key_Return);
    }

    // The labels of the category tree of the case's panel in the view.
    QStringList categoryLabels(qint64 view, qint64 simulationId) const
    {
        QStringList texts;
        auto* panel = dynamic_cast<CItemPanel*>(SimulationManager()->getItemPanel(view, simulationId));
        for (int i = 0; panel && i < panel->m_pCategoryTreeList->topLevelItemCount(); ++i)
            texts << panel->m_pCategoryTreeList->topLevelItem(i)->text(0);
        return texts;
    }

    // What the X server shows of the window, as a user sees it (a grab of
    // the widgets would draw the views afresh), once it has settled.
    QImage screenPicture() const
    {
        QImage last;
        for (int n = 0; n < 30; ++n) {
            QTest::qWait(100);
            const QImage now = QGuiApplication::primaryScreen()->grabWindow(m_window->winId()).toImage();
            if (now == last)
                break;
            last = now;
        }
        return last;
    }

    void pressCtrlZ()
    {
        m_window->activateWindow();
        if (QTest::qWaitForWindowActive(m_window.get()))
            QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
        QTest::qWait(200);
    }

    void pressCtrlQ()
    {
        m_window->activateWindow();
        if (QTest::qWaitForWindowActive(m_window.get()))
            QTest::keyClick(m_window.get(), Qt::Key_Q, Qt::ControlModifier);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_case.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        QProcess script;
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(ORVEL_SOURCE_DIR "/tools/samplecase/make_sample_case.py"), folder()});
        QVERIFY2(script.waitForFinished(60000) && script.exitCode() == 0, script.readAll().constData());
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(QStringLiteral(ORVEL_BINARY_DIR "/src/orvel_samplecase"), {folder()});
        QVERIFY2(tool.waitForFinished(120000) && tool.exitCode() == 0, tool.readAll().constData());
        QVERIFY(QFileInfo::exists(samplePath()));
        QVERIFY(QFile::copy(samplePath(), m_case.filePath(QStringLiteral("sample.orvel.kept"))));
        CStartup::installServices();
        QApplication::setQuitOnLastWindowClosed(false);
        m_window = std::make_unique<CMainWindow>();
        m_window->showInitial();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanupTestCase()
    {
        m_window->startExit();
        m_window.reset();
    }

    // Each test starts from the case as written, with no display file.
    void init()
    {
        for (const QString& name : displayFiles())
            QVERIFY(QFile::remove(QDir(folder()).filePath(name)));
        QFile::remove(samplePath());
        QVERIFY(QFile::copy(m_case.filePath(QStringLiteral("sample.orvel.kept")), samplePath()));
    }

    void cleanup() { restart(); }

    // Ctrl+Q with the case in a pane and in its copy, the copy given an ISO
    // surface and the case saved: two backups, one a view; the reopen
    // offers the copy's (the view last worked in) first, and OK shows its
    // ISO surface.
    void everyViewBackedUpAtTheQuit()
    {
        QVERIFY(openSample());
        QVERIFY(splitCopy(1));
        QCOMPARE(createISOSurface(), 1);
        QCOMPARE(isoSurfacesShown(SimulationManager()->getViewIdList().first()), 0);
        QAction* save = visibleMenuAction(m_window.get(), {"File", "Save"});
        QVERIFY(save);
        save->trigger();
        const QStringList before = displayFiles();

        QStringList texts;
        CModalSteps steps({pressBoxButton(QStringLiteral("Close"), &texts)}, CModalSteps::OWN_WINDOWS);
        pressCtrlQ();
        QVERIFY(!m_window->isVisible());
        QStringList written;
        for (const QString& name : displayFiles())
            if (!before.contains(name))
                written << name;
        QCOMPARE(written.size(), 2);
        QList<int> isos;
        for (const QString& name : qAsConst(written))
            isos << isoSurfaceCount(QDir(folder()).filePath(name));
        std::sort(isos.begin(), isos.end());
        QCOMPARE(isos, (QList<int>{0, 1}));

        restart();
        SChooser shown;
        CPlot3DSimulation* reopened = openSample(QStringLiteral("OK"), &shown);
        QVERIFY(reopened);
        QVERIFY2(shown.rows.size() >= 2, qPrintable(shown.rows.join(QLatin1Char(' '))));
        QCOMPARE(isoSurfaceCount(QDir(folder()).filePath(shown.selected)), 1);
        QCOMPARE(isoSurfacesShown(m_window->getActiveViewId()), 1);
    }

    // The copy's pane closed with its headline's close button, its display
    // changed: the closing question comes, and the copy's display is backed
    // up; the case stays in the first pane with its display.
    void copyPaneCloseBacksItsDisplayUp()
    {
        QVERIFY(openSample());
        const int kept = isoSurfacesShown(m_window->getActiveViewId());
        QVERIFY(splitCopy(1));
        QCOMPARE(createISOSurface(), kept + 1);
        const QStringList before = displayFiles();
        auto* close = pane(2)->findChild<QAbstractButton*>(QStringLiteral("m_pCloseViewB"));
        QVERIFY(close);
        QStringList texts;
        {
            CModalSteps steps({pressBoxButton(QStringLiteral("Close"), &texts)}, CModalSteps::OWN_WINDOWS);
            close->click();
            QTest::qWait(200);
        }
        QCOMPARE(texts, QStringList(QStringLiteral("Close Simulation: Would you like to save 'sample-Plot3D' display file "
                                                   "with a different name?")));
        QVERIFY(!pane(2));
        QStringList written;
        for (const QString& name : displayFiles())
            if (!before.contains(name))
                written << name;
        QCOMPARE(written.size(), 1);
        QCOMPARE(isoSurfaceCount(QDir(folder()).filePath(written.first())), kept + 1);
        QVERIFY(active());
        QCOMPARE(isoSurfacesShown(m_window->getActiveViewId()), kept);
    }

    // A face hidden, the first block translated by (0, 0, 2), Ctrl+Z: the
    // block is back where it was, the hidden face stays hidden, and the
    // picture is the one before the translate; a second Ctrl+Z shows the
    // face again.
    void translateUndoneInOneStep()
    {
        CPlot3DSimulation* simulation = openSample();
        QVERIFY(simulation);
        const qint64 view = m_window->getActiveViewId();
        CBlock* block = firstBlock();
        QVERIFY(block);
        const QVector<ISelectable*> faces = SelectableManager()->getSelectableList(view, simulation->getId(), 8, false);
        QVERIFY(!faces.isEmpty());
        simulation->startAction();
        faces.first()->setVisible(false, true);
        simulation->endAction(false);
        const QImage before = picture();

        QVERIFY(translate({block}, QStringLiteral("0 0 2")));
        QVERIFY(block->getGridTransform() != DMatrix4x4());
        const QImage moved = picture();
        moved.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/translate_moved.png"));
        before.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/translate_before.png"));
        QVERIFY(differingPixels(before, moved) > 1000);

        pressCtrlZ();
        QVERIFY(block->getGridTransform() == DMatrix4x4());
        QVERIFY(!faces.first()->getVisible(false));
        const QImage undone = picture();
        const QString failure = checkWidgetImage(undone, QStringLiteral("app"), QStringLiteral("translate_undone"), 2, 0);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(differingPixels(before, undone) == 0);

        pressCtrlZ();
        QVERIFY(faces.first()->getVisible(false));
        QVERIFY(block->getGridTransform() == DMatrix4x4());
    }

    // Create > Coordinate Surface across the sample, a block translated by
    // (0, 0, 2): the cut follows at once, as its distance typed again in
    // the dock gives it.
    void coordinateSurfaceCutAgainAfterATranslate()
    {
        CPlot3DSimulation* simulation = openSample();
        QVERIFY(simulation);
        const qint64 view = m_window->getActiveViewId();
        QAction* create = visibleMenuAction(m_window.get(), {"Create", "Coordinate Surface"});
        QVERIFY(create);
        create->trigger();
        const QVector<ISelectable*> planes = SelectableManager()->getSelectableList(view, simulation->getId(), 2, false);
        QCOMPARE(planes.size(), 1);
        auto* dock = m_window->findChild<CCoordinateSurfaceDataDock*>();
        QVERIFY(dock);
        dock->close();
        const QImage before = picture();

        // Every block, so that the blocks the plane crosses move too.
        QVERIFY(translate(simulation->getItemList(0), QStringLiteral("0 0 2")));
        const QImage moved = picture();
        before.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/coordinate_cut_before.png"));
        moved.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/coordinate_cut_moved.png"));
        QVERIFY(differingPixels(before, moved) > 1000);

        planes.first()->doubleClicked();
        QVERIFY(dock->isVisible());
        const QString distance = dock->m_pPlaneCurE->text();
        dock->m_pPlaneCurE->setFocus();
        dock->m_pPlaneCurE->selectAll();
        QTest::keyClicks(dock->m_pPlaneCurE, distance);
        QTest::keyClick(dock->m_pPlaneCurE, Qt::Key_Return);
        // The dock closed again, so that the view has its former size.
        dock->close();
        const QImage typed = picture();
        typed.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/coordinate_cut_typed.png"));
        const QString failure =
            checkWidgetImage(moved, QStringLiteral("app"), QStringLiteral("coordinate_cut_translated"), 2, 0);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(differingPixels(moved, typed), 0);
    }

    // Split > Copy of a pane whose walls are coloured by Cp with the legend
    // shown: the copy draws the legend as the first pane does (its patch's
    // name under the title) and its tree counts the blocks it draws (window
    // picture). Its Maximize button shows the pane drawn, not black, and so
    // does un-maximizing (screen pictures).
    void copyShowsTheLegendAndCounts()
    {
        CPlot3DSimulation* simulation = openSample();
        QVERIFY(simulation);
        const qint64 view = m_window->getActiveViewId();
        const QVector<ISelectable*> walls = SelectableManager()->getSelectableList(view, simulation->getId(), 128, false);
        SelectableManager()->selectOnly(view, simulation->getId(), walls);
        typeScalar(QStringLiteral("Cp"));
        windowAction(*m_window, QStringLiteral("Show / Hide Legend"))->trigger();
        SelectableManager()->selectOnly(view, simulation->getId(), QVector<ISelectable*>());
        const QStringList counted = categoryLabels(view, simulation->getId());
        QCOMPARE(counted.value(0), QStringLiteral("Blocks (4 / 4)"));

        QVERIFY(splitCopy(1));
        QCOMPARE(categoryLabels(m_window->getActiveViewId(), simulation->getId()), counted);
        QString failure = checkWidgetImage(settledGrab(m_window), QStringLiteral("app"),
                                           QStringLiteral("copy_legend_window"), 24, 400);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        auto* expand = pane(2)->findChild<QAbstractButton*>(QStringLiteral("m_pExpandViewB"));
        QVERIFY(expand);
        QTest::mouseClick(expand, Qt::LeftButton);
        failure = checkWidgetImage(screenPicture(), QStringLiteral("app"), QStringLiteral("copy_maximized_screen"), 24, 400);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QTest::mouseClick(expand, Qt::LeftButton);
        failure = checkWidgetImage(screenPicture(), QStringLiteral("app"), QStringLiteral("copy_restored_screen"), 24, 400);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // File > Export > Restart > Complete with a Plot3D case read from a grid
    // and never saved as a case file: the box says the file could not bring
    // it back, and no file is asked for or written.
    void completeRestartOfAnUnsavedCaseRefused()
    {
        QTemporaryDir data;
        QVERIFY(data.isValid());
        const QString grid = data.filePath(QStringLiteral("wing.x"));
        QVERIFY(plot3dfiles::writeGrid(grid, {IVector3D(4, 3, 2)}));
        const qint64 view = m_window->getActiveViewId();
        auto* document = new CPlot3DSimulation;
        SimulationManager()->addSimulation(document, view);
        SimulationManager()->setActiveSimulationId(view, document->getId());
        QVERIFY(document->updateComputationalData(plot3dimport::gridPack(grid), CDataPack(), {}, false, false));
        QMetaObject::invokeMethod(m_window.get(), "SlotActiveSimulationChanged", Qt::DirectConnection);

        QStringList asked;
        CFileBrowser::setAnswerer([&asked, &data](const QString& title, const QString&) {
            asked << title;
            return data.filePath(QStringLiteral("all.crst"));
        });
        QAction* exportComplete = visibleMenuAction(m_window.get(), {"File", "Export", "Restart", "Complete"});
        QVERIFY(exportComplete);
        QStringList texts;
        {
            CModalSteps steps({pressBoxButton(QStringLiteral("OK"), &texts)}, CModalSteps::OWN_WINDOWS);
            exportComplete->trigger();
            QTest::qWait(200);
        }
        CFileBrowser::setAnswerer(nullptr);
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().startsWith(QStringLiteral("Complete Restart File: A complete restart file could not "
                                                         "bring back:\n'")),
                 qPrintable(texts.first()));
        QVERIFY2(texts.first().contains(QStringLiteral("it was never saved as a case file")), qPrintable(texts.first()));
        QCOMPARE(asked, QStringList());
        QVERIFY(!QFileInfo::exists(data.filePath(QStringLiteral("all.crst"))));
    }

    // File > Import > Restart > Complete (Data and Display) of a file whose
    // case file is gone: the box says which case cannot come back, and the
    // panes, the cases shown and the analysis items stay as they were.
    void failedCompleteImportChangesNothing()
    {
        CPlot3DSimulation* simulation = openSample();
        QVERIFY(simulation);
        // The case saved under another name, kept in a complete restart
        // file, and that file's case then removed.
        const QString other = folder() + QStringLiteral("/other.orvel");
        CFileBrowser::setAnswerer([other](const QString&, const QString&) { return other; });
        m_window->SlotSaveAsSimulation();
        const QString restart = folder() + QStringLiteral("/all.crst");
        CFileBrowser::setAnswerer([restart](const QString&, const QString&) { return restart; });
        QAction* exportComplete = visibleMenuAction(m_window.get(), {"File", "Export", "Restart", "Complete"});
        QVERIFY(exportComplete);
        {
            QStringList texts;
            CModalSteps steps({pressBoxButton(QStringLiteral("OK"), &texts)}, CModalSteps::OWN_WINDOWS);
            exportComplete->trigger();
            QTest::qWait(200);
            QCOMPARE(texts, QStringList());
        }
        QVERIFY(QFileInfo(restart).size() > 0);
        SimulationManager()->discardAllSimulations();
        QVERIFY(QFile::remove(other));

        // The workspace: the sample in two panes.
        CPlot3DSimulation* shown = openSample();
        QVERIFY(shown);
        QVERIFY(splitCopy(1));
        const qint64 panes = m_window->getNextViewIndex();
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        const QVector<qint64> items = AnalyzeItemManager()->getAnalyzeItemIdList(ANALYZEITEM_NONE);
        QAction* importComplete =
            visibleMenuAction(m_window.get(), {"File", "Import", "Restart", "Complete (Data and Display)"});
        QVERIFY(importComplete);
        QStringList texts;
        {
            CModalSteps steps({pressBoxButton(QStringLiteral("OK"), &texts)}, CModalSteps::OWN_WINDOWS);
            importComplete->trigger();
            QTest::qWait(300);
        }
        CFileBrowser::setAnswerer(nullptr);
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().contains(QStringLiteral("its case file %1 is not there").arg(other)),
                 qPrintable(texts.first()));
        QVERIFY2(texts.first().endsWith(QStringLiteral("Nothing was changed.")), qPrintable(texts.first()));
        QCOMPARE(m_window->getNextViewIndex(), panes);
        QCOMPARE(SimulationManager()->getViewIdList(), views);
        QCOMPARE(AnalyzeItemManager()->getAnalyzeItemIdList(ANALYZEITEM_NONE), items);
        for (qint64 view : views)
            QCOMPARE(SimulationManager()->getSimulationsIdList(view), QVector<qint64>{shown->getId()});
    }

    // The saved sample in two panes, the second active, kept in a complete
    // restart file; the cases closed, a display file beside the case, and
    // File > Import > Restart > Complete (Data and Display): no display file
    // is offered while the case loads, both panes show it, and the second
    // pane is still the active one.
    void completeRestartOfASavedCase()
    {
        CPlot3DSimulation* simulation = openSample();
        QVERIFY(simulation);
        QVERIFY(splitCopy(1));
        QCOMPARE(m_window->getActiveViewIndex(), 2LL);
        const QString restart = folder() + QStringLiteral("/both.crst");
        CFileBrowser::setAnswerer([restart](const QString&, const QString&) { return restart; });
        visibleMenuAction(m_window.get(), {"File", "Export", "Restart", "Complete"})->trigger();
        QVERIFY(QFileInfo(restart).size() > 0);
        QVERIFY(CDisplayStateFile::writeFile(
            folder() + QStringLiteral("/kept~analyze.disp"),
            CDisplayStateFile::buildForSimulation(simulation, m_window->getActiveViewId(), false)));
        SimulationManager()->discardAllSimulations();

        SChooser offered;
        {
            CModalSteps steps({chooser(QStringLiteral("Skip"), &offered)}, CModalSteps::OWN_WINDOWS);
            visibleMenuAction(m_window.get(), {"File", "Import", "Restart", "Complete (Data and Display)"})->trigger();
            QTest::qWait(300);
        }
        CFileBrowser::setAnswerer(nullptr);
        QCOMPARE(offered.rows, QStringList());
        QCOMPARE(m_window->getNextViewIndex(), 3LL);
        QCOMPARE(m_window->getActiveViewIndex(), 2LL);
        ISimulation* reloaded = m_window->getActiveSimulation(-1);
        QVERIFY(reloaded);
        for (qint64 view : SimulationManager()->getViewIdList())
            QCOMPARE(SimulationManager()->getSimulationsIdList(view), QVector<qint64>{reloaded->getId()});
    }
};

} // namespace tst_gl_viewskept

using tst_gl_viewskept::TestGlViewsKept;

QTEST_MAIN(TestGlViewsKept)
#include "tst_gl_viewskept.moc"
