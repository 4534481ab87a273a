// The Nubra case document: a new case, the items it makes, identification,
// closing questions, the flow values of the derived variables, solver
// settings that follow deleted items, and the saved bytes: a case with
// zones, a body, a vertex and a formation saved, loaded and saved byte for
// byte, every cut form refused, and the grid issues of a load settled in the
// issues dialog under a main window (driven, and its picture compared) or
// sent to the debug log without one.
#include "core/debugger.h"
#include "core/preferences.h"
#include "dialogs/issuesdialog.h"
#include "modules/nubra/items/body.h"
#include "modules/nubra/items/formation.h"
#include "modules/nubra/items/vertex.h"
#include "remote/process.h"
#include "selectables/isosurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "selectables/vertexselectable.h"
#include "simulation/widgetmanager.h"
#include "io/dataservices.h"
#include "support/modalsteps.h"
#include "support/nubracase.h"
#include "support/stubmainwindow.h"
#include "support/widgetimage.h"

#include <QCheckBox>
#include <QCommandLinkButton>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace tst_nubrasimulation {

using namespace nubracase;

namespace {

// A zone whose grid registration only checks that its grid file exists,
// marking the grid-not-found issue as the registration does.
class CCheckedZone : public CZone
{
public:
    // The file is not opened, so its content plays no part. An existing file leaves the issue as
    // it was, and nothing here clears one set before. Issue 0 is the value that
    // loadWithoutMainWindowLogsIssues reads back after its load.
    void registerGrid() override
    {
        if (!QFileInfo::exists(getGridAbsoluteFileName()))
            setIssue(0);
    }
};

// The two issue tests load into this case, so that zones made through the virtual createItem()
// only look for their grid file. Other item types come from the base class unchanged.
class CCheckedCase : public CNubraSimulation
{
public:
    // An id of -1 asks for a newly generated id, any other id is taken as given, and the id used
    // is returned. The kind and withSelectable arguments are ignored for zones.
    qint64 createItem(qint64 type, qint64 kind, bool withSelectable, qint64 index, qint64 id,
                      qint64 occurrence) override
    {
        if (type != 0)
            return CNubraSimulation::createItem(type, kind, withSelectable, index, id, occurrence);
        auto* zone = new CCheckedZone;
        zone->setItemId(id == -1 ? generateItemId() : id);
        // Two items may share one id and are then told apart by their occurrence, as with id 3 in
        // solverFollowsDeletedItems.
        zone->setDataKey(occurrence);
        zone->setSimulationId(getId());
        // The insert position has to lie within 0 and the list size. In a list of two items, index
        // 1 goes between them, while -1 and 5 both append.
        m_itemList.insert(index < 0 || index > m_itemList.size() ? m_itemList.size() : int(index), zone);
        return zone->getItemId();
    }
};

// Builds the outer form of a saved case. QDataStream puts a 4 byte length before each part, so
// parts of 3 and 5 bytes give 16 bytes. A part shortened before wrapping therefore gets a length
// that fits it, and the cut shows only to whoever reads the part itself.
QByteArray wrap(const QByteArray& first, const QByteArray& second)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << first << second;
    return bytes;
}

