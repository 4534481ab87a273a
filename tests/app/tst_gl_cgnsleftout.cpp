// Unstructured CGNS files whose boundary conditions are point lists located
// at Vertex, as many meshing programs write them, in the real main window
// under Xvfb: written by cgnslib (tetrahedra, hexahedra, and a 2D mesh of
// triangles and quadrilaterals with two time steps of pressure and
// temperature) and meshed by gmsh (its .msh turned into CGNS by cgnslib),
// imported through File > Import > CGNS... of a Selka case or analysed
// through File > Analyze... > CGNS. The grid loads without the boundary
// conditions the reader cannot take, one box per file names them and why,
// the view fits the grid and the status bar says how many boundary
// conditions are hidden; a scalar chosen on the entry of a 2D block without
// boundary conditions colours its cells, one chosen on a 3D block's entry
// with "Apply to children" its walls over their values' range; the input file exported from a
// Selka case whose boundary conditions have no type says how many it left
// out; the line segments that bound a 2D grid, once shown, are drawn as
// lines (in their colour or coloured by a scalar), hovered and fitted; the
// cells and lines drawn and that box are compared with reference images.
#include "app/itempanel.h"
#include "app/mainwindow.h"
#include "app/tabbar.h"
#include "app/tabwidget.h"
#include "app/modulefactories.h"
#include "cgnsfixtures.h"
#include "dialogs/documentgui.h"
#include "dialogs/filebrowser.h"
#include "dialogs/treewidget.h"
#include "dialogs/support/modalanswer.h"
#include "dialogs/variabledialog.h"
#include "docks/streamlinedatadock.h"
#include "io/dataservices.h"
#include "modules/unstructured/cgns/cgnsunstructsimulation.h"
#include "modules/unstructured/common/unstructuredbcselectable.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/selka/unsblock.h"
#include "selectables/selectablemanager.h"
#include "simulation/camera.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"
#include "support/boxcatcher.h"
#include "support/kindanswer.h"
#include "support/menuaction.h"
#include "support/peers.h"
#include "support/widgetimage.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QAction>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QToolBar>
#include <QDir>
#include <QDockWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cgnslib.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tst_gl_cgnsleftout {

using namespace cgnsfixtures;

namespace {

// Rasterisation differs a little between runs of llvmpipe at the edges.
const int kTolerance = 24;
const int kAllowedPixels = 400;

const QStringList kSides{"West", "East", "South", "North", "Bottom", "Top"};

// The vertices (CGNS numbers) of a mesh that lie on one side of its box
// (x low, x high, y low, y high, z low, z high in turn).
QVector<int> sideVertices(const SMeshZone& mesh, int side)
{
    const QVector<double>& along = side < 2 ? mesh.x : side < 4 ? mesh.y : mesh.z;
    const double low = *std::min_element(along.begin(), along.end());
    const double high = *std::max_element(along.begin(), along.end());
    QVector<int> ids;
    for (int v = 0; v < along.size(); ++v)
        if (std::abs(along[v] - (side % 2 == 0 ? low : high)) < 1e-9)
            ids << v + 1;
    return ids;
}

// Each side of the mesh's box a boundary condition over its vertices, as a
// PointList located at Vertex; sides = 4 for a planar mesh.
void sideBoundaries(SMeshZone& mesh, int sides = 6)
{
    mesh.boundaries.clear();
    for (int side = 0; side < sides; ++side)
        mesh.boundaries << SBoundary{kSides[side].toUtf8(), 0, 0, true, sideVertices(mesh, side)};
}

// Every element-range boundary of the mesh turned into the PointList of the
// vertices of its faces, located at Vertex, as other writers store them;
// the face sections stay.
void vertexListBoundaries(SMeshZone& mesh)
{
    for (SBoundary& boundary : mesh.boundaries) {
        QVector<int> ids;
        int first = 1;
        for (const SElementSection& section : mesh.sections) {
            const int npe = section.elements > 0 ? section.connectivity.size() / section.elements : 0;
            for (int e = 0; e < section.elements; ++e)
                if (first + e >= boundary.first && first + e <= boundary.last)
                    for (int n = 0; n < npe; ++n)
                        if (!ids.contains(section.connectivity[e * npe + n]))
                            ids << section.connectivity[e * npe + n];
            first += section.elements;
        }
        std::sort(ids.begin(), ids.end());
        boundary = SBoundary{boundary.name, 0, 0, true, ids};
    }
}

// A cube of n x n x n hexahedra, each cut into six tetrahedra around its
// main diagonal.
SMeshZone tetrahedra(int n)
{
    SMeshZone mesh = cubeZone(n, 0.0, {});
    const QVector<int> hexes = mesh.sections[0].connectivity;
    SElementSection tets{"Tetrahedra", CGNS_ENUMV(TETRA_4), 0, {}};
    // The six tetrahedra of a hexahedron (nodes 0-7 in CGNS order) that
    // share its diagonal 0-6.
    const int cut[6][4] = {{0, 1, 2, 6}, {0, 2, 3, 6}, {0, 3, 7, 6}, {0, 7, 4, 6}, {0, 4, 5, 6}, {0, 5, 1, 6}};
    for (int h = 0; h < hexes.size() / 8; ++h)
        for (const auto& tet : cut) {
            for (int corner : tet)
                tets.connectivity << hexes[h * 8 + corner];
            ++tets.elements;
        }
    mesh.sections = {tets};
    mesh.cells = tets.elements;
    return mesh;
}

// A 2D mesh of triangles and quadrilaterals over 4 x 3 vertices in z = 0,
// its four sides Vertex point lists, with Pressure and Temperature at the
// vertices (both rising along x, by 'step').
SMeshZone planarWithFields(double step)
{
    SMeshZone mesh;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i) {
            mesh.x << 0.5 * i;
            mesh.y << 0.5 * j;
            mesh.z << 0.0;
        }
    auto id = [](int i, int j) { return 1 + i + 4 * j; };
    SElementSection tris{"Triangles", CGNS_ENUMV(TRI_3), 0, {}};
    SElementSection quads{"Quadrilaterals", CGNS_ENUMV(QUAD_4), 0, {}};
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i) {
            const int a = id(i, j), b = id(i + 1, j), c = id(i + 1, j + 1), d = id(i, j + 1);
            if ((i + j) % 2 == 0) {
                tris.connectivity << a << b << c << a << c << d;
                tris.elements += 2;
            } else {
                quads.connectivity << a << b << c << d;
                ++quads.elements;
            }
        }
    mesh.sections = {tris, quads};
    mesh.cells = tris.elements + quads.elements;
    sideBoundaries(mesh, 4);
    QVector<double> pressure, temperature;
    for (int v = 0; v < mesh.x.size(); ++v) {
        pressure << 100000.0 + 2000.0 * mesh.x[v] * step;
        temperature << 280.0 + 10.0 * mesh.x[v] + step;
    }
    mesh.fields = {{"Pressure", pressure}, {"Temperature", temperature}};
    return mesh;
}

