// The streamline dock in the real main window under Xvfb, on three Plot3D
// blocks with a uniform flow written as real files, a structured CGNS case
// written by cgnslib, a two-zone Nubra case and empty documents of the other
// module kinds: its form,
// the binding, closing and hiding, the seed table with its entry row, cell
// edits, clipboard (the Xvfb clipboard), checks against the flow cells and
// their messages (answered from timers), undo, the integration with its
// limits, and the bound dock against a reference image.
#include "docks/internal/streamlinedockform.h"
#include "docks/streamlinedatadock.h"
#include "docks/translatedatadock.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/memoryservice.h"
#include "modules/nubra/selectables/nubrabcselectable.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/support/nubracase.h"
#include "modules/nubra/items/zone.h"
#include "modules/unstructured/cgns/cgnsstructsimulation.h"
#include "modules/unstructured/cgns/cgnsunstructsimulation.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "render/multilinedrawable.h"
#include "selectables/selectablemanager.h"
#include "selectables/streamlineselectable.h"
#include "support/boxcatcher.h"
#include "support/structuredcgnsfiles.h"
#include "support/sweepcase.h"
#include "support/widgetimage.h"
#include "support/windowfixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <memory>

namespace tst_gl_streamlinedock {

// Three blocks of 11 x 10 x 10 nodes one apart: x in [12b, 12b + 10],
// y and z in [-4.5, 4.5].
const QVector<IVector3D> kDims = {IVector3D(11, 10, 10), IVector3D(11, 10, 10), IVector3D(11, 10, 10)};

// The grid spacing is one and blocks start 12 apart while being 10 long, so a gap of two lies
// between neighbours: node(0, 10, 0, 0) is at x = 10 and node(1, 0, 0, 0) at x = 12. The indices
// are zero-based. The same function writes the grid and solution files and feeds bruteForceCell(),
// so the expected cells and the imported case cannot drift apart.
DVector3D node(int block, qint64 i, qint64 j, qint64 k)
{
    return DVector3D(double(i) + 12.0 * block, double(j) - 4.5, double(k) - 4.5);
}

// The 1-based cell of a point found by going through every cell of every
// block; the block in b, -1 when none holds it.
IVector3D bruteForceCell(const DVector3D& p, int& b)
{
    // The loop variable is the caller's reference, so an early return leaves the number of the
    // block that holds the point in it. Cells are one fewer than nodes in each direction, here 10
    // x 9 x 9, hence the "+ 1 <" limits.
    for (b = 0; b < kDims.size(); ++b)
        for (qint64 k = 0; k + 1 < kDims[b].z; ++k)
            for (qint64 j = 0; j + 1 < kDims[b].y; ++j)
                for (qint64 i = 0; i + 1 < kDims[b].x; ++i) {
                    const DVector3D lo = node(b, i, j, k), hi = node(b, i + 1, j + 1, k + 1);
                    // Both bounds are inclusive, so a point on a face shared by two cells goes to
                    // the lower one: x = 1 gives cell 1 and not 2. The dock may settle such a tie
                    // in another way, so compare the two on points inside cells.
                    if (p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z)
                        return IVector3D(i + 1, j + 1, k + 1);
                }
    // A finished loop leaves b at kDims.size(), which would look like a block number one past the
    // end, so it is set to -1 explicitly.
    b = -1;
    return IVector3D(-1, -1, -1);
}

// Turns a widget into one line of text, a kind followed by the state that matters for that kind,
// so that the whole form can be checked against the strings of kForm. A widget of a kind not
// handled here yields its class name, which checks its type but none of its values.
QString describe(QWidget* w)
{
    // Six significant digits without trailing zeros, so a step of 0.1 reads "0.1" and a value of
    // 2.0 reads "2". The expected strings have to be written in that form.
    const auto n = [](double v) { return QString::number(v); };
    if (auto* c = qobject_cast<QCheckBox*>(w))
        return QStringLiteral("check|%1|%2").arg(c->text()).arg(int(c->isChecked()));
    if (auto* b = qobject_cast<QPushButton*>(w))
        return QStringLiteral("button|%1").arg(b->text());
    if (auto* l = qobject_cast<QLabel*>(w))
        return QStringLiteral("label|%1").arg(l->text());
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        QStringList items;
        for (int i = 0; i < c->count(); ++i)
            items << c->itemText(i);
        // Items are joined by commas and followed by the current index. A combo without items
        // therefore reads "combo||-1", which is what the zone and scalar combos of an unbound dock
        // give.
        return QStringLiteral("combo|%1|%2").arg(items.join(QLatin1Char(','))).arg(c->currentIndex());
    }
    // Range, step, decimals and value, in that order: "dspin|0.01..10|0.1|2|2" is 0.01 to 10 in
    // steps of 0.1, with two decimals and the value 2.
    if (auto* d = qobject_cast<QDoubleSpinBox*>(w))
        return QStringLiteral("dspin|%1..%2|%3|%4|%5")
            .arg(n(d->minimum()), n(d->maximum()), n(d->singleStep()))
            .arg(d->decimals())
            .arg(n(d->value()));
    // The suffix follows the value with no separator, so the streak spacing of 40 with the suffix
    // "%" reads "spin|0..90|5|40%".
    if (auto* s = qobject_cast<QSpinBox*>(w))
        return QStringLiteral("spin|%1..%2|%3|%4%5")
            .arg(s->minimum()).arg(s->maximum()).arg(s->singleStep()).arg(s->value()).arg(s->suffix());
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return QStringLiteral("edit|%1").arg(e->text());
    return QString::fromLatin1(w->metaObject()->className());
}

// One widget of the form with what it must show before any streamline is bound.
struct SFormRow
{
    // The object name by which form() finds the widget. It also tags the data row, so a failure
    // names the widget.
    const char* name;
    // The text that describe() must give for the widget, compared character by character.
    const char* expected;
    // The expected tooltip. An empty string means that the tooltip is not compared, not that it
    // has to be empty.
    const char* tip;
};

