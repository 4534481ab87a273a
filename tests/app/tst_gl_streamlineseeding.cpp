// The streamline dock's seeding pages in the real main window under Xvfb, on
// two Plot3D blocks written as real files (a 10 x 20 x 30 block spanning X
// 0 ... 10 and Y -1 ... 1, and a small one inside that box) and a flat one:
// the segment, tube and rectangle seeds and outlines, the rectangle's
// extents against VTK's bounds of the same file, its sliders and edits, the
// computational plane's page and node seeds, the coordinate surface's
// lattice and previews, the seed guard, undo, and the outlines in the view
// against reference images.
#include "docks/internal/streamlinedockform.h"
#include "docks/streamlinedatadock.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/plot3d/support/drawerfit.h"
#include "modules/plot3d/support/importfixtures.h"
#include "modules/plot3d/support/plot3dfiles.h"
#include "modules/unstructured/cgns/cgnsunstructsimulation.h"
#include "render/curvedrawable.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "selectables/streamlineselectable.h"
#include "selectables/surfaceselectable.h"
#include "simulation/planeintersector.h"
#include "simulation/simulationmanager.h"
#include "support/boxcatcher.h"
#include "support/peers.h"
#include "support/widgetimage.h"
#include "support/windowfixture.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"
#include "widgets/rangeslider.h"
#include "widgets/singleslider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QtTest>

#include <cmath>

namespace tst_gl_streamlineseeding {

// Block 0: 10 x 20 x 30 nodes over X 0 ... 10, Y -1 ... 1, Z 0 ... 2.9 with a
// bend in Z; block 1: 4 x 4 x 4 nodes inside X 2 ... 5, Y -0.5 ... 0.5 and
// Z 3 ... 4.5.
const QVector<IVector3D> kDims = {IVector3D(10, 20, 30), IVector3D(4, 4, 4)};

// Indices count from zero, while the dock's spin boxes count from one, so a page index n is node n
// - 1 here. The same function writes the grid file and supplies the expected seeds, so a change
// here moves both together.
DVector3D node(int block, qint64 i, qint64 j, qint64 k)
{
    // The divisors are node counts less one, so the last node lands on the far edge: i = 9 gives X
    // = 10, j = 19 gives Y = 1. The bend divides by 171 = 9 * 19 and so adds at most 0.01, which
    // puts the highest node of this block at Z = 2.91.
    if (block == 0)
        return DVector3D(double(i) * 10.0 / 9.0, -1.0 + double(j) * 2.0 / 19.0,
                         0.1 * double(k) + 0.01 * double(i) * double(j) / 171.0);
    // With i, j and k running 0 ... 3, the last node is (5, 0.5, 4.5). This block therefore sets
    // the upper Z of the whole model, while block 0 sets the other five bounds.
    return DVector3D(2.0 + double(i), -0.5 + double(j) / 3.0, 3.0 + 0.5 * double(k));
}

// One block of 3 x 3 x 2 nodes all at Z = 5.
DVector3D flatNode(int, qint64 i, qint64 j, qint64)
{
    // The K index is ignored, so both K layers coincide. That gives the case a Z range of 5 ... 5,
    // the zero width that rectangleZeroWidth needs.
    return DVector3D(double(i), double(j), 5.0);
}

// Text with nine significant digits makes a failed comparison show all the seeds, and differences
// beyond the ninth digit do not count. No seeds give an empty string, which the data tables use to
// mean that nothing may be added.
QString seedsText(const QVector<DVector3D>& seeds)
{
    QStringList parts;
    for (const DVector3D& p : seeds)
        parts << QStringLiteral("(%1, %2, %3)").arg(p.x, 0, 'g', 9).arg(p.y, 0, 'g', 9).arg(p.z, 0, 'g', 9);
    return parts.join(QLatin1Char(' '));
}

// One window, one dock and one loaded case serve all the tests, and only the streamline is new for
// each. Texts, combo boxes and the undo list therefore carry over from test to test, so a test has
// to set whatever starting values it relies on.
class TestStreamlineSeeding : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // Holds the grid files. It has to last for the whole run, because rectangleExtents hands
    // blocks.x to an outside Python script long after the case was loaded.
    QTemporaryDir m_dir;
    // Passed by address when the modules are installed, and declared before the window so that it
    // is destroyed after it.
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_pWindow;
    // Found as a child of the main window, which owns it; the pointer is not to be deleted here
    // and is of no use once the window has closed.
    CStreamlineDataDock* m_pDock = nullptr;
    CPlot3DSimulation* m_pCase = nullptr;
    qint64 m_nViewId = -1;
    // The streamline of the running test, set by init and cleared by cleanup. Calling bindNew does
    // not change it, so a test that binds another streamline has to assign it where it goes on
    // using this member.
    CStreamlineSelectable* m_pStreamline = nullptr;
    QVector<ISimulation*> m_others;

    CStreamlineDockForm* ui() const { return m_pDock->ui; }

    // The double click is what makes the dock take the new streamline; init checks that it did.
    // The 64 is the same type value that cleanup asks the selectable manager for, so the two have
    // to stay equal or streamlines would be left over.
    CStreamlineSelectable* bindNew(ISimulation* simulation)
    {
        auto* streamline = new CStreamlineSelectable(64, simulation->getId(), m_nViewId, -1, true);
        streamline->doubleClicked();
        return streamline;
    }

    // The simulation joins the view before its file is loaded, so m_nViewId has to be set by then.
    // A null result stands for either failure, a file not written or one not loaded, and callers
    // verify it before use.
    CPlot3DSimulation* openCase(const QString& name, const QVector<IVector3D>& dims,
                                const plot3dfiles::NodeFunction& nodes)
    {
        const QString grid = m_dir.filePath(name);
        if (!plot3dfiles::writeGrid(grid, dims, nodes))
            return nullptr;
        auto* simulation = new CPlot3DSimulation;
        SimulationManager()->addSimulation(simulation, m_nViewId);
        if (!simulation->updateComputationalData(plot3dimport::gridPack(grid), CDataPack(), {}, false, false))
            return nullptr;
        return simulation;
    }

    // Asks the dock for its streamline rather than using m_pStreamline. After init the two are the
    // same; after a bare bindNew this follows the dock.
    QVector<DVector3D> seeds() const { return m_pDock->getStreamline()->getSeedList(); }