// The reverse of wrap(): the parts come back in the order they were written. It expects a whole
// form, since the stream status is not looked at.
void unwrap(const QByteArray& bytes, QByteArray& first, QByteArray& second)
{
    QDataStream stream(bytes);
    stream >> first >> second;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration: initTestCase() once at the
// start, and cleanup() after each test function and each data row. A slot named with _data fills
// the rows for the test of the same name.
class TestNubraSimulation : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The view number last given out. newCase() counts it up first, so the first case gets view
    // 501, and right after a call it is the view of the case just made, which
    // derivedDisplayObjects relies on.
    qint64 m_view = 500;

    // Registers the given case, or with nullptr the one registeredCase() supplies, under a view
    // number of its own. Tests do not delete the result; cleanup() removes its view.
    CNubraSimulation* newCase(CNubraSimulation* simulation = nullptr)
    {
        return registeredCase(++m_view, simulation);
    }

    // Zones with boundary conditions, envelopes and settings, a body holding
    // two of them, a vertex and a formation with a stage and a child.
    void fillCase(CNubraSimulation* simulation, const QString& folder)
    {
        const QString path = QDir(folder).filePath("case.x");
        // The first block has a different size in each direction, so that swapped directions show
        // up in the values read back after a load.
        const QVector<IVector3D> blocks{IVector3D(6, 5, 4), IVector3D(4, 4, 4)};
        QVERIFY(writeGrid(path, blocks, boxNodes));
        simulation->setFilePath(QDir(folder).filePath("case.orvel"));
        CZone* wing = zoneOnBlock(simulation, "Wing", path, 0, blocks[0]);
        wing->setPositionName("Left");
        wing->setParameter("BC.1.BCType", 1LL, 999999LL);
        wing->setParameter("BC.1.IEnd", 3LL, 999999LL);
        wing->setParameter("BC.2.FaceIndex", 5LL, 999999LL);
        wing->setParameter("BC.2.Parameter.Pressure", 101325.0, 999999.0);
        // The first number is the condition and the second the component: the value is read back
        // with getBCComponentFraction(2, 1).
        wing->setParameter("BCComp.2.1.Data", 0.25, 999999.0);
        wing->setParameter("Envelope.1.JStart", 2LL, 1LL);
        wing->setEnvelopeUsage(1, 1);
        wing->setTolerance(0.001);
        wing->setMultigridCoarse(1, 2, false);
        CZone* tail = zoneOnBlock(simulation, "Tail", path, 1, blocks[1]);
        tail->setChimeraTolerance("1e-6");
        // Lies on the same grid block as Tail, so the case holds two zones for one block of the
        // file.
        CZone* loose = zoneOnBlock(simulation, "Loose", path, 1, blocks[1], -1, 0);
        auto* body = createItem<CBody>(simulation, 1, "Wing Body");
        body->addChild(wing->getItemId(), false);
        body->addChild(tail->getItemId(), false);
        body->setIsMultiblock(true);
        // Links between items are made by item id, so every target is created before the item that
        // names it: the body before this call, Wing and Tail before Loose refers to them.
        wing->addExclusiveBody(body->getItemId());
        loose->setInterpolationPriority(wing->getItemId(), 2);
        loose->addEnvelopeSubject(1, tail->getItemId());
        auto* vertex = createItem<CVertex>(simulation, 8, "Nose Tip");
        // Coordinates such as 1.5 and -0.25 are exact in binary, so the loaded vertex can be
        // compared without a tolerance.
        vertex->setXYZ(DVector3D(1.5, 0, -0.25));
        auto* formation = createItem<CFormation>(simulation, 4, "Assembly");
        formation->addChild(vertex->getItemId(), false);
        formation->setRefPoint(DVector3D(0.25, 0, -1));
        formation->setStageSpanMax(formation->createStage(), 2.0);
        // A setting of the solver, which fills the second part of the saved form. The value
        // differs from the 0.4 of a new case, so a load that dropped it would be noticed.
        simulation->getSolver().setParameter("Flow.Mach", 0.8, 0.4);
        simulation->setBoardCount(4);
        simulation->setOSGroup("cfd");
    }

private slots:
    void initTestCase()
    {
        // If a check fails in initTestCase(), Qt Test runs none of the test functions, so they can
        // count on the folder being there.
        QVERIFY(m_dir.isValid());
        installDataServices();
    }
    void cleanup()
    {
        // A copy: removing a view changes the registry's list.
        for (qint64 view : QVector<qint64>(SimulationManager()->getViewIdList()))
            SimulationManager()->removeView(view);
    }

    void newDocument()
    {
        // The preference has to be in place before the case is made, because a new case takes its
        // solver path from it. It is emptied right afterwards to keep it out of later cases, and
        // the path read further down shows that the case keeps its own value.
        Preferences()->setParameter("Nubra.DefaultNubraExec", QStringLiteral("/opt/nubra/bin/nubra"), QString());
        CNubraSimulation* simulation = newCase(nullptr);
        Preferences()->setParameter("Nubra.DefaultNubraExec", QString(), QString());
        QCOMPARE(simulation->getName(), QStringLiteral("NUBRA"));
        QCOMPARE(simulation->getModuleType(), qint64(0));
        QCOMPARE(simulation->getOpenMode(), qint64(0));
        QCOMPARE(simulation->getLoadLevel(), NUBRA_LOAD_INTERACTIVE);
        QCOMPARE(simulation->getInputFileNumberList(), QVector<qint64>(9, 0));
        QCOMPARE(simulation->getDragDirection(), DVector3D(1, 0, 0));
        QCOMPARE(simulation->getSideDirection(), DVector3D(0, 1, 0));
        QCOMPARE(simulation->getLiftDirection(), DVector3D(0, 0, 1));
        QVERIFY(!simulation->getIsContinueRun());
        QCOMPARE(simulation->getParameterString("Run.SolverPath", QString()),
                 QStringLiteral("/opt/nubra/bin/nubra"));
        // The solver settings carry the id of their case. The -1 is the answer for a missing key,
        // so a case that never stored its id fails here.
        QCOMPARE(simulation->getSolver().getParameterInt("#SimulationId", -1), simulation->getId());
        // The solver settings of a new case: the default output files.
        QCOMPARE(simulation->getSolver().getOutputFileCount(), qint64(2));
        QCOMPARE(simulation->getCorePerBoardCount(), qint64(1));
        QCOMPARE(simulation->getBoardCount(), qint64(1));
        QCOMPARE(simulation->getCropMethod(), qint64(0));
        QCOMPARE(simulation->getCropMaximumPoints(), qint64(0));
        // A board count of 1 is what the case reports with nothing set. Setting that same value
        // must leave no BoardCount entry among the Run parameters.
        simulation->setBoardCount(1);
        QVERIFY(!simulation->getIntParameterNameList("Run").contains("BoardCount"));
        QVERIFY(!simulation->getTabIcon().pixmap(16).isNull());
        const qint64 editIcon = simulation->getTabIcon().pixmap(16).toImage().cacheKey();
        simulation->setOpenMode(2);
        QVERIFY(!simulation->getTabIcon().pixmap(16).isNull());
        QVERIFY(simulation->getTabIcon().pixmap(16).toImage().cacheKey() != editIcon);
        QVERIFY(simulation->getIsGradientAvailable());
        QVERIFY(simulation->supportsGradientFunctions());
        QCOMPARE(simulation->getDispVersion(), 1.0);
    }

    void derivedDisplayObjects()
    {
        CNubraSimulation* simulation = newCase(nullptr);
        const qint64 view = m_view;
        // The body is created between the two zones, so the id list of the iso surface matches
        // only if it is gathered by item type and not by position.
        createItem<CZone>(simulation, 0, "A");
        createItem<CBody>(simulation, 1, "Body");
        createItem<CZone>(simulation, 0, "B");
        auto* vertex = createItem<CVertex>(simulation, 8, "Tip");
        simulation->createSelectable(-1, -1);
        CSelectableManager* manager = SelectableManager();
        const qint64 id = simulation->getId();

        const qint64 iso = simulation->createISOSurface(view, true);
        auto* isoSurface = dynamic_cast<CISOSurfaceSelectable*>(manager->getSelectable(view, id, iso));
        QVERIFY(isoSurface);
        QCOMPARE(isoSurface->getItemIdList(), simulation->getItemIdList(0));
        QCOMPARE(manager->getSelectedSelectableList(view, id, -1), QVector<ISelectable*>{isoSurface});

        // With false the new object is made but not selected, so the iso surface stays the only
        // selected one.
        const qint64 streamline = simulation->createStreamline(view, false);
        QCOMPARE(manager->getSelectable(view, id, streamline)->getMask(), qint64(524288));
        QCOMPARE(manager->getSelectedSelectableList(view, id, -1), QVector<ISelectable*>{isoSurface});

        // With nothing that a plane can cut selected, the bodies are cut.
        const qint64 cut = simulation->createCoordinateSurface(view, true);
        ISelectable* surface = manager->getSelectable(view, id, cut);
        QCOMPARE(surface->getMask(), qint64(2));
        // With true the selection moves: the new surface replaces the iso surface instead of
        // joining it.
        QCOMPARE(manager->getSelectedSelectableList(view, id, -1), QVector<ISelectable*>{surface});

        // The vertex's point: one per view, moved to the stored position.
        vertex->setXYZ(DVector3D(1, 2, 3));
        vertex->createSelectable(view);
        QVector<ISelectable*> points = manager->getItemSelectableList(view, id, vertex->getItemId(), 4096);
        QCOMPARE(points.size(), 1);
        QCOMPARE(dynamic_cast<CVertexSelectable*>(points.first())->getXYZ(), DVector3D(1, 2, 3));
        vertex->setXYZ(DVector3D(4, 5, 6));
        // Carries the new position of the item over to its point. The list fetched before the move
        // is used again below, so the point must be changed in place and not replaced by another.
        vertex->updateSelectableXYZ();
        QCOMPARE(dynamic_cast<CVertexSelectable*>(points.first())->getXYZ(), DVector3D(4, 5, 6));
    }

    void itemTypes_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("kind");
        QTest::addColumn<qint64>("mask"); // 0: creation fails
        // Each mask is a single bit: 128 is 1 << 7 for a zone and 4096 is 1 << 12 for a vertex.
        // The latter is the mask by which derivedDisplayObjects finds the point of its vertex.
        QTest::newRow("zone") << qint64(0) << qint64(-1) << qint64(128);
        QTest::newRow("body") << qint64(1) << qint64(-1) << qint64(256);
        QTest::newRow("collar") << qint64(2) << qint64(-1) << qint64(0);
        QTest::newRow("phantom of kind 5") << qint64(3) << qint64(5) << qint64(0);
        QTest::newRow("formation") << qint64(4) << qint64(-1) << qint64(512);
        QTest::newRow("force overlap") << qint64(5) << qint64(-1) << qint64(1024);
        QTest::newRow("vertex") << qint64(8) << qint64(-1) << qint64(4096);
        QTest::newRow("no such type") << qint64(9) << qint64(-1) << qint64(0);
        QTest::newRow("negative type") << qint64(-1) << qint64(-1) << qint64(0);
    }
    void itemTypes()
    {
        QFETCH(qint64, type);
        QFETCH(qint64, kind);
        QFETCH(qint64, mask);
        CNubraSimulation* simulation = newCase(nullptr);
        // A first zone with the fixed id 4 makes the outcome predictable: an item created with id
        // -1 must then get id 5.
        simulation->createItem(0, -1, false, -1, 4, 0);
        // Index 1 is the end of the list of one item, and occurrence 1 is the key under which
        // getItem(5, 1) has to find the new item.
        const qint64 id = simulation->createItem(type, kind, false, 1, -1, 1);
        // A refused type must give -1 and leave the list as it was, with just the first zone in
        // it. The checks further down need an item, so the row ends here.
        if (mask == 0) {
            QCOMPARE(id, qint64(-1));
            QCOMPARE(simulation->getItemCount(), qint64(1));
            return;
        }
        QCOMPARE(id, qint64(5));
        QCOMPARE(simulation->getItemList(-1).last()->getItemId(), qint64(5)); // at the index given
        CItem* item = simulation->getItem(5, 1);
        QVERIFY(item);
        QCOMPARE(item->getItemType(), type);
        QCOMPARE(item->getItemMask(), mask);
        QCOMPARE(item->getSimulationId(), simulation->getId());
        QCOMPARE(item->getNameCount(), qint64(2));
        QCOMPARE(item->getName(0), QStringLiteral("NONAME"));
        QCOMPARE(item->getIsContainer(), type == 1 || type == 4);
        QCOMPARE(item->getGridType(), type == 0 ? qint64(1) : qint64(0));
    }

    void closingQuestions_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("running");
        // An empty question means that the case closes without asking.
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("filePath");
        QTest::newRow("saved, idle") << true << false << QString() << QString();
        QTest::newRow("saved, running") << true << true
                                        << "Closing simulation 'Duct' will terminate its run. Continue?" << QString();
        QTest::newRow("not saved, running")
            << false << true
            << "Simulation 'Duct' data is not saved. Closing the simulation will also terminate its run. Continue?"
            << QString();
        QTest::newRow("not saved, idle") << false << false << "Simulation 'Duct' data is not saved. Continue?"
                                         << QString();
        // A case of a file is named with its folder, which tells copies of
        // one case apart.
        QTest::newRow("not saved, of a file")
            << false << false << "Simulation 'Duct' (/cases/copy) data is not saved. Continue?"
            << "/cases/copy/duct.orvel";
        QTest::newRow("saved, running, of a file")
            << true << true << "Closing simulation 'Duct' (/cases/copy) will terminate its run. Continue?"
            << "/cases/copy/duct.orvel";
    }
    void closingQuestions()
    {
        QFETCH(bool, saved);
        QFETCH(bool, running);
        QFETCH(QString, question);
        QFETCH(QString, filePath);
        CNubraSimulation* simulation = newCase(nullptr);
        simulation->setName("Duct");
        if (!filePath.isEmpty())
            simulation->setFilePath(filePath);
        simulation->createItem(0, -1, false, -1, -1, 0);
        // The case counts as saved while its bytes equal the ones stored here. This has to come
        // after the name, path and zone are set, as a later change would make it unsaved, which is
        // just what the Mach number does below for the rows that are not saved.
        simulation->setSavedSimulationBytes(simulation->saveToByteArray());
        if (!saved)
            simulation->getSolver().setParameter("Flow.Mach", 2.0, 0.4);
        // A long sleep takes the place of the solver run. It lasts well beyond the checks, so the
        // case is still running when the question is asked.
        if (running)
            simulation->getProcess()->start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")}, false);
        QCOMPARE(simulation->getIsRunning(), running);
        QCOMPARE(simulation->startClosingSimulation(), question);
        // A run directory loaded for analysis asks nothing and writes no bytes.
        simulation->setOpenMode(2);
        // For the running rows the process is still alive at this point, so it is the open mode
        // alone that silences the question.
        QCOMPARE(simulation->startClosingSimulation(), QString());
        QVERIFY(simulation->saveToByteArray().isEmpty());
        // The end of the process is waited for, not assumed at the return of stopRun(). The limit
        // of 10 seconds is below the 30 of the sleep, so passing means that the run was stopped
        // and did not just finish by itself.
        if (running) {
            simulation->stopRun();
            QTRY_VERIFY_WITH_TIMEOUT(!simulation->getIsRunning(), 10000);
        }
    }

    void identification()
    {
        CNubraSimulation* simulation = newCase(nullptr);
        simulation->setFilePath("/cases/duct.orvel");
        simulation->setParameter("Directory", QStringLiteral("/runs/duct"), QString());
        const QByteArray bytes = simulation->saveIdentification();
        QVERIFY(simulation->isMatchIdentification(bytes));
        // A case that is not registered with a view. It shares the file path with the first one,
        // so the directory alone decides the next two answers.
        CNubraSimulation other;
        other.setFilePath("/cases/duct.orvel");
        // The directory differs only by one added character, so a comparison that stopped at the
        // end of the shorter path would wrongly match.
        other.setParameter("Directory", QStringLiteral("/runs/duct2"), QString());
        QVERIFY(!other.isMatchIdentification(bytes));
        other.setParameter("Directory", QStringLiteral("/runs/duct"), QString());
        QVERIFY(other.isMatchIdentification(bytes));
        // Path and directory still agree here: the open mode alone is enough to rule out a match.
        other.setOpenMode(2);
        QVERIFY(!other.isMatchIdentification(bytes));
        // Bytes that are one short are refused even by the case that wrote them.
        QVERIFY(!simulation->isMatchIdentification(bytes.left(bytes.size() - 1)));
    }

    void flowValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("value"); // NaN: unset
        QTest::addColumn<double>("gamma");
        QTest::addColumn<double>("gasConstant");
        QTest::addColumn<bool>("gasAssumed");
        QTest::addColumn<double>("mach");
        QTest::addColumn<bool>("machAssumed");
        const double unset = qQNaN();
        // Each row sets at most one key, so the other columns show the values of a new case: gamma
        // 1.4, gas constant 287.22 and Mach 0.4, none of them marked as assumed.
        QTest::newRow("new case") << "Flow.Mach" << unset << 1.4 << 287.22 << false << 0.4 << false;
        // A Mach number that is set but not accepted gives 1.0 and is marked as assumed. That
        // differs from an unset one, which gives 0.4 without the mark.
        QTest::newRow("Mach 0 gives 1.0") << "Flow.Mach" << 0.0 << 1.4 << 287.22 << false << 1.0 << true;
        QTest::newRow("Mach 2") << "Flow.Mach" << 2.0 << 1.4 << 287.22 << false << 2.0 << false;
        QTest::newRow("Mach 100 outside") << "Flow.Mach" << 100.0 << 1.4 << 287.22 << false << 1.0 << true;
        // The gas mark covers both gamma and the gas constant: a refused value of either sets it,
        // while the Mach mark stays off.
        QTest::newRow("Gamma 1.0 gives 1.4") << "Flow.Gamma" << 1.0 << 1.4 << 287.22 << true << 0.4 << false;
        QTest::newRow("Gamma 1.3") << "Flow.Gamma" << 1.3 << 1.3 << 287.22 << false << 0.4 << false;
        QTest::newRow("R 0 outside") << "Flow.R" << 0.0 << 1.4 << 287.22 << true << 0.4 << false;
        QTest::newRow("R 461.5") << "Flow.R" << 461.5 << 1.4 << 461.5 << false << 0.4 << false;
    }
    void flowValues()
    {
        QFETCH(QString, key);
        QFETCH(double, value);
        QFETCH(double, gamma);
        QFETCH(double, gasConstant);
        QFETCH(bool, gasAssumed);
        QFETCH(double, mach);
        QFETCH(bool, machAssumed);
        CNubraSimulation simulation;
        // NaN stands for a row that sets nothing. It needs qIsNaN() because NaN compares unequal
        // even to itself.
        if (!qIsNaN(value))
            simulation.getSolver().setParameter(key, value, 12345.0);
        QCOMPARE(simulation.getGasGamma(), gamma);
        QCOMPARE(simulation.getGasConstant(), gasConstant);
        QCOMPARE(simulation.getIsGasPropertyAssumed(), gasAssumed);
        QCOMPARE(simulation.getFreeStreamMach(), mach);
        QCOMPARE(simulation.getIsFreeStreamAssumed(), machAssumed);
        // The pressure follows the gamma in use, not the one entered. In the row with Gamma 1.0
        // the fallback 1.4 applies, so about 0.714 is expected and not 1.0.
        QCOMPARE(simulation.getFreeStreamPressure(), 1.0 / gamma);
    }

    void solverFollowsDeletedItems()
    {
        CNubraSimulation* simulation = newCase(nullptr);
        // Id 3 is in the list twice, as occurrences 0 and 1. A scope names only the id, so it has
        // to last until the second of them is gone.
        simulation->createItem(0, -1, false, -1, 3, 0);
        simulation->createItem(0, -1, false, -1, 3, 1);
        simulation->createItem(0, -1, false, -1, 4, 0);
        CSolver& solver = simulation->getSolver();
        const qint64 row = solver.addOutputFileData(0);
        solver.setOutputFileDataScopeId(0, row, 3);
        const qint64 other = solver.addOutputFileData(0);
        solver.setOutputFileDataScopeId(0, other, 4);
        // Reads the rows afresh on each call, since deleting an item may remove rows and make kept
        // row numbers stale.
        auto scopes = [&solver] {
            QVector<qint64> ids;
            for (qint64 r = 0; r < solver.getOutputFileDataCount(0); ++r)
                ids << solver.getOutputFileDataScopeId(0, r);
            return ids;
        };
        QVERIFY(scopes().contains(3));
        simulation->removeItem(3, 1);
        QVERIFY(scopes().contains(3)); // an occurrence of 3 is left
        simulation->removeItem(3, 0);
        QVERIFY(!scopes().contains(3));
        QVERIFY(scopes().contains(4));
        // Removes the items of type 0. The zone with id 4 is the only item left by then, so the
        // list ends up empty and the scope on 4 goes with it.
        simulation->clearItemList(0);
        QVERIFY(!scopes().contains(4));
        QCOMPARE(simulation->getItemCount(), qint64(0));

        // The same rule for releaseMemory(), this time with a vertex: the items go, and so does
        // the scope that named one of them.
        simulation->createItem(8, -1, false, -1, 6, 0);
        solver.setOutputFileDataScopeId(0, solver.addOutputFileData(0), 6);
        simulation->releaseMemory();
        QVERIFY(!scopes().contains(6));
        QCOMPARE(simulation->getItemCount(), qint64(0));
    }

    void savesLoadsAndSavesAgain()
    {
        CNubraSimulation* first = newCase(nullptr);
        fillCase(first, m_dir.path());
        // Copied out now, because the first case must not be used any more once cleanup() has
        // removed its view.
        const qint64 id = first->getId();
        const QByteArray bytes = first->saveToByteArray();
        QVERIFY(!bytes.isEmpty());
        cleanup(); // the first case closes; the next one takes its id

        CNubraSimulation* second = newCase(nullptr);
        // The id freed by cleanup() is given out again, so the bytes compared below come from two
        // cases with the same id.
        QCOMPARE(second->getId(), id);
        // Set before the load, so that the case has the same folder as the first one. The grid is
        // named relative to it, as case.x.
        second->setFilePath(QDir(m_dir.path()).filePath("case.orvel"));
        QVERIFY(second->loadFromByteArray(bytes, -1.0));
        QCOMPARE(second->saveToByteArray(), bytes);
        // Three zones, a body, a vertex and a formation.
        QCOMPARE(second->getItemCount(), qint64(6));
        auto* wing = dynamic_cast<CZone*>(second->getItemList(0).first());
        QVERIFY(wing);
        QCOMPARE(wing->getFullName(), QStringLiteral("Wing @ Left"));
        QCOMPARE(wing->getGridRelativeFileName(), QStringLiteral("case.x"));
        QCOMPARE(wing->getBCIJKMax(1), IVector3D(3, 5, 4));
        QCOMPARE(wing->getBCParameter(2, "Pressure"), 101325.0);
        QCOMPARE(wing->getBCComponentFraction(2, 1), 0.25);
        QCOMPARE(wing->getEnvelopeUsage(1), qint64(1));
        QVERIFY(!wing->getMultigridCoarse(1, 2));
        QCOMPARE(second->getSolver().getParameterDouble("Flow.Mach", 0.4), 0.8);
        QCOMPARE(second->getSolver().getParameterInt("#SimulationId", -1), id);
        QCOMPARE(second->getBoardCount(), qint64(4));
        QCOMPARE(second->getOSGroup(), QStringLiteral("cfd"));
        auto* body = dynamic_cast<CBody*>(second->getItemList(1).first());
        QVERIFY(body && body->getIsMultiblock());
        // Wing and Tail; Loose was never put into the body.
        QCOMPARE(body->getChildIdList(0, false).size(), 2);
        QCOMPARE(dynamic_cast<CVertex*>(second->getItemList(8).first())->getXYZ(), DVector3D(1.5, 0, -0.25));

        // Every form cut short is refused and changes nothing: the whole
        // form, and each of its two parts cut inside the whole.
        QByteArray simulationBytes;
        QByteArray solverBytes;
        unwrap(bytes, simulationBytes, solverBytes);
        // The name makes this case differ from a new one, so a refused load that reset it would
        // show in the final comparison.
        CNubraSimulation target;
        target.setName("untouched");
        const QByteArray before = target.saveToByteArray();
        // Tries each length from 0 up to one byte less than the whole. On failure the message is
        // the length that was wrongly accepted.
        for (int n = 0; n < bytes.size(); ++n)
            QVERIFY2(!target.loadFromByteArray(bytes.left(n), -1.0), qPrintable(QString::number(n)));
        // Here the outer form is intact and its lengths are right, so the cut has to be noticed
        // while the first part itself is read.
        for (int n = 0; n < simulationBytes.size(); ++n)
            QVERIFY2(!target.loadFromByteArray(wrap(simulationBytes.left(n), solverBytes), -1.0),
                     qPrintable(QString::number(n)));
        // The first part is whole and readable here, and only the solver part fails. The load must
        // still not keep what it has read from the first.
        for (int n = 0; n < solverBytes.size(); ++n)
            QVERIFY2(!target.loadFromByteArray(wrap(simulationBytes, solverBytes.left(n)), -1.0),
                     qPrintable(QString::number(n)));
        // Nothing restores the target between the attempts, so one comparison at the end covers
        // all three loops.
        QCOMPARE(target.saveToByteArray(), before);
    }

    void loadWithoutMainWindowLogsIssues()
    {
        // The test depends on there being no main window, so any test that adds one has to remove
        // it again before it ends.
        QVERIFY(!WidgetManager()->getWidget(WIDGET_MAIN_WINDOW));
        CNubraSimulation* source = newCase(nullptr);
        createItem<CZone>(source, 0, "Lost")->setGridAbsoluteFileName("/nonexistent/orvel/lost.x");
        const QByteArray bytes = source->saveToByteArray();

        const QString log = QDir(m_dir.path()).filePath("debug.log");
        Debugger()->setFileName(log);
        // The watchdog: a window shown here would wait for a person.
        QStringList shown;
        CNubraSimulation* loaded = newCase(new CCheckedCase);
        QTimer watchdog;
        // The load runs without returning to the event loop of the test, so this fires during it
        // only if a window opened there runs a loop of its own.
        connect(&watchdog, &QTimer::timeout, this, [&shown, loaded] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown << dialog->windowTitle();
                // Clears the issues before closing the window. A rejected dialog comes back while
                // issues remain, as loadSettlesIssuesInTheDialog shows, and the test would then go
                // round without end.
                for (CItem* item : loaded->getItemList(-1))
                    item->setIssue(-1);
                dialog->reject();
            }
        });
        watchdog.start(20);
        QVERIFY(loaded->loadFromByteArray(bytes, -1.0));
        watchdog.stop();
        // Ends the logging to this file before it is read, and keeps the messages of later tests
        // out of it.
        Debugger()->setFileName(QString());
        QCOMPARE(shown, QStringList());
        QCOMPARE(loaded->getItemCount(), qint64(1));
        // Without a dialog nothing is settled: the zone stays in the case and keeps its issue.
        QCOMPARE(loaded->getItemList(0).first()->getIssue(), qint64(0));
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(file.readAll().contains("grid file not found: /nonexistent/orvel/lost.x"), qPrintable(log));
    }

    void loadSettlesIssuesInTheDialog()
    {
        CStubMainWindow window;
        // The manager is given a pointer to a local window, so the window has to be taken out
        // again before this function returns.
        WidgetManager()->addWidget(&window, WIDGET_MAIN_WINDOW);
        CNubraSimulation* source = newCase(nullptr);
        // Three zones that miss the same file make one entry in the dialog, while Pylon with its
        // own file makes a second. This gives both forms of the headline, the one with a count and
        // the one with a zone name.
        for (const char* name : {"Wing", "Tail", "Fin"})
            createItem<CZone>(source, 0, name)->setGridAbsoluteFileName("/nonexistent/orvel/gone.x");
        auto* lost = createItem<CZone>(source, 0, "Pylon");
        lost->setGridAbsoluteFileName("/nonexistent/orvel/lost.x");
        lost->setDimension(IVector3D(9, 8, 7));
        // The index counts from 0 and the dialog shows it from 1, so 2 appears as "lost.x : 3".
        lost->setGridFileIndex(2);
        // A body has no grid to miss, so it must outlast the discarding of the zones.
        createItem<CBody>(source, 1, "Body");
        const QByteArray bytes = source->saveToByteArray();

        QStringList headlines;
        QString picture;
        // The steps call back into the object that is built from them, so they go through a
        // pointer that is filled in once it exists. They run only later, during the load.
        CModalSteps* stepsPointer = nullptr;
        CModalSteps steps({
            // The first file with three zones: closing the window rejects it.
            [&](QWidget* window) {
                auto* dialog = qobject_cast<CIssuesDialog*>(window);
                QVERIFY(dialog);
                headlines << dialog->m_pHeadlineT->text();
                // Announces that the dialog will be back, and has to come before the reject that
                // closes it, so that the next step meets the second showing.
                stepsPointer->again();
                dialog->reject();
            },
            // Shown again: the details, looked at, then Discard all items.
            [&](QWidget* window) {
                auto* dialog = qobject_cast<CIssuesDialog*>(window);
                QVERIFY(dialog);
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Grid Not Found"));
                headlines << dialog->m_pHeadlineT->text();
                QCOMPARE(dialog->m_pDiscardB->text(), QStringLiteral("Discard all items"));
                // Updating the dimensions is not offered here, as there is no grid to take them
                // from.
                QVERIFY(!dialog->m_pUpdateDimensionsB->isVisible());
                dialog->m_pDetailsCB->click();
                // Page 0 serves an issue with several zones, page 1 the single zone that follows.
                QCOMPARE(dialog->m_pDetailsStackWidget->currentIndex(), 0);
                // Lets the opened details be laid out before the picture is taken.
                QApplication::processEvents();
                // The outcome is kept as text and checked after the load, so a picture that
                // differs does not leave the dialog open halfway. An empty text means that it
                // matched.
                picture = checkWidgetImage(settledGrab(dialog), "modules/nubra", "issuesdialog", 24, 400);
                // Drops the three zones. The same dialog then moves on to the next file without
                // closing, so the checks for Pylon belong to this step.
                dialog->m_pDiscardB->click();
                // The next file's one zone, with its label page.
                headlines << dialog->m_pHeadlineT->text();
                QCOMPARE(dialog->m_pDetailsStackWidget->currentIndex(), 1);
                QCOMPARE(dialog->m_pDetailFilePathE->text(), QStringLiteral("/nonexistent/orvel/lost.x : 3"));
                QCOMPARE(dialog->m_pDetailDimensionE->text(), QStringLiteral("(9 x 8 x 7)"));
                QVERIFY(dialog->isVisible());
                dialog->m_pDiscardB->click(); // the last issue: the dialog accepts itself
            },
        });
        stepsPointer = &steps;
        CNubraSimulation* loaded = newCase(new CCheckedCase);
        QVERIFY(loaded->loadFromByteArray(bytes, -1.0));
        // Done straight after the load and ahead of the checks, since a failing check returns at
        // once and would leave the manager with a pointer to a destroyed window.
        WidgetManager()->removeWidget(&window);
        // Two showings but three headlines: the first file before and after the reject, then Pylon
        // within the second showing.
        QCOMPARE(steps.m_done, 2);
        QCOMPARE(headlines, (QStringList{"/nonexistent/orvel/gone.x was not found. 3 items effected.",
                                         "/nonexistent/orvel/gone.x was not found. 3 items effected.",
                                         "Pylon grid was not found"}));
        QVERIFY2(picture.isEmpty(), qPrintable(picture));
        // All four zones were discarded, and the body of type 1 is what remains.
        QCOMPARE(loaded->getItemCount(), qint64(1));
        QCOMPARE(loaded->getItemList(-1).first()->getItemType(), qint64(1));
    }
};

} // namespace tst_nubrasimulation

using tst_nubrasimulation::TestNubraSimulation;

// With the widgets module in use this creates a QApplication, which the dialogs and icons need.
// The moc include after it is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestNubraSimulation)
#include "tst_nubrasimulation.moc"
