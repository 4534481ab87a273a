// What the user sees is what is saved, undone and restored, in the real main
// window under Xvfb. The wall of the bundled Plot3D sample, of a structured
// CGNS case (the public multi.cgns), of a Nubra zone and of a Selka block is
// coloured, each change one undo step that Undo and Redo take back and bring
// again; the case saved, closed and opened again, and its display read back
// from the backup a close wrote, shows the picture it showed before
// (reference image). A display file read in the Plot3D case's own dialog
// from the item panel is drawn at the next paint, and is one undo step there,
// and a shortage of memory told, as from File > Import > Plot3D.... A sample file written
// before boundary surfaces were kept opens as it did. A camera saved with
// one view size shows the same model region at another (pictures compared
// after scaling). Closing asks about a display file only for a display
// changed since it was saved or backed up.
#include "app/itempanel.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "app/tabbar.h"
#include "app/tabwidget.h"
#include "core/imageconverter.h"
#include "core/preferences.h"
#include "dialogs/filebrowser.h"
#include "dialogs/support/modalanswer.h"
#include "modules/nubra/selectables/nubrabcselectable.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/support/nubracase.h"
#include "modules/nubra/items/zone.h"
#include "modules/nubra/solver/solver.h"
#include "modules/plot3d/internal/plot3ddialogkeys.h"
#include "modules/plot3d/plot3ddialog.h"
#include "modules/plot3d/plot3ddisplayrecord.h"
#include "modules/plot3d/plot3dimportchoice.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/support/unscase.h"
#include "modules/unstructured/selka/unsblock.h"
#include "selectables/selectablemanager.h"
#include "simulation/displaystate/displaystatefile.h"
#include "simulation/selectable.h"
#include "simulation/simulationfile.h"
#include "simulation/simulationmanager.h"
#include "support/boxcatcher.h"
#include "support/caseviewfixture.h"
#include "support/menuaction.h"
#include "support/peers.h"
#include "support/pointershield.h"
#include "support/widgetimage.h"
#include "support/windowfixture.h"
#include "variables/variablemanager.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDataStream>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <memory>

namespace tst_gl_displaykept {

namespace {

enum Kind_e { KIND_PLOT3D, KIND_CGNS, KIND_NUBRA, KIND_SELKA };

// A case in the window and its walls.
struct SCase
{
    ISimulation* simulation = nullptr;
    QVector<ISelectable*> walls;
};

QLineEdit* scalarEdit(CMainWindow* window)
{
    auto* bar = window->findChild<QToolBar*>(QStringLiteral("AnalyzeToolbar"));
    if (!bar)
        return nullptr;
    for (QAction* action : bar->actions())
        if (auto* edit = qobject_cast<QLineEdit*>(bar->widgetForAction(action)))
            return edit;
    return nullptr;
}

// The display files in and below the folder, as the case's Display Files lists them.
QStringList displayFiles(const QString& folder)
{
    return CDisplayStateFile::findDisplayFiles(folder);
}

// Pixels of the two pictures that differ by more than the tolerance in a
// channel; every pixel for two sizes.
int differing(const QImage& a, const QImage& b, int tolerance)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    const QImage x = CImageConverter::convert(a, QImage::Format_RGB32);
    const QImage y = CImageConverter::convert(b, QImage::Format_RGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance
                || std::abs(qBlue(p) - qBlue(q)) > tolerance)
                ++count;
        }
    return count;
}

} // namespace