// The 2D mesh of triangles and quadrilaterals whose edges y = 0 and y = 1
// are BAR_2 boundaries "bottom" and "top", with Pressure at the vertices
// rising along x.
SMeshZone planarEdgesWithPressure()
{
    SMeshZone mesh = planarZone(false);
    QVector<double> pressure;
    for (double x : mesh.x)
        pressure << 100000.0 + 2000.0 * x;
    mesh.fields = {{"Pressure", pressure}};
    return mesh;
}

} // namespace

class TestGlCgnsLeftOut : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    std::unique_ptr<CDocumentGui> m_gui;
    std::unique_ptr<CMainWindow> m_window;

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    COglViewer* viewer() const { return m_window->getOglViewerList().value(0); }

    void removeSimulations()
    {
        for (qint64 view : SimulationManager()->getViewIdList())
            for (qint64 id : SimulationManager()->getSimulationsIdList(view))
                SimulationManager()->removeSimulation(id, view);
    }

    static QStringList shownBoxes(const CBoxCatcher& boxes)
    {
        QStringList shown;
        for (int n = 0; n < boxes.m_titles.size(); ++n)
            shown << boxes.m_titles[n] + QLatin1Char('|') + boxes.m_texts[n];
        return shown;
    }

    // File > Import > CGNS... of the file into the active case; the boxes
    // shown ("title|text").
    QStringList importCgns(const QString& file)
    {
        CFileBrowser::setAnswerer([file](const QString& caption, const QString&) {
            return caption == QLatin1String("Select CGNS File") ? file : QString();
        });
        QAction* import = visibleMenuAction(m_window.get(), {"File", "Import", "CGNS..."});
        if (!import)
            return {QStringLiteral("no File > Import > CGNS...")};
        CBoxCatcher boxes;
        import->trigger();
        QTest::qWait(100);
        return shownBoxes(boxes);
    }

    // A new Selka case through File > New Simulation... > Selka.
    CSelkaSimulation* newSelkaCase()
    {
        QAction* create = visibleMenuAction(m_window.get(), {"File", "New Simulation...", "Selka"});
        if (!create)
            return nullptr;
        create->trigger();
        return dynamic_cast<CSelkaSimulation*>(m_window->getActiveSimulation(-1));
    }

    // The view seen from above its front edge and fitted through View >
    // Zoom > Zoom To Fit, the docks a command opened hidden; the settled
    // picture.
    QImage obliqueImage()
    {
        for (QDockWidget* dock : m_window->findChildren<QDockWidget*>())
            dock->hide();
        QTest::qWait(100);
        SCamera camera = viewer()->getCamera();
        camera.viewMatrix.setToIdentity();
        camera.viewMatrix.rotate(-60, 1, 0, 0);
        camera.viewMatrix.rotate(-30, 0, 0, 1);
        viewer()->setCamera(camera, 0);
        QAction* fit = visibleMenuAction(m_window.get(), {"View", "Zoom", "Zoom To Fit"});
        if (fit)
            fit->trigger();
        viewer()->m_pOglDrawer->Redraw(false);
        QTest::qWait(500);
        return viewer()->m_pOglDrawer->grabFramebuffer();
    }

    // The scalar function's field of the Analyze toolbar, its first.
    QLineEdit* scalarField() const
    {
        auto* bar = m_window->findChild<QToolBar*>(QStringLiteral("AnalyzeToolbar"));
        for (QAction* action : bar ? bar->actions() : QList<QAction*>())
            if (auto* edit = qobject_cast<QLineEdit*>(bar->widgetForAction(action)))
                return edit;
        return nullptr;
    }

    // The pixel of the active view at which a point of the model is seen.
    QPoint pixelOf(const DVector3D& p) const
    {
        double x = -1, y = -1;
        CStreamlineDataDock::projectToPixel(viewer()->m_pOglDrawer, p, x, y);
        return QPoint(int(std::lround(x)), int(std::lround(y)));
    }

    // The block of the case, which must be its only one.
    CUnsBlock* onlyBlock(ISimulation* simulation) const
    {
        const QVector<CItem*> blocks = simulation ? simulation->getItemList(0) : QVector<CItem*>();
        return blocks.size() == 1 ? dynamic_cast<CUnsBlock*>(blocks.first()) : nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        installDataServices();
        installModuleFactories();
        CItemPanel::installItemPanelCreator();
        // Real boxes, answered by the box catchers.
        m_gui = std::make_unique<CDocumentGui>(CDocumentGui::AUDIENCE_ALWAYS);
        IDocumentGui::install(m_gui.get());
        QApplication::setQuitOnLastWindowClosed(false);
        m_window = std::make_unique<CMainWindow>();
        m_window->resize(900, 700);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        CFileBrowser::setAnswerer(nullptr);
        removeSimulations();
    }

    void cleanupTestCase()
    {
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
        m_window.reset();
        IDocumentGui::install(nullptr);
    }

    // A grid none of whose boundary conditions can be read: the cells load
    // and their surface is drawn; one box names every BC left out and why.
    void importedIntoSelka_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("leftOut");
        QTest::addColumn<qint64>("cells");
        QTest::addColumn<QString>("reference");
        SMeshZone tets = tetrahedra(2);
        sideBoundaries(tets);
        QVERIFY(writeMesh(path("tetrahedra.cgns"), {tets}));
        QTest::newRow("cgnslib tetrahedra") << path("tetrahedra.cgns") << kSides << qint64(48)
                                            << "cgns-vertex-bcs-tetrahedra";
        SMeshZone hexes = cubeZone(2, 0.0, kSides);
        vertexListBoundaries(hexes);
        QVERIFY(writeMesh(path("hexahedra.cgns"), {hexes}));
        QTest::newRow("cgnslib hexahedra with face sections") << path("hexahedra.cgns") << kSides << qint64(8)
                                                              << "cgns-vertex-bcs-hexahedra";
        // Debian's gmsh writes no CGNS: its mesh goes through cgnslib, the
        // physical surfaces as vertex lists.
        const QString folder = path("gmsh");
        QVERIFY(QDir().mkpath(folder));
        SMeshZone meshed;
        const QString failure = meshWithGmsh(
            folder,
            "SetFactory(\"OpenCASCADE\");\nBox(1) = {0, 0, 0, 2, 1, 1};\nMesh.MeshSizeMax = 0.4;\n"
            "Physical Volume(\"fluid\") = {1};\nPhysical Surface(\"inlet\") = {1};\n"
            "Physical Surface(\"outlet\") = {2};\nPhysical Surface(\"sides\") = {3, 4, 5, 6};\n",
            meshed);
        REQUIRE_PEER(!failure.contains(QStringLiteral("not on the PATH")), "gmsh on the PATH");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        vertexListBoundaries(meshed);
        QVERIFY(writeMesh(path("gmsh.cgns"), {meshed}));
        QTest::newRow("gmsh tetrahedra") << path("gmsh.cgns") << QStringList{"inlet", "outlet", "sides"}
                                         << qint64(meshed.cells) << "cgns-vertex-bcs-gmsh";
    }

    void importedIntoSelka()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, leftOut);
        QFETCH(qint64, cells);
        QFETCH(QString, reference);
        CSelkaSimulation* simulation = newSelkaCase();
        QVERIFY(simulation);
        const QStringList boxes = importCgns(file);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().startsWith(QStringLiteral("Boundary Conditions Left Out|")), qPrintable(boxes.first()));
        QVERIFY2(boxes.first().contains(file + QStringLiteral(" (taken for a CGNS file): ")),
                 qPrintable(boxes.first()));
        for (const QString& name : leftOut)
            QVERIFY2(boxes.first().contains(QLatin1Char('"') + name + QLatin1Char('"')), qPrintable(name));
        QVERIFY(boxes.first().contains(QStringLiteral("located at Vertex")));

        CUnsBlock* block = onlyBlock(simulation);
        QVERIFY(block);
        QVERIFY(block->getBCIdList().isEmpty());
        QCOMPARE(block->getCellCount(), cells);
        const qint64 view = m_window->getActiveViewId();
        QCOMPARE(block->getCellSurfaceSelectable(view).size(), 1);
        QVERIFY(!SelectableManager()->getVisibleSelectableList(view, simulation->getId(), 1).isEmpty());

        // The same file again into the case: told once.
        QCOMPARE(importCgns(file), QStringList());

        const QString mismatch = checkWidgetImage(obliqueImage(), "app", reference, kTolerance, kAllowedPixels);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // Two time steps of a 2D mesh of triangles and quadrilaterals through
    // File > Analyze... > CGNS: the static-grid answer, one box for the
    // reference file's four sides; the cells drawn in the colours of the
    // pressure.
    void analysedPlanarSeries()
    {
        const QString folder = path("planar");
        QVERIFY(QDir().mkpath(folder));
        for (int step : {1, 2})
            QVERIFY(writeMeshBases(QDir(folder).filePath(QStringLiteral("plate.t%1.cgns").arg(step)),
                                   {{"Base", 2, {planarWithFields(step)}}}));
        CFileBrowser::setAnswerer([folder](const QString& caption, const QString&) {
            return caption == QLatin1String("Analyze CGNS Folder") ? folder : QString();
        });
        QAction* cgns = visibleMenuAction(m_window.get(), {"File", "Analyze...", "CGNS"});
        QVERIFY(cgns);
        QStringList boxes;
        {
            CBoxCatcher catcher(QMessageBox::No);
            cgns->trigger();
            QTest::qWait(100);
            boxes = shownBoxes(catcher);
        }
        QCOMPARE(boxes.size(), 2);
        QVERIFY2(boxes[0].startsWith(QStringLiteral("Transient Simulation|")), qPrintable(boxes[0]));
        QCOMPARE(boxes[1], QStringLiteral("Boundary Conditions Left Out|These parts of the grid cannot be read "
                                          "and were left out; the rest of it is read and drawn:\n%1 (taken for a "
                                          "CGNS file): boundary conditions \"West\", \"East\", \"South\" and "
                                          "\"North\" are located at Vertex; only boundary conditions over face "
                                          "elements (FaceCenter) given as an element range (PointRange) can be read")
                               .arg(QDir(folder).filePath(QStringLiteral("plate.t1.cgns"))));
        const qint64 view = m_window->getActiveViewId();
        auto* simulation = dynamic_cast<CCgnsUnstructSimulation*>(m_window->getActiveSimulation(view));
        QVERIFY(simulation);
        CUnsBlock* block = onlyBlock(simulation);
        QVERIFY(block);
        QCOMPARE(block->getCellCount(), qint64(9));
        const QVector<ISelectable*> surfaces = block->getCellSurfaceSelectable(view);
        QCOMPARE(surfaces.size(), 1);

        QVERIFY(surfaces.first()->getVisible(false));
        // The cells coloured by the pressure through the Analyze toolbar,
        // with their edges (Display > Shaded & Wireframe; the menu doubles its &).
        SelectableManager()->selectOnly(view, simulation->getId(), surfaces);
        auto* bar = m_window->findChild<QToolBar*>(QStringLiteral("AnalyzeToolbar"));
        QVERIFY(bar);
        QLineEdit* scalar = nullptr;
        // The scalar function's field, the first of the bar.
        for (QAction* action : bar->actions())
            if (auto* edit = qobject_cast<QLineEdit*>(bar->widgetForAction(action)); edit && !scalar)
                scalar = edit;
        QVERIFY(scalar);
        scalar->setText(QStringLiteral("Pressure"));
        emit scalar->editingFinished();
        QAction* edges = visibleMenuAction(m_window.get(), {"Display", "Shaded && Wireframe"});
        QVERIFY(edges);
        edges->trigger();
        SelectableManager()->deselectAll(view, simulation->getId());
        const QString mismatch =
            checkWidgetImage(obliqueImage(), "app", "cgns-vertex-bcs-planar-pressure", kTolerance, kAllowedPixels);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // A single 2D file analysed: its item panel lists the block under the
    // file's name with its "Cells" below. Pressure chosen on the block's
    // entry through the Analyze toolbar's Browse and OK colours the cells
    // the entry stands for, as choosing it on "Cells" does, in one undo
    // step; a display file keeps the colours.
    void blockEntryColoursItsCells()
    {
        const QString folder = path("plate");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeMeshBases(QDir(folder).filePath(QStringLiteral("plate.cgns")),
                               {{"Base", 2, {planarWithFields(1)}}}));
        CFileBrowser::setAnswerer([folder](const QString& caption, const QString&) {
            return caption == QLatin1String("Analyze CGNS Folder") ? folder : QString();
        });
        QAction* cgns = visibleMenuAction(m_window.get(), {"File", "Analyze...", "CGNS"});
        QVERIFY(cgns);
        {
            CBoxCatcher catcher(QMessageBox::No);
            cgns->trigger();
            QTest::qWait(100);
        }
        const qint64 view = m_window->getActiveViewId();
        ISimulation* simulation = m_window->getActiveSimulation(view);
        QVERIFY(simulation);
        CUnsBlock* block = onlyBlock(simulation);
        QVERIFY(block);
        QCOMPARE(block->getName(0), QStringLiteral("plate"));
        ISelectable* entry = block->getMainSelectable(view);
        QVERIFY(entry);
        const QVector<ISelectable*> cells = block->getCellSurfaceSelectable(view);
        QCOMPARE(cells.size(), 1);
        QCOMPARE(cells.first()->getColumnText(0), QStringLiteral("Cells"));

        SelectableManager()->selectOnly(view, simulation->getId(), entry);
        QVariant pressure;
        CModalAnswer pick([&pressure](QWidget* modal) {
            auto* dialog = qobject_cast<CVariableDialog*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            auto* tree = dialog->findChild<QTreeWidget*>();
            for (QTreeWidgetItemIterator it(tree); tree && *it; ++it)
                if ((*it)->text(0) == QLatin1String("Pressure")) {
                    tree->setCurrentItem(*it);
                    pressure = true;
                }
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text() == QLatin1String("OK"))
                    button->click();
        });
        auto* bar = m_window->findChild<QToolBar*>(QStringLiteral("AnalyzeToolbar"));
        QVERIFY(bar);
        QAction* browse = nullptr;
        for (QAction* action : bar->actions())
            if (action->text() == QLatin1String("Browse") && !browse)
                browse = action;
        QVERIFY(browse && browse->isEnabled());
        QAction* undo = visibleMenuAction(m_window.get(), {"Edit", "Undo"});
        QAction* redo = visibleMenuAction(m_window.get(), {"Edit", "Redo"});
        QVERIFY(undo && redo && !undo->isEnabled());
        browse->trigger();
        QVERIFY(pick.m_answered && pressure.toBool());
        const qint64 chosen = cells.first()->getScalarVariable();
        QVERIFY(chosen != -1);
        IDrawable* drawable = cells.first()->getDrawableList(false).value(0);
        QVERIFY(drawable && drawable->isColoredBySolution());
        const QJsonObject coloured = block->saveDispToJson(view);

        // One undo step, which Undo takes back and Redo brings again.
        QVERIFY(undo->isEnabled());
        undo->trigger();
        QCOMPARE(cells.first()->getScalarVariable(), qint64(-1));
        QVERIFY(!cells.first()->getDrawableList(false).value(0)->isColoredBySolution());
        QVERIFY(redo->isEnabled());
        redo->trigger();
        QCOMPARE(cells.first()->getScalarVariable(), chosen);
        QVERIFY(cells.first()->getDrawableList(false).value(0)->isColoredBySolution());
        // A display file keeps the cells' colours too.
        undo->trigger();
        QVERIFY(block->loadDispFromJson(coloured, view, 1.7));
        QCOMPARE(cells.first()->getScalarVariable(), chosen);
        SelectableManager()->deselectAll(view, simulation->getId());
        const QString mismatch =
            checkWidgetImage(obliqueImage(), "app", "cgns-planar-entry-pressure", kTolerance, kAllowedPixels);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // A box of hexahedra with six boundaries over face sections (four of
    // them walls, which are shown) and a vertex Density, analysed: its block
    // entry, which draws nothing itself, clicked in the item panel with
    // "Apply to children" on, takes Density typed into the Analyze
    // toolbar's scalar field; the walls are coloured over the range of their
    // values, not over the colormap's former range in one colour.
    void volumeBlockEntryColoursItsWalls()
    {
        const QString folder = path("box");
        QVERIFY(QDir().mkpath(folder));
        SMeshZone box = cubeZone(4, 0.0, {"inlet", "outlet", "south wall", "north wall", "bottom wall", "top wall"});
        QVector<double> density;
        for (int v = 0; v < box.x.size(); ++v)
            density << 1.0 + 0.5 * box.x[v] + 0.25 * box.z[v];
        box.fields = {{"Density", density}};
        QVERIFY(writeMesh(QDir(folder).filePath(QStringLiteral("box.cgns")), {box}));
        CFileBrowser::setAnswerer([folder](const QString& caption, const QString&) {
            return caption == QLatin1String("Analyze CGNS Folder") ? folder : QString();
        });
        QAction* cgns = visibleMenuAction(m_window.get(), {"File", "Analyze...", "CGNS"});
        QVERIFY(cgns);
        {
            CBoxCatcher catcher(QMessageBox::No);
            cgns->trigger();
            QTest::qWait(100);
            QVERIFY2(shownBoxes(catcher).isEmpty(), qPrintable(shownBoxes(catcher).join(QLatin1Char('\n'))));
        }
        const qint64 view = m_window->getActiveViewId();
        ISimulation* simulation = m_window->getActiveSimulation(view);
        QVERIFY(simulation);
        CUnsBlock* block = onlyBlock(simulation);
        QVERIFY(block);
        QVector<ISelectable*> walls;
        for (qint64 bc : block->getBCIdList())
            if (block->getBCName(bc).endsWith(QLatin1String(" wall")))
                walls += block->getBCSelectable(view, bc);
        QCOMPARE(walls.size(), 4);
        auto* panel = dynamic_cast<CItemPanel*>(SimulationManager()->getItemPanel(view, simulation->getId()));
        QVERIFY(panel);
        CTreeWidget* tree = panel->m_pCategoryTreeList;
        tree->expandAll();
        QTreeWidgetItem* row = nullptr;
        for (QTreeWidgetItemIterator it(tree); *it && !row; ++it)
            if ((*it)->text(0) == QLatin1String("box"))
                row = *it;
        QVERIFY(row);
        tree->scrollToItem(row);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(row).center());
        QCOMPARE(m_window->getSelectedSelectable(view, simulation->getId()),
                 QVector<ISelectable*>{block->getMainSelectable(view)});
        QAction* children = nullptr;
        for (QAction* action : m_window->getActionList())
            if (action->text() == QLatin1String("Apply to children"))
                children = action;
        QVERIFY(children && !children->isChecked());
        children->trigger();
        QLineEdit* scalar = scalarField();
        QVERIFY(scalar);
        {
            CBoxCatcher catcher;
            QTest::mouseClick(scalar, Qt::LeftButton);
            QTest::keyClicks(scalar, QStringLiteral("Density"));
            QTest::keyClick(scalar, Qt::Key_Return);
            QTest::qWait(100);
            QVERIFY2(shownBoxes(catcher).isEmpty(), qPrintable(shownBoxes(catcher).join(QLatin1Char('\n'))));
        }
        children->trigger();
        for (ISelectable* wall : walls) {
            QVERIFY(wall->getVisible(false));
            QVERIFY(wall->getScalarVariable() >= 0);
            QCOMPARE(wall->getColormapRange(false), QPointF(1.0, 1.75));
        }
        SelectableManager()->deselectAll(view, simulation->getId());
        const QString mismatch =
            checkWidgetImage(obliqueImage(), "app", "cgns-volume-block-density", kTolerance, kAllowedPixels);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // A 2D grid analysed through File > Analyze... > CGNS: its two
    // boundaries of line segments, hidden at first, are drawn as lines once
    // Display > Show shows them, "top" in the colours of the pressure chosen
    // on it and "bottom" in its own, and the item panel counts both shown; the
    // pointer over "top" hovers it, and with the cells and "bottom" hidden
    // Zoom To Fit frames the line "top".
    void boundariesOfA2DGridDrawnAsLines()
    {
        const QString folder = path("edges2d");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeMeshBases(QDir(folder).filePath(QStringLiteral("edges.cgns")),
                               {{"Base", 2, {planarEdgesWithPressure()}}}));
        CFileBrowser::setAnswerer([folder](const QString& caption, const QString&) {
            return caption == QLatin1String("Analyze CGNS Folder") ? folder : QString();
        });
        QAction* cgns = visibleMenuAction(m_window.get(), {"File", "Analyze...", "CGNS"});
        QVERIFY(cgns);
        {
            CBoxCatcher catcher(QMessageBox::No);
            cgns->trigger();
            QTest::qWait(100);
            QCOMPARE(shownBoxes(catcher), QStringList());
        }
        const qint64 view = m_window->getActiveViewId();
        ISimulation* simulation = m_window->getActiveSimulation(view);
        QVERIFY(simulation);
        CUnsBlock* block = onlyBlock(simulation);
        QVERIFY(block);
        QMap<QString, ISelectable*> edges;
        for (ISelectable* s : SelectableManager()->getSelectableList(view, simulation->getId(), -1, false))
            if (dynamic_cast<CUnstructuredBCSelectable*>(s))
                edges.insert(s->getColumnText(0), s);
        QCOMPARE(edges.keys(), (QStringList{"bottom", "top"}));
        for (ISelectable* edge : edges)
            QVERIFY(!edge->getVisible(false));

        SelectableManager()->selectOnly(view, simulation->getId(), edges.values().toVector());
        QAction* show = visibleMenuAction(m_window.get(), {"Display", "Show"});
        QAction* hide = visibleMenuAction(m_window.get(), {"Display", "Hide"});
        QVERIFY(show && hide);
        show->trigger();
        for (ISelectable* edge : edges)
            QVERIFY(edge->getVisible(false));
        SelectableManager()->selectOnly(view, simulation->getId(), edges.value("top"));
        QLineEdit* scalar = scalarField();
        QVERIFY(scalar);
        scalar->setText(QStringLiteral("Pressure"));
        emit scalar->editingFinished();
        IDrawable* top = edges.value("top")->getDrawableList(false).value(0);
        QVERIFY(top && top->isColoredBySolution());
        SelectableManager()->deselectAll(view, simulation->getId());
        // The case's item panel counts both boundaries as shown, once it has
        // recounted its labels.
        const auto categories = [this] {
            QStringList labels;
            for (QTreeWidget* tree : m_window->findChildren<QTreeWidget*>(QStringLiteral("m_pCategoryTreeList")))
                for (int i = 0; i < tree->topLevelItemCount(); ++i)
                    labels << tree->topLevelItem(i)->text(0);
            return labels;
        };
        QTRY_VERIFY2(categories().contains(QStringLiteral("Boundary Conditions (2 / 2)")),
                     qPrintable(categories().join(QLatin1String(", "))));
        const QString mismatch =
            checkWidgetImage(obliqueImage(), "app", "cgns-planar-boundary-lines", kTolerance, kAllowedPixels);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        // The pointer on the middle of "top" makes it the hover's candidate.
        COpenGLDrawer* drawer = viewer()->m_pOglDrawer;
        const QPoint middle = pixelOf(DVector3D(0.75, 1.0, 0.0));
        QVERIFY(drawer->rect().contains(middle));
        QCursor::setPos(drawer->mapToGlobal(middle));
        QTest::mouseMove(m_window->windowHandle(), drawer->mapTo(m_window.get(), middle));
        QTRY_VERIFY(drawer->m_listHoverSelectables.contains(edges.value("top")));

        // Only "top" shown: Zoom To Fit centres its line and fills the view's
        // width with it.
        QVector<ISelectable*> others = block->getCellSurfaceSelectable(view);
        others << edges.value("bottom");
        SelectableManager()->selectOnly(view, simulation->getId(), others);
        hide->trigger();
        SelectableManager()->deselectAll(view, simulation->getId());
        QAction* fit = visibleMenuAction(m_window.get(), {"View", "Zoom", "Zoom To Fit"});
        QVERIFY(fit);
        fit->trigger();
        const SCamera camera = viewer()->getCamera();
        const QMatrix4x4 screen = camera.projectionMatrix * camera.viewMatrix;
        const QVector3D left = screen.map(QVector3D(0.0f, 1.0f, 0.0f)), right = screen.map(QVector3D(1.0f, 1.0f, 0.0f));
        const QString ends = QStringLiteral("%1, %2 to %3, %4").arg(left.x()).arg(left.y()).arg(right.x()).arg(right.y());
        QVERIFY2(std::abs(left.x() + right.x()) < 1e-3 && std::abs(left.y() + right.y()) < 1e-3, qPrintable(ends));
        QVERIFY2(std::abs(right.x() - left.x()) > 1.6 && std::abs(right.x() - left.x()) < 2.0, qPrintable(ends));
    }

    // A grid whose boundary conditions are typed BCWall in the file,
    // imported into a Selka case: the types in the file are not read, so
    // only the one named like a wall is a wall and the others have no type.
    // File > Export > Input File... writes the wall's "--bc" section alone
    // and its box, after the usual line, says how many were left out.
    void untypedBoundariesLeftOutOfTheInputFile()
    {
        CSelkaSimulation* simulation = newSelkaCase();
        QVERIFY(simulation);
        const QString folder = path("typed");
        QVERIFY(QDir().mkpath(folder));
        const QString file = QDir(folder).filePath(QStringLiteral("box.cgns"));
        QVERIFY(writeMesh(file, {cubeZone(2, 0.0, {"inlet", "outlet", "side1", "side2", "LowerWall", "top"})}));
        QCOMPARE(importCgns(file), QStringList());
        CUnsBlock* block = onlyBlock(simulation);
        QVERIFY(block);
        QCOMPARE(block->getBCIdList().size(), 6);

        const QString target = QDir(folder).filePath(QStringLiteral("selka.inp"));
        CFileBrowser::setAnswerer([target](const QString&, const QString&) { return target; });
        QAction* exportInput = visibleMenuAction(m_window.get(), {"File", "Export", "Input File..."});
        QVERIFY(exportInput);
        QString title, text;
        QImage picture;
        {
            CKindAnswer<QMessageBox> box([&](QMessageBox* shown) {
                title = shown->windowTitle();
                text = shown->text();
                // Pictured with the test's folder as one of fixed name.
                shown->setText(QString(text).replace(m_dir.path(), QStringLiteral("/cases")));
                picture = shown->grab().toImage();
                shown->close();
            });
            exportInput->trigger();
            QTRY_VERIFY(!title.isEmpty());
        }
        CFileBrowser::setAnswerer(nullptr);
        QCOMPARE(title, QStringLiteral("Export Input File"));
        QCOMPARE(text, QStringLiteral("The input file was exported successfully %1\n"
                                      "5 boundary conditions were left out: they have no type.")
                           .arg(target));
        QFile written(target);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray input = written.readAll();
        QCOMPARE(input.count("--bc\n"), 1);
        QVERIFY(input.contains("\t-name LowerWall\n"));
        const QString mismatch = checkWidgetImage(picture, "app", "selka-export-untyped-bcs", kTolerance, kAllowedPixels);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // How much of the view the box from 'low' to 'high' takes, as the
    // larger of its two extents in normalised device coordinates (2 is the
    // whole view); 0 when a corner lies outside the view.
    double viewShare(const QVector3D& low, const QVector3D& high) const
    {
        const SCamera camera = viewer()->getCamera();
        const QMatrix4x4 toDevice = camera.projectionMatrix * camera.viewMatrix;
        float lowest[2] = {1e9f, 1e9f}, highest[2] = {-1e9f, -1e9f};
        for (int c = 0; c < 8; ++c) {
            const QVector3D p = toDevice.map(QVector3D(c & 1 ? high.x() : low.x(), c & 2 ? high.y() : low.y(),
                                                       c & 4 ? high.z() : low.z()));
            if (std::abs(p.x()) > 1.0f || std::abs(p.y()) > 1.0f)
                return 0.0;
            for (int a = 0; a < 2; ++a) {
                lowest[a] = std::min(lowest[a], p[a]);
                highest[a] = std::max(highest[a], p[a]);
            }
        }
        return double(std::max(highest[0] - lowest[0], highest[1] - lowest[1]));
    }

    // A cube grid of the edge, its sides the boundary conditions named.
    QString scaledCube(const QString& name, double edge, const QStringList& sides)
    {
        SMeshZone zone = cubeZone(2, 0.0, sides);
        for (QVector<double>* axis : {&zone.x, &zone.y, &zone.z})
            for (double& v : *axis)
                v *= edge;
        const QString file = path(name);
        return writeMesh(file, {zone}) ? file : QString();
    }

    // A case whose grid and boundary conditions are all hidden (none is a
    // wall) beside one that draws its wall: the view frames the drawn one
    // when it is imported, at View > Zoom > Zoom To Fit, and when the
    // hidden case's tab is closed.
    void fitFramesWhatIsDrawn()
    {
        const QString big = scaledCube(QStringLiteral("hidden-250.cgns"), 250.0, {"inlet", "outlet", "side"});
        const QString small =
            scaledCube(QStringLiteral("drawn-2.cgns"), 2.0, {"xmin", "xmax", "ymin", "ymax", "zmin", "wall"});
        QVERIFY(!big.isEmpty() && !small.isEmpty());
        CSelkaSimulation* hidden = newSelkaCase();
        QVERIFY(hidden);
        QCOMPARE(importCgns(big), QStringList());
        const qint64 view = m_window->getActiveViewId();
        QVERIFY(SelectableManager()->getVisibleSelectableList(view, hidden->getId(), 3).isEmpty());
        CSelkaSimulation* drawn = newSelkaCase();
        QVERIFY(drawn);
        QCOMPARE(importCgns(small), QStringList());
        QVERIFY(!SelectableManager()->getVisibleSelectableList(view, drawn->getId(), 3).isEmpty());
        // What it draws: its wall, the side z = 2.
        const QVector3D low(0, 0, 2), high(2, 2, 2);
        const auto framed = [&] { return viewShare(low, high); };
        QVERIFY2(framed() > 1.0, qPrintable(QString::number(framed())));

        QAction* fit = visibleMenuAction(m_window.get(), {"View", "Zoom", "Zoom To Fit"});
        QVERIFY(fit);
        for (int step = 0; step < 100 && framed() > 0.2; ++step)
            m_window->SlotZoomOut();
        QVERIFY(framed() > 0.0 && framed() <= 0.2);
        fit->trigger();
        QVERIFY2(framed() > 1.0, qPrintable(QString::number(framed())));
        for (QDockWidget* dock : m_window->findChildren<QDockWidget*>())
            dock->hide();
        viewer()->m_pOglDrawer->Redraw(false);
        QTest::qWait(300);
        const QString mismatch = checkWidgetImage(viewer()->m_pOglDrawer->grabFramebuffer(), "app",
                                                  "fit-drawn-beside-hidden", kTolerance, kAllowedPixels);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        // The hidden case's tab closed, as the user closes it: the view
        // frames what is left.
        for (int step = 0; step < 100 && framed() > 0.2; ++step)
            m_window->SlotZoomOut();
        QVERIFY(framed() > 0.0 && framed() <= 0.2);
        auto* tabs = m_window->findChild<CTabWidget*>(QStringLiteral("m_pSimulationTabList"));
        QVERIFY(tabs);
        {
            // "… data is not saved. Continue?": OK; "Close Simulation" (save
            // its display with another name?): Close.
            QTimer answers;
            answers.setInterval(10);
            connect(&answers, &QTimer::timeout, [] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                QAbstractButton* chosen = nullptr;
                for (QAbstractButton* button : box->buttons()) {
                    if (box->buttonRole(button) == QMessageBox::DestructiveRole)
                        chosen = button;
                    else if (box->buttonRole(button) == QMessageBox::AcceptRole && !chosen)
                        chosen = button;
                }
                if (chosen)
                    chosen->click();
            });
            answers.start();
            emit tabs->tabCloseRequested(tabs->m_pTabBar->m_listSimulationId.indexOf(hidden->getId()));
            QTest::qWait(200);
        }
        QCOMPARE(SimulationManager()->getSimulationsIdList(view), QVector<qint64>{drawn->getId()});
        QVERIFY2(framed() > 1.0, qPrintable(QString::number(framed())));
    }

    // Boundary conditions that are read but hidden (no "WALL" in their
    // names) draw nothing at first: the view fits the grid's box and the
    // status bar says how many are hidden and how to show them, which then
    // draws them.
    void hiddenBoundariesAreAnnounced()
    {
        CSelkaSimulation* simulation = newSelkaCase();
        QVERIFY(simulation);
        const QString file = path("edges.cgns");
        QVERIFY(writeMeshBases(file, {{"Base", 2, {planarZone(false)}}}));
        QCOMPARE(importCgns(file), QStringList());
        const qint64 view = m_window->getActiveViewId();
        QVERIFY(SelectableManager()->getVisibleSelectableList(view, simulation->getId(), 3).isEmpty());
        // The block is hidden as well, which the text says.
        const QVector<ISelectable*> blocks = SelectableManager()->getSelectableList(view, simulation->getId(), 1, false);
        QCOMPARE(blocks.size(), 1);
        QVERIFY(!blocks.first()->getVisible(false));
        QCOMPARE(m_window->statusBar()->currentMessage(),
                 QStringLiteral("The block and its 2 boundary conditions are hidden: select them in the items panel "
                                "and choose Display > Show to draw them."));
        // The lattice spans 0..1 in x and y: the view looks at its middle,
        // the lattice inside it and filling most of it.
        const SCamera camera = viewer()->getCamera();
        const QVector3D middle = camera.viewMatrix.map(QVector3D(0.5f, 0.5f, 0.0f));
        QVERIFY2(std::abs(camera.viewCenter.x() - middle.x()) < 1e-5
                     && std::abs(camera.viewCenter.y() - middle.y()) < 1e-5,
                 qPrintable(QStringLiteral("%1 %2").arg(camera.viewCenter.x()).arg(camera.viewCenter.y())));
        double extent[2] = {0, 0};
        for (int c = 0; c < 4; ++c) {
            const QVector3D p =
                (camera.projectionMatrix * camera.viewMatrix).map(QVector3D(float(c & 1), float(c >> 1), 0.0f));
            QVERIFY2(std::abs(p.x()) < 1 && std::abs(p.y()) < 1,
                     qPrintable(QStringLiteral("corner %1 at %2, %3").arg(c).arg(p.x()).arg(p.y())));
            extent[0] = std::max(extent[0], double(std::abs(p.x())));
            extent[1] = std::max(extent[1], double(std::abs(p.y())));
        }
        QVERIFY2(std::max(extent[0], extent[1]) > 0.8, qPrintable(QStringLiteral("%1 %2").arg(extent[0]).arg(extent[1])));

        const QVector<ISelectable*> faces = SelectableManager()->getSelectableList(view, simulation->getId(), 2, false);
        QCOMPARE(faces.size(), 2);
        SelectableManager()->selectOnly(view, simulation->getId(), faces);
        QAction* show = visibleMenuAction(m_window.get(), {"Display", "Show"});
        QVERIFY(show);
        show->trigger();
        QCOMPARE(SelectableManager()->getVisibleSelectableList(view, simulation->getId(), 2).size(), 2);

        // Said of this case, the text goes when another case's tab is the
        // active one.
        WidgetManager()->setStatusBar(QStringLiteral("of the first case"), simulation->getId());
        auto* tabs = m_window->findChild<QTabWidget*>(QStringLiteral("m_pSimulationTabList"));
        QVERIFY(tabs);
        const int first = tabs->currentIndex();
        QVERIFY(newSelkaCase());
        QVERIFY(tabs->currentIndex() != first);
        QCOMPARE(m_window->statusBar()->currentMessage(), QString());
    }
};

} // namespace tst_gl_cgnsleftout

using tst_gl_cgnsleftout::TestGlCgnsLeftOut;

QTEST_MAIN(TestGlCgnsLeftOut)
#include "tst_gl_cgnsleftout.moc"
