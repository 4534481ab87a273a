// The Plot3D export of a document's blocks: a real five-block grid file is
// registered, blocks are selected, moved and exported, and the written file
// is read back through CGridIO and through VTK's Plot3D reader. A target
// that is one of the document's own data files is refused untouched.

#include "core/dmatrix4x4.h"
#include "core/transform.h"
#include "dialogs/support/modalanswer.h"
#include "io/dataservices.h"
#include "io/gridio.h"
#include "model/gridmanager.h"
#include "modules/plot3d/block.h"
#include "modules/plot3d/plot3dmodule.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "selectables/selectablemanager.h"
#include "simulation/item.h"
#include "support/importfixtures.h"
#include "support/peers.h"
#include "support/plot3dfiles.h"
#include "simulation/widgetmanager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QFileDialog>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace tst_plot3dexport {

using namespace plot3dimport;

namespace {

// All five sizes differ, so a block written in the wrong place shows in its dimensions already.
// Blocks 0 and 1 both have 12 nodes and differ only in shape, which a bare node count would not
// tell apart.
const QVector<IVector3D> kDims = {IVector3D(3, 2, 2), IVector3D(2, 3, 2), IVector3D(4, 2, 3), IVector3D(2, 2, 2),
                                  IVector3D(3, 3, 2)};

// The coordinates of a node of a source block as plot3dfiles wrote them.
DVector3D sourcePoint(int block, qint64 node, const DVector3D& shift = DVector3D(0, 0, 0))
{
    // The node number counts from 0 with i running fastest, then j, then k. In block 0 (3 x 2 x
    // 2), node 4 is i=2, j=2, k=1, since 1 + 1*3 + 0*6 = 4.
    return DVector3D(plot3dfiles::value(0, block, 0, node) + shift.x, plot3dfiles::value(0, block, 1, node) + shift.y,
                     plot3dfiles::value(0, block, 2, node) + shift.z);
}

// An entry's position in the expected list is the block's index in the written file, while source
// points back into kDims. The list {{1, {}}, {3, {}}} therefore says that written block 0 is
// source block 1 and written block 1 is source block 3, neither of them moved.
struct SExpectedBlock
{
    int source = 0;        // block index in the source grid file
    DVector3D shift;       // translation the export must have applied
};

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Compares the written file with the expected source blocks through CGridIO.
void checkWithGridIO(const QString& path, const QVector<SExpectedBlock>& expected)
{
    // The same type value is passed to the export in writesNothingWithoutGrids(). A failed check
    // in this helper returns from the helper only; the calling test is marked failed but runs on.
    QCOMPARE(CGridIO::getFileType(path, true, false), FileType_e(2));
    const QVector<IVector3D> dims = CGridIO::getGridDimensionList(path);
    // Must come before the loop, which indexes dims by the length of the expected list.
    QCOMPARE(dims.size(), expected.size());
    CGridIO io;
    for (int b = 0; b < expected.size(); ++b) {
        const IVector3D d = kDims[expected[b].source];
        QCOMPARE(dims[b], d);
        // The 1-based indices are listed with i innermost, so the n-th point read belongs to node
        // n of sourcePoint().
        QVector<IVector3D> points;
        for (qint64 k = 1; k <= d.z; ++k)
            for (qint64 j = 1; j <= d.y; ++j)
                for (qint64 i = 1; i <= d.x; ++i)
                    points << IVector3D(i, j, k);
        bool ok = false;
        const QVector<DVector3D> read = io.loadStructuredGrid(path, b, points, ok);
        QVERIFY(ok);
        for (int n = 0; n < read.size(); ++n) {
            const DVector3D want = sourcePoint(expected[b].source, n, expected[b].shift);
            // qFuzzyCompare is relative to the smaller of the two values, so a coordinate expected
            // to be 0 must come back as exactly 0.
            QVERIFY2(qFuzzyCompare(read[n].x, want.x) && qFuzzyCompare(read[n].y, want.y) &&
                         qFuzzyCompare(read[n].z, want.z),
                     qPrintable(QStringLiteral("block %1 node %2").arg(b).arg(n)));
        }
    }
}

// The same comparison through VTK 9's vtkMultiBlockPLOT3DReader.
void checkWithVtk(const QString& path, const QVector<SExpectedBlock>& expected)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/plot3d/vtk_plot3d_grid.py"), path});
    // Waits up to two minutes, and is also false when the interpreter could not be started.
    QVERIFY(python.waitForFinished(120000));
    QCOMPARE(python.exitCode(), 0);
    // The script answers on standard output with one JSON object, whose "blocks" array holds
    // "dims" and "points" for each block. Output that is not JSON turns into an empty array here
    // and fails the size check that follows.
    const QJsonArray blocks =
        QJsonDocument::fromJson(python.readAllStandardOutput()).object().value(QStringLiteral("blocks")).toArray();
    QCOMPARE(blocks.size(), expected.size());
    for (int b = 0; b < expected.size(); ++b) {
        const QJsonObject block = blocks[b].toObject();
        const IVector3D d = kDims[expected[b].source];
        const QJsonArray dims = block.value(QStringLiteral("dims")).toArray();
        QCOMPARE(IVector3D(dims[0].toInt(), dims[1].toInt(), dims[2].toInt()), d);
        const QJsonArray points = block.value(QStringLiteral("points")).toArray();
        // Source block 2, for instance, must give 4 * 2 * 3 = 24 points. The node loop below runs
        // over the points delivered, so a short list has to be caught here.
        QCOMPARE(qint64(points.size()), d.x * d.y * d.z);
        for (int n = 0; n < points.size(); ++n) {
            const QJsonArray p = points[n].toArray();
            const DVector3D want = sourcePoint(expected[b].source, n, expected[b].shift);
            QVERIFY2(qFuzzyCompare(p[0].toDouble(), want.x) && qFuzzyCompare(p[1].toDouble(), want.y) &&
                         qFuzzyCompare(p[2].toDouble(), want.z),
                     qPrintable(QStringLiteral("VTK block %1 node %2").arg(b).arg(n)));
        }
    }
}

