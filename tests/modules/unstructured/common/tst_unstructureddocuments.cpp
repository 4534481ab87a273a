// The Selka and Dravo documents on real CGNS grid files: byte form round
// trips and refusals (damaged parts, every prefix), item creation, the
// sorted list, physical time, the closing questions (a stand-in solver
// running), identification, the settings told about removed items, the
// issues dialog for a missing grid file, selection rules, the Selka
// reference values, and the selection commands and display items in two
// views (questions answered from a timer).

#include "core/preferences.h"
#include "core/transform.h"
#include "io/dataservices.h"
#include "dialogs/issuesdialog.h"
#include "model/grid.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/dravo/dravounsblock.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/selka/unsblock.h"
#include "modules/unstructured/common/unstructuredbcselectable.h"
#include "remote/process.h"
#include "selectables/coordinatesurfaceselectable.h"
#include "selectables/extremepointselectable.h"
#include "selectables/isosurfaceselectable.h"
#include "selectables/selectablemanager.h"
#include "selectables/streamlineselectable.h"
#include "simulation/planeintersector.h"
#include "support/documentguirecorder.h"
#include "support/stubmainwindow.h"
#include "support/unscase.h"
#include "tools/standin.h"
#include "simulation/widgetmanager.h"

#include <QApplication>
#include <QCommandLinkButton>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

namespace tst_unstructureddocuments {

namespace {

// Answers the document's questions Yes or No as set and records "title|text"
// of each, as the user interface while it lives.
struct SAnswer : CDocumentGuiRecorder
{
    // Grows by one entry for each question over the recorder's life, so a test that asks twice
    // finds both texts here, the older one first.
    QStringList texts;
    bool yes = true;
    // What happens while the question is open, before the answer.
    std::function<void()> meanwhile;

    // The text is recorded before meanwhile runs, so it is kept even if meanwhile removes the
    // document that asked. The answer is read last, so meanwhile could still change it.
    bool ask(const QString& title, const QString& text) override
    {
        texts << title + QStringLiteral("|") + text;
        if (meanwhile)
            meanwhile();
        return yes;
    }
};

// A main window that counts the refreshes of views.
class CCountingWindow : public CStubMainWindow
{
public:
    // The override is const, as the base class demands, which is why the list it appends to is
    // mutable.
    void refreshView(qint64 viewId, bool, bool) const override { refreshed.append(viewId); }
    mutable QVector<qint64> refreshed;
};

// The tests pass these values as plain int, because QFETCH and addColumn handle int without a
// metatype declaration for the enum.
enum Kind_e
{
    SELKA,
    DRAVO
};

// The caller owns the new document until it hands it to SimulationManager(). Anything other than
// SELKA gives a Dravo document.
CUnstructuredSimulation* newDocument(int kind)
{
    if (kind == SELKA)
        return new CSelkaSimulation;
    return new CDravoSimulation;
}

// Item types in list order. The -1 asks for items of all types, so for a filled document the
// result is 0, 0, 1: two blocks, then the log.
QVector<qint64> itemTypes(ISimulation* simulation)
{
    QVector<qint64> types;
    for (CItem* item : simulation->getItemList(-1))
        types << item->getItemType();
    return types;
}

// The settings' bytes without the document's own id.
QByteArray settingsWithoutId(const CUnstructuredSolverSettings& settings)
{
    // Copying into a plain CDataPack lets the id be overwritten without touching the document's
    // settings. Two documents have different ids, so their settings could not compare equal byte
    // for byte unless both ids were set to the same -1 first.
    CDataPack copy = settings;
    copy.setParameter(QStringLiteral("#SimulationId"), qint64(-1), qint64(-1));
    return copy.saveToByteArray();
}

QVector<qint64> ids(const QVector<ISelectable*>& list) { return SelectableManager()->convertSelectableToId(list); }

void select(qint64 viewId, qint64 simulationId, const QVector<ISelectable*>& list)
{
    SelectableManager()->selectOnly(viewId, simulationId, list);
}

} // namespace

// The managers and preferences are shared by the whole process, so the tests keep apart by giving
// each document its own view. Documents added to the manager stay there after their test ends and
// go when cleanupTestCase removes the views.
class TestUnstructuredDocuments : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_cube;
    QString m_shiftedCube;
    qint64 m_nextView = 200;
    CCountingWindow m_window;

    // Counts up before returning, so the first view is 201 and no id is handed out twice in a run.
    qint64 newView() { return ++m_nextView; }

    // A document shown in a new view (and a second one when asked) with two
    // blocks and a log item.
    CUnstructuredSimulation* filledDocument(int kind, qint64& view, qint64* second = nullptr)
    {
        // The document joins its view, and the second view if there is one, before it gets any
        // item. The tests then look up the faces and blocks by view, so a document filled outside
        // a view would not fit them.
        CUnstructuredSimulation* simulation = newDocument(kind);
        view = newView();
        SimulationManager()->addSimulation(simulation, view);
        if (second) {
            *second = newView();
            // This overload takes the id of a document the manager already knows, so both views
            // show one and the same document rather than two.
            SimulationManager()->addSimulation(simulation->getId(), *second, -1);
        }
        // Block A is the first block and block B the second, and the cube of B is written with an
        // offset of 2.0. Tests rely on this order and on six faces per block, which makes 12 faces
        // in a view.
        unscase::addBlock(simulation, m_cube, QStringLiteral("A"));
        unscase::addBlock(simulation, m_shiftedCube, QStringLiteral("B"));
        // Type 1 is a log item. It comes last, so a filled document holds three items with the
        // blocks at list positions 0 and 1.
        const qint64 log = simulation->createItem(1, -1, false, -1, -1, 0);
        simulation->getItem(log, -1)->setParameter(QStringLiteral("LogName"), QStringLiteral("convergence"),
                                                   QString());
        simulation->getItem(log, -1)->createSelectable(-1);
        return simulation;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        // Qt must know the type at run time before it can carry such a list as an argument of a
        // queued signal.
        qRegisterMetaType<QVector<ISelectable*>>();
        // The window has to be registered before the first document is shown, since the views'
        // refresh requests are counted through it.
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
        m_cube = unscase::writeCube(m_dir.path(), QStringLiteral("cube.cgns"), 2, 0.0);
        m_shiftedCube = unscase::writeCube(m_dir.path(), QStringLiteral("shifted.cgns"), 2, 2.0);
        QVERIFY(!m_cube.isEmpty() && !m_shiftedCube.isEmpty());
    }

