// The item panel's labels count what the view draws, in the real main window
// under Xvfb. A STAR CD grid imported into a new Dravo case through File >
// Import > STAR CD... (an input, a vertex and a boundary file written here):
// regions named as in the boundary file draw their faces and count; regions
// whose "RDEF" lines end in an option word name no face of the boundary file,
// draw nothing and count as not shown, also after Alt+Z (View > Zoom > Zoom
// To Fit). A structured CGNS file of twelve zones written by cgnslib in ADF,
// opened through File > Analyze... > CGNS: walls by type and by family, a
// zone one cell thick, a zone of one cell, zones without a boundary
// condition, with an inflow alone, with a point list the reader leaves out,
// with a range over the whole zone, with a flow solution, and two whose wall
// has no area (a range along an edge, a face collapsed onto an axis): the
// blocks and boundaries whose walls draw something count, the others not.
// Each window is compared with a reference image. Two zones opened the same
// way: the labels are right as each row comes in, a block counted as drawn
// once its wall's row is in, with no turn of the event loop between.
#include "app/itempanel.h"
#include "app/mainwindow.h"
#include "app/modulefactories.h"
#include "dialogs/filebrowser.h"
#include "dialogs/treewidget.h"
#include "io/dataservices.h"
#include "selectables/selectablemanager.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/recordingdocumentgui.h"
#include "support/boxcatcher.h"
#include "support/menuaction.h"
#include "support/structuredcgnsfiles.h"
#include "support/widgetimage.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include <cgnslib.h>

#include <memory>

namespace tst_gl_drawncounts {

// Rasterisation differs a little between runs of llvmpipe at the edges.
const int kTolerance = 24;
const int kAllowedPixels = 400;

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Adds to the file's base a zone of 5 x 5 x 5 points whose K minimum face
// lies on the X axis (every point of it at y = z = 0), with a wall there.
bool addCollapsedZone(const QString& path, const char* name, double shift)
{
    int fn = 0;
    if (cg_open(path.toUtf8().constData(), CG_MODE_MODIFY, &fn) != CG_OK)
        return false;
    const int n = 5;
    cgsize_t size[9] = {n, n, n, n - 1, n - 1, n - 1, 0, 0, 0};
    int zone = 0;
    bool ok = cg_zone_write(fn, 1, name, size, CGNS_ENUMV(Structured), &zone) == CG_OK;
    QVector<double> axes[3];
    for (int k = 1; k <= n; ++k)
        for (int j = 1; j <= n; ++j)
            for (int i = 1; i <= n; ++i) {
                // The face K = 1 shrinks onto the axis: the higher planes open up.
                const double spread = 0.125 * (k - 1);
                axes[0] << shift + 0.5 * (i - 1);
                axes[1] << spread * (j - 1);
                axes[2] << spread;
            }
    const char* names[3] = {"CoordinateX", "CoordinateY", "CoordinateZ"};
    for (int a = 0; a < 3 && ok; ++a) {
        int c = 0;
        ok = cg_coord_write(fn, 1, zone, CGNS_ENUMV(RealDouble), names[a], axes[a].data(), &c) == CG_OK;
    }
    cgsize_t range[6] = {1, 1, 1, n, n, 1};
    int bc = 0;
    ok = ok && cg_boco_write(fn, 1, zone, "axis_wall", CGNS_ENUMV(BCWall), CGNS_ENUMV(PointRange), 2, range, &bc)
                   == CG_OK;
    cg_close(fn);
    return ok;
}

class TestGlDrawnCounts : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_window;

    void trigger(const QStringList& path)
    {
        QAction* action = visibleMenuAction(m_window.get(), path);
        QVERIFY2(action, qPrintable(path.join(QStringLiteral(" > "))));
        action->trigger();
    }

    // The category labels of the active simulation's item panel.
    QStringList labels() const
    {
        const qint64 view = m_window->getActiveViewId();
        ISimulation* simulation = m_window->getActiveSimulation(view);
        return simulation ? labelsOf(view, simulation->getId()) : QStringList();
    }

    // The category labels of the simulation's item panel in the view.
    static QStringList labelsOf(qint64 view, qint64 simulationId)
    {
        QStringList texts;
        auto* panel = dynamic_cast<CItemPanel*>(SimulationManager()->getItemPanel(view, simulationId));
        if (panel)
            for (int i = 0; i < panel->m_pCategoryTreeList->topLevelItemCount(); ++i)
                texts << panel->m_pCategoryTreeList->topLevelItem(i)->text(0);
        return texts;
    }