// The defaults of an unbound dock. A change to a label, range, default or item in the form needs
// the same change here. Labels are compared by their raw text, so one that holds rich text is
// listed with its markup, and plain containers and the custom sliders are listed by class name
// alone.
const SFormRow kForm[] = {
    {"m_pCloseB", "button|Close", ""},
    {"m_pShowSeedingSurfaceCB", "check|Show Seeding Surface|0", ""},
    {"m_pShowSeedsCB", "check|Show Seeds|0", ""},
    {"m_pIntegrateB", "button|Integrate", ""},
    {"m_pSeedMethodT", "label|Seeding Method", ""},
    {"m_pSeedMethodCB", "combo|Seeds Table,Segment,Tube,Rectangle,Computational Plane,Coordinate Surface|0", ""},
    {"m_pColorVariableT", "label|Color Scalar", ""},
    {"m_pColorVariableCB", "combo||-1", ""},
    {"m_pColormapB", "button|", "Colormap"},
    {"m_pIntegrationDirectionT", "label|Integration Direction", ""},
    {"m_pIntegrationDirectionCB", "combo|Both,Forward,Backwards|0", ""},
    {"m_pMaxStepsT", "label|Max Steps",
     "Cap on RK4 iterations per streamline. Limits how long a non-exiting streamline (vortex orbit / "
     "recirculation) will run before stopping."},
    {"m_pMaxStepsSB", "spin|1..1000000|1000|20000", "Cap on RK4 iterations per streamline. Default 20000."},
    {"m_pStepsPerCellT", "label|Steps/Cell",
     "RK4 substeps to take while traversing one cell. Larger = smoother and more accurate; smaller = faster but "
     "coarser."},
    {"m_pStepsPerCellSB", "spin|1..100|1|5", "RK4 substeps per cell (controls dt). Default 5."},
    {"m_pLineThicknessStreamLinesT", "label|Thickness", ""},
    {"m_pLineStyleStreamLinesCB", "combo|Line,Tube|0", "Render the streamlines as flat lines or as lit 3D tubes"},
    {"m_pLineThicknessStreamLinesE", "dspin|0.01..10|0.1|2|2", ""},
    {"m_pAnimDisplayTypeT", "label|Animation Type", ""},
    {"m_pAnimDisplayTypeCB", "combo|None,Streaklines,Spheres on Lines,Dots,Lines of Spheres|0", ""},
    {"m_pAnimDivT", "label|Streakline Cuts", ""},
    {"m_pAnimDivSB", "spin|1..100000|10|50", ""},
    {"m_pAnimGapT", "label|Streak Spacing", ""},
    {"m_pAnimGapSB", "spin|0..90|5|40%", ""},
    {"m_pAnimateT", "label|Animate", ""},
    {"m_pAnimateCB", "combo|Off,Down Stream,Up Stream|0", ""},
    {"m_pAnimSpeedT", "label|Animation Speed", ""},
    {"m_pAnimSpeedSB", "spin|1..25|1|8", ""},
    {"m_pAnimSphereSizeT", "label|Sphere Size", ""},
    {"m_pAnimSphereSizeSB", "dspin|0.001..10|0.1|3|1", ""},
    {"m_pKeepAnimOnCloseCB", "check|Keep animation when closing dock|0",
     "When checked, closing this dock keeps the streamline animation running in the view"},
    {"m_pCustomPage", "QWidget", ""},
    {"m_pEndPointT", "label|End Point", ""},
    {"m_pXEndT", "label|X", ""},
    {"m_pYEndT", "label|Y", ""},
    {"m_pZEndT", "label|Z", ""},
    {"m_pXEndE", "edit|100", ""},
    {"m_pYEndE", "edit|0", ""},
    {"m_pZEndE", "edit|0", ""},
    {"m_pStartPointT", "label|Start Point", ""},
    {"m_pXStartT", "label|X", ""},
    {"m_pYStartT", "label|Y", ""},
    {"m_pZStartT", "label|Z", ""},
    {"m_pXStartE", "edit|-100", ""},
    {"m_pYStartE", "edit|0", ""},
    {"m_pZStartE", "edit|0", ""},
    {"m_Segment_SeedingCountT", "label|Seeding Count", ""},
    {"m_pSegment_SeedingCountE", "edit|", ""},
    {"m_pSegmentAddSeeds", "button|Add Seeds", ""},
    {"m_pTubeDefinitionsT", "label|Tube Definitions", ""},
    {"m_pTubePlaneNormalT", "label|Plane Nomal", ""},
    {"m_pTubePlaneNormalE", "edit|1 0 0", ""},
    {"m_pTubeRadiusT", "label|Tube Radius", ""},
    {"m_pTubeRadiusE", "edit|1", ""},
    {"m_pTubeCenterPointT", "label|Center Point", ""},
    {"m_pTubeCenterPointE", "edit|0 0 0", ""},
    {"m_pSeedsPerTubeT", "label|Seeds Per Tube", ""},
    {"m_pSeedsPerTubeE", "edit|4", ""},
    {"m_pTubeSubTubesT", "label|Sub Tubes", ""},
    {"m_pTubeSubTubesE", "edit|1", ""},
    {"m_pTubeAddSeedsB", "button|Add Seeds", ""},
    {"m_pChoosePlaneT", "label|Choose Plane", ""},
    {"m_pChoosePlaneCB", "combo|XY,XZ,YZ|0", ""},
    {"m_pRectangleStartT", "label|Start", ""},
    {"m_pRectangleEndT", "label|End", ""},
    {"m_pMDirectionT_2", "label|X", ""},
    {"m_pMDirectionStartE_2", "edit|", ""},
    {"m_pMDirectionEndE_2", "edit|", ""},
    {"m_pMDirectionRSlider", "CRangeSlider", ""},
    {"m_pNDirectionT_2", "label|Y", ""},
    {"m_pNDirectionStartE_2", "edit|", ""},
    {"m_pNDirectionEndE_2", "edit|", ""},
    {"m_pNDirectionRSlider", "CRangeSlider", ""},
    {"m_pConstantDirE", "edit|", ""},
    {"m_pRectConstantT", "label|<html><head/><body><p align=\"justify\">Z</p></body></html>", ""},
    {"m_pConstDirectionStartE", "edit|", ""},
    {"m_pConstDirectionEndE", "edit|", ""},
    {"m_pRectConstRSlider", "CSingleSlider", ""},
    {"m_pRectangleNRowsT", "label|Rows", ""},
    {"m_pRectangleNRowsE", "edit|", ""},
    {"m_pRectangleNColsT", "label|Columns", ""},
    {"m_pRectangleNColsE", "edit|", ""},
    {"m_pRectangeAddSeedsB", "button|Add Seeds", ""},
    {"m_pZoneT", "label|Zone", ""},
    {"m_pCPZoneCB", "combo||-1", ""},
    {"m_pCPConstantDirectionT", "label|Constant Direction", ""},
    {"m_pCPConstantDirectionCB", "combo|I,J,K|0", ""},
    {"m_pCPConstantValueT", "label|Constant Value", ""},
    {"m_pCPConstantValueSB", "spin|0..99|1|0", ""},
    {"m_pCPConstantValueS", "QSlider", ""},
    {"m_pCPLimitOneT", "label|Limit I", ""},
    {"m_pCPLimitOneLowerSB", "spin|0..99|1|0", ""},
    {"m_pCPLimitOneRS", "CRangeSlider", ""},
    {"m_pCPLimitOneUpperSB", "spin|0..99|1|0", ""},
    {"m_pCPIncrementOneT", "label|Increment I", ""},
    {"m_pCPIncrementOneSB", "spin|0..99|1|0", ""},
    {"m_pCPLimitTwoT", "label|Limit J", ""},
    {"m_pCPLimitTwoLowerSB", "spin|0..99|1|0", ""},
    {"m_pCPLimitTwoRS", "CRangeSlider", ""},
    {"m_pCPLimitTwoUpperSB", "spin|0..99|1|0", ""},
    {"m_pCPIncrementTwoT", "label|Increment J", ""},
    {"m_pCPIncrementTwoSB", "spin|0..99|1|0", ""},
    {"m_pCPAddSeedB", "button|Add Multiple Seeds On Surface", ""},
    {"m_pSSPlaneT", "label|Plane Normal", ""},
    {"m_pSSPlaneCB", "combo|X,Y,Z|0", ""},
    {"m_pSSPlaneMinT", "label|Min", ""},
    {"m_pSSPlaneCurT", "label|Cur", ""},
    {"m_pSSPlaneMaxT", "label|Max", ""},
    {"m_pSSPlaneMinE", "edit|", ""},
    {"m_pSSPlaneCurE", "edit|", ""},
    {"m_pSSPlaneMaxE", "edit|", ""},
    {"m_pSSPlaneSlider", "CSingleSlider", ""},
    {"m_pSSRowsT", "label|Rows", ""},
    {"m_pSSRowsE", "edit|10", ""},
    {"m_pSSColsT", "label|Cols", ""},
    {"m_pSSColsE", "edit|10", ""},
    {"m_pSSAddSeedsB", "button|Add Multiple Seeds On Surface", "Auto-distribute seeds across the surface (Rows x Cols)"},
    {"m_pSeedSizeT", "label|Seed Size", ""},
    {"m_pSeedSizeSB", "dspin|0.001..10|0.1|3|1", ""},
    {"m_pSeedTable", "QTableWidget", ""},
    {"m_pAddPointT", "label|Enter point coordinates", ""},
    {"m_pAddPointE", "edit|", ""},
    {"m_pAddPointIJK_T", "label|(I,J,K)", ""},
    {"m_pAddPointIJK_E", "edit|", ""},
    {"m_pAddPointZone_T", "label|in", ""},
    {"m_pAddPointZoneCB", "combo||-1", ""},
    {"m_pPickStreamlineB", "check|Choose Streamline|0",
     "While on, clicking on a streamline in the 3D view selects its row in the seed table (no seed added). "
     "Shift/Ctrl-click to add to the selection."},
    {"m_pChoosePointsB", "check|Choose Points|1", ""},
    {"m_pAddSeedB", "button|", ""},
    {"m_pRemoveSeedB", "button|", ""},
    {"m_pMovieRecordingGB", "QGroupBox", ""},
    {"m_pMovieRecordingT", "label|Movie Recording", ""},
    {"m_pAnimBackB", "button|",
     "Step animation backward by Frame Skip ticks (one video frame's worth). Useful to preview which frame the "
     "recording will capture."},
    {"m_pAnimPauseB", "button|", "Pause the live animation preview."},
    {"m_pAnimRecordB", "button|", "Record animated streamlines to a movie file."},
    {"m_pAnimPlayB", "button|", "Play the live animation preview to see what the recording will look like."},
    {"m_pAnimForwardB", "button|",
     "Step animation forward by Frame Skip ticks (one video frame's worth). Useful to preview which frame the "
     "recording will capture."},
    {"m_pAnimRecSkipT", "label|Frame Skip",
     "Number of animation ticks advanced between captured video frames. Larger = faster motion in the recording."},
    {"m_pAnimRecSkipSB", "spin|1..10000|1|1",
     "Number of animation ticks advanced between captured video frames. Larger = faster motion in the recording."},
    {"m_pAnimRecFramesT", "label|Number of Frames", "Total number of video frames to record."},
    {"m_pAnimRecFramesSB", "spin|2..100000|1|200", "Total number of video frames to record."},
    {"m_pAnimRecScopeT", "label|Scope", "Which streamlines the transport buttons and recording act on."},
    {"m_pAnimRecScopeCB", "combo|This streamline only,All animating streamlines|0",
     "This streamline only: Play / Pause / Back / Forward / Record act on just the dock's bound streamline.\nAll "
     "animating: same controls act on every currently-animating streamline together (multi-stream choreography)."},
    {"m_pAnimRecLoopCB", "check|Seamless Loop (one cycle)|0",
     "When checked, the recording length is set to exactly one animation cycle so the resulting movie loops "
     "seamlessly. Number of Frames is computed from Animation Speed and Frame Skip and overrides the value above."},
};

// Messages that Qt writes while it lives.
class CWarningCatcher
{
public:
    // The list is set before the handler is installed, so the first message already has a place to
    // go. Qt takes a plain function as its handler, which is why the state is static; with room
    // for one list and one former handler, two catchers must not live at the same time.
    CWarningCatcher() { s_pCaught = &m_messages; s_former = qInstallMessageHandler(&CWarningCatcher::handle); }
    ~CWarningCatcher()
    {
        // The former handler comes back before the pointer is cleared, so messages go to it again
        // from here on. While the catcher lives they are collected and not passed on, so they are
        // missing from the test log.
        qInstallMessageHandler(s_former);
        s_pCaught = nullptr;
    }
    QStringList m_messages;

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        // Debug and info output is dropped, because the checks want an empty list and such output
        // says nothing about a failed connection.
        if (s_pCaught && type != QtDebugMsg && type != QtInfoMsg)
            s_pCaught->append(text);
    }
    static inline QStringList* s_pCaught = nullptr;
    static inline QtMessageHandler s_former = nullptr;
};