class TestGlDisplayKept : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CLegendDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_window;
    // The pictures show what the commands did, not the highlight of a
    // selectable under the display's pointer, which other tests move.
    std::unique_ptr<CPointerShield> m_pointer;

    QString sampleFolder() const { return m_dir.filePath(QStringLiteral("sample")); }
    qint64 view() const { return m_window->getActiveViewId(); }
    COpenGLDrawer* drawer() const
    {
        return qobject_cast<COpenGLDrawer*>(m_window->getViewDrawingWidget(m_window->getActiveViewId()));
    }
    QImage picture() const { return settledImage(drawer()); }
    CTabWidget* tabs() const { return m_window->findChild<CTabWidget*>(QStringLiteral("m_pSimulationTabList")); }
    ISimulation* active() const { return m_window->getActiveSimulation(-1); }

    // Closes the active case's tab as the user does, answering "Close" and
    // agreeing to lose unsaved data if asked.
    void closeTab()
    {
        m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CLOSE};
        m_gui.m_confirmAnswer = true;
        const int index = tabs()->m_pTabBar->m_listSimulationId.indexOf(active()->getId());
        emit tabs()->tabCloseRequested(index);
        m_gui.m_closeAnswers.clear();
    }

    void saveAs(const QString& path)
    {
        CFileBrowser::setAnswerer([path](const QString&, const QString&) { return path; });
        m_window->SlotSaveAsSimulation();
        CFileBrowser::setAnswerer(nullptr);
    }

    // File > Analyze... > CGNS on the folder, the display file offered
    // answered with `display` (none when empty).
    ISimulation* analyze(const QString& folder, const QString& display)
    {
        CFileBrowser::setAnswerer([folder](const QString&, const QString&) { return folder; });
        m_gui.m_chosenFile = display;
        if (QAction* cgns = visibleMenuAction(m_window.get(), {"File", "Analyze...", "CGNS"})) {
            CBoxCatcher boxes(QMessageBox::Yes);
            cgns->trigger();
        }
        CFileBrowser::setAnswerer(nullptr);
        m_gui.m_chosenFile.clear();
        return active();
    }

    ISimulation* open(const QString& path, const QString& display = QString())
    {
        m_gui.m_chosenFile = display;
        m_window->SlotOpenSimulation(path);
        m_gui.m_chosenFile.clear();
        return active();
    }

    // The item panel's Display Files, the file chosen from the list offered.
    void chooseDisplayFile(const QString& path)
    {
        auto* panel = dynamic_cast<CItemPanel*>(SimulationManager()->getItemPanel(view(), active()->getId()));
        QVERIFY(panel);
        CModalAnswer answer([path](QWidget* modal) {
            auto* table = modal->findChild<QTableWidget*>();
            for (int row = 0; table && row < table->rowCount(); ++row)
                for (int column = 0; column < table->columnCount(); ++column)
                    if (table->item(row, column) && table->item(row, column)->text() == QFileInfo(path).fileName())
                        table->selectRow(row);
            if (auto* ok = modal->findChild<QPushButton*>(QStringLiteral("m_pOKB")))
                ok->click();
            else
                modal->close();
        });
        panel->m_pDispFilesB->click();
        QVERIFY(answer.m_answered);
    }

    SCase plot3dCase()
    {
        SCase c;
        c.simulation = open(sampleFolder() + QStringLiteral("/sample.orvel"));
        if (c.simulation)
            c.walls = SelectableManager()->getSelectableList(view(), c.simulation->getId(), 128, false);
        return c;
    }

    SCase cgnsCase(const QString& display = QString())
    {
        SCase c;
        c.simulation = analyze(m_dir.filePath(QStringLiteral("cgns")), display);
        if (!c.simulation)
            return c;
        for (ISelectable* s : SelectableManager()->getSelectableList(view(), c.simulation->getId(), 128, false))
            if (s->getVisible(false))
                c.walls << s;
        return c;
    }

    SCase nubraCase()
    {
        SCase c;
        QAction* create = visibleMenuAction(m_window.get(), {"File", "New Simulation...", "Nubra"});
        if (!create)
            return c;
        {
            CBoxCatcher boxes;
            create->trigger();
        }
        auto* simulation = dynamic_cast<CNubraSimulation*>(active());
        const QString grid = m_dir.filePath(QStringLiteral("nubra/wing.x"));
        if (!simulation || !nubracase::writeGrid(grid, {IVector3D(9, 7, 5)}, nubracase::boxNodes))
            return c;
        CZone* zone = nubracase::zoneOnBlock(simulation, QStringLiteral("Zone 1"), grid, 0, IVector3D(9, 7, 5));
        zone->createSelectable(-1);
        const qint64 bc = zone->createBC(FACE_KMIN, NUBRA_BC_WALL, true);
        c.simulation = simulation;
        for (CNubraBCSelectable* s : zone->getBCSelectable(view(), bc))
            c.walls << s;
        return c;
    }

    SCase selkaCase()
    {
        SCase c;
        QAction* create = visibleMenuAction(m_window.get(), {"File", "New Simulation...", "Selka"});
        if (!create)
            return c;
        {
            CBoxCatcher boxes;
            create->trigger();
        }
        auto* simulation = dynamic_cast<CSelkaSimulation*>(active());
        const QString cube = unscase::writeCube(m_dir.filePath(QStringLiteral("selka")), QStringLiteral("cube.cgns"),
                                                3, 0.0);
        auto* block = simulation && !cube.isEmpty()
                          ? dynamic_cast<CUnsBlock*>(unscase::addBlock(simulation, cube, QStringLiteral("cube")))
                          : nullptr;
        if (!block)
            return c;
        c.simulation = simulation;
        for (qint64 id : block->getBCIdList())
            if (block->getBCName(id) == QLatin1String("wall"))
                c.walls = block->getBCSelectable(view(), id);
        return c;
    }

    SCase make(Kind_e kind)
    {
        SCase c;
        switch (kind) {
        case KIND_PLOT3D: c = plot3dCase(); break;
        case KIND_CGNS: c = cgnsCase(); break;
        case KIND_NUBRA: c = nubraCase(); break;
        case KIND_SELKA: c = selkaCase(); break;
        }
        if (c.simulation) {
            c.simulation->refreshViews();
            m_window->zoomViewToFit(view());
        }
        return c;
    }

    // The walls coloured as a user does: by a scalar typed in the tool bar
    // with its legend shown, or, without a solution, shaded in a colour
    // chosen in the colour dialog. Each command that changes them is one
    // undo step; the steps are counted into `steps`.
    void colour(Kind_e kind, const SCase& c, int* steps = nullptr)
    {
        SelectableManager()->selectOnly(view(), c.simulation->getId(), c.walls);
        const int undo = c.simulation->getUndoList().size();
        if (kind == KIND_PLOT3D || kind == KIND_CGNS) {
            QLineEdit* scalar = scalarEdit(m_window.get());
            QVERIFY(scalar);
            scalar->setText(kind == KIND_PLOT3D ? QStringLiteral("Speed") : QStringLiteral("Cp[Q]"));
            emit scalar->editingFinished();
            QVERIFY(c.walls.first()->getScalarVariable() >= 0);
            windowAction(*m_window, QStringLiteral("Show / Hide Legend"))->trigger();
        } else {
            const bool shaded = c.walls.first()->getDisplayType() == DISPLAY_SHADED;
            windowAction(*m_window, QStringLiteral("Shaded"))->trigger();
            QCOMPARE(c.simulation->getUndoList().size(), undo + (shaded ? 0 : 1));
            CModalAnswer answer([](QWidget* modal) {
                if (auto* dialog = qobject_cast<QColorDialog*>(modal)) {
                    dialog->setCurrentColor(QColor(210, 60, 40));
                    dialog->accept();
                } else {
                    modal->close();
                }
            });
            windowAction(*m_window, QStringLiteral("Shade Color"))->trigger();
            QVERIFY(answer.m_answered);
        }
        const int made = c.simulation->getUndoList().size() - undo;
        QVERIFY(made >= 1);
        if (kind == KIND_PLOT3D || kind == KIND_CGNS)
            QCOMPARE(made, 2);
        if (steps)
            *steps = made;
        SelectableManager()->deselectAll(view(), c.simulation->getId());
    }