    void removeSimulations()
    {
        for (qint64 view : SimulationManager()->getViewIdList())
            for (qint64 id : SimulationManager()->getSimulationsIdList(view))
                SimulationManager()->removeSimulation(id, view);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void checkWindow(const QString& reference)
    {
        const QString failure =
            checkWidgetImage(settledGrab(m_window), QStringLiteral("app"), reference, kTolerance, kAllowedPixels);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        installDataServices();
        installModuleFactories();
        CItemPanel::installItemPanelCreator();
        IDocumentGui::install(&m_gui);
        QApplication::setQuitOnLastWindowClosed(false);
        m_window = std::make_unique<CMainWindow>();
        m_window->resize(900, 700);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup() { removeSimulations(); }

    void cleanupTestCase()
    {
        CFileBrowser::setAnswerer(nullptr);
        removeSimulations();
        m_window.reset();
        IDocumentGui::install(nullptr);
    }

    void starCDRegions_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QStringList>("counted");
        QTest::newRow("regions named as in the boundary file")
            << QByteArray("RDEF,1,WALL\nRDEF,2,INLET\nRDEF,3,OUTLET\n")
            << QStringList{"Unstructured Blocks (1 / 1)", "Boundary Conditions (3 / 3)"};
        QTest::newRow("regions ending in an option word")
            << QByteArray("RDEF,1,WALL,STANDARD\nRDEF,2,INLET,UVW\nRDEF,3,OUTLET,SPLIT\n")
            << QStringList{"Unstructured Blocks (0 / 1)", "Boundary Conditions (0 / 3)"};
    }

    // The unit cube's eight vertices, its bottom and top faces WALL, its
    // front INLET and back OUTLET.
    void starCDRegions()
    {
        QFETCH(QByteArray, input);
        QFETCH(QStringList, counted);
        const QString folder = m_dir.filePath(QStringLiteral("star-%1").arg(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(folder));
        QByteArray vertices;
        for (int n = 0; n < 8; ++n) {
            QByteArray record = QByteArray::number(n + 1).rightJustified(15, ' ');
            for (int a = 0; a < 3; ++a)
                record += QByteArray::number(double((n >> a) & 1), 'f', 6).rightJustified(16, ' ');
            vertices += record + '\n';
        }
        QVERIFY(writeBytes(folder + "/prostar.vrt", vertices));
        QVERIFY(writeBytes(folder + "/prostar.bnd",
                          "1 1 3 4 2 1 0 WALL\n2 5 6 8 7 1 0 WALL\n3 1 2 6 5 2 0 INLET\n4 3 7 8 4 3 0 OUTLET\n"));
        QVERIFY(writeBytes(folder + "/prostar.inp", input));

        trigger({"File", "New Simulation...", "Dravo"});
        const QString chosen = folder + "/prostar.inp";
        CFileBrowser::setAnswerer([chosen](const QString& caption, const QString&) {
            return caption == QLatin1String("Select Star CD file") ? chosen : QString();
        });
        {
            CBoxCatcher boxes;
            trigger({"File", "Import", "STAR CD..."});
            QVERIFY2(boxes.m_texts.isEmpty(), qPrintable(boxes.m_texts.join(QLatin1Char('\n'))));
        }
        CFileBrowser::setAnswerer(nullptr);
        QTRY_COMPARE(labels().mid(0, 2), counted);

        QAction* fit = visibleMenuAction(m_window.get(), {"View", "Zoom", "Zoom To Fit"});
        QVERIFY(fit);
        QCOMPARE(fit->shortcut(), QKeySequence(Qt::ALT + Qt::Key_Z));
        fit->trigger();
        QTest::qWait(300);
        QCOMPARE(labels().mid(0, 2), counted);
        checkWindow(QStringLiteral("drawncounts-starcd-%1").arg(counted.value(1).contains("(0 /") ? "none" : "drawn"));
    }

    void twelveStructuredZones()
    {
        using structuredcgnsfiles::SFileSpec;
        const QString folder = m_dir.filePath(QStringLiteral("twelve"));
        QVERIFY(QDir().mkpath(folder));
        const int wall = int(CGNS_ENUMV(BCWall));
        const IVector3D cube(5, 5, 5);
        SFileSpec spec;
        spec.families = {{"Body", int(CGNS_ENUMV(BCWallViscous))}};
        // Zones sort by name: Zone1, Zone10, Zone11, Zone12, Zone2, ... .
        spec.zones = {
            {cube, {}, {{"wall", wall, {1, 1, 1, 5, 5, 1}}}},
            {cube, {}, {{"body", int(CGNS_ENUMV(FamilySpecified)), {1, 1, 1, 5, 5, 1}, false, "Body"}}},
            {IVector3D(5, 5, 2), {}, {{"wall", wall, {1, 1, 1, 5, 5, 1}}}},
            {cube, {}, {}},
            {cube, {}, {{"in", int(CGNS_ENUMV(BCInflow)), {1, 1, 1, 1, 5, 5}}}},
            {cube, {}, {{"wall", wall, {1, 1, 1, 2, 1, 1}, true}}},
            {cube, {}, {{"edge_wall", wall, {1, 1, 1, 1, 1, 5}}}},
            {cube, {"Density"}, {{"wall", wall, {1, 1, 1, 5, 5, 1}}}},
            {cube, {}, {{"wall", wall, {1, 1, 5, 5, 5, 5}}}},
            {IVector3D(2, 2, 2), {}, {{"wall", wall, {1, 1, 1, 2, 2, 1}}}},
            {cube, {}, {{"wall", int(CGNS_ENUMV(BCWallViscous)), {1, 1, 1, 5, 1, 5}}}},
        };
        const QString file = folder + "/twelve.adf.cgns";
        QCOMPARE(cg_set_file_type(CG_FILE_ADF), CG_OK);
        const bool written = structuredcgnsfiles::writeFile(file, spec) && addCollapsedZone(file, "Zone12", 26.0);
        cg_set_file_type(CG_FILE_NONE);
        QVERIFY(written);

        CFileBrowser::setAnswerer([folder](const QString& caption, const QString&) {
            return caption == QLatin1String("Analyze CGNS Folder") ? folder : QString();
        });
        {
            CBoxCatcher boxes(QMessageBox::Yes);
            trigger({"File", "Analyze...", "CGNS"});
            QVERIFY2(boxes.m_texts.isEmpty(), qPrintable(boxes.m_texts.join(QLatin1Char('\n'))));
        }
        CFileBrowser::setAnswerer(nullptr);
        // Drawn: the walls of zones 1, 2 (family), 3 (one cell thick), 8
        // (with a solution), 9, 10 (one cell) and 11. Not: zones 4 (no
        // boundary condition), 5 (an inflow, hidden), 6 (a point list), 7
        // (a wall along an edge) and 12 (a wall on the axis).
        QTRY_COMPARE(labels().mid(0, 2), (QStringList{"Blocks (7 / 12)", "Boundary Conditions (7 / 10)"}));
        checkWindow(QStringLiteral("drawncounts-twelve-zones"));
    }

    // Two zones with a wall each, opened through File > Analyze... > CGNS:
    // each block's row comes before its wall's, and the labels tell the
    // truth as soon as each row is in, before any paint or turn of the
    // event loop.
    void countsRightAsRowsArrive()
    {
        using structuredcgnsfiles::SFileSpec;
        const QString folder = m_dir.filePath(QStringLiteral("two"));
        QVERIFY(QDir().mkpath(folder));
        const int wall = int(CGNS_ENUMV(BCWall));
        SFileSpec spec;
        spec.zones = {{IVector3D(5, 5, 5), {}, {{"wall", wall, {1, 1, 1, 5, 5, 1}}}},
                      {IVector3D(5, 5, 5), {}, {{"wall", wall, {1, 1, 1, 5, 5, 1}}}}};
        QVERIFY(structuredcgnsfiles::writeFile(folder + "/two.cgns", spec));

        // The labels after the panel has taken each new row: connected at
        // the first row, after the new case's panel, which is made first.
        QStringList written;
        QMetaObject::Connection after;
        const QMetaObject::Connection arm = connect(
            SelectableManager(), &CSelectableManager::SignalSelectableCreated, this, [&] {
                if (!after)
                    after = connect(SelectableManager(), &CSelectableManager::SignalSelectableCreated, this,
                                    [&](ISelectable* row) {
                                        written = labelsOf(row->getViewId(), row->getSimulationId());
                                    });
            });
        CFileBrowser::setAnswerer([folder](const QString& caption, const QString&) {
            return caption == QLatin1String("Analyze CGNS Folder") ? folder : QString();
        });
        {
            CBoxCatcher boxes(QMessageBox::Yes);
            trigger({"File", "Analyze...", "CGNS"});
        }
        CFileBrowser::setAnswerer(nullptr);
        disconnect(arm);
        disconnect(after);
        QVERIFY2(written.mid(0, 2) == (QStringList{"Blocks (2 / 2)", "Boundary Conditions (2 / 2)"}),
                 qPrintable(written.join(QStringLiteral(", "))));
        QCOMPARE(labels().mid(0, 2), written.mid(0, 2));
    }
};

} // namespace tst_gl_drawncounts

using tst_gl_drawncounts::TestGlDrawnCounts;

QTEST_MAIN(TestGlDrawnCounts)
#include "tst_gl_drawncounts.moc"