// One window, one Plot3D case and one dock serve the whole run, while init() binds a new
// streamline before every test function and data row and cleanup() removes it. A test that changes
// other state of the dock or the window has to put it back itself, or cleanup() must do it, since
// the next test meets the same objects.
class TestStreamlineDock : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // Holds the grid, solution and CGNS files that the tests write. It is deleted with the test
    // object, so nothing stays on disk.
    QTemporaryDir m_dir;
    // Its address is given to the program modules. It is declared before the window and so
    // destroyed after it.
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_pWindow;
    // Belongs to the main window and is looked up there, so it must not be deleted here.
    CStreamlineDataDock* m_pDock = nullptr;
    CPlot3DSimulation* m_pCase = nullptr;
    qint64 m_nViewId = -1;
    // The streamline of the running test. A test that deletes it, binds another one or runs an
    // undo has to set this pointer again, because lineCount() and the later checks read through
    // it.
    CStreamlineSelectable* m_pStreamline = nullptr;
    QVector<ISimulation*> m_others;
    // An unbound dock shared by the rows of form(), built by the first of them. Building one for
    // every row would cost a whole form per widget.
    std::unique_ptr<CStreamlineDataDock> m_pFreshDock;

    CStreamlineDockForm* ui() const { return m_pDock->ui; }

    // A new streamline of the document, bound by a double-click.
    CStreamlineSelectable* bindNew(ISimulation* simulation)
    {
        // The 64 is the value by which cleanup() lists the streamlines it removes, so a caller
        // need not delete the result. The double-click rebinds the dock, but m_pStreamline stays
        // as it was unless the caller assigns it.
        auto* streamline = new CStreamlineSelectable(64, simulation->getId(), m_nViewId, -1, true);
        streamline->doubleClicked();
        return streamline;
    }

    QString cell(int row, int column) const
    {
        const QTableWidgetItem* item = ui()->m_pSeedTable->item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }

    // The rows selected at once, as a drag over them selects them.
    void selectRows(const QVector<int>& rows)
    {
        QTableWidget* table = ui()->m_pSeedTable;
        QItemSelection selection;
        for (int row : rows)
            selection.select(table->model()->index(row, 0), table->model()->index(row, 0));
        // One call with the whole selection gives one change signal. Selecting row after row would
        // pass through a state with a single row selected, and that sets the zone combo, which
        // removeAndSelect() expects to be left alone for two rows. The Rows flag widens the
        // indices of column 0 to full rows.
        table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // Enters a seed as a user does, by text and Return. Both fields are written every time, so
    // text left by a refused entry cannot leak into the next one. Return goes to the IJK field
    // when IJK text is given, otherwise to the coordinate field.
    void addByEntry(const QString& xyz, const QString& ijk = QString())
    {
        ui()->m_pAddPointE->setText(xyz);
        ui()->m_pAddPointIJK_E->setText(ijk);
        QTest::keyClick(ijk.isEmpty() ? ui()->m_pAddPointE : ui()->m_pAddPointIJK_E, Qt::Key_Return);
    }

    // The list is not emptied between tests, so a check has to compare a count taken before an
    // action with one taken after it and must not expect a fixed number.
    qint64 undoCount() const { return m_pCase->getUndoList().size(); }

    // The lines of the bound streamline's drawable.
    int lineCount() const { return m_pStreamline->m_pLineDrawable->getStreamlines().size(); }

    // Adds a further document to the same view. It is not made the active one: the dock takes its
    // document from the streamline that is bound, so the tests go on with bindNew() on the
    // returned pointer.
    ISimulation* other(ISimulation* simulation)
    {
        SimulationManager()->addSimulation(simulation, m_nViewId);
        m_others << simulation;
        return simulation;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_dir.isValid());
        // The modules and their configuration directory have to be in place before the window is
        // made, and the view id exists only once the window does. The order of the steps below
        // follows from that.
        installProgramModules(m_config.path(), &m_gui);
        m_pWindow = showMainWindow(QSize(1200, 900));
        m_nViewId = m_pWindow->getActiveViewId();
        // A uniform flow along x: density 1, momentum (1, 0, 0).
        const QString grid = m_dir.filePath(QStringLiteral("blocks.x"));
        const QString q = m_dir.filePath(QStringLiteral("blocks.q"));
        QVERIFY(plot3dfiles::writeGrid(grid, kDims, node));
        // Dropping the last letter of ".../blocks.x" and adding "q" gives the same path as q
        // above. The five values are density, the three momenta and the energy; an energy of 2.5
        // against a kinetic energy of 0.5 leaves a positive pressure.
        QVERIFY(plot3dfiles::writeQ(grid.chopped(1) + "q", kDims, node, [](const DVector3D&) {
            return std::array<double, 5>{1.0, 1.0, 0.0, 0.0, 2.5};
        }));
        m_pCase = new CPlot3DSimulation;
        SimulationManager()->addSimulation(m_pCase, m_nViewId);
        QVERIFY(m_pCase->updateComputationalData(plot3dimport::gridPack(grid), plot3dimport::probed(q), {}, false,
                                                 false));
        // The manager learns the active document first, then the window is told to look at it.
        SimulationManager()->setActiveSimulationId(m_nViewId, m_pCase->getId());
        m_pWindow->SlotActiveSimulationChanged();
        m_pDock = m_pWindow->findChild<CStreamlineDataDock*>();
        QVERIFY(m_pDock);
    }

    // Runs before every data row too, so even the rows of form() start with a bound dock, although
    // they look at another one.
    void init()
    {
        m_pStreamline = bindNew(m_pCase);
        QVERIFY(m_pDock->isVisible());
        // Every test relies on the double-click having bound this very streamline, so a failure
        // shows here and not as a puzzling difference further on.
        QCOMPARE(m_pDock->getStreamline(), m_pStreamline);
    }

    void cleanup()
    {
        m_pDock->switchWidget();
        // The loop runs over a copy, because setAnimating(false) may change the static list while
        // it is being walked.
        for (CMultiLineDrawable* lines : QVector<CMultiLineDrawable*>(CMultiLineDrawable::s_animatingDrawables))
            lines->setAnimating(false);
        // closeAndKeepAnimation() checks this box. Left checked, it would keep animations running
        // when a later test closes the dock.
        ui()->m_pKeepAnimOnCloseCB->setChecked(false);
        // The list is not limited to the Plot3D case, since some tests bind streamlines of other
        // documents. The cast below skips anything in it that is not a streamline.
        const QVector<ISelectable*> streamlines = SelectableManager()->getSelectableList(m_nViewId, -1, 64, false);
        for (ISelectable* s : streamlines)
            if (dynamic_cast<CStreamlineSelectable*>(s))
                SelectableManager()->removeSelectable(s, true);
        m_pStreamline = nullptr;
        // Removing the bound streamline already hides the dock. The call also covers a test that
        // left the dock open without one, and hiding twice does no harm, as binding() checks.
        m_pDock->hideDock();
    }

    void cleanupTestCase()
    {
        // The dock has no parent, so nobody else deletes it. It goes while the window and the
        // program modules are still there.
        m_pFreshDock.reset();
        closeProgramWindow(m_pWindow);
    }

    // ---- Form -----------------------------------------------------------------

    void form_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("tip");
        for (const SFormRow& row : kForm)
            QTest::newRow(row.name) << QString::fromLatin1(row.name) << QString::fromUtf8(row.expected)
                                    << QString::fromUtf8(row.tip);
    }

    // Checks one widget per data row, so a wrong label does not hide the results for the others.
    // The dock of the window would not do here, because binding a streamline fills its combos and
    // changes its fields.
    void form()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QFETCH(QString, tip);
        // A fresh dock, as the window makes it.
        if (!m_pFreshDock)
            m_pFreshDock = std::make_unique<CStreamlineDataDock>();
        auto* widget = m_pFreshDock->findChild<QWidget*>(name);
        QVERIFY2(widget, qPrintable(name));
        QCOMPARE(describe(widget), expected);
        if (!tip.isEmpty())
            QCOMPARE(widget->toolTip(), tip);
    }

    // Sizes, pages and the layout rules of the form; the by-name connections
    // find a signal for every handler.
    void formFrame()
    {
        // Has to exist before the dock: Qt warns about a handler without a matching signal while
        // the form is being set up, that is during the construction on the next line.
        CWarningCatcher warnings;
        CStreamlineDataDock dock;
        QCOMPARE(warnings.m_messages, QStringList());
        QCOMPARE(dock.objectName(), QStringLiteral("CStreamlineDataDock"));
        QCOMPARE(dock.minimumSize(), QSize(485, 200));
        QCOMPARE(dock.windowTitle(), QStringLiteral("Streamlines: Not Selected"));
        CStreamlineDockForm* form = dock.ui;
        QCOMPARE(form->m_pTabWidget->count(), 1);
        QCOMPARE(form->m_pTabWidget->tabText(0), QStringLiteral("Seeds"));
        QVERIFY(!form->m_pTabWidget->tabIcon(0).isNull());
        QCOMPARE(form->stackedWidget->count(), 6);
        const QStringList pages = {"m_pCustomPage", "m_pSegmentPage", "m_pTubePage", "m_pRectanglePage",
                                   "m_pCoordinatePlanePage", "m_pSeedingSurfacePage"};
        // The pages stand in the order of the items of the seeding method combo, so the index of
        // an item is also the index of its page. Inserting a page or an item on one side alone
        // would show the wrong page.
        for (int n = 0; n < pages.size(); ++n)
            QCOMPARE(form->stackedWidget->widget(n)->objectName(), pages[n]);
        QCOMPARE(form->m_pColormapB->size(), QSize(22, 22));
        QVERIFY(form->m_pColormapB->isFlat());
        QCOMPARE(form->m_pAddSeedB->width(), 28);
        QVERIFY(form->m_pAddSeedB->autoDefault() && !form->m_pAddSeedB->isDefault());
        QVERIFY(!form->m_pAddSeedB->icon().isNull() && !form->m_pRemoveSeedB->icon().isNull());
        QCOMPARE(form->m_pAnimPlayB->size(), QSize(30, 30));
        QVERIFY(!form->m_pAnimPlayB->icon().isNull());
        QCOMPARE(form->m_pSeedTable->columnCount(), 1);
        QCOMPARE(form->m_pSeedTable->horizontalHeaderItem(0)->text(), QStringLiteral("Seed (X,Y,Z)"));
        QCOMPARE(form->m_pSeedTable->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(form->m_pSeedTable->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(form->m_pSeedTable->minimumHeight(), 120);
        QCOMPARE(form->m_pMovieRecordingT->styleSheet(), QStringLiteral("font-weight: bold;"));
        QCOMPARE(form->m_pSeedsGrid->verticalSpacing(), 12);
        QCOMPARE(form->m_pSeedsGrid->rowStretch(10), 1);
        // Every widget of the unbound dock is enabled.
        for (QWidget* widget : dock.findChildren<QWidget*>())
            QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
    }

    // ---- Frame ----------------------------------------------------------------

    void binding()
    {
        QCOMPARE(m_pDock->windowTitle(), QStringLiteral("Modify Streamline"));
        QCOMPARE(m_pDock->m_StreamlineId, m_pStreamline->getId());
        QCOMPARE(m_pDock->m_SimulationId, m_pCase->getId());
        // Bound, it takes the clicks of the views ("Choose Points" is checked).
        QCOMPARE(m_pWindow->getMouseClickReceiver(), static_cast<IMouseClickReceiver*>(m_pDock));
        QCOMPARE(m_pDock->m_PickState, 0LL);
        // Another dock opening hides it and takes the ids away.
        auto* translate = m_pWindow->findChild<CTranslateDataDock*>();
        QVERIFY(translate);
        // The two signals stand for the translate dock being opened. It takes the clicks first and
        // then asks the others to close. By the time the streamline dock hides, the clicks are no
        // longer its own, so it must not reset the receiver.
        emit translate->SignalMouseClickReceiver(translate);
        emit translate->SignalCloseExcept(translate);
        QVERIFY(!m_pDock->isVisible());
        QCOMPARE(m_pDock->m_StreamlineId, -1LL);
        QCOMPARE(m_pDock->m_SimulationId, -1LL);
        // ... and leaves the translate dock its pick.
        QCOMPARE(m_pWindow->getMouseClickReceiver(), static_cast<IMouseClickReceiver*>(translate));
        // Gives the pick back, so that the next part starts with no receiver from the translate
        // dock.
        emit translate->SignalMouseClickReceiver(nullptr);
        // Close: hidden, no clicks; hiding again announces nothing.
        m_pStreamline->doubleClicked();
        QVERIFY(m_pDock->isVisible());
        QTest::mouseClick(ui()->m_pCloseB, Qt::LeftButton);
        QVERIFY(!m_pDock->isVisible());
        QCOMPARE(m_pWindow->getMouseClickReceiver(), static_cast<IMouseClickReceiver*>(nullptr));
        // The pick state is 0 while the dock takes clicks and -1 once it has given them up.
        QCOMPARE(m_pDock->m_PickState, -1LL);
        int announced = 0;
        const QMetaObject::Connection counting =
            connect(m_pDock, &CDockWidget::SignalMouseClickReceiver, this, [&announced] { ++announced; });
        // The dock is hidden already. A second announcement would clear the receiver even when
        // another dock had taken the clicks in the meantime.
        m_pDock->hideDock();
        // Cut before the comparison: a failing QCOMPARE leaves the function, and the lambda, which
        // stays connected as long as the test object lives, would then hold a reference to a
        // counter that is gone.
        disconnect(counting);
        QCOMPARE(announced, 0);
    }

    // The number is the module type of the document, which the test compares with getModuleType().
    // The flag tells whether seeds can be laid on a computational plane, which needs cells with I,
    // J and K and so a structured grid.
    void computationalPlaneByType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("0 Nubra") << 0 << true;
        QTest::newRow("1 PLOT3D") << 1 << true;
        QTest::newRow("2 Selka") << 2 << false;
        QTest::newRow("3 Dravo") << 3 << false;
        QTest::newRow("7 CGNS Structured") << 7 << true;
        QTest::newRow("8 CGNS Unstructured") << 8 << false;
    }

    void computationalPlaneByType()
    {
        QFETCH(int, type);
        QFETCH(bool, enabled);
        // Type 1 uses the imported case; the other kinds get an empty document, which is enough
        // because the form depends on the kind and not on the data.
        ISimulation* simulation = m_pCase;
        if (type != 1) {
            ISimulation* made = nullptr;
            switch (type) {
            case 0: made = new CNubraSimulation; break;
            case 2: made = new CSelkaSimulation; break;
            case 3: made = new CDravoSimulation; break;
            case 7: made = new CCgnsStructSimulation; break;
            default: made = new CCgnsUnstructSimulation; break;
            }
            QVERIFY(made);
            simulation = other(made);
        }
        QCOMPARE(int(simulation->getModuleType()), type);
        // From an unstructured binding and back, and the other way.
        bindNew(other(new CSelkaSimulation));
        bindNew(simulation);
        // The flags of a single combo item are reachable only through its model. Item 4 is
        // "Computational Plane".
        auto* model = qobject_cast<QStandardItemModel*>(ui()->m_pSeedMethodCB->model());
        const Qt::ItemFlags flags = model->item(4)->flags();
        QCOMPARE(flags.testFlag(Qt::ItemIsEnabled), enabled);
        QCOMPARE(flags.testFlag(Qt::ItemIsSelectable), enabled);
        // Structured kinds show the IJK column and entry; the others one column.
        QCOMPARE(ui()->m_pSeedTable->columnCount(), type == 0 || type == 1 || type == 7 ? 2 : 1);
        // isVisibleTo() asks whether the field would show if the dock did, so the answer does not
        // depend on the state of the window around it.
        QCOMPARE(ui()->m_pAddPointIJK_E->isVisibleTo(m_pDock), type == 0 || type == 1 || type == 7);
    }

    void closeAndKeepAnimation()
    {
        m_pStreamline->addSeed(DVector3D(1.5, 0.2, 0.2));
        m_pDock->on_m_pIntegrateB_clicked();
        // Binding the second streamline moves the dock to it, so the next integration works on the
        // second one and leaves the lines of the first in place. Both need integrated lines,
        // because the animation flag sits in their drawables.
        CStreamlineSelectable* second = bindNew(m_pCase);
        second->addSeed(DVector3D(2.5, 0.2, 0.2));
        m_pDock->on_m_pIntegrateB_clicked();
        // Both animate; closing the dock bound to the second stops only that one.
        m_pStreamline->m_pLineDrawable->setAnimating(true);
        second->m_pLineDrawable->setAnimating(true);
        // One timer drives all animating streamlines. It may stop only when the last of them does,
        // which is why it must still run after the second streamline has stopped.
        m_pDock->getAnimTimer()->start(2);
        QTest::mouseClick(ui()->m_pCloseB, Qt::LeftButton);
        QVERIFY(!second->m_pLineDrawable->m_bAnimating);
        QVERIFY(m_pStreamline->m_pLineDrawable->m_bAnimating);
        QVERIFY(m_pDock->getAnimTimer()->isActive());
        // Closing with nothing else animating stops the timer too.
        m_pStreamline->doubleClicked();
        QTest::mouseClick(ui()->m_pCloseB, Qt::LeftButton);
        QVERIFY(!m_pStreamline->m_pLineDrawable->m_bAnimating);
        QVERIFY(!m_pDock->getAnimTimer()->isActive());
        // Kept on close: the animation and the timer go on.
        m_pStreamline->doubleClicked();
        // The box is read when the dock closes. cleanup() later stops the animation and clears the
        // box.
        ui()->m_pKeepAnimOnCloseCB->setChecked(true);
        m_pStreamline->m_pLineDrawable->setAnimating(true);
        m_pDock->getAnimTimer()->start(2);
        QTest::mouseClick(ui()->m_pCloseB, Qt::LeftButton);
        QVERIFY(m_pStreamline->m_pLineDrawable->m_bAnimating);
        QVERIFY(m_pDock->getAnimTimer()->isActive());
    }

    void pagesAndLabels()
    {
        // Return in "Seeding Count", and "Add Seeds": both end on "Seeds Table".
        ui()->m_pSeedMethodCB->setCurrentIndex(1);
        QCOMPARE(ui()->stackedWidget->currentIndex(), 1);
        // Return in the count field and the button of a page share this outcome: after adding
        // seeds the dock goes back to the table, so that the user sees the list. Page and combo
        // have to move together.
        QTest::keyClick(ui()->m_pSegment_SeedingCountE, Qt::Key_Return);
        QCOMPARE(ui()->m_pSeedMethodCB->currentIndex(), 0);
        QCOMPARE(ui()->stackedWidget->currentIndex(), 0);
        ui()->m_pSeedMethodCB->setCurrentIndex(2);
        ui()->m_pTubeAddSeedsB->click();
        QCOMPARE(ui()->m_pSeedMethodCB->currentIndex(), 0);
        // The page height follows the page.
        for (int page : {3, 0}) {
            ui()->m_pSeedMethodCB->setCurrentIndex(page);
            QCOMPARE(ui()->stackedWidget->maximumHeight(), ui()->stackedWidget->widget(page)->sizeHint().height() + 12);
        }
        // The rectangle's plane relabels its rows and constant.
        const auto labels = [this] {
            // The two directions in the plane and then the constant one, read as one word: the YZ
            // plane gives "YZX", which means Y and Z vary while X is fixed.
            return ui()->m_pMDirectionT_2->text() + ui()->m_pNDirectionT_2->text() + ui()->m_pRectConstantT->text();
        };
        // The combo starts at 0, and setting the current index again sends no signal. Starting at
        // 2 and ending at 0 makes all three steps real changes.
        ui()->m_pChoosePlaneCB->setCurrentIndex(2);
        QCOMPARE(labels(), QStringLiteral("YZX"));
        ui()->m_pChoosePlaneCB->setCurrentIndex(1);
        QCOMPARE(labels(), QStringLiteral("XZY"));
        ui()->m_pChoosePlaneCB->setCurrentIndex(0);
        QCOMPARE(labels(), QStringLiteral("XYZ"));
    }

    void updateWhileUpdatingAndDeletion()
    {
        m_pDock->enablePanel(false);
        // With the flag set, updateData() still refreshes the title and enables the panel but
        // leaves the table alone. The flag is set by hand to catch a seed that is reported in the
        // middle of an update.
        m_pDock->m_bUpdating = true;
        m_pStreamline->addSeed(DVector3D(1.5, 0.5, 0.5));   // reported: updateData runs
        m_pDock->updateData();
        m_pDock->m_bUpdating = false;
        QCOMPARE(m_pDock->windowTitle(), QStringLiteral("Modify Streamline"));
        QVERIFY(ui()->m_pSeedMethodCB->isEnabled() && ui()->m_pCloseB->isEnabled());
        // The streamline has its seed by now, while the table still shows none. The same call with
        // the flag cleared brings the row in.
        QCOMPARE(ui()->m_pSeedTable->rowCount(), 0);
        m_pDock->updateData();
        QCOMPARE(ui()->m_pSeedTable->rowCount(), 1);
        // Deleting the bound streamline hides the dock and disables the panel.
        SelectableManager()->removeSelectable(m_pStreamline, true);
        // The object is deleted, so the pointer is cleared before anything can read through it.
        m_pStreamline = nullptr;
        QVERIFY(!m_pDock->isVisible());
        QVERIFY(!m_pDock->m_pStreamline);
        QCOMPARE(m_pDock->m_StreamlineId, -1LL);
        QCOMPARE(ui()->m_pSeedTable->rowCount(), 0);
        QVERIFY(!ui()->m_pSeedMethodCB->isEnabled());
    }

    // ---- Seed list ------------------------------------------------------------

    void entry_data()
    {
        QTest::addColumn<QString>("xyz");
        QTest::addColumn<QString>("ijk");
        QTest::addColumn<QString>("added");   // the new seed, or empty
        // Missing numbers count as zero, so "5" becomes (5, 0, 0). More than three numbers are
        // refused.
        QTest::newRow("one number") << "5" << "" << "(5, 0, 0)";
        QTest::newRow("commas") << "1,2,3" << "" << "(1, 2, 3)";
        QTest::newRow("commas and blanks") << "1, 2, 3" << "" << "(1, 2, 3)";
        QTest::newRow("blanks") << "1 2 3" << "" << "(1, 2, 3)";
        QTest::newRow("four numbers") << "1 2 3 4" << "" << "";
        // Two blanks in a row leave an empty field between them, and the entry is refused instead
        // of being read as two numbers.
        QTest::newRow("two blanks") << "1  2" << "" << "";
        // IJK values are cut to whole numbers, so 2.9 means 2. The seed lands in the centre of
        // cell (2, 3, 4): x = 2 - 0.5 = 1.5, y = 3 - 0.5 - 4.5 = -2 and z = 4 - 0.5 - 4.5 = -1.
        QTest::newRow("IJK text wins") << "1 2 3" << "2.9 3 4" << "(1.5, -2, -1)";
        // Any text in the IJK field decides the entry. If it cannot be read nothing is added, even
        // though the coordinates beside it would be valid.
        QTest::newRow("IJK that does not parse wins too") << "1 2 3" << "a b" << "";
        QTest::newRow("IJK with commas") << "" << "1,1,1" << "(0.5, -4, -4)";
    }

    void entry()
    {
        QFETCH(QString, xyz);
        QFETCH(QString, ijk);
        QFETCH(QString, added);
        CBoxCatcher boxes;
        // An IJK needs a zone to refer to. Zone 0 is the first block, whose cells begin at x = 0,
        // and the expected coordinates are worked out for it.
        ui()->m_pAddPointZoneCB->setCurrentIndex(0);
        addByEntry(xyz, ijk);
        QCOMPARE(boxes.m_titles, QStringList());
        QCOMPARE(m_pStreamline->getSeedCount(), added.isEmpty() ? 0LL : 1LL);
        if (added.isEmpty())
            return;
        QCOMPARE(cell(0, 0), added);
        // Both fields are emptied after a success. After a refusal with a message the text stays
        // for correction, as entryMessages() checks.
        QVERIFY(ui()->m_pAddPointE->text().isEmpty() && ui()->m_pAddPointIJK_E->text().isEmpty());
        if (!ijk.isEmpty()) {
            const qint64 id = m_pStreamline->getSeedIdList().first();
            QCOMPARE(m_pStreamline->getSeedZoneId(id), m_pDock->zoneItemIdAtComboIndex(0));
            QCOMPARE(cell(0, 1), QStringLiteral("(%1)").arg(ijk.startsWith("2.9") ? "2, 3, 4" : "1, 1, 1"));
        }
    }

    // The messages of the entry row, with the grid uses they take given back.
    void entryMessages()
    {
        const qint64 zone = m_pDock->zoneItemIdAtComboIndex(0);
        // Takes a use of the grid for the length of the test, so that its memory item can be
        // watched. It is given back by disposeGrid() at the end.
        IGrid* grid = GridManager()->getGrid(m_pCase->getId(), zone, -1, -1.0);
        QVERIFY(grid);
        const long long memoryItem = grid->getMemoryItemId();
        // Counted after getGrid(), so the number already includes the use held here. The checks
        // below must bring it back to this value.
        const long long uses = memoryService()->getUsage(memoryItem);
        {
            // The block has 11 x 10 x 10 nodes and so cells 1..10, 1..9 and 1..9. The index 0 is
            // moved to the nearest valid one, which makes (1, 3, 4) the offer. Cancel leaves the
            // text and the seed list untouched.
            CBoxCatcher boxes(QMessageBox::Cancel);
            addByEntry("7 8 9", "0 3 4");
            QCOMPARE(boxes.m_titles, QStringList{"Invalid (I,J,K)"});
            QCOMPARE(boxes.text(), QStringLiteral("(0, 3, 4) is outside the selected zone."));
            QCOMPARE(boxes.m_infos.value(0),
                     QStringLiteral("Valid range:  I [1..10]   J [1..9]   K [1..9].\n\nUse the nearest in-range cell "
                                    "(1, 3, 4) instead?"));
            QCOMPARE(ui()->m_pAddPointE->text(), QStringLiteral("7 8 9"));
            QCOMPARE(ui()->m_pAddPointIJK_E->text(), QStringLiteral("0 3 4"));
            QCOMPARE(m_pStreamline->getSeedCount(), 0LL);
        }
        {
            // Numbers far beyond any index, or not numbers at all, are clamped
            // and offered like any other.
            CBoxCatcher boxes(QMessageBox::Yes);
            // Each number is clamped by itself: 1e300 becomes the upper limit 10, while nan and
            // -inf become 1. This has to happen before the conversion to an integer, since such
            // values have no integer counterpart.
            addByEntry("", "1e300 nan -inf");
            QCOMPARE(boxes.m_titles, QStringList{"Invalid (I,J,K)"});
            QVERIFY2(boxes.m_infos.value(0).endsWith("(10, 1, 1) instead?"), qPrintable(boxes.m_infos.value(0)));
            QCOMPARE(m_pStreamline->getSeedIJK(m_pStreamline->getSeedIdList().value(0)), IVector3D(10, 1, 1));
        }
        {
            CBoxCatcher boxes;
            // y = 5 lies beyond the upper edge at 4.5. The seed count stays at the one that was
            // accepted in the block before.
            addByEntry("5 5 0");
            QCOMPARE(boxes.m_titles, QStringList{"Seed not added"});
            QCOMPARE(boxes.text(), QStringLiteral("(5, 5, 0) is outside every zone \u2014 no cell contains this "
                                                  "point, so it can't be integrated. Seed not added."));
            QCOMPARE(ui()->m_pAddPointE->text(), QStringLiteral("5 5 0"));
            QCOMPARE(m_pStreamline->getSeedCount(), 1LL);
        }
        // Compared while this test still holds its own use, so a difference can come only from the
        // entry row: a use not returned raises the number and one returned twice lowers it.
        QCOMPARE(memoryService()->getUsage(memoryItem), uses);
        GridManager()->disposeGrid(grid);
    }

    // The refresh's cells against a scan of every cell, for random points in
    // the three blocks; the table's IJK is stored with the seeds.
    void decodedCells()
    {
        // A fixed start value gives the same 1000 points in every run, so a failure can be
        // repeated.
        QRandomGenerator random(135);
        QVector<DVector3D> points;
        for (int n = 0; n < 1000; ++n) {
            const int b = int(random.bounded(3));
            // The bounds follow the blocks: for b = 2 x lies in [24, 34), and y and z lie in
            // [-4.5, 4.5). No point falls into a gap between blocks, which the check of b below
            // relies on.
            points << DVector3D(12.0 * b + random.bounded(10.0), random.bounded(9.0) - 4.5, random.bounded(9.0) - 4.5);
        }
        m_pStreamline->addSeeds(points);
        m_pDock->refreshSeedTable();
        QCOMPARE(ui()->m_pSeedTable->rowCount(), 1000);
        const QVector<qint64> ids = m_pStreamline->getSeedIdList();
        // Lists the selectables of the blocks. The comparison by index further down needs them in
        // the order of the file, and the size is checked before they are indexed.
        const QVector<ISelectable*> blocks = SelectableManager()->getSelectableList(m_nViewId, m_pCase->getId(), 16, false);
        QCOMPARE(blocks.size(), 3);
        for (int n = 0; n < points.size(); ++n) {
            int b = -1;
            const IVector3D expected = bruteForceCell(points[n], b);
            QVERIFY(b >= 0);
            // The text in the table, the stored cell and the stored zone are checked one by one,
            // because the refresh has to write all three and later steps read the stored values,
            // not the text.
            QCOMPARE(cell(n, 1), QStringLiteral("(%1, %2, %3)").arg(expected.x).arg(expected.y).arg(expected.z));
            QCOMPARE(m_pStreamline->getSeedIJK(ids[n]), expected);
            QCOMPARE(m_pStreamline->getSeedZoneId(ids[n]), blocks[b]->getItemId());
        }
        // The cell of a point in one given block, through the block's own
        // hit test; none in another block.
        const qint64 own = m_pStreamline->getSeedZoneId(ids[0]);
        const IVector3D expected = m_pStreamline->getSeedIJK(ids[0]);
        IVector3D ijk;
        QVERIFY(m_pDock->resolveSeedIJKInZone(points[0], own, ijk));
        QCOMPARE(ijk, expected);
        const qint64 elsewhere = blocks[0]->getItemId() == own ? blocks[1]->getItemId() : blocks[0]->getItemId();
        // A miss must also overwrite the result with -1, so that a caller cannot go on with the
        // cell of an earlier hit; ijk still holds one from the call above.
        QVERIFY(!m_pDock->resolveSeedIJKInZone(points[0], elsewhere, ijk));
        QCOMPARE(ijk, IVector3D(-1, -1, -1));
        // A stored zone without a cell is located again.
        m_pStreamline->setSeedZoneIJK(ids[0], own, IVector3D(-1, -1, -1));
        m_pDock->refreshSeedTable();
        QCOMPARE(m_pStreamline->getSeedIJK(ids[0]), expected);
    }

    void clipboard()
    {
        m_pStreamline->addSeeds({DVector3D(1.0 / 3.0, 0.1, 0.2), DVector3D(2.5, 0.2, 0.2),
                                 DVector3D(12.0 + 2.0 / 3.0, -0.1, 0.3)});
        m_pDock->refreshSeedTable();
        const QString third = cell(2, 1);
        QCOMPARE(third, QStringLiteral("(1, 5, 5)"));
        // Nothing selected: the clipboard stays.
        QApplication::clipboard()->setText(QStringLiteral("kept"));
        ui()->m_pSeedTable->setFocus();
        m_pDock->copySelectedSeeds();
        m_pDock->cutSelectedSeeds();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
        QCOMPARE(m_pStreamline->getSeedCount(), 3LL);
        // Rows 3 and 1: row 1 first, 17 digits, the IJK after a tab.
        selectRows({2, 0});
        m_pDock->copySelectedSeeds();
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("0.33333333333333331 0.10000000000000001 0.20000000000000001\t1 5 5\n"
                                "12.666666666666666 -0.10000000000000001 0.29999999999999999\t1 5 5"));
        // Pasted back: two more seeds, located again by the refresh.
        m_pDock->pasteSeedsFromClipboard();
        QCOMPARE(m_pStreamline->getSeedCount(), 5LL);
        // Pasted seeds go to the end of the list: row 3 repeats row 0 and row 4 repeats row 2.
        QCOMPARE(cell(3, 0), cell(0, 0));
        QCOMPARE(cell(3, 1), cell(0, 1));
        QCOMPARE(cell(4, 1), third);
        QCOMPARE(m_pStreamline->getSeedZoneId(m_pStreamline->getSeedIdList()[4]),
                 m_pStreamline->getSeedZoneId(m_pStreamline->getSeedIdList()[2]));
        // Lenient lines: words skipped, short lines dropped.
        QApplication::clipboard()->setText(QStringLiteral("a, 1, b, 2, 3\r\n\n7 8\n(4, 0.5, 0.5) trailing 9"));
        m_pDock->pasteSeedsFromClipboard();
        QCOMPARE(m_pStreamline->getSeedCount(), 7LL);
        QCOMPARE(cell(5, 0), QStringLiteral("(1, 2, 3)"));
        QCOMPARE(cell(6, 0), QStringLiteral("(4, 0.5, 0.5)"));
        // Cut: copied, then removed.
        selectRows({5});
        m_pDock->cutSelectedSeeds();
        QVERIFY2(QApplication::clipboard()->text().startsWith(QStringLiteral("1 2 3\t")),
                 qPrintable(QApplication::clipboard()->text()));
        QCOMPARE(m_pStreamline->getSeedCount(), 6LL);
    }

    void pastedOutside()
    {
        QStringList lines;
        for (int n = 0; n < 27; ++n)
            lines << (n == 3 || n == 20 ? QStringLiteral("%1 0 0").arg(n * 0.25) : QStringLiteral("%1 50 0").arg(n));
        QApplication::clipboard()->setText(lines.join('\n'));
        CBoxCatcher boxes;
        m_pDock->pasteSeedsFromClipboard();
        QCOMPARE(m_pStreamline->getSeedCount(), 2LL);
        QCOMPARE(boxes.m_titles, QStringList{"Some seeds skipped"});
        QString expected = QStringLiteral("25 of 27 pasted seeds were outside every zone and not added (no cell "
                                          "contains them, so they can't be integrated):\n\n");
        int listed = 0;
        // At most 20 entries are listed. They are numbered by their place in the pasted text, with
        // accepted lines counted, so the last one listed is entry 22 at (21, 50, 0). The remaining
        // 25 - 20 = 5 are summed up in the closing line.
        for (int n = 0; n < 27 && listed < 20; ++n) {
            if (n == 3 || n == 20)
                continue;
            expected += QStringLiteral("  \u2022 Pasted entry %1: (%2, 50, 0)\n").arg(n + 1).arg(n);
            ++listed;
        }
        expected += QStringLiteral("  \u2026 and 5 more\n");
        QCOMPARE(boxes.text(), expected);
    }

    void cellEdits()
    {
        m_pStreamline->addSeeds({DVector3D(1.5, 0.2, 0.2), DVector3D(2.5, 0.2, 0.2)});
        m_pDock->refreshSeedTable();
        QCOMPARE(cell(0, 1), QStringLiteral("(2, 5, 5)"));
        // Setting the text of an item sends the same change signal as an edit by hand. Text that
        // is no point is replaced by the former coordinates.
        ui()->m_pSeedTable->item(0, 0)->setText(QStringLiteral("junk"));
        QCOMPARE(cell(0, 0), QStringLiteral("(1.5, 0.2, 0.2)"));
        ui()->m_pSeedTable->item(0, 0)->setText(QStringLiteral("(3.5, 1.2, 0.2)"));
        QCOMPARE(cell(0, 0), QStringLiteral("(3.5, 1.2, 0.2)"));
        QCOMPARE(cell(0, 1), QStringLiteral("(4, 6, 5)"));
        // An edit may move a seed out of all zones without a question, unlike the entry row and
        // pasting, which refuse such a point. The dash shows that it has no cell.
        ui()->m_pSeedTable->item(0, 0)->setText(QStringLiteral("100 0 0"));
        QCOMPARE(cell(0, 0), QStringLiteral("(100, 0, 0)"));
        QCOMPARE(cell(0, 1), QStringLiteral("\u2014"));
        {
            CBoxCatcher boxes;
            // An IJK counts from the start of a zone. This seed lies in none, so the edit has
            // nothing to refer to and is refused with a message.
            ui()->m_pSeedTable->item(0, 1)->setText(QStringLiteral("(1, 1, 1)"));
            QCOMPARE(boxes.m_titles, QStringList{"Cannot edit (I,J,K)"});
            QCOMPARE(cell(0, 0), QStringLiteral("(100, 0, 0)"));
        }
        // An IJK edit moves the seed to the cell's centre, in its zone.
        ui()->m_pSeedTable->item(1, 1)->setText(QStringLiteral("(9, 1, 2)"));
        QCOMPARE(cell(1, 0), QStringLiteral("(8.5, -4, -3)"));
        QCOMPARE(cell(1, 1), QStringLiteral("(9, 1, 2)"));
    }

    void removeAndSelect()
    {
        // Three seeds in the first block, two in the second and one in none, in rows 0 to 5.
        m_pStreamline->addSeeds({DVector3D(0.5, 0, 0), DVector3D(1.5, 0, 0), DVector3D(2.5, 0, 0),
                                 DVector3D(12.5, 0, 0), DVector3D(13.5, 0, 0), DVector3D(50, 0, 0)});
        m_pDock->refreshSeedTable();
        m_pDock->on_m_pIntegrateB_clicked();
        // The seed outside gets an empty line, so line n belongs to row n. Highlighting and
        // removing by row depend on that match.
        QCOMPARE(lineCount(), 6);
        // Two rows: both highlighted, the zone combo left as it is.
        ui()->m_pAddPointZoneCB->setCurrentIndex(2);
        selectRows({1, 3});
        QCOMPARE(m_pStreamline->m_pLineDrawable->m_highlightedStreamlines, (QSet<qint64>{1, 3}));
        QCOMPARE(ui()->m_pAddPointZoneCB->currentIndex(), 2);
        // One row: the zone of its seed; a seed in no zone: no entry.
        selectRows({4});
        QCOMPARE(ui()->m_pAddPointZoneCB->currentIndex(), 1);
        selectRows({5});
        QCOMPARE(ui()->m_pAddPointZoneCB->currentIndex(), -1);
        // Removing rows 2 and 5.
        const QVector<qint64> ids = m_pStreamline->getSeedIdList();
        selectRows({1, 4});
        m_pDock->on_m_pRemoveSeedB_clicked();
        QCOMPARE(m_pStreamline->getSeedIdList(), (QVector<qint64>{ids[0], ids[2], ids[3], ids[5]}));
        // The lines of the removed seeds go with them without a new integration, which keeps the
        // lines and rows in step.
        QCOMPARE(lineCount(), 4);
        QCOMPARE(ui()->m_pSeedTable->rowCount(), 4);
    }

    void loadedSeedsWarnedOnce()
    {
        CStreamlineSelectable* loaded = new CStreamlineSelectable(64, m_pCase->getId(), m_nViewId, -1, true);
        QVector<DVector3D> points = {DVector3D(0.5, 0, 0)};
        for (int n = 0; n < 22; ++n)
            points << DVector3D(100 + n, 0, 0);
        // The seeds are put in before the dock is bound and so bypass the checks of the entry row,
        // as seeds read from a file do.
        loaded->addSeeds(points);
        {
            CBoxCatcher boxes;
            loaded->doubleClicked();
            QCOMPARE(boxes.m_titles, QStringList{"Invalid seeds in loaded display"});
            // One seed lies inside and 22 outside, which makes 23 in all. The list stops after 20
            // and leaves 2. Seeds are counted from 1, so the first one outside is seed 2.
            QVERIFY(boxes.text().startsWith("22 of 23 seeds are outside every zone"));
            QVERIFY(boxes.text().contains("  \u2022 Seed 2: (100, 0, 0)\n"));
            QVERIFY(boxes.text().endsWith("  \u2026 and 2 more\n"));
        }
        // Closed and bound again: not again.
        CBoxCatcher boxes;
        QTest::mouseClick(ui()->m_pCloseB, Qt::LeftButton);
        loaded->doubleClicked();
        QCOMPARE(boxes.m_titles, QStringList());
        QCOMPARE(m_pDock->getStreamline(), loaded);
    }

    // The Nubra document locates seeds in either of two zones through its own
    // hit tests, over all zones and inside one zone's window.
    void nubraCells()
    {
        using namespace nubracase;
        // 4 x 3 x 3 nodes give 3 x 2 x 2 cells in each zone.
        const QVector<IVector3D> dims = {IVector3D(4, 3, 3), IVector3D(4, 3, 3)};
        const QString file = m_dir.filePath(QStringLiteral("zones.x"));
        QVERIFY(writeGrid(file, dims, boxNodes));
        auto* simulation = static_cast<CNubraSimulation*>(other(new CNubraSimulation));
        CZone* zones[2] = {zoneOnBlock(simulation, QStringLiteral("a"), file, 0, dims[0]),
                           zoneOnBlock(simulation, QStringLiteral("b"), file, 1, dims[1])};
        // The hit tests run on the selectables of the zones, so these have to exist before a seed
        // can be located.
        for (CZone* zone : zones)
            zone->createSelectable(m_nViewId);
        bindNew(simulation);
        QCOMPARE(ui()->m_pAddPointZoneCB->count(), 2);
        QCOMPARE(m_pDock->zoneItemIdAtComboIndex(1), zones[1]->getItemId());
        // Cell centres: (0, 1, 0) of zone a, (1, 0, 1) of zone b, zero-based.
        const DVector3D inA(0.5, 0.75, 0.0625), inB(11.5, 0.25, 0.625);
        CBoxCatcher boxes;
        addByEntry(QStringLiteral("0.5 0.75 0.0625"));
        addByEntry(QStringLiteral("11.5 0.25 0.625"));
        QCOMPARE(boxes.m_titles, QStringList());
        QCOMPARE(cell(0, 1), QStringLiteral("(1, 2, 1)"));
        QCOMPARE(cell(1, 1), QStringLiteral("(2, 1, 2)"));
        CStreamlineSelectable* streamline = m_pDock->getStreamline();
        const QVector<qint64> ids = streamline->getSeedIdList();
        QCOMPARE(streamline->getSeedZoneId(ids[0]), zones[0]->getItemId());
        QCOMPARE(streamline->getSeedZoneId(ids[1]), zones[1]->getItemId());
        IVector3D ijk;
        QVERIFY(m_pDock->resolveSeedIJKInZone(inB, zones[1]->getItemId(), ijk));
        QCOMPARE(ijk, IVector3D(2, 1, 2));
        QVERIFY(!m_pDock->resolveSeedIJKInZone(inB, zones[0]->getItemId(), ijk));
        QVERIFY(m_pDock->resolveSeedIJKInZone(inA, zones[0]->getItemId(), ijk));
        QCOMPARE(ijk, IVector3D(1, 2, 1));
        // Between the zones: in none.
        addByEntry(QStringLiteral("6 0.5 0.5"));
        QCOMPARE(boxes.m_titles, QStringList{"Seed not added"});

        // A picked point on a Nubra wall (a condition without a name) is
        // refused with the unnamed message.
        const qint64 bcId = zones[0]->createBC(FACE_IMIN, NUBRA_BC_WALL, true);
        const QVector<CNubraBCSelectable*> walls = zones[0]->getBCSelectable(m_nViewId, bcId);
        QCOMPARE(walls.size(), 1);
        // The wall carries bit 16, the value with which decodedCells() lists the blocks. That bit
        // alone therefore cannot tell a wall from a block, and the dock has to recognise the
        // condition in another way.
        QVERIFY(walls.first()->getMask() & 16);
        QVERIFY(walls.first()->getBoundaryConditionName().isEmpty());
        ui()->m_pChoosePointsB->setChecked(true);
        // Stands for the mouse resting on the wall. The point passed to the click lies inside zone
        // a and would make a valid seed, so the refusal can come only from what is hovered.
        SelectableManager()->m_pHoveredSelectable = walls.first();
        m_pDock->handleMouseClick(inA, IVector3D(-1, -1, -1));
        // Reset at once, so that no later click is judged by this wall.
        SelectableManager()->m_pHoveredSelectable = nullptr;
        ui()->m_pChoosePointsB->setChecked(false);
        QCOMPARE(streamline->getSeedCount(), qint64(2));
        QCOMPARE(boxes.m_titles, (QStringList{"Seed not added", "Seed not added"}));
        QCOMPARE(boxes.m_texts.last(), QStringLiteral("That click landed on a boundary condition, which cannot hold a seed. "
                                                "Make the blocks or faces visible and click inside the flow field, "
                                                "or use one of the other seeding methods."));
    }

    // The structured CGNS document locates seeds through its own hit test.
    void cgnsCells()
    {
        using namespace structuredcgnsfiles;
        // One zone of 9 x 7 x 5 nodes with a named wall. Its range runs from (1, 1, 1) to (1, 7,
        // 5), which is the whole face at I = 1.
        SFileSpec spec{{SZoneSpec{IVector3D(9, 7, 5), {QStringLiteral("Density")},
                                  {SBoundary{"inlet wall", CGNS_ENUMV(BCWall), {1, 1, 1, 1, 7, 5}}}}}};
        const QString file = m_dir.filePath(QStringLiteral("case.cgns"));
        QVERIFY(writeFile(file, spec));
        auto* simulation = new CCgnsStructSimulation;
        other(simulation);
        QVERIFY(simulation->importCgnsStructured(CCgnsStructSimulation::planImportCgnsStructured(file), false));
        bindNew(simulation);
        QCOMPARE(ui()->m_pAddPointZoneCB->count(), 1);
        // The centre of cell (3, 2, 2) from the zone's coordinates.
        DVector3D centre(0, 0, 0);
        // The three bits of c choose the low or high node in I, J and K, so the loop visits the
        // eight corners of the cell: c = 5 gives node (4, 2, 3). Their sum times 0.125 is the
        // mean.
        for (int c = 0; c < 8; ++c) {
            const int i = 3 + (c & 1), j = 2 + ((c >> 1) & 1), k = 2 + ((c >> 2) & 1);
            centre += DVector3D(coordinate(0, i, j, k, 1), coordinate(1, i, j, k, 1), coordinate(2, i, j, k, 1));
        }
        centre = centre * 0.125;
        CBoxCatcher boxes;
        // Seventeen digits carry the centre through the text field without loss.
        addByEntry(QStringLiteral("%1 %2 %3").arg(centre.x, 0, 'g', 17).arg(centre.y, 0, 'g', 17).arg(centre.z, 0, 'g', 17));
        QCOMPARE(boxes.m_titles, QStringList());
        QCOMPARE(cell(0, 1), QStringLiteral("(3, 2, 2)"));
        IVector3D ijk;
        QVERIFY(m_pDock->resolveSeedIJKInZone(centre, m_pDock->zoneItemIdAtComboIndex(0), ijk));
        QCOMPARE(ijk, IVector3D(3, 2, 2));

        // A picked point on the named wall is refused with its name.
        ISelectable* wall = nullptr;
        // Bit 128 marks the boundary here. The file has a single one, so it does not matter that
        // the loop keeps the last match.
        for (ISelectable* s : SelectableManager()->getSelectableList(m_nViewId, simulation->getId(), -1, false))
            if (s->getMask() & 128)
                wall = s;
        QVERIFY(wall);
        ui()->m_pChoosePointsB->setChecked(true);
        SelectableManager()->m_pHoveredSelectable = wall;
        const qint64 seeds = m_pDock->getStreamline()->getSeedCount();
        m_pDock->handleMouseClick(centre, IVector3D(-1, -1, -1));
        SelectableManager()->m_pHoveredSelectable = nullptr;
        ui()->m_pChoosePointsB->setChecked(false);
        QCOMPARE(m_pDock->getStreamline()->getSeedCount(), seeds);
        QCOMPARE(boxes.m_titles, QStringList{QStringLiteral("Seed not added")});
        QCOMPARE(boxes.text(), QStringLiteral("That click landed on the boundary condition \"inlet wall\", which "
                                              "cannot hold a seed. Make the blocks or faces visible and click inside "
                                              "the flow field, or use one of the other seeding methods."));
    }

    void unstructuredSeeds()
    {
        bindNew(other(new CCgnsUnstructSimulation));
        QCOMPARE(ui()->m_pSeedTable->columnCount(), 1);
        QVERIFY(!ui()->m_pAddPointIJK_E->isVisibleTo(m_pDock));
        QCOMPARE(ui()->m_pAddPointT->text(), QStringLiteral("Enter point coordinates"));
        CBoxCatcher boxes;
        // An unstructured case has no cell to look up on entry, so any point is taken without a
        // message. The structured case refuses a point like this one.
        addByEntry(QStringLiteral("100 100 100"));
        QCOMPARE(boxes.m_titles, QStringList());
        QCOMPARE(m_pDock->getStreamline()->getSeedCount(), 1LL);
        QCOMPARE(cell(0, 0), QStringLiteral("(100, 100, 100)"));
    }

    void undoRedo()
    {
        // Three undoable actions follow: the entry of one seed, a paste of two seeds that counts
        // as one action, and a removal.
        addByEntry(QStringLiteral("1.5 0.5 0.5"));
        QApplication::clipboard()->setText(QStringLiteral("2.5 0.5 0.5\n3.5 0.5 0.5"));
        m_pDock->pasteSeedsFromClipboard();
        selectRows({0});
        m_pDock->on_m_pRemoveSeedB_clicked();
        const auto seeds = [this] {
            // Taken from the dock on every call, so the check does not depend on the streamline
            // still being the same object after an undo. The null test covers an undo that leaves
            // the dock unbound.
            CStreamlineSelectable* s = m_pDock->getStreamline();
            QStringList texts;
            if (s)
                for (const DVector3D& p : s->getSeedList())
                    texts << QStringLiteral("%1").arg(p.x);
            return texts.join(' ');
        };
        QCOMPARE(seeds(), QStringLiteral("2.5 3.5"));
        // Going backwards: the removed seed returns, then both pasted seeds go in one step, then
        // the first entry goes.
        const QStringList states = {"1.5 2.5 3.5", "1.5", ""};
        for (const QString& state : states) {
            m_pCase->undoAction();
            QCOMPARE(seeds(), state);
        }
        m_pCase->redoAction();
        QCOMPARE(seeds(), QStringLiteral("1.5"));
        m_pCase->redoAction();
        QCOMPARE(seeds(), QStringLiteral("1.5 2.5 3.5"));
        m_pCase->redoAction();
        QCOMPARE(seeds(), QStringLiteral("2.5 3.5"));
        m_pStreamline = m_pDock->getStreamline();
    }

    void pasteWithoutLimit()
    {
        QStringList lines;
        // 62501 is one above the count at which confirmSeedCreation() starts to ask, and pasting
        // does not go through that question. With x up to 9.41 and y up to -4 + 625 * 0.0128 = 4
        // all points stay in the first block, so no message about skipped seeds can interfere.
        for (int n = 0; n < 62501; ++n)
            lines << QStringLiteral("%1 %2 0.25").arg(0.5 + (n % 100) * 0.09).arg(-4 + (n / 100) * 0.0128);
        QApplication::clipboard()->setText(lines.join('\n'));
        CBoxCatcher boxes;
        m_pDock->pasteSeedsFromClipboard();
        QCOMPARE(boxes.m_titles, QStringList());
        QCOMPARE(m_pStreamline->getSeedCount(), 62501LL);
    }

    // ---- Integration ----------------------------------------------------------

    void integrate()
    {
        {
            CBoxCatcher boxes;
            m_pDock->on_m_pIntegrateB_clicked();
            QCOMPARE(boxes.m_titles, QStringList{"Integrate"});
            QVERIFY(boxes.text().startsWith("There are no seed points to integrate."));
        }
        // Up to 1000 streamlines integrate without a question.
        {
            CBoxCatcher boxes;
            QVERIFY(m_pDock->confirmManyStreamlines(1000));
            QCOMPARE(boxes.m_titles, QStringList());
        }
        QVector<DVector3D> points;
        for (int n = 0; n < 10; ++n)
            points << DVector3D(0.5 + n * 0.9, -4 + n * 0.8, 0.25);
        m_pStreamline->addSeeds(points);
        // Caps the length of each line, which keeps the integrations of this test short.
        ui()->m_pMaxStepsSB->setValue(200);
        {
            CBoxCatcher boxes;
            m_pDock->on_m_pIntegrateB_clicked();
            QCOMPARE(boxes.m_titles, QStringList());
            QCOMPARE(lineCount(), 10);
            QVERIFY(!m_pStreamline->m_pLineDrawable->getStreamlines()[0].isEmpty());
        }
        // 1001: asked, and No keeps the lines.
        points.clear();
        // 991 new seeds and the 10 already there make 1001, the first count that is asked about.
        for (int n = 0; n < 991; ++n)
            points << DVector3D(0.5 + (n % 10) * 0.9, -4 + (n / 10) * 0.08, 0.25);
        m_pStreamline->addSeeds(points);
        {
            CBoxCatcher boxes(QMessageBox::No);
            m_pDock->on_m_pIntegrateB_clicked();
            QCOMPARE(boxes.m_titles, QStringList{"Many streamlines"});
            QCOMPARE(boxes.text(), QStringLiteral("You are about to integrate 1001 streamlines. This may take a while "
                                                  "and freeze the application. Continue?"));
            QCOMPARE(lineCount(), 10);
        }
        // Every seed outside: the warning, and the old lines go.
        m_pStreamline = bindNew(m_pCase);
        // One made-up line is put in, so that the replacement can be seen: afterwards there are
        // two lines, one per seed, and the first of them is empty.
        m_pStreamline->updateStreamlineDrawable({CStreamlineSelectable::Line{SStreamlinePoint{DVector3D(1, 0, 0), 0, 0}}});
        m_pStreamline->addSeeds({DVector3D(100, 0, 0), DVector3D(200, 0, 0)});
        {
            CBoxCatcher boxes;
            m_pDock->on_m_pIntegrateB_clicked();
            QCOMPARE(boxes.m_titles, QStringList{"Integrate"});
            QVERIFY(boxes.text().startsWith("None of the 2 seed point(s) produced a streamline.\n\nThe usual causes"));
            QCOMPARE(lineCount(), 2);
            QVERIFY(m_pStreamline->m_pLineDrawable->getStreamlines()[0].isEmpty());
        }
    }

    void settings()
    {
        // Another direction: one undo step, and nothing integrated.
        qint64 before = undoCount();
        ui()->m_pIntegrationDirectionCB->setCurrentIndex(2);
        QCOMPARE(undoCount(), before + 1);
        QCOMPARE(m_pStreamline->getParameterInt("IntegratorDirection", -1), 2LL);
        // The direction already stored: no undoable action at all.
        before = undoCount();
        // The handler is called directly, because setting the combo to its present index would
        // send no signal and the test would prove nothing.
        m_pDock->on_m_pIntegrationDirectionCB_currentIndexChanged(2);
        QCOMPARE(undoCount(), before);
        QCOMPARE(m_pStreamline->getParameterInt("IntegratorDirection", -1), 2LL);
        // A streamline that has not been integrated may have no drawable at all, so the pointer is
        // tested before its lines are read.
        QVERIFY(!m_pStreamline->m_pLineDrawable || m_pStreamline->m_pLineDrawable->getStreamlines().isEmpty());
        ui()->m_pMaxStepsSB->setValue(5000);
        QCOMPARE(m_pStreamline->getParameterInt("MaxSteps", -1), 5000LL);
        ui()->m_pMaxStepsSB->setValue(20000);
        // Going back to the default of 20000 removes the stored value, so the lookup returns its
        // fallback of -1. The values that differ from the default, such as 5000, are stored.
        QCOMPARE(m_pStreamline->getParameterInt("MaxSteps", -1), -1LL);
        ui()->m_pStepsPerCellSB->setValue(9);
        QCOMPARE(m_pStreamline->getParameterInt("StepsPerCell", -1), 9LL);
        // Steps and steps per cell are kept without an undo entry, so the undo further down still
        // finds the change of direction on top.
        QCOMPARE(undoCount(), before);
        // Shown again on binding.
        m_pDock->hideDock();
        m_pStreamline->doubleClicked();
        QCOMPARE(ui()->m_pIntegrationDirectionCB->currentIndex(), 2);
        QCOMPARE(ui()->m_pStepsPerCellSB->value(), 9);
        // Undo brings the former direction back.
        m_pCase->undoAction();
        m_pStreamline = m_pDock->getStreamline();
        QVERIFY(m_pStreamline);
        // No direction was stored before the change, so undo has to remove the value and not write
        // a 0 in its place.
        QCOMPARE(m_pStreamline->getParameterInt("IntegratorDirection", -1), -1LL);
    }

    void seedLimit_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("allowed");
        // Up to 62500 seeds no question comes. The answer is No on purpose: had a box appeared,
        // the result would be false. From 62501 to 250000 the answer decides, and beyond that the
        // request is refused outright.
        QTest::newRow("62500") << 62500LL << int(QMessageBox::No) << "" << true;
        QTest::newRow("62501, No") << 62501LL << int(QMessageBox::No) << "Many seeds" << false;
        QTest::newRow("250000, Yes") << 250000LL << int(QMessageBox::Yes) << "Many seeds" << true;
        QTest::newRow("250001") << 250001LL << int(QMessageBox::Ok) << "Too many seeds" << false;
    }

    void seedLimit()
    {
        QFETCH(qint64, count);
        QFETCH(int, answer);
        QFETCH(QString, title);
        QFETCH(bool, allowed);
        CBoxCatcher boxes{QMessageBox::StandardButton(answer)};
        // The method gets just a number, so the large counts are tested without making any seeds.
        QCOMPARE(m_pDock->confirmSeedCreation(count), allowed);
        QCOMPARE(boxes.m_titles, title.isEmpty() ? QStringList() : QStringList{title});
        if (count == 250001)
            QCOMPARE(boxes.text(), QStringLiteral("Refusing to create 250001 seeds \u2014 exceeds the per-operation "
                                                  "limit of 250000. Reduce the count and try again."));
    }

    // ---- Image ----------------------------------------------------------------

    void dockImage()
    {
        // One seed in the first block, one in the second and one outside, so the picture also
        // shows a row without a cell.
        m_pStreamline->addSeeds({DVector3D(0.5, 0.2, 0.2), DVector3D(12.5, -1.2, 2.2), DVector3D(100, 0, 0)});
        m_pDock->refreshSeedTable();
        // Floating at a fixed size, the dock looks the same whatever the layout of the main
        // window.
        m_pDock->setFloating(true);
        m_pDock->resize(500, 700);
        m_pDock->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pDock));
        const QString failure = checkWidgetImage(settledGrab(m_pDock), QStringLiteral("app"),
                                                 QStringLiteral("streamline-dock"), 24, 400);
        // Docked again before the result is checked, since a failing check leaves the function and
        // would keep the dock floating.
        m_pDock->setFloating(false);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

} // namespace tst_gl_streamlinedock

using tst_gl_streamlinedock::TestStreamlineDock;
// The macro needs the class name without its namespace, hence the using line above. The class is
// defined in a source file, so the generated code is included below it.
QTEST_MAIN(TestStreamlineDock)
#include "tst_gl_streamlinedock.moc"