    void cleanupTestCase()
    {
        // The window is a member of this object, so it must leave the manager before it is
        // destroyed with the test object.
        WidgetManager()->removeWidget(&m_window);
        // The list is held in its own variable because each removeView call changes the set of
        // views being walked.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
    }

    // ---- Byte form ----------------------------------------------------------

    void roundTrip_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("Selka") << int(SELKA);
        QTest::newRow("Dravo") << int(DRAVO);
    }

    // Saves a filled document and loads the bytes into an empty one of the same kind that is
    // already shown in another view. Two settings are changed first, so the comparison does not
    // pass merely because both sides hold defaults.
    void roundTrip()
    {
        QFETCH(int, kind);
        qint64 view = -1;
        CUnstructuredSimulation* source = filledDocument(kind, view);
        source->getSolverSettings().setParameter(QStringLiteral("Steps.TimeStep"), 0.5, 0.1);
        source->getSolverSettings().setLogFileName(0, QStringLiteral("history"));
        const QByteArray bytes = source->saveToByteArray();

        CUnstructuredSimulation* copy = newDocument(kind);
        const qint64 other = newView();
        SimulationManager()->addSimulation(copy, other);
        QVERIFY(copy->loadFromByteArray(bytes, 1.0));
        // Loading keeps the item ids of the source and does not number the items anew.
        QCOMPARE(copy->getItemIdList(-1), source->getItemIdList(-1));
        QCOMPARE(itemTypes(copy), (QVector<qint64>{0, 0, 1}));
        QCOMPARE(copy->getItem(copy->getItemIdList(0).at(1), -1)->getName(0), QStringLiteral("B"));
        QCOMPARE(settingsWithoutId(copy->getSolverSettings()), settingsWithoutId(source->getSolverSettings()));
        // The one setting that must differ from the source: after loading it names the document
        // that was loaded into, not the one that was saved.
        QCOMPARE(copy->getSolverSettings().getParameterInt(QStringLiteral("#SimulationId"), -1), copy->getId());
        // The loaded blocks found their grids and show their faces in the view.
        QCOMPARE(SelectableManager()->getSelectableList(other, copy->getId(), 2, false).size(), 12);
    }

    void refusedBytesChangeNothing_data()
    {
        QTest::addColumn<bool>("damageBase");
        QTest::newRow("document bytes refused") << true;
        QTest::newRow("settings bytes refused") << false;
    }

    // A load either succeeds as a whole or leaves the target as it was. The test shortens one of
    // the two byte arrays that make up a saved document and checks that the other, intact one is
    // not taken in either.
    void refusedBytesChangeNothing()
    {
        QFETCH(bool, damageBase);
        qint64 view = -1;
        CUnstructuredSimulation* source = filledDocument(SELKA, view);
        // A saved document is two QByteArrays streamed one after the other, first the document's
        // own part and then the solver settings. QDataStream writes a length before each, which is
        // how they can be taken apart here.
        QDataStream in(source->saveToByteArray());
        QByteArray base, settings;
        in >> base >> settings;
        (damageBase ? base : settings).chop(3);
        // Streaming the shortened part again writes a length that fits it, so the outer layout
        // stays valid. The refusal must therefore come from reading the inside of the part, unlike
        // in everyPrefixRefused, where the outer bytes are cut.
        QByteArray damaged;
        QDataStream out(&damaged, QIODevice::WriteOnly);
        out << base << settings;

        auto* target = new CSelkaSimulation;
        const qint64 other = newView();
        SimulationManager()->addSimulation(target, other);
        // Gives the target a value of its own, so that a refused load which reset the settings
        // would show up as a difference from the bytes taken next.
        target->getSolverSettings().setParameter(QStringLiteral("Flow.Mach"), 0.8, 0.4);
        const QByteArray before = target->saveToByteArray();
        bool dialogShown = false;
        QTimer watch;
        // A modal dialog runs its own event loop, in which this timer keeps firing, so a dialog
        // opened by the refused load would be noticed.
        QObject::connect(&watch, &QTimer::timeout, [&]() { dialogShown |= QApplication::activeModalWidget() != nullptr; });
        watch.start(1);
        QVERIFY(!target->loadFromByteArray(damaged, 1.0));
        watch.stop();
        QVERIFY(!dialogShown);
        QCOMPARE(target->saveToByteArray(), before);
        // In the settings case the document part is intact and its blocks could be read, so this
        // shows that none of them reached the view.
        QVERIFY(SelectableManager()->getAllSimulationSelectableList(other, target->getId()).isEmpty());
    }

    // Tries each length from 0, the empty array, up to one byte less than the whole. All attempts
    // go to the same target, so a change made by any one of them and not undone would show in the
    // comparison after the loop.
    void everyPrefixRefused()
    {
        qint64 view = -1;
        CUnstructuredSimulation* source = filledDocument(DRAVO, view);
        const QByteArray bytes = source->saveToByteArray();
        auto* target = new CDravoSimulation;
        SimulationManager()->addSimulation(target, newView());
        const QByteArray before = target->saveToByteArray();
        for (int length = 0; length < bytes.size(); ++length) {
            // QFAIL leaves the function at once, and the message is built only for a prefix that
            // was taken, not on each pass.
            if (target->loadFromByteArray(bytes.left(length), 1.0))
                QFAIL(qPrintable(QStringLiteral("a prefix of %1 of %2 bytes was taken").arg(length).arg(bytes.size())));
        }
        QCOMPARE(target->saveToByteArray(), before);
        // The whole array still loads into the same target, so the refusals above come from the
        // missing bytes and leave the document usable. The three items are the two blocks and the
        // log.
        QVERIFY(target->loadFromByteArray(bytes, 1.0));
        QCOMPARE(target->getItemCount(), 3);
    }

    // ---- Items, time, closing, identification ------------------------------------

    void itemsAndSortedList()
    {
        auto* simulation = new CSelkaSimulation;
        SimulationManager()->addSimulation(simulation, newView());
        // Type 2 is not known to the document: the result is -1 and no item is added.
        QCOMPARE(simulation->createItem(2, -1, false, -1, -1, 0), qint64(-1));
        QCOMPARE(simulation->getItemCount(), 0);
        // The log is created between the two blocks on purpose. The plain list must then give a,
        // log, b in order of creation, while the sorted list gives a, b and leaves the log out.
        const qint64 a = simulation->createItem(0, -1, false, -1, -1, 0);
        const qint64 log = simulation->createItem(1, -1, false, -1, -1, 0);
        const qint64 b = simulation->createItem(0, -1, false, -1, -1, 0);
        QCOMPARE(simulation->getItemIdList(-1), (QVector<qint64>{a, log, b}));
        QVERIFY(dynamic_cast<CUnsBlock*>(simulation->getItem(a, -1)));
        QCOMPARE(simulation->getItem(log, -1)->getItemMask(), qint64(32));
        QVector<qint64> sorted;
        for (CItem* item : simulation->getItemListSorted())
            sorted << item->getItemId();
        QCOMPARE(sorted, (QVector<qint64>{a, b}));
        // This document is never given to SimulationManager(), so the test still owns it and
        // deletes it itself.
        auto* dravo = new CDravoSimulation;
        QVERIFY(dynamic_cast<CDravoUnsBlock*>(dravo->getItem(dravo->createItem(0, -1, false, -1, -1, 0), -1)));
        QCOMPARE(dravo->getName(), QStringLiteral("Dravo"));
        QCOMPARE(dravo->getModuleType(), qint64(3));
        delete dravo;
    }

    void physicalTime_data()
    {
        QTest::addColumn<double>("timeStep");
        QTest::addColumn<double>("expected");
        // Step 10 times 0.5 gives 5.0, although a time code of 7.5 is recorded for that step: a
        // time step above zero wins over the codes. With time step 0 the product would be useless
        // and the code 7.5 is taken.
        QTest::newRow("time step 0.5") << 0.5 << 5.0;
        QTest::newRow("time step 0: the time code of step 10") << 0.0 << 7.5;
    }

    void physicalTime()
    {
        QFETCH(double, timeStep);
        QFETCH(double, expected);
        CSelkaSimulation simulation;
        simulation.getSolverSettings().setParameter(QStringLiteral("Steps.TimeStep"), timeStep, 0.1);
        simulation.addTimeCode(2.5, 5);
        simulation.addTimeCode(7.5, 10);
        QCOMPARE(simulation.getPhysicalTimeForStep(10), expected);
    }

    // Walks through the four states in turn: saved and idle, saved and running, unsaved and
    // running, unsaved and idle. An empty string means that the document may close without a
    // question.
    void closingQuestions()
    {
        auto* simulation = new CSelkaSimulation;
        SimulationManager()->addSimulation(simulation, newView());
        simulation->setName(QStringLiteral("wing"));
        // Declares the present state as the saved one. Later questions depend on whether the
        // document still matches these bytes.
        simulation->setSavedSimulationBytes(simulation->saveToByteArray());
        QCOMPARE(simulation->startClosingSimulation(), QString());
        CProcess* process = simulation->getProcess();
        process->start(standinSolverPath(), {QStringLiteral("forever")}, false);
        QCOMPARE(simulation->startClosingSimulation(),
                 QStringLiteral("Closing simulation 'wing' will terminate its run. Continue?"));
        // A new item makes the document differ from the saved bytes while the run goes on, which
        // calls for the combined question.
        simulation->createItem(0, -1, false, -1, -1, 0);
        QCOMPARE(simulation->startClosingSimulation(),
                 QStringLiteral("Simulation 'wing' data is not saved. Closing the simulation will also terminate "
                                "its run. Continue?"));
        QVERIFY(simulation->stopRun());
        // The run may end some time after stopRun has returned, so the test waits up to 10 seconds
        // while events are processed. The last question must be asked with the run over, or it
        // would still mention it.
        QTRY_VERIFY_WITH_TIMEOUT(!simulation->getIsRunning(), 10000);
        QCOMPARE(simulation->startClosingSimulation(), QStringLiteral("Simulation 'wing' data is not saved. Continue?"));
    }

    void identification()
    {
        CSelkaSimulation selka;
        CDravoSimulation dravo;
        // The casts give both pointers one type, which the braced list needs for the loop. Both
        // documents get the same path and directory, so only their kind can tell them apart below.
        for (ISimulation* s : {static_cast<ISimulation*>(&selka), static_cast<ISimulation*>(&dravo)}) {
            s->setFilePath(QStringLiteral("/cases/wing.orvel"));
            s->setParameter(QStringLiteral("Directory"), QStringLiteral("/cases"), QString());
        }
        QVERIFY(selka.isMatchIdentification(selka.saveIdentification()));
        QVERIFY(!selka.isMatchIdentification(dravo.saveIdentification()));
        QVERIFY(!dravo.isMatchIdentification(selka.saveIdentification()));
        // Has the same file path as selka but no Directory parameter, which is enough to make the
        // identification fail to match.
        CSelkaSimulation elsewhere;
        elsewhere.setFilePath(QStringLiteral("/cases/wing.orvel"));
        QVERIFY(!elsewhere.isMatchIdentification(selka.saveIdentification()));
        // The length is passed explicitly because a C string would end at its first zero byte and
        // give an empty array. Bytes that are no identification must be refused, not misread.
        QVERIFY(!selka.isMatchIdentification(QByteArray("\0\0", 2)));
    }

    // The settings keep a list of log parameters and a parallel list of scopes, so entry k of one
    // belongs to entry k of the other. Removing an item must drop its entries from both lists at
    // the same position.
    void removedItemsAndTheSettings()
    {
        auto* simulation = new CSelkaSimulation;
        SimulationManager()->addSimulation(simulation, newView());
        CUnstructuredSolverSettings& settings = simulation->getSolverSettings();
        // The scope block names type 0 and id 5, the very item created below, so parameter p
        // depends on it. The scope solve names no block, so iter must outlive the removal.
        const IVector3D block(0, 5, 999999), solve(2, 999999, 999999);
        settings.setLogFileParameterList(0, {QStringLiteral("p"), QStringLiteral("iter")});
        settings.setLogFileScopeInfoList(0, {block, solve});
        // Both calls ask for item id 5, with sub-items 0 and 1, so the id stays in use until both
        // have been removed.
        simulation->createItem(0, -1, false, -1, 5, 0);
        simulation->createItem(0, -1, false, -1, 5, 1);
        // Another sub-item still holds the id: the settings keep the choice.
        simulation->removeItem(5, 1);
        QCOMPARE(settings.getLogFileParameterList(0), (QStringList{"p", "iter"}));
        // Now nothing holds id 5 any more, so p goes together with its scope while iter and solve
        // move up to position 0.
        simulation->removeItem(5, 0);
        QCOMPARE(settings.getLogFileParameterList(0), QStringList{"iter"});
        QCOMPARE(settings.getLogFileScopeInfoList(0), QVector<IVector3D>{solve});
    }

    void missingGridFile_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("blocksLeft");
        QTest::newRow("discard") << QStringLiteral("m_pDiscardB") << 0;
        QTest::newRow("continue without grids display") << QStringLiteral("m_pDiscardDisplayB") << 1;
    }

    // The grid must exist while the block is added and saved, and is deleted before the load.
    // Loading then opens a modal dialog, which the test answers from a timer by clicking the
    // button named in the data row.
    void missingGridFile()
    {
        QFETCH(QString, button);
        QFETCH(int, blocksLeft);
        const QString path = unscase::writeCube(m_dir.path(), QStringLiteral("gone.cgns"), 1, 0.0);
        auto* source = new CSelkaSimulation;
        SimulationManager()->addSimulation(source, newView());
        unscase::addBlock(source, path, QStringLiteral("lost"), false);
        const QByteArray bytes = source->saveToByteArray();
        QVERIFY(QFile::remove(path));

        auto* target = new CSelkaSimulation;
        SimulationManager()->addSimulation(target, newView());
        QString headline;
        bool displayOffered = false;
        // The load does not return while the dialog is open, so the answer has to come from inside
        // the dialog's event loop. Until the dialog is the active modal widget, the function
        // schedules itself again every 5 ms.
        std::function<void()> poll = [&]() {
            auto* dialog = qobject_cast<CIssuesDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                QTimer::singleShot(5, poll);
                return;
            }
            // The texts and states are read before the click, since the click ends the dialog.
            headline = dialog->m_pHeadlineT->text();
            // isVisibleTo tells whether the button is meant to be shown within the dialog,
            // whatever the state of the dialog's own window.
            displayOffered = dialog->m_pDiscardDisplayB->isVisibleTo(dialog);
            dialog->findChild<QCommandLinkButton*>(button)->click();
        };
        QTimer::singleShot(0, poll);
        // Both answers count as a successful load. They differ in the blocks left: discarding
        // drops the block, while continuing without display keeps it in the document.
        QVERIFY(target->loadFromByteArray(bytes, 1.0));
        QCOMPARE(headline, QStringLiteral("lost grid was not found"));
        QVERIFY(displayOffered);
        QCOMPARE(target->getItemList(0).size(), blocksLeft);
    }

    void allowSelection_data()
    {
        QTest::addColumn<qint64>("mode");
        QTest::addColumn<bool>("inAnalyze");
        QTest::addColumn<bool>("outline");
        QTest::addColumn<bool>("allowed");
        // Mode 0 is editing and mode 2 is analysis. Editing allows selection with both preferences
        // off, and analysis needs one of the two to be on.
        QTest::newRow("editing") << qint64(0) << false << false << true;
        QTest::newRow("analysis, no preference") << qint64(2) << false << false << false;
        QTest::newRow("analysis, highlight in analysis") << qint64(2) << true << false << true;
        QTest::newRow("analysis, outline") << qint64(2) << false << true << true;
    }

    void allowSelection()
    {
        QFETCH(qint64, mode);
        QFETCH(bool, inAnalyze);
        QFETCH(bool, outline);
        QFETCH(bool, allowed);
        Preferences()->m_bHighlightSelectInAnalyze = inAnalyze;
        Preferences()->m_bHighlightSelectOutline = outline;
        CDravoSimulation simulation;
        // A new document starts in editing mode and not as a continued run, so the mode under test
        // is really the one set below.
        QCOMPARE(simulation.getOpenMode(), qint64(0));
        QVERIFY(!simulation.getIsContinueRun());
        simulation.setOpenMode(mode);
        QCOMPARE(simulation.allowSelection(), allowed);
        QCOMPARE(simulation.allowHighlight(), allowed);
        // The preferences are shared by the whole process, so they are put back to off for the
        // tests that follow.
        Preferences()->m_bHighlightSelectInAnalyze = false;
        Preferences()->m_bHighlightSelectOutline = false;
    }

    // ---- Selka reference values -----------------------------------------------------

    void referenceValues_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QVector<double>>("values");
        QTest::addColumn<QVector<double>>("expected");  // gamma, R, Pinf, Rhoinf, Vinf
        QTest::addColumn<bool>("gasAssumed");
        QTest::addColumn<bool>("freeStreamAssumed");
        // Speed of sound at the default 288 K: the root of 1.4 * 287.22 * 288 is about 340.3. The
        // default Mach number 0.4 then gives a speed of about 136.1, and the default density is
        // 101325 / (287.22 * 288), about 1.225.
        const double sound288 = std::sqrt(1.4 * 287.22 * 288.0);
        // With nothing set, the gas counts as assumed but the free stream does not, though both
        // come out at their default values.
        QTest::newRow("defaults") << QStringList() << QVector<double>()
                                  << QVector<double>{1.4, 287.22, 101325, 101325 / (287.22 * 288), 0.4 * sound288}
                                  << true << false;
        // Velocity 0 means that none is given, so the speed comes from the Mach number: 0.5 times
        // the speed of sound at 300 K, about 347.3, gives 173.7.
        QTest::newRow("Mach 0.5 at 300 K")
            << QStringList{"Flow.Velocity", "Flow.Mach", "Flow.Temperature"} << QVector<double>{0, 0.5, 300}
            << QVector<double>{1.4, 287.22, 101325, 101325 / (287.22 * 300), 0.5 * std::sqrt(1.4 * 287.22 * 300)}
            << true << false;
        // A given velocity is used as it stands, without the Mach number. The density follows from
        // the given gas and the default 288 K: 50000 / (300 * 288), about 0.579.
        QTest::newRow("velocity given, valid gas")
            << QStringList{"Flow.Velocity", "Flow.Gamma", "Flow.R", "Flow.Pressure"}
            << QVector<double>{120, 1.3, 300, 50000}
            << QVector<double>{1.3, 300, 50000, 50000 / (300.0 * 288), 120} << false << false;
        // The limits themselves are tested here: gamma must be above 1, so exactly 1.0 is replaced
        // by 1.4, and R of 100000 by 287.22. The next row goes past the other ends.
        QTest::newRow("gamma 1 and R 100000 lie outside")
            << QStringList{"Flow.Gamma", "Flow.R"} << QVector<double>{1.0, 100000}
            << QVector<double>{1.4, 287.22, 101325, 101325 / (287.22 * 288), 0.4 * sound288} << true << false;
        QTest::newRow("gamma 100 lies outside, R 0 too")
            << QStringList{"Flow.Gamma", "Flow.R"} << QVector<double>{100, 0}
            << QVector<double>{1.4, 287.22, 101325, 101325 / (287.22 * 288), 0.4 * sound288} << true << false;
        // Only the bad value is replaced: the pressure becomes 101325 while the velocity of 50
        // stays. The gas is flagged too, because this row sets neither gamma nor R.
        QTest::newRow("pressure 0 is assumed")
            << QStringList{"Flow.Pressure", "Flow.Velocity"} << QVector<double>{0, 50}
            << QVector<double>{1.4, 287.22, 101325, 101325 / (287.22 * 288), 50} << true << true;
        QTest::newRow("temperature -5 is assumed")
            << QStringList{"Flow.Temperature"} << QVector<double>{-5}
            << QVector<double>{1.4, 287.22, 101325, 101325 / (287.22 * 288), 0.4 * sound288} << true << true;
        QTest::newRow("Mach 0 is assumed")
            << QStringList{"Flow.Mach"} << QVector<double>{0}
            << QVector<double>{1.4, 287.22, 101325, 101325 / (287.22 * 288), 0.4 * sound288} << true << true;
    }

    void referenceValues()
    {
        QFETCH(QStringList, keys);
        QFETCH(QVector<double>, values);
        QFETCH(QVector<double>, expected);
        QFETCH(bool, gasAssumed);
        QFETCH(bool, freeStreamAssumed);
        CSelkaSimulation simulation;
        for (int k = 0; k < keys.size(); ++k)
            simulation.getSolverSettings().setParameter(keys[k], values[k], 999999.0);
        // The order matches the expected column. The last entry is compared as a speed, not as a
        // Mach number: for the defaults it is about 136.1, not 0.4.
        const double got[5] = {simulation.getGasGamma(), simulation.getGasConstant(),
                               simulation.getFreeStreamPressure(), simulation.getFreeStreamDensity(),
                               simulation.getFreeStreamMach()};
        // The tolerance is relative, because the values range from about 0.6 to over 100000. No
        // expected value is zero, so it never shrinks to nothing.
        for (int k = 0; k < 5; ++k)
            QVERIFY2(std::abs(got[k] - expected[k]) <= 1e-12 * std::abs(expected[k]),
                     qPrintable(QStringLiteral("value %1: %2, expected %3").arg(k).arg(got[k]).arg(expected[k])));
        QCOMPARE(simulation.getIsGasPropertyAssumed(), gasAssumed);
        QCOMPARE(simulation.getIsFreeStreamAssumed(), freeStreamAssumed);
    }

    // ---- Selection commands in two views -----------------------------------------

    void deleteBlocksAsks()
    {
        qint64 view = -1, second = -1;
        CUnstructuredSimulation* simulation = filledDocument(SELKA, view, &second);
        const qint64 id = simulation->getId();
        // The surface joins the two blocks in the selection, which makes three selected things of
        // two kinds. The question must still count 2, as it counts the blocks alone.
        const qint64 cut = simulation->createCoordinateSurface(view, false);
        QVector<ISelectable*> chosen = SelectableManager()->getSelectableList(view, id, 1, false);
        chosen << SelectableManager()->getSelectable(view, id, cut);
        select(view, id, chosen);
        // A selection of mixed kinds is reported as not deletable, yet deleteSelected below still
        // works on it, starting with the question about the blocks.
        QVERIFY(!simulation->canDeleteSelected(view));
        SAnswer answer;
        answer.yes = false;
        simulation->deleteSelected(view);
        QCOMPARE(answer.texts, QStringList{QStringLiteral("Delete Items|Would you like to delete the selected items "
                                                          "from the simulation? [2 items selected]")});
        QCOMPARE(simulation->getItemList(0).size(), 2);
        answer.yes = true;
        simulation->deleteSelected(view);
        QCOMPARE(simulation->getItemList(0).size(), 0);
        // Agreeing removes the blocks but not the coordinate surface that was selected with them.
        QVERIFY(SelectableManager()->getSelectable(view, id, cut));
        // The faces went with their blocks, in both views.
        QVERIFY(SelectableManager()->getSelectableList(second, id, 2, false).isEmpty());
    }

    // A block or the case that goes while the question is open is not read
    // afterwards (the sanitizer build tells); the other block goes.
    void deleteWhileSomethingGoes_data()
    {
        QTest::addColumn<bool>("closeCase");
        QTest::newRow("a selected block goes") << false;
        QTest::newRow("the case closes") << true;
    }
    void deleteWhileSomethingGoes()
    {
        QFETCH(bool, closeCase);
        qint64 view = -1;
        CUnstructuredSimulation* simulation = filledDocument(SELKA, view);
        const qint64 id = simulation->getId();
        const QVector<CItem*> blocks = simulation->getItemList(0);
        QCOMPARE(blocks.size(), 2);
        // The ids are noted now because the item pointers may be dead once the question has been
        // answered.
        const qint64 first = blocks.at(0)->getItemId();
        const qint64 second = blocks.at(1)->getItemId();
        select(view, id, SelectableManager()->getSelectableList(view, id, 1, false));
        SAnswer answer;
        // Runs inside ask, while deleteSelected is waiting for its answer, and the answer is then
        // Yes. Removing the case from its one view ends the document itself, so deleteSelected
        // must find out afresh what still exists.
        answer.meanwhile = [&]() {
            if (closeCase)
                SimulationManager()->removeSimulation(id, view);
            else
                simulation->removeItem(second, -1);
        };
        simulation->deleteSelected(view);
        QCOMPARE(answer.texts.size(), 1);
        // No override cursor may be left behind, even when the document vanished in the middle of
        // the command.
        QVERIFY(QApplication::overrideCursor() == nullptr);
        if (closeCase) {
            QVERIFY(!SimulationManager()->getSimulation(id));
            // The document is gone, so the pointer must not be used in the checks below.
            return;
        }
        QVERIFY(!simulation->getItem(first, -1));
        QVERIFY(simulation->getItemList(0).isEmpty());
    }

    // With no block in the selection there is nothing to ask about: the display items go at once.
    // As they are of two kinds, canDeleteSelected is false here as well.
    void deleteDisplayItemsWithoutAsking()
    {
        qint64 view = -1;
        CUnstructuredSimulation* simulation = filledDocument(DRAVO, view);
        const qint64 id = simulation->getId();
        const qint64 cut = simulation->createCoordinateSurface(view, false);
        const qint64 iso = simulation->createISOSurface(view, false);
        select(view, id, SelectableManager()->convertIdToSelectable({cut, iso}));
        QVERIFY(!simulation->canDeleteSelected(view));
        SAnswer answer;
        simulation->deleteSelected(view);
        QVERIFY(answer.texts.isEmpty());
        QVERIFY(!SelectableManager()->getSelectable(view, id, cut));
        QVERIFY(!SelectableManager()->getSelectable(view, id, iso));
        QCOMPARE(simulation->getItemList(0).size(), 2);
    }

    void deleteInEveryView()
    {
        qint64 view = -1, second = -1;
        CUnstructuredSimulation* simulation = filledDocument(SELKA, view, &second);
        const qint64 id = simulation->getId();
        const QVector<ISelectable*> firstBlocks = SelectableManager()->getSelectableList(view, id, 1, false);
        select(view, id, {firstBlocks.first()});
        // Picks the second block in the second view, while the first view has the first block
        // selected, so each view has its own selection of one.
        select(second, id, SelectableManager()->getSelectableList(second, id, 1, false).mid(1, 1));
        SAnswer answer;
        answer.yes = false;
        // The -1 stands for every view. The question comes once per view with that view's own
        // count, hence two texts of one item each. The answer is No, so the first question cannot
        // change what the second one counts.
        simulation->deleteSelected(-1);
        QCOMPARE(answer.texts.size(), 2);
        for (const QString& text : answer.texts)
            QVERIFY(text.endsWith(QStringLiteral("[1 items selected]")));
    }

    // Editing needs a single selected thing, and deleting needs all of one kind. Duplicating
    // accepts mixtures as long as something other than a face is selected, and transforming needs
    // a block among the selected.
    void canQueries_data()
    {
        QTest::addColumn<QStringList>("selection");   // kinds: block, face, cut, iso, extreme
        QTest::addColumn<QVector<bool>>("answers");   // edit, delete, duplicate, transform
        QTest::newRow("nothing") << QStringList() << QVector<bool>{false, false, false, false};
        QTest::newRow("one block") << QStringList{"block"} << QVector<bool>{true, true, true, true};
        QTest::newRow("two blocks") << QStringList{"block", "block"} << QVector<bool>{false, true, true, true};
        QTest::newRow("one face") << QStringList{"face"} << QVector<bool>{true, true, false, false};
        QTest::newRow("a coordinate surface") << QStringList{"cut"} << QVector<bool>{true, true, true, false};
        QTest::newRow("an iso-surface") << QStringList{"iso"} << QVector<bool>{true, true, true, false};
        QTest::newRow("an extreme point") << QStringList{"extreme"} << QVector<bool>{true, true, true, false};
        QTest::newRow("cut and iso") << QStringList{"cut", "iso"} << QVector<bool>{false, false, true, false};
        QTest::newRow("block and face") << QStringList{"block", "face"} << QVector<bool>{false, false, true, true};
    }

    void canQueries()
    {
        QFETCH(QStringList, selection);
        QFETCH(QVector<bool>, answers);
        qint64 view = -1;
        CUnstructuredSimulation* simulation = filledDocument(SELKA, view);
        const qint64 id = simulation->getId();
        QVector<ISelectable*> blocks = SelectableManager()->getSelectableList(view, id, 1, false);
        QVector<ISelectable*> faces = SelectableManager()->getSelectableList(view, id, 2, false);
        QVector<ISelectable*> chosen;
        for (const QString& kind : selection) {
            // Taking from the front of the list makes two entries of "block" pick two different
            // blocks. The display items are created on demand.
            if (kind == QLatin1String("block"))
                chosen << blocks.takeFirst();
            else if (kind == QLatin1String("face"))
                chosen << faces.takeFirst();
            else
                chosen << SelectableManager()->getSelectable(
                    view, id,
                    kind == QLatin1String("cut") ? simulation->createCoordinateSurface(view, false)
                    : kind == QLatin1String("iso") ? simulation->createISOSurface(view, false)
                                                   : simulation->createExtremePoint(view, false));
        }
        select(view, id, chosen);
        QCOMPARE((QVector<bool>{simulation->canEditSelected(view), simulation->canDeleteSelected(view),
                                simulation->canDuplicateSelected(view), simulation->canTransformSelected(view)}),
                 answers);
    }

    // Checks what a new display item refers to. A selected face becomes its subject, and with
    // nothing selected it falls back on the blocks or on nothing, depending on the kind of item
    // and the flag.
    void subjectsOfNewItems()
    {
        qint64 view = -1, second = -1;
        CUnstructuredSimulation* simulation = filledDocument(SELKA, view, &second);
        const qint64 id = simulation->getId();
        const QVector<qint64> blocks = ids(SelectableManager()->getSelectableList(view, id, 1, false));
        SelectableManager()->deselectAll(view, id);
        auto cutOf = [&](qint64 selectableId) {
            return dynamic_cast<CCoordinateSurfaceSelectable*>(SelectableManager()->getSelectable(view, id, selectableId))
                ->getIntersector();
        };
        QCOMPARE(cutOf(simulation->createCoordinateSurface(view, true))->m_subjectIdList, blocks);
        ISelectable* face = SelectableManager()->getSelectableList(view, id, 2, false).at(3);
        select(view, id, {face});
        // The surface made just before was left selected by the flag true, so the face had to be
        // selected again first. Now the face alone is the subject, not the blocks.
        QCOMPARE(cutOf(simulation->createCoordinateSurface(view, true))->m_subjectIdList, QVector<qint64>{face->getId()});
        // The new surface is the only selected one, in its view only.
        QCOMPARE(SelectableManager()->getSelectedSelectableList(view, id, -1).size(), 1);

        // Needed because the last surface is still selected and would otherwise stand in the way
        // of the case with nothing selected.
        SelectableManager()->deselectAll(view, id);
        auto extremeOf = [&](qint64 selectableId) {
            return dynamic_cast<CExtremePointSelectable*>(SelectableManager()->getSelectable(view, id, selectableId))
                ->getSubjectIdList();
        };
        // With nothing selected the flag decides: false leaves the subjects empty, true takes all
        // the blocks. With a face selected, false still takes the face, as the third check shows.
        QVERIFY(extremeOf(simulation->createExtremePoint(view, false)).isEmpty());
        QCOMPARE(extremeOf(simulation->createExtremePoint(view, true)), blocks);
        select(view, id, {face});
        QCOMPARE(extremeOf(simulation->createExtremePoint(view, false)), QVector<qint64>{face->getId()});

        auto* iso = dynamic_cast<CISOSurfaceSelectable*>(
            SelectableManager()->getSelectable(view, id, simulation->createISOSurface(view, true)));
        // The iso-surface refers to blocks by item id, while the lists above hold selectable ids,
        // so the expected value comes from the document and not from blocks.
        QCOMPARE(iso->getItemIdList(), simulation->getItemIdList(0));
    }

    void streamlineStartsItsTree()
    {
        qint64 view = -1;
        CUnstructuredSimulation* simulation = filledDocument(SELKA, view);
        const qint64 id = simulation->getId();
        SelectableManager()->deselectAll(view, id);
        // Filling the document may have refreshed the view already, so the record is emptied and a
        // later entry must come from creating the streamline.
        m_window.refreshed.clear();
        auto* streamline = dynamic_cast<CStreamlineSelectable*>(
            SelectableManager()->getSelectable(view, id, simulation->createStreamline(view, false)));
        QVERIFY(streamline);
        // The search tree must exist as soon as the streamline has been created, without a further
        // call.
        QVERIFY(streamline->m_tracer.searchTree());
        QVERIFY(m_window.refreshed.contains(view));
        QVERIFY(SelectableManager()->getSelectedSelectableList(view, id, -1).isEmpty());
        QVERIFY(streamline->m_tracer.ensureUnstructuredTree(id));
    }

    void transformMovesGridPoints()
    {
        qint64 view = -1, second = -1;
        CUnstructuredSimulation* simulation = filledDocument(SELKA, view, &second);
        const qint64 id = simulation->getId();
        const qint64 blockId = simulation->getItemIdList(0).first();
        // Fetches the transformed grid anew on each call, so it sees the latest matrix. The point
        // is copied out before Dispose gives the grid back.
        auto pointZero = [&]() {
            IGrid* grid = GridManager()->getTransformGrid(id, blockId, -1.0);
            const DVector3D p = grid->getP(qint64(1));
            grid->Dispose();
            return p;
        };
        const DVector3D before = pointZero();
        CTransform shift;
        DMatrix4x4 matrix;
        // Column 3 of the matrix holds the translation, so this one moves by 1.5 in x and by -2.0
        // in z.
        matrix(0, 3) = 1.5;
        matrix(2, 3) = -2.0;
        shift.setMatrix(matrix);
        // The first block is moved twice by the same shift, once through each view and with each
        // value of the flag. The moves add up on the one shared block: 2 * 1.5 is 3.0 in x and 2 *
        // -2.0 is -4.0 in z.
        simulation->transformSelected(SelectableManager()->getSelectableList(second, id, 1, false).mid(0, 1), shift,
                                      false);
        simulation->transformSelected(SelectableManager()->getSelectableList(view, id, 1, false).mid(0, 1), shift,
                                      true);
        const DVector3D after = pointZero();
        QCOMPARE(after.x, before.x + 3.0);
        QCOMPARE(after.y, before.y);
        QCOMPARE(after.z, before.z - 4.0);
    }

    void duplicates()
    {
        qint64 view = -1;
        CUnstructuredSimulation* simulation = filledDocument(DRAVO, view);
        const qint64 id = simulation->getId();
        const qint64 cut = simulation->createCoordinateSurface(view, false);
        const qint64 iso = simulation->createISOSurface(view, false);
        const qint64 extreme = simulation->createExtremePoint(view, false);
        QVector<ISelectable*> chosen = SelectableManager()->convertIdToSelectable({cut, iso, extreme});
        // The first block is A, so the copy must carry that name, and the three display items are
        // duplicated in the same command.
        chosen << SelectableManager()->getSelectableList(view, id, 1, false).first();
        select(view, id, chosen);
        QVERIFY(simulation->canDuplicateSelected(view));
        simulation->duplicateSelected(view);
        QCOMPARE(simulation->getItemList(0).size(), 3);
        // New items go to the end of the list, so the last id is that of the copy.
        const qint64 copy = simulation->getItemIdList(0).last();
        QCOMPARE(simulation->getItem(copy, -1)->getName(0), QStringLiteral("A"));
        // The copied block has its own six faces in the view and does not share those of the
        // original.
        QCOMPARE(SelectableManager()->getItemSelectableList(view, id, copy, 2).size(), 6);
        // The masks pick out the three kinds of display item. One of each was made, so two of each
        // means that each was copied exactly once.
        for (qint64 mask : {4, 8, 16})
            QCOMPARE(SelectableManager()->getSelectableList(view, id, mask, false).size(), 2);
    }
};

} // namespace tst_unstructureddocuments

using tst_unstructureddocuments::TestUnstructuredDocuments;

// The macro needs the plain class name, hence the using declaration before it. The moc file is
// included at the end because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestUnstructuredDocuments)
#include "tst_unstructureddocuments.moc"