// The stand-in main window with the registry's active simulation of a view,
// as the module's commands ask for it.
class CActiveMainWindow : public CViewMainWindow
{
public:
    qint64 getActiveSimulationId(qint64 viewId) const override
    {
        return SimulationManager()->getActiveSimulationId(viewId);
    }
};

} // namespace

// Every test and every data row gets a new document over a newly written grid file, but the folder
// lasts as long as the test object. Files of earlier tests are still there, so a test either uses
// a name of its own or removes the old file first.
class TestPlot3DExport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    SShownViews m_views;
    // Set by init() and valid until cleanup() removes the document from the registry.
    CPlot3DSimulation* m_pSimulation = nullptr;
    QString m_grid;

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // Turns a block's position in the grid file, counted from 0, into the id by which the document
    // and the grid manager know it.
    qint64 blockId(int fileIndex) const { return m_pSimulation->getBlockId(fileIndex); }

    // Replaces the document's selection in view 1. The exports that go by the selection are asked
    // for view 1 as well; the two must stay the same view.
    void selectBlocks(const QVector<int>& fileIndices)
    {
        QVector<ISelectable*> selection;
        for (int index : fileIndices)
            selection << m_pSimulation->getItem(blockId(index), -1)->getMainSelectable(1);
        SelectableManager()->selectOnly(1, m_pSimulation->getId(), selection);
    }