    // QLineEdit::setText does not emit editingFinished, so the signal is sent by hand to set off
    // what a finished edit does, such as clamping or redrawing the outline. Tests that call
    // setText alone leave that step out on purpose.
    void type(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        emit edit->editingFinished();
    }

    // Index 0 is the seed table, then 1 segment, 2 tube, 3 rectangle, 4 computational plane and 5
    // coordinate surface. A combo box reports a change only when its index really changes, so
    // choosing the current page again does not open it anew.
    void method(int index) { ui()->m_pSeedMethodCB->setCurrentIndex(index); }

    // computationalPlane compares the whole seed list after each of its adds, so the seeds of the
    // previous add have to be gone first.
    void clearSeeds()
    {
        for (qint64 id : m_pStreamline->getSeedIdList())
            m_pStreamline->removeSeedAtId(id);
    }

    // The list belongs to the shared case and holds steps from earlier tests too, so a test
    // compares the difference around its click and not the count itself.
    qint64 undoCount() const { return m_pCase->getUndoList().size(); }

    COpenGLDrawer* drawer() const { return m_pWindow->getOglViewerList().value(0)->m_pOglDrawer; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_dir.isValid());
        installProgramModules(m_config.path(), &m_gui);
        m_pWindow = showMainWindow(QSize(1200, 900));
        // The view id comes before openCase, which registers the simulation with this view, and
        // before init, which creates streamlines in it.
        m_nViewId = m_pWindow->getActiveViewId();
        m_pCase = openCase(QStringLiteral("blocks.x"), kDims, node);
        QVERIFY(m_pCase);
        SimulationManager()->setActiveSimulationId(m_nViewId, m_pCase->getId());
        m_pWindow->SlotActiveSimulationChanged();
        m_pDock = m_pWindow->findChild<CStreamlineDataDock*>();
        QVERIFY(m_pDock);
    }

    // Runs before each test, and before each row of a test with data. The comparison stops a test
    // early if the dock is still bound to something else, since its clicks would then seed the
    // wrong streamline.
    void init()
    {
        m_pStreamline = bindNew(m_pCase);
        QCOMPARE(m_pDock->getStreamline(), m_pStreamline);
    }

    void cleanup()
    {
        // Back to the table first, so that the next test's call of method() is a real change of
        // index and opens its page afresh.
        method(0);
        // The search is not tied to m_pCase or m_pStreamline, because some tests bind several
        // streamlines or bind one to another simulation. The result is kept in a local list, so
        // the removals below do not disturb the loop.
        const QVector<ISelectable*> streamlines = SelectableManager()->getSelectableList(m_nViewId, -1, 64, false);
        for (ISelectable* s : streamlines)
            if (dynamic_cast<CStreamlineSelectable*>(s))
                SelectableManager()->removeSelectable(s, true);
        m_pStreamline = nullptr;
        m_pDock->hideDock();
    }

    void cleanupTestCase()
    {
        closeProgramWindow(m_pWindow);
    }

    // ---- Segment -------------------------------------------------------------------

    // The page's first segment spans the model along X through the middle of
    // its box (X 0 ... 10, Y -1 ... 1, Z 0 ... 4.5), not -100 ... 100 along X,
    // where almost every seed would lie outside it; a segment typed stays.
    void segmentFirstSpansTheModel()
    {
        // These are the texts that count as an untouched segment. They are put back here, by plain
        // setText without a finished edit, so that the result does not depend on which tests ran
        // before.
        const QString untouched[6] = {"-100", "0", "0", "100", "0", "0"};
        QLineEdit* const edits[6] = {ui()->m_pXStartE, ui()->m_pYStartE, ui()->m_pZStartE,
                                     ui()->m_pXEndE,   ui()->m_pYEndE,   ui()->m_pZEndE};
        for (int i = 0; i < 6; ++i)
            edits[i]->setText(untouched[i]);
        method(1);
        QStringList texts;
        for (QLineEdit* e : edits)
            texts << e->text();
        // X runs from end to end; Y and Z sit at the middle of their ranges, (-1 + 1) / 2 = 0 and
        // (0 + 4.5) / 2 = 2.25. The 4.5 comes from the small block, so this also shows that the
        // box covers both blocks.
        QCOMPARE(texts, (QStringList{"0", "0", "2.25", "10", "0", "2.25"}));
        QCOMPARE(m_pDock->m_pPreviewCurve->getPointList(),
                 (QVector<DVector3D>{DVector3D(0, 0, 2.25), DVector3D(10, 0, 2.25)}));
        // Three seeds over a length of 10 include both ends, so the step is 10 / (3 - 1) = 5.
        ui()->m_pSegment_SeedingCountE->setText(QStringLiteral("3"));
        ui()->m_pSegmentAddSeeds->click();
        QCOMPARE(seedsText(seeds()), QStringLiteral("(0, 0, 2.25) (5, 0, 2.25) (10, 0, 2.25)"));

        // One changed text is enough to make the segment the user's own: opening the page again
        // then leaves the other five alone as well.
        type(ui()->m_pXEndE, QStringLiteral("7"));
        method(0);
        method(1);
        QCOMPARE(ui()->m_pXEndE->text(), QStringLiteral("7"));
        QCOMPARE(ui()->m_pXStartE->text(), QStringLiteral("0"));
    }

    // Counts below two, empty or not a number still give both ends of the segment, a fraction is
    // cut off, and a huge count is refused. An empty expected text marks the refused row, and
    // segment() derives the box title and the undo count from it.
    void segment_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("3") << "3" << "(0, 0, 0) (0, 0, 5) (0, 0, 10)";
        QTest::newRow("1") << "1" << "(0, 0, 0) (0, 0, 10)";
        QTest::newRow("0") << "0" << "(0, 0, 0) (0, 0, 10)";
        QTest::newRow("empty") << "" << "(0, 0, 0) (0, 0, 10)";
        // Cut to 3 rather than rounded to 4: four seeds would lie at Z 0, 3.33, 6.67 and 10.
        QTest::newRow("3.9") << "3.9" << "(0, 0, 0) (0, 0, 5) (0, 0, 10)";
        QTest::newRow("nan") << "nan" << "(0, 0, 0) (0, 0, 10)";
        QTest::newRow("1e300, refused") << "1e300" << "";
    }

    void segment()
    {
        QFETCH(QString, count);
        QFETCH(QString, expected);
        method(1);
        // All six coordinates are typed, so the segment is (0, 0, 0) to (0, 0, 10) whatever the
        // page held before.
        for (QLineEdit* e : {ui()->m_pXStartE, ui()->m_pYStartE, ui()->m_pZStartE, ui()->m_pXEndE, ui()->m_pYEndE})
            type(e, QStringLiteral("0"));
        type(ui()->m_pZEndE, QStringLiteral("10"));
        QCOMPARE(m_pDock->m_pPreviewCurve->getPointList(), (QVector<DVector3D>{DVector3D(0, 0, 0), DVector3D(0, 0, 10)}));
        ui()->m_pSegment_SeedingCountE->setText(count);
        // Taken after the typing, so the difference below belongs to the click alone.
        const qint64 before = undoCount();
        // In place before the click, so that a box raised during the add is caught; an accepted
        // count has to leave the list of titles empty.
        CBoxCatcher boxes;
        ui()->m_pSegmentAddSeeds->click();
        QCOMPARE(seedsText(seeds()), expected);
        QCOMPARE(boxes.m_titles, expected.isEmpty() ? QStringList{"Too many seeds"} : QStringList());
        // An add is a single undo step however many seeds it makes, and a refused one leaves no
        // step behind.
        QCOMPARE(undoCount(), before + (expected.isEmpty() ? 0 : 1));
        // The button adds, then the dock is back on the seed table.
        QCOMPARE(ui()->m_pSeedMethodCB->currentIndex(), 0);
    }

    // Return in the count switches to the table first, then adds; the
    // segment page keeps its texts.
    void segmentReturn()
    {
        method(1);
        type(ui()->m_pXEndE, QStringLiteral("2"));
        ui()->m_pSegment_SeedingCountE->setText(QStringLiteral("2"));
        QSignalSpy pages(ui()->m_pSeedMethodCB, QOverload<int>::of(&QComboBox::currentIndexChanged));
        // A real key press, unlike type(): QLineEdit answers Return with both returnPressed and
        // editingFinished, so whatever hangs on either signal takes part.
        QTest::keyClick(ui()->m_pSegment_SeedingCountE, Qt::Key_Return);
        QCOMPARE(pages.count(), 1);
        QCOMPARE(ui()->m_pSeedMethodCB->currentIndex(), 0);
        // Two seeds and not four: Return and the change of page together may lead to just one add.
        QCOMPARE(seeds().size(), 2);
        QCOMPARE(ui()->m_pXEndE->text(), QStringLiteral("2"));
        QCOMPARE(ui()->m_pSeedTable->rowCount(), 2);
    }

    // ---- Tube ------------------------------------------------------------------------

    void tube_data()
    {
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QString>("centre");
        QTest::addColumn<QString>("radius");
        QTest::addColumn<QString>("tubes");
        QTest::addColumn<QString>("perTube");
        QTest::addColumn<QVector<DVector3D>>("expected");
        // The cosine of a quarter turn and the sine of a half turn are not exactly zero in
        // floating point. The expected seeds carry these tiny remainders in single precision, far
        // below the tolerance that tube() applies.
        const float c = float(std::cos(kHalfPi)), s1 = float(std::sin(kPiD)), c3 = float(std::cos(3 * kHalfPi));
        // The centre comes first, then the ring at angles of 360 / 4 = 90 degrees, starting along
        // u and turning towards v. For this normal u is X and v is Y, and the count is 1 * 4 + 1 =
        // 5.
        QTest::newRow("normal z, four a ring")
            << "0 0 1" << "0 0 0" << "1" << "1" << "4"
            << QVector<DVector3D>{DVector3D(0, 0, 0), DVector3D(1, 0, 0), DVector3D(double(c), 1, 0),
                                  DVector3D(-1, double(s1), 0), DVector3D(double(c3), -1, 0)};
        QTest::newRow("normal x with commas: u = -z, v = y")
            << "1,0,0" << "0 0 0" << "1" << "1" << "2"
            << QVector<DVector3D>{DVector3D(0, 0, 0), DVector3D(0, 0, -1), DVector3D(0, double(s1), 1)};
        // An incomplete normal is not an error but falls back to the X axis. There u is -Z, so the
        // one ring seed lies at (1, 1, 1 - 1) = (1, 1, 0).
        QTest::newRow("two numbers mean (1, 0, 0)")
            << "1 0" << "1 1 1" << "1" << "1" << "1" << QVector<DVector3D>{DVector3D(1, 1, 1), DVector3D(1, 1, 0)};
        QTest::newRow("normal y: u = -z, v = -x")
            << "0 1 0" << "0 0 0" << "1" << "1" << "4"
            << QVector<DVector3D>{DVector3D(0, 0, 0), DVector3D(0, 0, -1), DVector3D(-1, 0, double(c)),
                                  DVector3D(double(-s1), 0, 1), DVector3D(1, 0, double(c3))};
        // 0 * 4 + 1 = 1 seed: the centre is added even when there are no rings.
        QTest::newRow("no sub-tubes: the centre") << "0 0 1" << "1 2 3" << "1" << "0" << "4"
                                                  << QVector<DVector3D>{DVector3D(1, 2, 3)};
        // A normal of zero length defines no plane, so it is handled like unreadable text: no
        // seeds, and the outline stays as it was. Neither falls back to the X axis as two numbers
        // do.
        QTest::newRow("zero normal: nothing") << "0 0 0" << "0 0 0" << "1" << "1" << "4" << QVector<DVector3D>{};
        QTest::newRow("unreadable normal: nothing") << "a b" << "0 0 0" << "1" << "1" << "4" << QVector<DVector3D>{};
    }

    void tube()
    {
        QFETCH(QString, normal);
        QFETCH(QString, centre);
        QFETCH(QString, radius);
        QFETCH(QString, tubes);
        QFETCH(QString, perTube);
        QFETCH(QVector<DVector3D>, expected);
        method(2);
        // A readable outline first: an unreadable axis keeps it.
        type(ui()->m_pTubePlaneNormalE, QStringLiteral("0 0 1"));
        type(ui()->m_pTubeCenterPointE, QStringLiteral("0 0 0"));
        // A radius that no data row uses, so an outline that was kept can be told from one drawn
        // anew with the row's radius of 1.
        type(ui()->m_pTubeRadiusE, QStringLiteral("3"));
        const QVector<DVector3D> outline = m_pDock->m_pPreviewCurve->getPointList();
        // One point per degree, beginning at angle 0 along u: (0 + 3, 0, 0) for the Z normal.
        QCOMPARE(outline.size(), 360);
        QCOMPARE(outline[0], DVector3D(3, 0, 0));
        // The normal is typed before the centre and radius, so in the rows without seeds those
        // later edits also meet a bad axis and have to leave the outline alone.
        type(ui()->m_pTubePlaneNormalE, normal);
        type(ui()->m_pTubeCenterPointE, centre);
        type(ui()->m_pTubeRadiusE, radius);
        type(ui()->m_pTubeSubTubesE, tubes);
        type(ui()->m_pSeedsPerTubeE, perTube);
        if (expected.isEmpty())
            QCOMPARE(m_pDock->m_pPreviewCurve->getPointList(), outline);
        ui()->m_pTubeAddSeedsB->click();
        const QVector<DVector3D> got = m_pStreamline->getSeedList();
        // QCOMPARE leaves the test when the sizes differ, so the loop below cannot index past the
        // end of the expected list.
        QCOMPARE(got.size(), expected.size());
        for (int n = 0; n < got.size(); ++n)
            for (int a = 0; a < 3; ++a)
                QVERIFY2(std::fabs(got[n][a] - expected[n][a]) < 1e-6,
                         qPrintable(QStringLiteral("seed %1: %2").arg(n).arg(seedsText(got))));
        // Single precision: every coordinate is a float.
        for (const DVector3D& p : got)
            for (int a = 0; a < 3; ++a)
                QCOMPARE(double(float(p[a])), p[a]);
    }

    // Two sub-tubes of radius 2 with three seeds a ring: seven seeds, rings of
    // radius 1 and 2; the guard sees S·P + 1, saturated for huge counts.
    void tubeRingsAndGuard()
    {
        method(2);
        type(ui()->m_pTubePlaneNormalE, QStringLiteral("0 0 1"));
        type(ui()->m_pTubeCenterPointE, QStringLiteral("0 0 0"));
        // Plain setText, with no finished edit reported: the add has to take its radius and counts
        // from the texts as they stand at the click.
        ui()->m_pTubeRadiusE->setText(QStringLiteral("2"));
        ui()->m_pTubeSubTubesE->setText(QStringLiteral("2"));
        ui()->m_pSeedsPerTubeE->setText(QStringLiteral("3"));
        ui()->m_pTubeAddSeedsB->click();
        const QVector<DVector3D> got = m_pStreamline->getSeedList();
        QCOMPARE(got.size(), 7);
        // Seed 0 is the centre and is left out. Seeds 1 ... 3 lie on the inner ring at 2 * 1 / 2 =
        // 1, and seeds 4 ... 6 on the outer one at 2 * 2 / 2 = 2.
        for (int n = 1; n < 7; ++n)
            QVERIFY(std::fabs(std::hypot(got[n].x, got[n].y) - (n <= 3 ? 1.0 : 2.0)) < 1e-6);
        method(2);
        ui()->m_pTubeSubTubesE->setText(QStringLiteral("300"));
        ui()->m_pSeedsPerTubeE->setText(QStringLiteral("300"));
        {
            // 300 * 300 + 1 = 90001 seeds lead to a question rather than a refusal, and it is
            // answered with No here. The block ends the catcher's life before the next one is
            // made.
            CBoxCatcher boxes(QMessageBox::No);
            ui()->m_pTubeAddSeedsB->click();
            QCOMPARE(boxes.m_titles, QStringList{"Many seeds"});
            QVERIFY(boxes.text().startsWith(QStringLiteral("You are about to create 90001 seeds.")));
        }
        method(2);
        // The product would be 2 to the power 80. Wrapped to 64 bits it would be 0, and with the
        // centre added a harmless looking 1; saturated, it stays at the largest signed 64-bit
        // value and is refused.
        ui()->m_pTubeSubTubesE->setText(QString::number(1LL << 40));
        ui()->m_pSeedsPerTubeE->setText(QString::number(1LL << 40));
        {
            CBoxCatcher boxes;
            ui()->m_pTubeAddSeedsB->click();
            QCOMPARE(boxes.m_titles, QStringList{"Too many seeds"});
            QVERIFY(boxes.text().startsWith(QStringLiteral("Refusing to create 9223372036854775807 seeds")));
        }
        // Still the seven seeds of the first add, so neither the answer No nor the refusal added
        // any.
        QCOMPARE(m_pStreamline->getSeedCount(), 7LL);
    }

    // ---- Rectangle ---------------------------------------------------------------------

    void rectangle_data()
    {
        // The plane index is 0 for XY, 1 for XZ and 2 for YZ, in the order of the axes table in
        // rectangleExtents. As in segment_data, an empty expected text means that nothing is
        // added.
        QTest::addColumn<int>("plane");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("expected");
        // The step is the length divided by the count, 1 / 2 = 0.5, so the start edge is seeded
        // and the end edge at 1 is not. The M direction runs fastest.
        QTest::newRow("XY") << 0 << "2" << "(0, 0, 5) (0.5, 0, 5) (0, 0.5, 5) (0.5, 0.5, 5)";
        // Here M is Y, N is Z and the constant 5 is X. Y changes first from seed to seed.
        QTest::newRow("YZ") << 2 << "2" << "(5, 0, 0) (5, 0.5, 0) (5, 0, 0.5) (5, 0.5, 0.5)";
        QTest::newRow("rows 0") << 0 << "0" << "";
        // A fraction is refused here, whereas the segment page cuts 3.9 down to 3.
        QTest::newRow("rows 2.5") << 0 << "2.5" << "";
    }

    void rectangle()
    {
        QFETCH(int, plane);
        QFETCH(QString, rows);
        QFETCH(QString, expected);
        method(3);
        // The plane is chosen before the values are written, because switching planes fills the
        // edits with initial values of its own.
        ui()->m_pChoosePlaneCB->setCurrentIndex(plane);
        for (QLineEdit* e : {ui()->m_pMDirectionStartE_2, ui()->m_pNDirectionStartE_2})
            e->setText(QStringLiteral("0"));
        for (QLineEdit* e : {ui()->m_pMDirectionEndE_2, ui()->m_pNDirectionEndE_2})
            e->setText(QStringLiteral("1"));
        ui()->m_pConstantDirE->setText(QStringLiteral("5"));
        ui()->m_pRectangleNRowsE->setText(rows);
        ui()->m_pRectangleNColsE->setText(QStringLiteral("2"));
        const qint64 before = undoCount();
        ui()->m_pRectangeAddSeedsB->click();
        QCOMPARE(seedsText(seeds()), expected);
        QCOMPARE(undoCount(), before + (expected.isEmpty() ? 0 : 1));
        QCOMPARE(ui()->m_pSeedTable->rowCount(), expected.isEmpty() ? 0 : 4);
        // The combo box is shared with later tests, which would otherwise open the page on the
        // plane of this row.
        ui()->m_pChoosePlaneCB->setCurrentIndex(0);
    }

    // The extents along X, Y and Z are VTK's bounds of the same file; the
    // initial values, the clamping edits and the sliders' reports.
    void rectangleExtents()
    {
        REQUIRE_PYTHON_MODULES("vtk");
        QProcess python;
        // The script reads the same file with VTK and prints the points of each block as JSON.
        // That makes the reference independent of this program's own reader and of node().
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/plot3d/vtk_plot3d_grid.py"),
                      m_dir.filePath(QStringLiteral("blocks.x"))});
        QVERIFY(python.waitForFinished(120000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        // Started inside out, so the first point replaces both ends on each axis.
        double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
        const QJsonArray blocks =
            QJsonDocument::fromJson(python.readAllStandardOutput()).object().value(QStringLiteral("blocks")).toArray();
        // Output that is not valid JSON ends up as an empty array here. Without this check the
        // loops below would run over nothing and leave the bounds inside out.
        QCOMPARE(blocks.size(), 2);
        for (const QJsonValue& block : blocks)
            for (const QJsonValue& point : block.toObject().value(QStringLiteral("points")).toArray())
                for (int a = 0; a < 3; ++a) {
                    lo[a] = std::min(lo[a], point.toArray()[a].toDouble());
                    hi[a] = std::max(hi[a], point.toArray()[a].toDouble());
                }
        method(3);
        // Relative to the expected value but never tighter than 1e-12, since some bounds are 0 and
        // a purely relative tolerance would then allow no difference.
        const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-12 * std::max(1.0, std::fabs(b)); };
        // One row per plane, holding the axes of M, N and the constant direction; row 1, for
        // example, is XZ with Y constant.
        const int axes[3][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}};
        // Counting down ends on XY, the plane that the checks after the loop describe.
        for (int plane = 2; plane >= 0; --plane) {
            ui()->m_pChoosePlaneCB->setCurrentIndex(plane);
            const QPointF e[3] = {m_pDock->m_RectMRange, m_pDock->m_RectNRange, m_pDock->m_RectConstRange};
            for (int a = 0; a < 3; ++a)
                QVERIFY2(near(e[a].x(), lo[axes[plane][a]]) && near(e[a].y(), hi[axes[plane][a]]),
                         qPrintable(QStringLiteral("plane %1 axis %2: %3 %4").arg(plane).arg(a).arg(e[a].x()).arg(e[a].y())));
        }
        // XY: M = X over 0 ... 10, N = Y over -1 ... 1, Z over 0 ... 4.5.
        QCOMPARE(ui()->m_pMDirectionStartE_2->text(), QStringLiteral("2.5"));
        // The initial rectangle covers the middle half of each range: X runs from 0 + 10 / 4 = 2.5
        // to 7.5 and Y from -1 + 2 / 4 = -0.5 to 0.5. The constant value is the midpoint, 2.25.
        QCOMPARE(ui()->m_pMDirectionEndE_2->text(), QStringLiteral("7.5"));
        QCOMPARE(ui()->m_pNDirectionStartE_2->text(), QStringLiteral("-0.5"));
        QCOMPARE(ui()->m_pNDirectionEndE_2->text(), QStringLiteral("0.5"));
        QCOMPARE(ui()->m_pConstantDirE->text(), QStringLiteral("2.25"));
        QCOMPARE(ui()->m_pConstDirectionEndE->text(), QStringLiteral("4.5"));
        QCOMPARE(ui()->m_pMDirectionRSlider->getHandleValue(1), 7.5);
        // The four corners start at the end of M and the start of N and go round in order. The
        // first one is not repeated at the end.
        QCOMPARE(m_pDock->m_pPreviewCurve->getPointList(),
                 (QVector<DVector3D>{DVector3D(7.5, -0.5, 2.25), DVector3D(7.5, 0.5, 2.25), DVector3D(2.5, 0.5, 2.25),
                                     DVector3D(2.5, -0.5, 2.25)}));
        // Typed values clamp to the extent and to the other handle.
        type(ui()->m_pMDirectionEndE_2, QStringLiteral("12"));
        QCOMPARE(ui()->m_pMDirectionEndE_2->text(), QStringLiteral("10.00"));
        QCOMPARE(ui()->m_pMDirectionRSlider->getHandleValue(1), 10.0);
        type(ui()->m_pMDirectionStartE_2, QStringLiteral("-3"));
        QCOMPARE(ui()->m_pMDirectionStartE_2->text(), QStringLiteral("0.00"));
        type(ui()->m_pMDirectionEndE_2, QStringLiteral("7"));
        // 9 lies inside the extent of 0 ... 10 but beyond the end value 7, so the start stops at
        // the other handle and the two cannot cross.
        type(ui()->m_pMDirectionStartE_2, QStringLiteral("9"));
        QCOMPARE(ui()->m_pMDirectionStartE_2->text(), QStringLiteral("7.00"));
        type(ui()->m_pConstantDirE, QStringLiteral("9"));
        QCOMPARE(ui()->m_pConstantDirE->text(), QStringLiteral("4.5000"));
        QCOMPARE(ui()->m_pRectConstRSlider->getHandleValue(0), 4.5);
        // Several preparations of the page, then one drag: one update.
        for (int n = 0; n < 3; ++n) {
            method(0);
            method(3);
        }
        QSignalSpy edits(ui()->m_pConstantDirE, &QLineEdit::textChanged);
        // Emitting the slider's signal directly stands for a drag. The text shows two decimals, so
        // 1.234 becomes 1.23, and that rounded value is the one seeded below.
        emit ui()->m_pRectConstRSlider->Changed(1.234);
        QCOMPARE(edits.count(), 1);
        QCOMPARE(ui()->m_pConstantDirE->text(), QStringLiteral("1.23"));
        QSignalSpy starts(ui()->m_pMDirectionStartE_2, &QLineEdit::textChanged);
        emit ui()->m_pMDirectionRSlider->MinValueChanged(3.0);
        QCOMPARE(starts.count(), 1);
        QCOMPARE(ui()->m_pMDirectionStartE_2->text(), QStringLiteral("3.00"));
        // After an add the page is back at its initial values; the segment page keeps its texts.
        type(ui()->m_pXEndE, QStringLiteral("4"));
        ui()->m_pRectangleNRowsE->setText(QStringLiteral("1"));
        ui()->m_pRectangleNColsE->setText(QStringLiteral("1"));
        ui()->m_pRectangeAddSeedsB->click();
        // One row and one column give a single seed at the start corner of the rectangle. The
        // constant is read from the rounded text and passes through single precision, hence 1.23f
        // instead of 1.234.
        QCOMPARE(seeds(), (QVector<DVector3D>{DVector3D(3, -0.5, double(1.23f))}));
        QCOMPARE(ui()->m_pMDirectionStartE_2->text(), QStringLiteral("2.5"));
        QCOMPARE(ui()->m_pConstantDirE->text(), QStringLiteral("2.25"));
        QCOMPARE(ui()->m_pXEndE->text(), QStringLiteral("4"));
    }

    // A case flat in Z: the constant direction has no width; its slider and
    // edits are disabled and show the single value.
    void rectangleZeroWidth()
    {
        CPlot3DSimulation* flat = openCase(QStringLiteral("flat.x"), {IVector3D(3, 3, 2)}, flatNode);
        QVERIFY(flat);
        m_others << flat;
        // The result is not kept in m_pStreamline, which stays on the blocks' streamline; the dock
        // now takes its ranges from the flat case.
        bindNew(flat);
        method(3);
        QCOMPARE(m_pDock->m_RectConstRange, QPointF(5, 5));
        QVERIFY(!ui()->m_pRectConstRSlider->isEnabled());
        QVERIFY(!ui()->m_pConstDirectionStartE->isEnabled());
        QCOMPARE(ui()->m_pConstDirectionStartE->text(), QStringLiteral("5.00"));
        QCOMPARE(ui()->m_pConstDirectionEndE->text(), QStringLiteral("5.00"));
        QCOMPARE(ui()->m_pConstantDirE->text(), QStringLiteral("5.00"));
        // X still runs 0 ... 2, so only the direction without width may be disabled, not the whole
        // page.
        QVERIFY(ui()->m_pMDirectionRSlider->isEnabled());
        // Back on the blocks: every direction has a width again.
        bindNew(m_pCase);
        // The same widgets serve both cases, so the disabled state left by the flat one has to be
        // undone when a range with width returns.
        method(3);
        QVERIFY(ui()->m_pRectConstRSlider->isEnabled());
        QVERIFY(ui()->m_pConstDirectionStartE->isEnabled());
    }

    // ---- Computational plane -------------------------------------------------------

    void computationalPlane()
    {
        // Set before the page opens, because the combo box is shared and another test may have
        // left a different direction in it.
        ui()->m_pCPConstantDirectionCB->setCurrentIndex(0);
        method(4);
        QCOMPARE(ui()->m_pCPZoneCB->count(), 2);
        QCOMPARE(ui()->m_pCPConstantValueSB->minimum(), 1);
        QCOMPARE(ui()->m_pCPConstantValueSB->maximum(), 10);
        QCOMPARE(ui()->m_pCPConstantValueSB->value(), 1);
        QCOMPARE(ui()->m_pCPLimitOneUpperSB->maximum(), 20);
        QCOMPARE(ui()->m_pCPLimitOneUpperSB->value(), 20);
        QCOMPARE(ui()->m_pCPLimitTwoUpperSB->value(), 30);
        // The initial increments equal the node counts, so after index 1 the next step, 1 + 20 =
        // 21, is already past the end and becomes the last node. That is why the first add gives
        // just the four corners.
        QCOMPARE(ui()->m_pCPIncrementOneSB->value(), 20);
        QCOMPARE(ui()->m_pCPIncrementTwoSB->value(), 30);
        QCOMPARE(ui()->m_pCPLimitOneT->text(), QStringLiteral("Limit J"));
        QVERIFY(m_pDock->m_pCompPlanePreview);
        QVERIFY(m_pDock->m_pCompPlanePreview->getVisible(false));
        // The four corners at I = 1, K fastest.
        const qint64 before = undoCount();
        ui()->m_pCPAddSeedB->click();
        QCOMPARE(seeds(), (QVector<DVector3D>{node(0, 0, 0, 0), node(0, 0, 0, 29), node(0, 0, 19, 0),
                                              node(0, 0, 19, 29)}));
        QCOMPARE(undoCount(), before + 1);
        // Constant K at 5 with increments 4 (I) and 5 (J): 15 seeds, I outermost.
        clearSeeds();
        ui()->m_pCPConstantDirectionCB->setCurrentIndex(2);
        QCOMPARE(ui()->m_pCPIncrementOneT->text(), QStringLiteral("Increment I"));
        QCOMPARE(ui()->m_pCPIncrementTwoT->text(), QStringLiteral("Increment J"));
        QCOMPARE(ui()->m_pCPLimitOneT->text(), QStringLiteral("Limit I"));
        QCOMPARE(ui()->m_pCPLimitTwoT->text(), QStringLiteral("Limit J"));
        QCOMPARE(ui()->m_pCPConstantValueSB->maximum(), 30);
        ui()->m_pCPConstantValueSB->setValue(5);
        // Spin box, slider and preview show the same index, so a change to one has to reach the
        // other two.
        QCOMPARE(ui()->m_pCPConstantValueS->value(), 5);
        QCOMPARE(m_pDock->m_pCompPlanePreview->getConstantValue(DIRECTION_K), 5LL);
        ui()->m_pCPIncrementOneSB->setValue(4);
        ui()->m_pCPIncrementTwoSB->setValue(5);
        ui()->m_pCPAddSeedB->click();
        QVector<DVector3D> expected;
        for (qint64 i : {1, 5, 9})
            for (qint64 j : {1, 6, 11, 16, 20})
                expected << node(0, i - 1, j - 1, 4);
        QCOMPARE(seedsText(seeds()), seedsText(expected));
        // Limits 3 ... 7 in I with increment 2; increment 1 in J: every node once.
        clearSeeds();
        ui()->m_pCPLimitOneLowerSB->setValue(3);
        ui()->m_pCPLimitOneUpperSB->setValue(7);
        QCOMPARE(ui()->m_pCPLimitOneRS->getHandleValue(0), 3.0);
        // The bounds count from one like the spin boxes. K is 1 ... 1 and not 5 because the add
        // before this sent the constant index back to 1, although the direction stayed at K; the
        // expected seeds therefore use k = 0.
        QCOMPARE(m_pDock->m_pCompPlanePreview->getIJKMin(), IVector3D(3, 1, 1));
        QCOMPARE(m_pDock->m_pCompPlanePreview->getIJKMax(), IVector3D(7, 20, 1));
        ui()->m_pCPIncrementOneSB->setValue(2);
        ui()->m_pCPIncrementTwoSB->setValue(1);
        ui()->m_pCPAddSeedB->click();
        expected.clear();
        // 3 * 20 = 60 seeds. With an increment of 1 the step past node 20 may not put a second
        // seed on it.
        for (qint64 i : {3, 5, 7})
            for (qint64 j = 1; j <= 20; ++j)
                expected << node(0, i - 1, j - 1, 0);
        QCOMPARE(seedsText(seeds()), seedsText(expected));
    }

    // Seeding the second zone at constant index 3: the refresh returns the
    // page to the first zone at index 1; the guard sees the node product.
    void computationalPlaneRefresh()
    {
        ui()->m_pCPConstantDirectionCB->setCurrentIndex(0);
        method(4);
        ui()->m_pCPZoneCB->setCurrentIndex(1);
        QCOMPARE(ui()->m_pCPConstantValueSB->maximum(), 4);
        ui()->m_pCPConstantValueSB->setValue(3);
        ui()->m_pCPAddSeedB->click();
        // Constant index 3 is i = 2, so the seeds lie at X = 2 + 2 = 4, on the four corners of the
        // small block's J-K face there.
        QCOMPARE(seeds(), (QVector<DVector3D>{node(1, 2, 0, 0), node(1, 2, 0, 3), node(1, 2, 3, 0),
                                              node(1, 2, 3, 3)}));
        // The add itself causes the refresh, so the limits have to return to the 10 nodes of the
        // first zone together with the zone, or the spin box would keep the small block's maximum
        // of 4.
        QCOMPARE(ui()->m_pCPZoneCB->currentIndex(), 0);
        QCOMPARE(ui()->m_pCPConstantValueSB->value(), 1);
        QCOMPARE(ui()->m_pCPConstantValueSB->maximum(), 10);
        // Unstructured: no preview.
        m_pDock->destroyPreviewSelectables();
        auto* unstructured = new CCgnsUnstructSimulation;
        SimulationManager()->addSimulation(unstructured, m_nViewId);
        m_others << unstructured;
        bindNew(unstructured);
        // Called directly after the old previews were destroyed, so a preview found afterwards
        // could only come from this call.
        m_pDock->drawSurface();
        QVERIFY(!m_pDock->m_pCompPlanePreview);
    }

    // ---- Coordinate surface ----------------------------------------------------------

    void coordinateSurface_data()
    {
        // For a Z normal the rows run along Y and the columns along X, columns fastest. Counts of
        // 0, 1 or no text each mean a single line at the low edge, so no row of this table is
        // refused.
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("expected");
        // Both edges are included, unlike on the rectangle page: three columns over X 0 ... 10
        // step by 10 / (3 - 1) = 5.
        QTest::newRow("rows 2, columns 3")
            << "2" << "3" << "(0, -1, 0.5) (5, -1, 0.5) (10, -1, 0.5) (0, 1, 0.5) (5, 1, 0.5) (10, 1, 0.5)";
        QTest::newRow("rows 0") << "0" << "2" << "(0, -1, 0.5) (10, -1, 0.5)";
        QTest::newRow("rows 1") << "1" << "2" << "(0, -1, 0.5) (10, -1, 0.5)";
        QTest::newRow("columns empty") << "2" << "" << "(0, -1, 0.5) (0, 1, 0.5)";
    }

    void coordinateSurface()
    {
        QFETCH(QString, rows);
        QFETCH(QString, columns);
        QFETCH(QString, expected);
        method(5);
        ui()->m_pSSPlaneCB->setCurrentIndex(2);
        type(ui()->m_pSSPlaneCurE, QStringLiteral("0.5"));
        ui()->m_pSSRowsE->setText(rows);
        ui()->m_pSSColsE->setText(columns);
        const qint64 before = undoCount();
        ui()->m_pSSAddSeedsB->click();
        QCOMPARE(seedsText(seeds()), expected);
        // Each row of the table adds at least two seeds, so one undo step is expected throughout.
        QCOMPARE(undoCount(), before + 1);
    }

    void coordinateSurfaceRange()
    {
        method(5);
        QCOMPARE(ui()->m_pSSPlaneCB->currentIndex(), 0);
        QCOMPARE(ui()->m_pSSPlaneMinE->text(), QStringLiteral("0"));
        QCOMPARE(ui()->m_pSSPlaneMaxE->text(), QStringLiteral("10"));
        // The start value is the point of the range closest to 0, which for X 0 ... 10 is the
        // lower end itself.
        QCOMPARE(ui()->m_pSSPlaneCurE->text(), QStringLiteral("0"));
        ui()->m_pSSPlaneCB->setCurrentIndex(1);
        QCOMPARE(ui()->m_pSSPlaneMinE->text(), QStringLiteral("-1"));
        // Beyond the range: clamped, and the slider follows; the preview cuts there.
        type(ui()->m_pSSPlaneCurE, QStringLiteral("7"));
        // Y ends at 1, so the 7 becomes 1; the slider and the preview's cutting plane have to take
        // the clamped value, not the one typed.
        QCOMPARE(ui()->m_pSSPlaneCurE->text(), QStringLiteral("1"));
        QCOMPARE(ui()->m_pSSPlaneSlider->getHandleValue(0), 1.0);
        QVERIFY(m_pDock->m_pCoordSurfacePreview);
        QCOMPARE(m_pDock->m_pCoordSurfacePreview->getIntersector()->m_planeNormal, DVector3D(0, 1, 0));
        QCOMPARE(m_pDock->m_pCoordSurfacePreview->getIntersector()->m_dPlaneOffset, 1.0);
        emit ui()->m_pSSPlaneSlider->Changed(-0.25);
        QCOMPARE(ui()->m_pSSPlaneCurE->text(), QStringLiteral("-0.25"));
        // The same streamline again keeps normal and value.
        m_pStreamline->doubleClicked();
        // The dock remembers the page's settings for as long as the streamline is the same one, so
        // a second double click may not reset them.
        method(5);
        QCOMPARE(ui()->m_pSSPlaneCB->currentIndex(), 1);
        QCOMPARE(ui()->m_pSSPlaneCurE->text(), QStringLiteral("-0.25"));
        // Another streamline: X, and the value nearest 0 (0 lies inside).
        m_pStreamline = bindNew(m_pCase);
        method(5);
        QCOMPARE(ui()->m_pSSPlaneCB->currentIndex(), 0);
        QCOMPARE(ui()->m_pSSPlaneCurE->text(), QStringLiteral("0"));
        // Previews: 4 to 5 swaps them; "Show Seeding Surface" off shows none.
        method(4);
        // The previews of both pages exist side by side and are shown or hidden with the page,
        // which is why the checks ask for visibility and not for a null pointer.
        QVERIFY(m_pDock->m_pCompPlanePreview->getVisible(false));
        method(5);
        QVERIFY(!m_pDock->m_pCompPlanePreview->getVisible(false));
        QVERIFY(m_pDock->m_pCoordSurfacePreview->getVisible(false));
        ui()->m_pShowSeedingSurfaceCB->setChecked(false);
        QVERIFY(!m_pDock->m_pCoordSurfacePreview->getVisible(false));
        QVERIFY(!m_pDock->m_pCompPlanePreview->getVisible(false));
    }

    // ---- Images ----------------------------------------------------------------------

    void previewImages_data()
    {
        // The low and high corners are the box that the camera is fitted to, not values for the
        // page. They have to match the geometry that previewImages sets up, or the outline would
        // be off centre or cut off.
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("name");
        QTest::addColumn<DVector3D>("low");
        QTest::addColumn<DVector3D>("high");
        QTest::newRow("segment") << 1 << "streamline-seeding-segment" << DVector3D(1, -1, 0) << DVector3D(9, 1, 4);
        // The outline typed in previewImages has centre (5, 0, 2), radius 1.5 and normal X, so it
        // spans Y -1.5 ... 1.5 and Z 0.5 ... 3.5 at X = 5.
        QTest::newRow("tube") << 2 << "streamline-seeding-tube" << DVector3D(5, -1.5, 0.5) << DVector3D(5, 1.5, 3.5);
        // The box equals the page's initial rectangle, since previewImages types nothing on that
        // page.
        QTest::newRow("rectangle") << 3 << "streamline-seeding-rectangle" << DVector3D(2.5, -0.5, 2.25)
                                   << DVector3D(7.5, 0.5, 2.25);
        // The plane lies at I = 5, that is X = 4 * 10 / 9 = 4.44, so a thin box from 4.4 to 4.5
        // holds it.
        QTest::newRow("computational plane") << 4 << "streamline-seeding-plane" << DVector3D(4.4, -1, 0)
                                             << DVector3D(4.5, 1, 2.9);
        QTest::newRow("coordinate surface") << 5 << "streamline-seeding-surface" << DVector3D(5, -1, 0)
                                            << DVector3D(5, 1, 2.9);
    }

    // The yellow outlines, the limited wireframe plane and the coordinate
    // surface's cut in the view, the dock floating beside it.
    void previewImages()
    {
        QFETCH(int, page);
        QFETCH(QString, name);
        QFETCH(DVector3D, low);
        QFETCH(DVector3D, high);
        // Only the previews: the blocks' faces hidden.
        for (qint64 mask : {8, 16})
            for (ISelectable* s : SelectableManager()->getSelectableList(m_nViewId, m_pCase->getId(), mask, false))
                s->setVisible(false, false);
        // The segment and tube texts are filled in for each row before the page opens, so its
        // outline is drawn from them and not from what an earlier test left.
        type(ui()->m_pXStartE, QStringLiteral("1"));
        type(ui()->m_pYStartE, QStringLiteral("-1"));
        type(ui()->m_pZStartE, QStringLiteral("0"));
        type(ui()->m_pXEndE, QStringLiteral("9"));
        type(ui()->m_pYEndE, QStringLiteral("1"));
        type(ui()->m_pZEndE, QStringLiteral("4"));
        type(ui()->m_pTubePlaneNormalE, QStringLiteral("1 0 0"));
        type(ui()->m_pTubeCenterPointE, QStringLiteral("5 0 2"));
        type(ui()->m_pTubeRadiusE, QStringLiteral("1.5"));
        ui()->m_pCPConstantDirectionCB->setCurrentIndex(0);
        method(page);
        // These limits can be set only after the page has opened, because opening it fills them
        // from the zone. The result is J 4 ... 20 and K 1 ... 20 at I = 5.
        if (page == 4) {
            ui()->m_pCPLimitOneLowerSB->setValue(4);
            ui()->m_pCPLimitTwoUpperSB->setValue(20);
            ui()->m_pCPConstantValueSB->setValue(5);
        }
        if (page == 5)
            type(ui()->m_pSSPlaneCurE, QStringLiteral("5"));
        m_pDock->setFloating(true);
        QMatrix4x4 camera;
        // QMatrix4x4 multiplies each new rotation on the right, so points turn about Y by -60
        // degrees first and then tilt by 20 about X. Swapping the two calls would change the
        // image.
        camera.rotate(20.0f, 1.0f, 0.0f, 0.0f);
        camera.rotate(-60.0f, 0.0f, 1.0f, 0.0f);
        // Floating the dock changes the window's layout, so the events run first and the camera is
        // then fitted to the final size of the view. The second wait lets the fitted view be drawn
        // before it is grabbed.
        QTest::qWait(200);
        drawerfit::fitToBox(*drawer(), camera, low, high);
        QTest::qWait(300);
        const QImage view = drawer()->grabFramebuffer();
        m_pDock->setFloating(false);
        // The faces are shown again before the image is checked, because a failed check leaves the
        // test at once and later tests share the same case.
        for (qint64 mask : {8, 16})
            for (ISelectable* s : SelectableManager()->getSelectableList(m_nViewId, m_pCase->getId(), mask, false))
                s->setVisible(true, false);
        // The result is a description of the mismatch and is empty when the view matches the
        // reference image.
        const QString failure = checkWidgetImage(view, QStringLiteral("app"), name, 24, 300);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

private:
    static constexpr double kHalfPi = 1.5707963267948966;
    static constexpr double kPiD = 3.141592653589793;
};

} // namespace tst_gl_streamlineseeding

using tst_gl_streamlineseeding::TestStreamlineSeeding;
// QTEST_MAIN supplies main() and the application object that the widgets need. The moc file is
// included below it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestStreamlineSeeding)
#include "tst_gl_streamlineseeding.moc"