private slots:
    void initTestCase()
    {
        REQUIRE_TEST_DATA("cgns/multi.cgns");
        QVERIFY(m_config.isValid() && m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        QProcess script;
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(ORVEL_SOURCE_DIR "/tools/samplecase/make_sample_case.py"), sampleFolder()});
        QVERIFY2(script.waitForFinished(60000) && script.exitCode() == 0, script.readAll().constData());
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(QStringLiteral(ORVEL_BINARY_DIR "/src/orvel_samplecase"), {sampleFolder()});
        QVERIFY2(tool.waitForFinished(120000) && tool.exitCode() == 0, tool.readAll().constData());
        for (const char* folder : {"cgns", "nubra", "selka"})
            QVERIFY(QDir(m_dir.path()).mkpath(QLatin1String(folder)));
        QVERIFY(QFile::copy(peers::testDataDir() + QStringLiteral("/cgns/multi.cgns"),
                            m_dir.filePath(QStringLiteral("cgns/multi.cgns"))));

        CStartup::installServices();
        CItemPanel::installItemPanelCreator();
        IDocumentGui::install(&m_gui);
        QApplication::setQuitOnLastWindowClosed(false);
        m_pointer = std::make_unique<CPointerShield>();
        m_window = showMainWindow(QSize(1000, 760));
        // Pictures without the overlays that keep their place in pixels.
        Preferences()->m_bShowAxes = false;
        Preferences()->m_nRotationAxisVisibility = 0;
    }

    void cleanup()
    {
        for (int n = 0; n < 10 && active(); ++n)
            closeTab();
        m_gui.m_asked.clear();
        m_gui.m_messages.clear();
    }

    void cleanupTestCase()
    {
        if (m_window) {
            m_window->startExit();
            m_window.reset();
        }
        IDocumentGui::install(nullptr);
    }

    void wallKept_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("Plot3D sample") << int(KIND_PLOT3D) << "display-kept-plot3d";
        QTest::newRow("structured CGNS") << int(KIND_CGNS) << "display-kept-cgns";
        QTest::newRow("Nubra") << int(KIND_NUBRA) << "display-kept-nubra";
        QTest::newRow("Selka") << int(KIND_SELKA) << "display-kept-selka";
    }

    void wallKept()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        const Kind_e k = Kind_e(kind);
        SCase c = make(k);
        QVERIFY(c.simulation);
        QVERIFY(!c.walls.isEmpty());
        const qint64 simulationId = c.simulation->getId();
        // The new cases are saved plain first: the file the backup is read into.
        const QString plain = k == KIND_PLOT3D ? sampleFolder() + QStringLiteral("/sample.orvel")
                              : m_dir.filePath(QLatin1String(k == KIND_NUBRA ? "nubra" : "selka"))
                                    + QStringLiteral("/plain.orvel");
        if (k == KIND_NUBRA || k == KIND_SELKA) {
            // The case's folder, as its solver dock sets it: where the backups go.
            c.simulation->setParameter(QStringLiteral("Directory"), QFileInfo(plain).absolutePath(), QString());
            saveAs(plain);
        }
        const QString folder = c.simulation->getDirectory();
        QVERIFY2(!folder.isEmpty() && QFileInfo(folder).isDir(), qPrintable(folder));
        const QImage grey = picture();

        int steps = 0;
        colour(k, c, &steps);
        const QImage coloured = picture();
        coloured.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/") + name + QStringLiteral("-coloured.png"));
        QVERIFY(differing(grey, coloured, 8) > 500);
        // Undo takes the steps back, Redo brings them again.
        for (int n = 0; n < steps; ++n)
            m_window->SlotUndo();
        QImage now = picture();
        now.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/") + name + QStringLiteral("-undone.png"));
        QCOMPARE(differing(now, grey, 8), 0);
        for (int n = 0; n < steps; ++n)
            m_window->SlotRedo();
        now = picture();
        now.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/") + name + QStringLiteral("-redone.png"));
        QCOMPARE(differing(now, coloured, 8), 0);
        QString failure = checkWidgetImage(coloured, QStringLiteral("app"), name, 24, 300);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        // Saved, closed and opened again (CGNS cases are not saved).
        const QString kept = QDir(folder).filePath(QStringLiteral("kept.orvel"));
        if (k != KIND_CGNS) {
            saveAs(kept);
            QVERIFY(QFileInfo::exists(kept));
        }
        const QStringList before = displayFiles(folder);
        closeTab();
        QVERIFY(!SimulationManager()->getSimulation(simulationId));
        QStringList written = displayFiles(folder);
        for (const QString& path : before)
            written.removeAll(path);
        QCOMPARE(written.size(), 1);
        const QString backup = written.first();
        if (k != KIND_CGNS) {
            QVERIFY(open(kept));
            QCOMPARE(differing(picture(), coloured, 8), 0);
            closeTab();
        }

        // The display backup over the case as it was before.
        switch (k) {
        case KIND_PLOT3D:
            QVERIFY(open(plain, backup));
            break;
        case KIND_CGNS:
            QVERIFY(cgnsCase(backup).simulation);
            break;
        case KIND_NUBRA:
        case KIND_SELKA:
            QVERIFY(open(plain));
            QCOMPARE(differing(picture(), grey, 8), 0);
            chooseDisplayFile(backup);
            break;
        }
        QCOMPARE(active()->getDisplayFilePath(), backup);
        failure = checkWidgetImage(picture(), QStringLiteral("app"), name, 24, 300);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // A display file of the Plot3D case with its walls hidden, written while
    // the walls are hidden; shown again afterwards. The pictures with the
    // walls shown and hidden.
    QString hiddenWallsFile(const SCase& c, QImage* shown, QImage* hidden)
    {
        const qint64 id = c.simulation->getId();
        *shown = picture();
        const auto walls = [&](const char* command) {
            SelectableManager()->selectOnly(view(), id, c.walls);
            visibleMenuAction(m_window.get(), {"Display", command})->trigger();
            SelectableManager()->deselectAll(view(), id);
        };
        walls("Hide");
        *hidden = picture();
        // A backup written within the second of an earlier one takes its name.
        QHash<QString, QDateTime> before;
        for (const QString& path : displayFiles(sampleFolder()))
            before.insert(path, QFileInfo(path).fileTime(QFileDevice::FileModificationTime));
        if (!c.simulation->backupDisplayToFile(view()))
            return QString();
        QStringList written;
        for (const QString& path : displayFiles(sampleFolder()))
            if (!before.contains(path)
                || before.value(path) != QFileInfo(path).fileTime(QFileDevice::FileModificationTime))
                written << path;
        walls("Show");
        return written.size() == 1 ? written.first() : QString();
    }

    // Answers the case's own dialog with the display file read over the data
    // read ("No Data Read").
    static std::unique_ptr<CModalAnswer> readDisplayOverTheData()
    {
        return std::make_unique<CModalAnswer>([](QWidget* modal) {
            auto* dialog = qobject_cast<CPlot3DDialog*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
                if (box->text() == QLatin1String("No Data Read"))
                    box->setChecked(true);
            dialog->SlotPushButtonClicked(QPoint(plot3ddialog::RowDisplay, -1), 0);
            dialog->on_m_pOKB_clicked();
        });
    }

    // The Plot3D case's item panel Display Files opens the case's own
    // dialog; a display file read in it over the data read ("No Data Read")
    // is applied and drawn at the view's next paint, not inside the command.
    void plot3dPanelDisplayFileDrawnAtTheNextPaint()
    {
        SCase c = plot3dCase();
        QVERIFY(c.simulation && !c.walls.isEmpty());
        QImage shown, hidden;
        const QString file = hiddenWallsFile(c, &shown, &hidden);
        QVERIFY(!file.isEmpty());
        QVERIFY(differing(hidden, shown, 8) > 0);
        QCOMPARE(differing(picture(), shown, 8), 0);

        auto* panel = dynamic_cast<CItemPanel*>(SimulationManager()->getItemPanel(view(), c.simulation->getId()));
        QVERIFY(panel);
        const qint64 atOnce = drawer()->m_nRedrawsAtOnce;
        CPlot3DDialog::setFileChooser([file](const QString&, const QString&, const QString&) { return file; });
        const auto chooser = qScopeGuard([] { CPlot3DDialog::setFileChooser(nullptr); });
        const std::unique_ptr<CModalAnswer> answer = readDisplayOverTheData();
        QTest::mouseClick(panel->m_pDispFilesB, Qt::LeftButton);
        QVERIFY(answer->m_answered);
        QCOMPARE(m_gui.m_messages, QStringList());
        QCOMPARE(c.simulation->getDisplayFilePath(), file);
        for (ISelectable* wall : c.walls)
            QVERIFY(!wall->getVisible(false));
        QCOMPARE(drawer()->m_nRedrawsAtOnce, atOnce);
        QCOMPARE(differing(picture(), hidden, 8), 0);
    }

    // A display file read in the Plot3D case's own dialog is one undo step,
    // whether the dialog came from the item panel's Display Files or from
    // File > Import > Plot3D...: Edit > Undo is enabled after it and brings
    // the display before it back; and a read there that runs out of memory
    // is told as the command's.
    void plot3dDialogDisplayFileUndone_data()
    {
        QTest::addColumn<bool>("fromPanel");
        QTest::newRow("item panel's Display Files") << true;
        QTest::newRow("File > Import > Plot3D...") << false;
    }
    void plot3dDialogDisplayFileUndone()
    {
        QFETCH(bool, fromPanel);
        SCase c = plot3dCase();
        QVERIFY(c.simulation && !c.walls.isEmpty());
        QImage shown, hidden;
        const QString file = hiddenWallsFile(c, &shown, &hidden);
        QVERIFY(!file.isEmpty());
        QAction* undo = visibleMenuAction(m_window.get(), {"Edit", "Undo"});
        QVERIFY(undo);
        const int steps = c.simulation->getUndoList().size();

        CPlot3DDialog::setFileChooser([file](const QString&, const QString&, const QString&) { return file; });
        const auto chooser = qScopeGuard([] { CPlot3DDialog::setFileChooser(nullptr); });
        const std::unique_ptr<CModalAnswer> answer = readDisplayOverTheData();
        if (fromPanel) {
            auto* panel =
                dynamic_cast<CItemPanel*>(SimulationManager()->getItemPanel(view(), c.simulation->getId()));
            QVERIFY(panel);
            QTest::mouseClick(panel->m_pDispFilesB, Qt::LeftButton);
        } else {
            visibleMenuAction(m_window.get(), {"File", "Import", "Plot3D..."})->trigger();
        }
        QVERIFY(answer->m_answered);
        QCOMPARE(m_gui.m_messages, QStringList());
        for (ISelectable* wall : c.walls)
            QVERIFY(!wall->getVisible(false));
        QCOMPARE(c.simulation->getUndoList().size(), steps + 1);
        QVERIFY(undo->isEnabled());

        undo->trigger();
        for (ISelectable* wall : SelectableManager()->getSelectableList(view(), c.simulation->getId(), 128, false))
            QVERIFY(wall->getVisible(false));
        QCOMPARE(differing(picture(), shown, 8), 0);

        // A read that runs out of memory in the dialog's import is told as
        // the command's, the case left as it was.
        CPlot3DSimulation::setImportDialogRunner([](CPlot3DDialog&) -> SPlot3DImportChoice { throw std::bad_alloc(); });
        const auto runner = qScopeGuard([] { CPlot3DSimulation::setImportDialogRunner(nullptr); });
        const int before = c.simulation->getUndoList().size();
        if (fromPanel)
            dynamic_cast<CItemPanel*>(SimulationManager()->getItemPanel(view(), c.simulation->getId()))
                ->m_pDispFilesB->click();
        else
            visibleMenuAction(m_window.get(), {"File", "Import", "Plot3D..."})->trigger();
        QCOMPARE(m_gui.m_messages, QStringList{"Import Plot3D: Not enough memory to read the chosen files."});
        m_gui.m_messages.clear();
        QCOMPARE(SimulationManager()->getSimulation(c.simulation->getId()), c.simulation);
        QCOMPARE(c.simulation->getUndoList().size(), before);
    }

    // A sample file whose block display bytes end before the boundary
    // surfaces, as files did before they were kept: the faces' settings load
    // and the wall keeps the display it is created with.
    void olderFileOpensAsBefore()
    {
        SCase c = make(KIND_PLOT3D);
        QVERIFY(c.simulation);
        const QImage fresh = picture();
        const qint64 cp = VariableManager()->searchVariable(c.simulation->getId(), QStringLiteral("Cp"),
                                                            POSITION_NODES);
        QVERIFY(cp >= 0);
        for (ISelectable* face : SelectableManager()->getSelectableList(view(), c.simulation->getId(), 8, false)) {
            face->setDisplayType(DISPLAY_SHADED, false);
            face->setScalarVariable(cp, false);
        }
        for (ISelectable* wall : c.walls)
            wall->setVisible(false, false);
        c.simulation->refreshViews();
        const QString file = sampleFolder() + QStringLiteral("/faces.orvel");
        saveAs(file);
        closeTab();

        // The same file with every block's boundary section cut off.
        CSimulationFile::SContents contents;
        {
            QFile in(file);
            QVERIFY(in.open(QIODevice::ReadOnly));
            QVERIFY(CSimulationFile::fromByteArray(in.readAll(), contents));
        }
        CPlot3DDisplayRecord record;
        QVERIFY(CPlot3DDisplayRecord::parse(contents.displayBytes, record));
        int cut = 0;
        for (CPlot3DDisplayRecord::SBlock& block : record.blocks) {
            CPlot3DDisplayRecord::SBlockDisplay display;
            QVERIFY(CPlot3DDisplayRecord::parseBlock(block.display, display));
            cut += display.boundaries.size();
            display.boundaries.clear();
            block.display = CPlot3DDisplayRecord::blockBytes(display);
        }
        QCOMPARE(cut, 4);
        contents.displayBytes = record.toBytes();
        const QString older = sampleFolder() + QStringLiteral("/older.orvel");
        QVERIFY(CSimulationFile::writeFile(older, contents));

        ISimulation* opened = open(older);
        QVERIFY(opened);
        QCOMPARE(m_gui.m_messages, QStringList());
        for (ISelectable* face : SelectableManager()->getSelectableList(view(), opened->getId(), 8, false))
            QCOMPARE(face->getDisplayType(), DISPLAY_SHADED);
        for (ISelectable* wall : SelectableManager()->getSelectableList(view(), opened->getId(), 128, false))
            QVERIFY(wall->getVisible(false));
        const QImage shown = picture();
        QVERIFY(differing(shown, fresh, 8) > 500);
        const QString failure = checkWidgetImage(shown, QStringLiteral("app"), QStringLiteral("display-kept-older"), 24,
                                                 300);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // Saved with a dock beside the view, opened again with the dock closed
    // and the window larger: the saved view's region fills the view, neither
    // cut off nor enlarged beyond it (the picture scaled down to the first
    // one's size and compared).
    void cameraShowsTheSameRegion()
    {
        SCase c = make(KIND_PLOT3D);
        QVERIFY(c.simulation);
        colour(KIND_PLOT3D, c);
        // The legends keep their place in pixels: out of the comparison.
        SelectableManager()->selectOnly(view(), c.simulation->getId(), c.walls);
        windowAction(*m_window, QStringLiteral("Show / Hide Legend"))->trigger();
        SelectableManager()->deselectAll(view(), c.simulation->getId());
        drawer()->rotateAxisCamera(25.0, DVector3D(0, 0, 0), AXIS_X);
        const QImage first = picture();
        first.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/display-kept-camera-first.png"));
        const QString file = sampleFolder() + QStringLiteral("/camera.orvel");
        saveAs(file);
        closeTab();

        const QSize size = drawer()->size();
        m_window->resize(m_window->width() + 460, m_window->height() + 200);
        QTRY_VERIFY(drawer()->width() > size.width() + 300);
        QVERIFY(open(file));
        const QImage second = picture();
        second.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/display-kept-camera-second.png"));
        // The saved box fills the larger view across its height or its
        // width, whichever the view's new shape cuts first.
        const double scale = std::min(double(second.width()) / first.width(),
                                      double(second.height()) / first.height());
        QVERIFY(scale > 1.1);
        const QSize region(int(std::lround(first.width() * scale)), int(std::lround(first.height() * scale)));
        const QRect middle(QPoint((second.width() - region.width()) / 2, (second.height() - region.height()) / 2),
                           region);
        const QImage scaled =
            CImageConverter::smoothScaled(second.copy(middle), first.size());
        scaled.save(QStringLiteral(ORVEL_BINARY_DIR "/widget-images/display-kept-camera-scaled.png"));
        // Edges move by a pixel in the scaling; the shapes and colours stay.
        const int off = differing(scaled, first, 48);
        QVERIFY2(off < first.width() * first.height() / 50, qPrintable(QString::number(off)));
        m_window->resize(1000, 760);
    }

    // A batch command that changes a case's settings, run as the program
    // where no one watches, keeps what the window saved: the display block
    // and the camera to the byte, the items, every other setting; only the
    // four flow values it was given differ. The case opens again as it
    // looked.
    void batchCommandKeepsTheCase()
    {
        SCase c = make(KIND_NUBRA);
        QVERIFY(c.simulation);
        const QString file = m_dir.filePath(QStringLiteral("nubra/batch.orvel"));
        c.simulation->setParameter(QStringLiteral("Directory"), QFileInfo(file).absolutePath(), QString());
        colour(KIND_NUBRA, c);
        saveAs(file);
        const QImage coloured = picture();
        closeTab();
        CSimulationFile::SContents before;
        QVERIFY(CSimulationFile::readFile(file, before));
        QVERIFY(!before.displayBytes.isEmpty());

        const auto run = [this](const QStringList& arguments) {
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            process.setProcessEnvironment(environment);
            process.start(QStringLiteral(ORVEL_BINARY_DIR "/src/orvel"), arguments);
            const bool ended = process.waitForFinished(60000);
            if (!ended)
                process.kill();
            process.waitForFinished();
            const QByteArray err = process.readAllStandardError();
            return ended && process.exitCode() == 0 && err.isEmpty() ? QByteArray() : "failed: " + err;
        };
        QCOMPARE(run({"Nubra", "4", file, "1", "2", "0.5", "1000"}), QByteArray());
        CSimulationFile::SContents after;
        QVERIFY(CSimulationFile::readFile(file, after));
        QCOMPARE(after.displayBytes, before.displayBytes);
        QCOMPARE(after.cameraBytes, before.cameraBytes);
        QCOMPARE(after.pivot, before.pivot);
        // The case bytes hold the document's bytes (its items), then the solver's.
        const auto parts = [](const QByteArray& bytes) {
            QByteArray document;
            QByteArray solver;
            QDataStream stream(bytes);
            stream >> document >> solver;
            return qMakePair(document, solver);
        };
        QCOMPARE(parts(after.simulationBytes).first, parts(before.simulationBytes).first);
        CSolver expected;
        QVERIFY(expected.loadFromByteArray(parts(before.simulationBytes).second, before.dataVersion));
        expected.setParameter(QStringLiteral("Flow.Alpha"), 1.0, 0.0);
        expected.setParameter(QStringLiteral("Flow.Beta"), 2.0, 0.0);
        expected.setParameter(QStringLiteral("Flow.Mach"), 0.5, 0.4);
        expected.setParameter(QStringLiteral("Flow.Height"), 1000.0, 0.0);
        expected.setParameter(QStringLiteral("Flow.UseISA"), true, false);
        QCOMPARE(parts(after.simulationBytes).second, expected.saveToByteArray());
        // Asked to change nothing, it writes the file it read.
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray changed = written.readAll();
        written.close();
        QCOMPARE(run({"Nubra", "4", file, "999999", "999999", "999999", "999999"}), QByteArray());
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), changed);
        written.close();

        QVERIFY(open(file));
        QCOMPARE(differing(picture(), coloured, 8), 0);
    }

    // No question for a case as it was opened, saved or undone to; one for
    // a changed display, at a tab's close and at the exit.
    void closeQuestionOnlyForChangedDisplay()
    {
        SCase c = make(KIND_PLOT3D);
        QVERIFY(c.simulation);
        const QString name = c.simulation->getName();
        const QString asked = QStringLiteral("close:") + name;
        closeTab();
        QCOMPARE(m_gui.m_asked, QStringList());

        c = make(KIND_PLOT3D);
        colour(KIND_PLOT3D, c);
        m_window->SlotUndo();
        m_window->SlotUndo();
        closeTab();
        QCOMPARE(m_gui.m_asked, QStringList());

        c = make(KIND_PLOT3D);
        colour(KIND_PLOT3D, c);
        saveAs(sampleFolder() + QStringLiteral("/asked.orvel"));
        closeTab();
        QCOMPARE(m_gui.m_asked, QStringList());

        ISimulation* opened = open(sampleFolder() + QStringLiteral("/asked.orvel"));
        QVERIFY(opened);
        SelectableManager()->selectOnly(view(), opened->getId(),
                                        SelectableManager()->getSelectableList(view(), opened->getId(), 128, false));
        windowAction(*m_window, QStringLiteral("Hide"))->trigger();
        closeTab();
        QCOMPARE(m_gui.m_asked, QStringList{asked});
        m_gui.m_asked.clear();

        // The exit: an empty new case and a saved one are not asked about, a
        // changed one is.
        QAction* create = visibleMenuAction(m_window.get(), {"File", "New Simulation...", "Nubra"});
        QVERIFY(create);
        {
            CBoxCatcher boxes;
            create->trigger();
        }
        c = make(KIND_PLOT3D);
        colour(KIND_PLOT3D, c);
        m_gui.m_closeAnswers = {IDocumentGui::CLOSE_CANCEL};
        QVERIFY(!m_window->close());
        QCOMPARE(m_gui.m_asked, QStringList{asked});
        m_gui.m_asked.clear();
        saveAs(sampleFolder() + QStringLiteral("/exit.orvel"));
        QVERIFY(m_window->close());
        QCOMPARE(m_gui.m_asked, QStringList());
    }
};

} // namespace tst_gl_displaykept

using tst_gl_displaykept::TestGlDisplayKept;

QTEST_MAIN(TestGlDisplayKept)
#include "tst_gl_displaykept.moc"