private slots:
    void initTestCase() { installDataServices(); }

    void init()
    {
        QVERIFY(m_dir.isValid());
        m_views.install();
        m_grid = path(QStringLiteral("five.x"));
        QVERIFY(plot3dfiles::writeGrid(m_grid, kDims));
        m_pSimulation = SShownViews::document();
        QVERIFY(m_pSimulation->updateComputationalData(gridPack(m_grid), CDataPack(), {}, false, false));
        // No index list was given with the grid file, so all five of its blocks must have been
        // registered.
        QCOMPARE(m_pSimulation->getItemIdList(0).size(), 5);
    }

    void cleanup()
    {
        SimulationManager()->removeSimulation(m_pSimulation->getId(), -1);
        m_pSimulation = nullptr;
        m_views.remove();
    }

    // Two of five blocks selected: a file of those two, read alike by our
    // reader and by VTK's.
    void exportsTheSelectedBlocks()
    {
        REQUIRE_PYTHON_MODULES("vtk");
        selectBlocks({1, 3});
        // The name has no extension on purpose: the export must write "two.x" and leave no file
        // called "two".
        const QString out = path(QStringLiteral("two"));
        QVERIFY2(m_pSimulation->exportPlot3D(1, out, true), qPrintable(m_pSimulation->getExportFailure()));
        QVERIFY(m_pSimulation->getExportFailure().isEmpty());
        QVERIFY(!QFile::exists(out));
        const QVector<SExpectedBlock> expected = {{1, {}}, {3, {}}};
        checkWithGridIO(out + ".x", expected);
        checkWithVtk(out + ".x", expected);
    }

    // Nothing selected, or selectedOnly false: every block in item order; a
    // block moved by its transform is written at its new place.
    void exportsEveryBlockTransformed()
    {
        REQUIRE_PYTHON_MODULES("vtk");
        // The three parts differ in size and sign, so swapped axes or a lost sign cannot pass. All
        // three are exact in binary and add no rounding of their own.
        const DVector3D shift(10.0, -2.5, 0.25);
        DMatrix4x4 matrix;
        matrix.Translate(shift);
        CTransform transform;
        transform.setMatrix(matrix);
        GridManager()->setGridTransform(m_pSimulation->getId(), blockId(2), transform);
        // One block is selected while selectedOnly is false below: the selection must be ignored
        // and all five blocks written.
        selectBlocks({0});

        const QString out = path(QStringLiteral("all.grd"));
        QVERIFY(m_pSimulation->exportPlot3D(1, out, false));
        QVector<SExpectedBlock> expected;
        for (int b = 0; b < kDims.size(); ++b)
            expected.append({b, b == 2 ? shift : DVector3D(0, 0, 0)});
        checkWithGridIO(out, expected);
        checkWithVtk(out, expected);

        // Now the opposite case: selectedOnly is true but nothing is selected. The transform of
        // block 2 is still set, so the same expected list applies.
        SelectableManager()->deselectAll(1, m_pSimulation->getId());
        const QString none = path(QStringLiteral("none.xyz"));
        QVERIFY(m_pSimulation->exportPlot3D(1, none, true));
        checkWithGridIO(none, expected);
    }

    void suffixRule_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension gets .x") << "out" << "out.x";
        QTest::newRow(".xyz stays") << "out.xyz" << "out.xyz";
        QTest::newRow(".grd stays") << "out.grd" << "out.grd";
        // Only the file name may decide about the extension; looking for a dot in the whole path
        // would take "dir.d/out" as having one.
        QTest::newRow("a dot in the folder only") << "dir.d/out" << "dir.d/out.x";
    }

    void suffixRule()
    {
        QFETCH(QString, given);
        QFETCH(QString, written);
        QDir(m_dir.path()).mkpath(QStringLiteral("dir.d"));
        QVERIFY(m_pSimulation->exportPlot3D(1, path(given), false));
        QVERIFY(QFile::exists(path(written)));
        // Where the name stays as given, both paths are the same file, so its absence can be
        // checked only for the rows that gain ".x".
        if (given != written)
            QVERIFY(!QFile::exists(path(given)));
    }

    // The document reads its grid file lazily: writing over it would change
    // the blocks under the user. Refused, untouched, with a reason to report;
    // also when the file is reached through a link.
    void refusesItsOwnDataFile_data()
    {
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("the grid file itself") << false;
        QTest::newRow("a symbolic link to it") << true;
    }

    void refusesItsOwnDataFile()
    {
        QFETCH(bool, throughLink);
        const QString copy = path(QStringLiteral("before.x"));
        // QFile::copy does not overwrite, and the first row's copy is still in the folder when the
        // second row runs. The link below is removed first for the same reason.
        QFile::remove(copy);
        QVERIFY(QFile::copy(m_grid, copy));
        QString target = m_grid;
        if (throughLink) {
            target = path(QStringLiteral("link.x"));
            QFile::remove(target);
            QVERIFY(QFile::link(m_grid, target));
        }
        QVERIFY(!m_pSimulation->exportPlot3D(1, target, false));
        QVERIFY(!m_pSimulation->getExportFailure().isEmpty());
        // cmp exits with 0 only for identical files; if it cannot be started, execute() returns a
        // negative value and the check fails too.
        QCOMPARE(QProcess::execute(QStringLiteral("cmp"), {m_grid, copy}), 0);
        // The blocks still read what the file held.
        checkWithGridIO(m_grid, {{0, {}}, {1, {}}, {2, {}}, {3, {}}, {4, {}}});
    }

    // Blocks without grids: nothing is written and the failure is told.
    void writesNothingWithoutGrids()
    {
        auto* empty = new CPlot3DSimulation;
        SimulationManager()->addSimulation(empty, 1);
        // These blocks have dimensions, but no grid data was ever registered for them.
        const qint64 a = empty->createBlock(QString(), 0, IVector3D(2, 2, 2));
        const qint64 b = empty->createBlock(QString(), 1, IVector3D(2, 2, 2));
        QVERIFY(a != -1 && b != -1);
        const QString out = path(QStringLiteral("empty.x"));
        // This overload takes the block ids directly, so no selection or view is involved.
        QVERIFY(!empty->exportPlot3D(out, {a, b}, FileType_e(2), 0.0, true));
        QVERIFY(!empty->getExportFailure().isEmpty());
        QVERIFY(!QFile::exists(out));
        // A document without any block: false and nothing to report.
        auto* none = new CPlot3DSimulation;
        SimulationManager()->addSimulation(none, 1);
        // The result is false here as well, so a caller can tell "nothing to export" from a real
        // failure only by the empty failure text.
        QVERIFY(!none->exportPlot3D(1, out, false));
        QVERIFY(none->getExportFailure().isEmpty());
        // cleanup() removes only the document made by init(), so these two have to go here.
        SimulationManager()->removeSimulation(empty->getId(), -1);
        SimulationManager()->removeSimulation(none->getId(), -1);
    }

    // The module's export command: a refused target is told in a box; a
    // cancelled file dialog ends quietly.
    void exportCommandReportsFailure_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("onto the grid file: told") << false;
        QTest::newRow("cancelled: quiet") << true;
    }

    void exportCommandReportsFailure()
    {
        QFETCH(bool, cancel);
        CActiveMainWindow window;
        window.m_views = m_views.mainWindow.m_views;
        window.m_activeViewId = 1;
        WidgetManager()->removeWidget(&m_views.mainWindow);
        WidgetManager()->addWidget(&window, WIDGET_MAIN_WINDOW);
        SimulationManager()->setActiveSimulationId(1, m_pSimulation->getId());
        const QByteArray before = fileBytes(m_grid);

        QStringList seen;
        QString boxText;
        QTimer timer;
        timer.setInterval(20);
        // Keeps each modal window from being handled twice, as the timer fires every 20 ms while
        // it is open. QPointer becomes null when the window is destroyed, so a later one at the
        // same address still counts as new.
        QPointer<QWidget> last;
        connect(&timer, &QTimer::timeout, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == last || !modal->isVisible())
                return;
            last = modal;
            auto* box = qobject_cast<QMessageBox*>(modal);
            // Recognised by its parent, the file dialog. It is answered without being recorded, so
            // the list of seen titles holds only the windows the command itself is expected to
            // show.
            if (box && qobject_cast<QFileDialog*>(box->parentWidget())) {
                // The file dialog's own question about replacing the file: yes.
                box->button(QMessageBox::Yes)->click();
                return;
            }
            seen << modal->windowTitle();
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                if (cancel) {
                    dialog->reject();
                } else {
                    selectFileAsTyped(dialog, m_grid);
                    // Queued so that this slot returns first. A direct call would stay inside
                    // accept() while the replace question waits for an answer that the same timer
                    // has to give.
                    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
                }
            } else {
                if (box)
                    boxText = box->text();
                modal->close();
            }
        });
        timer.start();
        CPlot3DModule module;
        // Blocks in the modal windows' own event loops, where the timer goes on firing; it returns
        // once the last window is closed.
        module.SlotExportPlot3D();
        timer.stop();

        // Put back before the checks, because a failing check leaves the function at once and
        // would leave a destroyed local window registered.
        WidgetManager()->removeWidget(&window);
        WidgetManager()->addWidget(&m_views.mainWindow, WIDGET_MAIN_WINDOW);
        QCOMPARE(fileBytes(m_grid), before);
        if (cancel) {
            QCOMPARE(seen, QStringList{QStringLiteral("Select grid file")});
        } else {
            // The order matters: first the file dialog, then the box with the reason, which must
            // name the refused file.
            QCOMPARE(seen, (QStringList{QStringLiteral("Select grid file"), QStringLiteral("Export Plot3D")}));
            QVERIFY(boxText.contains(QStringLiteral("five.x")));
        }
    }

    // A cancelled file dialog writes nothing, returns false and has nothing
    // to report.
    void cancelledDialog()
    {
        bool answered = false;
        QTimer timer;
        timer.setInterval(20);
        connect(&timer, &QTimer::timeout, this, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Select grid file"));
                // Proves that the dialog really came up; without it, an export that failed before
                // asking would pass as a cancelled one.
                answered = true;
                dialog->reject();
            }
        });
        timer.start();
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
        // Without a target path the export asks for one in a file dialog, and the call returns
        // only after the timer has rejected it.
        QVERIFY(!m_pSimulation->exportPlot3D(1, QString(), true));
        QVERIFY(answered);
        QVERIFY(m_pSimulation->getExportFailure().isEmpty());
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
    }
};

} // namespace tst_plot3dexport

using tst_plot3dexport::TestPlot3DExport;

QTEST_MAIN(TestPlot3DExport)
#include "tst_plot3dexport.moc"
