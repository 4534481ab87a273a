// The Dravo solver dock offscreen on real Dravo cases with cgnslib blocks:
// the form (names, classes, pages, texts, ranges, tips, the folded
// heat-transfer rows, the focus chain, retranslation, the manual links), the
// settings entries' accessors, binding and the mode rules, every edit of the
// flow, heat-transfer, step and reference editors as stored keys and undo
// steps, refreshes that write nothing, and the input file's lines and the
// case's bytes after the edits.

#include "dialogs/dvectorlineedit.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "io/dataservices.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/dravo/dravosolverdatadock.h"
#include "modules/unstructured/dravo/dravounsblock.h"
#include "modules/unstructured/dravo/internal/dravosolverdatadockui.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "simulation/simulationmanager.h"
#include "support/unscase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolBox>
#include <QtTest>

namespace tst_dravo_solver_dock {

namespace {

// Texts recorded while the dock is being built; slotsConnectByName reads them later.
QStringList g_messages;
QtMessageHandler g_previous = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // The message is kept and then passed on to the former handler, so it still reaches the test
    // output.
    g_messages.append(text);
    if (g_previous)
        g_previous(type, context, text);
}

// Opens the manual links: the URLs they reach.
class CUrlRecorder : public QObject
{
    Q_OBJECT

public:
    // The links in the order of the clicks.
    QList<QUrl> m_urls;

public slots:
    // QDesktopServices calls this by its name, so it has to stay a slot that takes a QUrl.
    void open(const QUrl& url) { m_urls.append(url); }
};

// Whether the pack holds the key (absent keys read back any default).
bool hasKey(const CDataPack& pack, const QString& key)
{
    // Each typed read gets an unlikely default, and a result that differs from it proves the key.
    // A bool has no unlikely value, so it is read with both defaults: an absent key answers true
    // and then false, a stored one answers the same twice. Tests must not store the probe values
    // themselves, such as the integer -7351.
    return pack.getParameterDouble(key, -7.25e-300) != -7.25e-300 || pack.getParameterInt(key, -7351) != -7351 ||
           pack.getParameterString(key, QStringLiteral("#")) != QStringLiteral("#") ||
           pack.getParameterBool(key, true) == pack.getParameterBool(key, false) ||
           !(pack.getParameterDVector3D(key, DVector3D(-7.25e-300, 0, 0)) == DVector3D(-7.25e-300, 0, 0));
}

// Types the text into the emptied editor key by key, as the user would.
void type(QLineEdit* edit, const QString& text)
{
    // Backspace clears the selection as one edit, and each character after it is another. On an
    // empty editor Backspace changes nothing, so the undo steps counted in edits come from the
    // characters alone.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Typed, then left: the editing-finished signal.
void typeAndLeave(QLineEdit* edit, const QString& text)
{
    // del removes the selection, so the new text replaces the old one whole.
    edit->selectAll();
    edit->del();
    edit->insert(text);
    // QLineEdit raises editingFinished on Return or on losing the focus, neither of which happens
    // here, so it is invoked by name.
    QMetaObject::invokeMethod(edit, "editingFinished");
}

} // namespace

// The dock is built once and shared. Cases are added to the simulation manager as tests need them
// and mostly stay there until cleanupTestCase removes their views. Tests that bind the dock leave
// it hidden, and bind shows it again.
class TestDravoSolverDock : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the one CGNS file from which the blocks of all cases are read.
    QString m_cube;
    // Raised before each use, so the first case gets view 1501 and no two cases share a view.
    qint64 m_nextView = 1500;
    // Owned by this class: made in initTestCase and deleted in cleanupTestCase.
    CDravoSolverDataDock* m_dock = nullptr;

    // Adds the case to the manager under a view of its own and fills it with blocks named block1,
    // block2 and so on, all from the same cube. The caller must not delete the result.
    CDravoSimulation* newCase(int blocks = 1)
    {
        auto* simulation = new CDravoSimulation;
        SimulationManager()->addSimulation(simulation, ++m_nextView);
        for (int b = 0; b < blocks; ++b)
            unscase::addBlock(simulation, m_cube, QStringLiteral("block%1").arg(b + 1), false);
        return simulation;
    }

    Ui::CDravoSolverDataDock* ui() const { return m_dock->form(); }

    // A visible dock bound to the case, filled afresh.
    void bind(CDravoSimulation* simulation)
    {
        // The order matters: a hidden dock ignores the id, and an id that is already bound does
        // not refill the editors, so the refresh is asked for explicitly.
        m_dock->show();
        m_dock->setSimulationId(simulation->getId());
        m_dock->SlotRefreshAll();
    }

    QWidget* widget(const char* name) const { return m_dock->findChild<QWidget*>(QLatin1String(name)); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        installDataServices();
        m_cube = unscase::writeCube(m_dir.path(), QStringLiteral("cube.cgns"), 2, 0.0);
        // An empty path means that the cube was not written, and without it no case could get its
        // blocks.
        QVERIFY(!m_cube.isEmpty());
        // The recorder is installed around the constructor only, since that is when the slots are
        // connected by name. The former handler comes back right after it.
        g_previous = qInstallMessageHandler(recordMessage);
        m_dock = new CDravoSolverDataDock(nullptr);
        qInstallMessageHandler(g_previous);
        m_dock->resize(713, 919);
    }

    void cleanupTestCase()
    {
        // The dock goes first, so it is not around while the cases it may still be bound to are
        // removed.
        delete m_dock;
        // The ids are copied into a list of their own before the loop, because removeView changes
        // the set being walked.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
    }

    // ---- Form ----------------------------------------------------------------

    void slotsConnectByName()
    {
        // Qt prints "No matching signal" when a slot named on_object_signal finds no partner. A
        // renamed widget or slot would otherwise compile and just stay dead.
        QVERIFY2(g_messages.filter(QStringLiteral("No matching signal")).isEmpty(), qPrintable(g_messages.join('\n')));
        QCOMPARE(m_dock->objectName(), QStringLiteral("CDravoSolverDataDock"));
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Solver"));
        // This cast goes by class name and the next one by interface id. Both must give the
        // address of the IMimeDataHandler part of the dock, which need not be the address of the
        // dock itself.
        QCOMPARE(m_dock->qt_metacast("IMimeDataHandler"), static_cast<void*>(static_cast<IMimeDataHandler*>(m_dock)));
        QCOMPARE(qobject_cast<IMimeDataHandler*>(m_dock), static_cast<IMimeDataHandler*>(m_dock));
    }

    void pages()
    {
        QToolBox* box = ui()->m_pToolBox;
        // Titles and object names are matched by position. The doubled ampersand shows as a single
        // one, because a lone ampersand would mark a shortcut letter. The page titled Table also
        // has the plain object name Table.
        const QStringList titles = {"Initial Condition", "Physical Model", "Numerical Scheme", "Materials",
                                    "Steps && Iterations", "Output", "Table", "Log", "Reference Values"};
        const QStringList objects = {"m_pFlowConditionPage", "m_pPhysicalModelPage", "m_pNumericalSchemePage",
                                     "m_pAblationPage", "m_pStepsAndIterationsPage", "m_pOutputPage", "Table",
                                     "m_pLogPage", "m_pReferenceValuePage"};
        QCOMPARE(box->count(), 9);
        for (int i = 0; i < box->count(); ++i) {
            QCOMPARE(box->itemText(i), titles.at(i));
            QCOMPARE(box->widget(i)->objectName(), objects.at(i));
            QVERIFY(!box->itemIcon(i).isNull());
        }
        QCOMPARE(box->currentIndex(), 0);
        // The turbulence page exists but is not among the nine pages listed above, so it must not
        // show up as a stray widget.
        QVERIFY(ui()->m_pTurbulenceModelPage->isHidden());
        // The heat-transfer rows stand under the material count row.
        auto* container = ui()->m_pAblationPage->findChild<QWidget*>(QStringLiteral("m_pHeatTransferContainer"));
        QVERIFY(container);
        QCOMPARE(ui()->m_pKappaE->parentWidget(), container);
        QCOMPARE(ui()->m_pVolSourceT->parentWidget(), container);
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        // indexOf gives -1 for a widget outside this layout, and getItemPosition would then leave
        // the values below at their starting numbers.
        const int at = ui()->gridLayout_3->indexOf(container);
        QVERIFY(at >= 0);
        ui()->gridLayout_3->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
        // The container fills row 1 from column 0 over all six columns, right below the count in
        // row 0.
        QCOMPARE(QVector<int>({row, column, rowSpan, columnSpan}), QVector<int>({1, 0, 1, 6}));
        // Margins of 0 keep the rows inside the container in line with the rows around it.
        QCOMPARE(container->layout()->contentsMargins(), QMargins(0, 0, 0, 0));
        QVERIFY(!ui()->label->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(ui()->label->pixmap(Qt::ReturnByValue).size(), QSize(530, 101));
    }

    void objects_data()
    {
        // The text column is compared for labels and buttons, and the placeholder for line edits.
        // For other classes both stay empty and only the class is checked.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("placeholder");
        QTest::newRow("pressure") << "m_pPressureE" << "CLineEdit" << "" << "";
        QTest::newRow("entry label") << "m_pFlowEntryT" << "QLabel" << "Enter:" << "";
        QTest::newRow("type") << "m_pSimulationTypeCB" << "QComboBox" << "" << "";
        QTest::newRow("recession") << "m_pSurfaceRecessionB" << "QCheckBox" << "" << "";
        QTest::newRow("relaxation") << "m_pUnderRelaxationE" << "CLineEdit" << "" << "Default";
        QTest::newRow("energy ksp") << "m_pAblation_energy_eqKspTypeE" << "QLineEdit" << "" << "Default";
        QTest::newRow("decomposition max") << "m_pablation_decompositionMaxE" << "CLineEdit" << "" << "Default";
        QTest::newRow("gas max label") << "m_pAblation_gas_typeIMaxIterT" << "QLabel" << "ksp max_iter" << "";
        QTest::newRow("grid pc") << "m_pAblation_grid_movementPcTypeE" << "QLineEdit" << "" << "None";
        QTest::newRow("kappa") << "m_pKappaT" << "QLabel" << "Thermal Conductivity (kappa)" << "";
        QTest::newRow("vol source") << "m_pVolSourceE" << "CLineEdit" << "" << "Default";
        QTest::newRow("count") << "m_pMaterialCountE" << "QLineEdit" << "" << "";
        QTest::newRow("blocks") << "m_pMaterialBlocksTable" << "QTableWidget" << "" << "";
        QTest::newRow("kinetics") << "m_pAblationFilesTable" << "CTableWidget" << "" << "";
        QTest::newRow("virgin") << "m_pVirginTableE" << "QLineEdit" << "" << "None";
        QTest::newRow("perm.v") << "m_pPermVT" << "QLabel" << "Virgin Permeability (perm.v)" << "";
        QTest::newRow("time step") << "m_pTimeStepE" << "CLineEdit" << "" << "";
        QTest::newRow("save directory") << "m_pSaveDirectoryE" << "QLineEdit" << "" << "Default";
        QTest::newRow("drop") << "m_pNSResDropT" << "QCheckBox" << "NS Residual\nDrop Of" << "";
        QTest::newRow("end point") << "m_pEndPointT" << "QLabel" << "Direction Vector " << "";
        // Object name and text are crossed here: m_pTableYT shows X and m_pTableXT, in the next
        // row, shows Y. Each label is named for one axis and captioned with the other.
        QTest::newRow("X over column 2") << "m_pTableYT" << "QLabel" << "X" << "";
        QTest::newRow("Y over column 3") << "m_pTableXT" << "QLabel" << "Y" << "";
        QTest::newRow("moments point") << "m_pRefMomentsPointE" << "CDVectorLineEdit" << "" << "Default";
        QTest::newRow("close") << "m_pCloseB" << "QPushButton" << "Close" << "";
    }

    void objects()
    {
        QFETCH(QString, name);
        QFETCH(QString, className);
        QFETCH(QString, text);
        QFETCH(QString, placeholder);
        QWidget* w = m_dock->findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        // The exact class name is compared because a qobject_cast to QLineEdit would also accept a
        // CLineEdit, and so would not notice an editor of the wrong one of the two classes.
        QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
        if (auto* label = qobject_cast<QLabel*>(w))
            QCOMPARE(label->text(), text);
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            QCOMPARE(button->text(), text);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            QCOMPARE(edit->placeholderText(), placeholder);
    }

    void details()
    {
        Ui::CDravoSolverDataDock* f = ui();
        // These limits act on values set by code as well: a spin box clamps what setValue gets, so
        // 0 steps would become 1.
        QCOMPARE(f->m_pStepsE->minimum(), 1);
        QCOMPARE(f->m_pStepsE->maximum(), 1000000);
        QCOMPARE(f->m_pIterationE->maximum(), 10000000);
        QCOMPARE(f->m_pSaveEveryE->maximum(), 10000);
        QCOMPARE(f->m_pOutputWriteIntervalE->maximum(), 1000000);
        QCOMPARE(f->m_pNSResDropE->maximum(), 99.99);
        QCOMPARE(f->m_pNSResDropE->decimals(), 2);
        QCOMPARE(f->m_pNSResDropE->suffix(), QStringLiteral(" [Magnitude]"));
        QCOMPARE(f->m_pNSResDropT->toolTip(), QStringLiteral("Stop the simulation based on residual drop"));
        // 75 is the value of QFont::Bold on the weight scale of Qt 5.
        QCOMPARE(f->m_pStopCriteriaT->font().weight(), 75);
        QVERIFY(!f->m_pPressureE->isClearButtonEnabled());
        QVERIFY(!f->m_pTimeStepE->isClearButtonEnabled());
        QVERIFY(f->m_pRefAreaE->isClearButtonEnabled());
        QCOMPARE(f->m_pRemoveAblationFilesB->toolTip(), QStringLiteral("Remove ablation file"));
        QCOMPARE(f->m_pRemoveOutputFileB->toolTip(), QStringLiteral("Remove output file"));
        QCOMPARE(f->m_pAddLogFileB->toolTip(), QStringLiteral("Add log file"));
        QCOMPARE(f->m_pAddOutputParameterB->statusTip(), QStringLiteral("Set output file parameters"));
        QCOMPARE(f->m_pAddOutputFileB->maximumWidth(), 28);
        QCOMPARE(f->m_pVirginTableB->maximumWidth(), 30);
        QVERIFY(f->m_pVirginTableB->isFlat());
        QCOMPARE(f->m_pAblationFilesTable->columnCount(), 7);
        // The seven columns have the indices 0 to 6, so T.react is the last but one.
        QCOMPARE(f->m_pAblationFilesTable->horizontalHeaderItem(5)->text(), QStringLiteral("T.react"));
        QCOMPARE(f->m_pOutputParametersTable->dragDropMode(), QAbstractItemView::DropOnly);
        // A parameter table passes its drops to the dock. The files table below it has no handler.
        QCOMPARE(f->m_pOutputParametersTable->m_pHandler, static_cast<IMimeDataHandler*>(m_dock));
        QCOMPARE(f->m_pOutputFilesTable->m_pHandler, nullptr);
        QCOMPARE(f->m_pAblationFilesTable->m_nId, qint64(6));
        QCOMPARE(f->m_pTableParametersTable->m_nId, qint64(5));
        QCOMPARE(f->m_pLogFilesTable->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(f->m_pOutputTabWidget->tabText(1), QStringLiteral("Parameters"));
        QVERIFY(f->m_pBCNameE->isHidden());
        // The box is checked although it is hidden, because recession is on by default while the
        // form starts in heat transfer.
        QVERIFY(f->m_pSurfaceRecessionB->isChecked());
        QVERIFY(f->m_pSurfaceRecessionB->isHidden());
        // The casts give the list one element type, since the three editors are of different
        // classes. All three belong to ablation systems and start disabled, and the energy
        // system's editor below does not.
        for (QWidget* w : {static_cast<QWidget*>(f->m_pablation_decompositionRtolE),
                           static_cast<QWidget*>(f->m_pAblation_gas_typeIPcTypeE),
                           static_cast<QWidget*>(f->m_pAblation_grid_movementMaxIterE)})
            QVERIFY(!w->isEnabled());
        QVERIFY(f->m_pAblation_energy_eqRtolE->isEnabled());
        // Reads the entries in order, so that a missing, additional or moved entry fails the
        // comparison.
        auto items = [](QComboBox* combo) {
            QStringList texts;
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
            return texts;
        };
        QCOMPARE(items(f->m_pSimulationTypeCB), QStringList({"Heat Transfer", "Ablation"}));
        QCOMPARE(items(f->m_pEOSCB), QStringList({"Ablation"}));
        QCOMPARE(items(f->m_pTimeMarchingCB), QStringList({"Steady State", "Unsteady"}));
        QCOMPARE(items(f->m_pMethodCB), QStringList({"Implicit (Krylov)", "Explicit"}));
        QCOMPARE(items(f->m_pOutputFileFormatCB), QStringList({"CGNS", "ORVEL"}));
        QCOMPARE(items(f->m_pLogWriteIntervalCB), QStringList({"Iteration", "Step", "Pos"}));
        QCOMPARE(items(f->m_pTableTypeCB), QStringList({"ray", "plane.bc", "bc"}));

        // Running the text function again names the entries anew, adding none.
        f->retranslateUi(m_dock);
        // A text function that appended its entries would now show "Ablation" twice.
        QCOMPARE(items(f->m_pEOSCB), QStringList({"Ablation"}));
        QCOMPARE(items(f->m_pOutputFileFormatCB), QStringList({"CGNS", "ORVEL"}));
        QCOMPARE(items(f->m_pSimulationTypeCB).size(), 2);
        QCOMPARE(f->m_pToolBox->count(), 9);
    }

    void focusChain()
    {
        Ui::CDravoSolverDataDock* f = ui();
        // The expected tab order as a list; each widget is checked against the one before it.
        QList<QWidget*> chain;
        chain
              << f->m_pPressureE
              << f->m_pTemperatureE
              << f->m_pEOSCB
              << f->m_pSimulationTypeCB
              << f->m_pTimeMarchingCB
              << f->m_pMethodCB
              << f->m_pStepsE
              << f->m_pTimeStepE
              << f->m_pIterationE
              << f->m_pSaveEveryE
              << f->m_pSaveDirectoryE
              << f->m_pOutputFilesTable
              << f->m_pRemoveOutputFileB
              << f->m_pAddOutputFileB
              << f->m_pOutputTabWidget
              << f->m_pOutputWriteIntervalE
              << f->m_pOutputPositionStampCB
              << f->m_pOutputFileFormatCB
              << f->m_pOutputParametersTable
              << f->m_pAddOutputParameterB
              << f->m_pLogFilesTable
              << f->m_pRemoveLogFileB
              << f->m_pAddLogFileB
              << f->m_pLogTabWidget
              << f->m_pLogWriteIntervalCB
              << f->m_pLogWriteToTerminalCB
              << f->m_pLogParametersTable
              << f->m_pAddLogParameterB
              << f->m_pRefLengthE
              << f->m_pRefAreaE
              << f->m_pRefVelocityE
              << f->m_pRefMomentsLengthE
              << f->m_pRefMomentsPointE
              << f->m_pCloseB;
        // Each next widget of the chain follows its predecessor, skipping
        // only widgets that take no tab focus (such as a spin box's editor).
        for (int i = 1; i < chain.size(); ++i) {
            // Qt's focus chain is a ring of all widgets in the window, including inner ones such
            // as a spin box's editor. The walk ends at the expected widget, at another tab stop of
            // the list, which means a wrong order, or back at its start, so it cannot run forever.
            QWidget* next = chain.at(i - 1)->nextInFocusChain();
            while (next != chain.at(i) && !(next->focusPolicy() & Qt::TabFocus && chain.contains(next)) &&
                   next != chain.at(i - 1))
                next = next->nextInFocusChain();
            // The message names the expected widget that did not come next.
            QVERIFY2(next == chain.at(i), qPrintable(chain.at(i)->objectName()));
        }
    }

    void manualLinks()
    {
        CUrlRecorder recorder;
        // From here on https links go to the recorder and no browser is started.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open");
        Ui::CDravoSolverDataDock* f = ui();
        m_dock->show();
        // Page 2 is Numerical Scheme, which holds both labels. A label on a page that is not shown
        // has no useful place to click.
        f->m_pToolBox->setCurrentIndex(2);
        for (QLabel* label : {f->m_pAblation_energy_eqKspTypeT, f->m_pablation_decompositionPcTypeT}) {
            // The click needs a window on screen whose layout is done, since the point is worked
            // out from the label's real size.
            QVERIFY(QTest::qWaitForWindowExposed(m_dock));
            QVERIFY(label->openExternalLinks());
            // The point lies half the width of "ks" to the right of the left edge and halfway
            // down, so it falls on the first letters of the link. The same offset serves the "pc
            // type" label.
            const QPoint onText(label->fontMetrics().horizontalAdvance(QStringLiteral("ks")) / 2 +
                                    label->contentsRect().left(),
                                label->height() / 2);
            QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, onText);
        }
        // The handler is taken back while the recorder, a local object, still exists.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        m_dock->hide();
        QCOMPARE(recorder.m_urls.size(), 2);
        // Only the path is compared, and the two links differ in their first part: main for the
        // KSP page, release for the PC page.
        QCOMPARE(recorder.m_urls.at(0).path(), QStringLiteral("/main/manualpages/KSP/KSPType/"));
        QCOMPARE(recorder.m_urls.at(1).path(), QStringLiteral("/release/manualpages/PC/PCType/"));
        QCOMPARE(f->m_pAblation_energy_eqKspTypeT->text().contains(QStringLiteral(">ksp type</a>")), true);
        // The first page is restored for the tests that follow.
        f->m_pToolBox->setCurrentIndex(0);
    }

    // ---- Settings entries ----------------------------------------------------

    void entries_data()
    {
        // The step column picks the branch in entries, and the row name tells what the branch
        // shows.
        QTest::addColumn<QString>("step");
        QTest::newRow("no output entry") << "empty";
        QTest::newRow("ids 0 and 2, index 1 is id 2, next id 3") << "gap";
        QTest::newRow("removing index 0 of ids 0, 1, 2") << "remove";
        QTest::newRow("empty name and defaults store nothing") << "defaults";
        QTest::newRow("scope list as six integers") << "scopes";
        QTest::newRow("index -1 or the count writes no -1 entry") << "outside";
        QTest::newRow("unset material permeability") << "material";
        QTest::newRow("block BC parameter and sub-type defaults") << "block";
    }

    void entries()
    {
        QFETCH(QString, step);
        // Most branches use a solver without any case, since the accessors work on its keys alone.
        CDravoSolver s;
        if (step == "empty") {
            // With no entry, index 0 is already out of range: the id reads -1 and the name falls
            // back to NONAME.
            QCOMPARE(s.getOutputFileCount(), qint64(0));
            QCOMPARE(s.getOutputFileId(0), qint64(-1));
            QCOMPARE(s.getOutputFileId(-1), qint64(-1));
            QCOMPARE(s.getOutputFileName(0), QStringLiteral("NONAME"));
        } else if (step == "gap") {
            for (int i = 0; i < 3; ++i)
                s.addOutputFile();
            // Ids 0, 1, 2 become 0, 2, so index 1 now leads to id 2.
            s.removeOutputFile(1);
            QCOMPARE(s.getOutputFileId(1), qint64(2));
            // addOutputFile returns an index, here 2, and not an id. The new entry gets id 3, so
            // the freed id 1 is not used again.
            QCOMPARE(s.addOutputFile(), qint64(2));
            QCOMPARE(s.getOutputFileId(2), qint64(3));
        } else if (step == "remove") {
            for (int i = 0; i < 3; ++i)
                s.setOutputFileName(s.addOutputFile(), QStringLiteral("f%1").arg(i));
            // Removing the first entry moves the others up by one index, but they keep their ids
            // and names: index 1 is now id 2, still called f2.
            s.removeOutputFile(0);
            QCOMPARE(s.getOutputFileCount(), qint64(2));
            QCOMPARE(s.getOutputFileId(0), qint64(1));
            QCOMPARE(s.getOutputFileId(1), qint64(2));
            QCOMPARE(s.getOutputFileName(1), QStringLiteral("f2"));
        } else if (step == "defaults") {
            s.addOutputFile();
            // The comparison starts after the entry exists, because adding it changes the bytes by
            // itself.
            const QByteArray bare = s.saveToByteArray();
            s.setOutputFileName(0, QStringLiteral("x"));
            s.setOutputFileName(0, QString());
            // 1 and 200 are the defaults of these two values, so setting them must leave no key,
            // just like the name that is set and then emptied.
            s.setOutputFilePositionStamp(0, 1);
            s.setOutputFileWriteInterval(0, 200);
            QCOMPARE(s.saveToByteArray(), bare);
            QCOMPARE(s.getOutputFileName(0), QStringLiteral("NONAME"));
        } else if (step == "scopes") {
            s.addLogFile();
            // The vectors are flattened in the order x, y, z, so two of them become six integers.
            // Reading back has to group them by three again.
            s.setLogFileScopeInfoList(0, {IVector3D(2, 999999, 999999), IVector3D(1, 7, 3)});
            QCOMPARE(s.getParameterIntList(QStringLiteral("Log.0.ScopeInfoList"), {}),
                     QVector<long long>({2, 999999, 999999, 1, 7, 3}));
            QCOMPARE(s.getLogFileScopeInfoList(0), QVector<IVector3D>({IVector3D(2, 999999, 999999), IVector3D(1, 7, 3)}));
        } else if (step == "outside") {
            s.initializeData();
            const QByteArray before = s.saveToByteArray();
            // The two nearest indices outside the range, one on each side. The number of output
            // files also serves as the outside index for tables, logs, materials and components,
            // so the initial data must not hold more of those than output files.
            for (qint64 index : {qint64(-1), s.getOutputFileCount()}) {
                s.setOutputFileName(index, QStringLiteral("x"));
                s.setOutputFileWriteInterval(index, 5);
                s.setOutputFileParameterList(index, {QStringLiteral("p")});
                s.setOutputFileScopeInfoList(index, {IVector3D(2, 0, 0)});
                s.setTableFileBCName(index, QStringLiteral("wall"));
                s.setTableFileStartingPointX(index, 3);
                s.setLogFileWriteToScreen(index, true);
                s.removeOutputFile(index);
                s.removeTableFile(index);
                s.removeLogFile(index);
                s.setMaterialName(index, QStringLiteral("m"));
                s.setMaterialPermV(index, 2);
                s.setMaterialBlockList(index, {1});
                s.removeMaterial(index);
                // Adding a component to a material that does not exist reports -1 instead of a new
                // index.
                QCOMPARE(s.addMaterialAblationFile(index), qint64(-1));
                s.setAblationComponentParameterList(0, index, {QStringLiteral("1")});
                s.removeMaterialAblationFile(0, index);
            }
            QCOMPARE(s.saveToByteArray(), before);
            // An index outside the range has the id -1, so an unguarded setter would write under a
            // key such as "Output.-1". The id lists would then contain -1.
            for (const char* kind : {"Output", "Table", "Log", "Material"})
                QVERIFY(!s.getSubParameterIdList(QLatin1String(kind)).contains(-1));
        } else if (step == "material") {
            s.initializeData();
            // 999999.0 is what an unset permeability reads as. Setting that same value counts as
            // unset and stores no key.
            QCOMPARE(s.getMaterialPermV(0), 999999.0);
            s.setMaterialPermV(0, 999999.0);
            QVERIFY(!hasKey(s, QStringLiteral("Material.0.PermV")));
        } else if (step == "block") {
            CDravoSimulation* c = newCase();
            // value(0) gives a null pointer for an empty list, so a case without its block fails
            // the next check instead of crashing.
            auto* block = dynamic_cast<CDravoUnsBlock*>(c->getItemList(0).value(0));
            QVERIFY(block);
            const qint64 bc = block->createBC(QStringLiteral("hot"), 0, false);
            // The new BC stands at the end of the list, whatever the block already had.
            QCOMPARE(block->getBCIndex(bc), block->getBCCount() - 1);
            QCOMPARE(block->getBCIndex(987654), qint64(-1));
            // A parameter that was not set reads as the same 999999.0 that marks unset numbers in
            // the solver.
            QCOMPARE(block->getBCParameter(bc, QStringLiteral("Temperature")), 999999.0);
            // Sub-type 1 is the default, so no key may appear. An id that no BC has gives index -1
            // and an empty name.
            block->setBCSubType(bc, 1);
            QVERIFY(!hasKey(*block, QStringLiteral("BC.%1.BCSubType").arg(bc)));
            QCOMPARE(block->getBCName(987654), QString());
        }
    }

    // ---- Binding -----------------------------------------------------------------

    void binding()
    {
        CDravoSimulation* a = newCase();
        CDravoSimulation* b = newCase();
        // The view of b is noted now, because the Selka case below raises m_nextView again and b
        // has to be removed by its own view later.
        const qint64 bView = m_nextView;
        // Only b gets this text, so it shows whether the editors follow the bound case.
        b->getDravoSolver().setParameter(QStringLiteral("Numerical.Ablation_energy_eq.KspTyp"), QStringLiteral("gmres"),
                                         QString());
        a->getDravoSolver().setParameter(QStringLiteral("Physical.SurfaceRecession"), false, true);
        // Only the type is set, so time marching still reads 0. The dock's own type switch would
        // have stored 1 with it, as modes shows.
        a->getDravoSolver().setParameter(QStringLiteral("Physical.SimulationType"), qint64(1), qint64(0));
        auto* selka = new CSelkaSimulation;
        SimulationManager()->addSimulation(selka, ++m_nextView);

        // Hidden, the dock ignores the id.
        m_dock->hide();
        m_dock->setSimulationId(a->getId());
        // The show came later than the id, so the dock is still unbound, which reads as -1.
        QCOMPARE(m_dock->getSimulationId(), qint64(-1));

        m_dock->show();
        m_dock->setSimulationId(a->getId());
        QCOMPARE(m_dock->getSimulationId(), a->getId());
        // Type 1 with time marching 0: no item; the step rows stay enabled.
        QCOMPARE(ui()->m_pSimulationTypeCB->currentIndex(), 1);
        // Ablation offers the single entry Unsteady. The stored 0 matches no entry, so the box
        // shows none, and yet the step rows follow the type and stay enabled.
        QCOMPARE(ui()->m_pTimeMarchingCB->count(), 1);
        QCOMPARE(ui()->m_pTimeMarchingCB->currentIndex(), -1);
        QVERIFY(ui()->m_pStepsE->isEnabled());
        QVERIFY(ui()->m_pTimeStepE->isEnabled());
        QVERIFY(ui()->m_pRcpE->isEnabled());
        QVERIFY(!ui()->m_pSurfaceRecessionB->isChecked());
        // Type 1 enables the ablation systems, but the stored recession flag is false, so grid
        // movement stays off.
        QVERIFY(!ui()->m_pAblation_grid_movementRtolE->isEnabled());
        QVERIFY(ui()->m_pablation_decompositionRtolE->isEnabled());
        QVERIFY(!ui()->m_pEOSCB->isHidden());
        QVERIFY(!ui()->m_pVirginTableE->isHidden());
        QVERIFY(ui()->m_pAblationPage->findChild<QWidget*>(QStringLiteral("m_pHeatTransferContainer"))->isHidden());
        // Unset values: 101325 for the pressure, empty for the unset ones.
        QCOMPARE(ui()->m_pPressureE->text(), QStringLiteral("101325"));
        QCOMPARE(ui()->m_pUnderRelaxationE->text(), QString());
        QCOMPARE(ui()->m_pKappaE->text(), QString());
        QCOMPARE(ui()->m_pRefLengthE->text(), QString());
        QCOMPARE(ui()->m_pAblation_energy_eqKspTypeE->text(), QString());
        QCOMPARE(ui()->m_pMaterialCountE->text(), QStringLiteral("1"));
        // With one block there can only be one material, so the count is shown but cannot be
        // edited.
        QVERIFY(!ui()->m_pMaterialCountE->isEnabled());
        QCOMPARE(ui()->m_pCurrentMaterialCB->currentText(), QStringLiteral("Material 1"));

        // Selka, Nubra-less ids and -1 hide the dock and keep the binding.
        for (qint64 id : {selka->getId(), qint64(-1), qint64(987654)}) {
            // The dock is shown again on each pass, because the id of the pass before has hidden
            // it.
            m_dock->show();
            m_dock->setSimulationId(id);
            QVERIFY(m_dock->isHidden());
            // A refused id hides the dock but does not unbind it, unlike the Close button further
            // down.
            QCOMPARE(m_dock->getSimulationId(), a->getId());
        }

        // The same id does not refill; the refresh does.
        m_dock->show();
        // The text is set without any edit signal, so it marks the editor without reaching the
        // settings. It outlives binding the same id and is lost at the refresh.
        ui()->m_pPressureE->setText(QStringLiteral("5"));
        m_dock->setSimulationId(a->getId());
        QCOMPARE(ui()->m_pPressureE->text(), QStringLiteral("5"));
        m_dock->SlotRefreshAll();
        QCOMPARE(ui()->m_pPressureE->text(), QStringLiteral("101325"));

        // Each case shows its own linear-solver texts.
        m_dock->setSimulationId(b->getId());
        // b has the default type 0: the heat-transfer rows are shown, the material tables are
        // hidden, and the step rows are off because time marching is steady.
        QCOMPARE(ui()->m_pAblation_energy_eqKspTypeE->text(), QStringLiteral("gmres"));
        QVERIFY(!ui()->m_pAblationPage->findChild<QWidget*>(QStringLiteral("m_pHeatTransferContainer"))->isHidden());
        QVERIFY(ui()->m_pVirginTableE->isHidden());
        QVERIFY(!ui()->m_pStepsE->isEnabled());
        m_dock->setSimulationId(a->getId());
        // Going back to a must clear the text of b; leftover text would look like a setting of a.
        QCOMPARE(ui()->m_pAblation_energy_eqKspTypeE->text(), QString());

        // Close unbinds and hides.
        ui()->m_pCloseB->click();
        QVERIFY(m_dock->isHidden());
        QCOMPARE(m_dock->getSimulationId(), qint64(-1));

        // A deleted case: the next refresh disables the tool box.
        bind(b);
        // The id is read before the removal, since b must not be used after it.
        const qint64 bId = b->getId();
        SimulationManager()->removeSimulation(bId, bView);
        m_dock->SlotRefreshAll();
        QVERIFY(!ui()->m_pToolBox->isEnabled());
        // The binding keeps the id of the deleted case. The disabled tool box is what shows that
        // there is nothing to edit.
        QCOMPARE(m_dock->getSimulationId(), bId);
        QCOMPARE(ui()->m_pOutputFilesTable->rowCount(), 0);
        // Without a case, the residual-drop switch changes nothing.
        const bool enabled = ui()->m_pNSResDropE->isEnabled();
        ui()->m_pNSResDropT->click();
        QCOMPARE(ui()->m_pNSResDropE->isEnabled(), enabled);
        m_dock->hide();
    }

    // ---- Edits -------------------------------------------------------------------

    void modes()
    {
        CDravoSimulation* c = newCase();
        bind(c);
        const CDravoSolver& s = c->getDravoSolver();
        // Steps are counted from here, because creating the case may have left some on the list.
        const int undo = c->getUndoList().size();
        QByteArray before = c->getDravoSolver().saveToByteArray();

        // One switch of the type writes two keys, the type and time marching 1, and still counts
        // as a single undo step.
        ui()->m_pSimulationTypeCB->setCurrentIndex(1);
        QCOMPARE(c->getUndoList().size(), undo + 1);
        QCOMPARE(s.getParameterInt(QStringLiteral("Physical.SimulationType"), 0), 1);
        QCOMPARE(s.getParameterInt(QStringLiteral("Numerical.TimeMarching"), 0), 1);
        // The list shrinks from two entries to one, so Unsteady now stands at index 0 although its
        // stored value stays 1. Index and value must not be mixed up.
        QCOMPARE(ui()->m_pTimeMarchingCB->count(), 1);
        QCOMPARE(ui()->m_pTimeMarchingCB->itemText(0), QStringLiteral("Unsteady"));
        QVERIFY(ui()->m_pStepsE->isEnabled() && ui()->m_pTimeStepE->isEnabled() && ui()->m_pRcpE->isEnabled());
        QVERIFY(!ui()->m_pEOSCB->isHidden() && !ui()->m_pSurfaceRecessionB->isHidden());
        QVERIFY(ui()->m_pAblation_grid_movementPcTypeE->isEnabled());
        // One undo takes back both keys. The dock is refreshed by hand afterwards, before its type
        // box is read.
        c->undoAction();
        QCOMPARE(c->getDravoSolver().saveToByteArray(), before);
        m_dock->SlotRefreshAll();
        QCOMPARE(ui()->m_pSimulationTypeCB->currentIndex(), 0);

        ui()->m_pSimulationTypeCB->setCurrentIndex(1);
        before = c->getDravoSolver().saveToByteArray();
        ui()->m_pSimulationTypeCB->setCurrentIndex(0);
        // The undo above brought the list back to its starting size, so the two switches since
        // then make two steps.
        QCOMPARE(c->getUndoList().size(), undo + 2);
        QCOMPARE(ui()->m_pTimeMarchingCB->count(), 2);
        QCOMPARE(ui()->m_pTimeMarchingCB->currentIndex(), 0);
        // Steady is the default 0, so going back to heat transfer removes the key instead of
        // storing 0.
        QVERIFY(!hasKey(s, QStringLiteral("Numerical.TimeMarching")));
        QVERIFY(!ui()->m_pStepsE->isEnabled() && !ui()->m_pTimeStepE->isEnabled() && !ui()->m_pRcpE->isEnabled());
        // Only the editor is disabled; its label stays as it was.
        QVERIFY(ui()->m_pRcpT->isEnabled());
        c->undoAction();
        QCOMPARE(c->getDravoSolver().saveToByteArray(), before);
        m_dock->SlotRefreshAll();
        before = c->getDravoSolver().saveToByteArray();
        // The refresh has already put the box at 1, so this call changes nothing and adds no step.
        // That is why a single undo after the next line is enough.
        ui()->m_pSimulationTypeCB->setCurrentIndex(1);
        ui()->m_pSimulationTypeCB->setCurrentIndex(0);
        c->undoAction();
        QCOMPARE(c->getDravoSolver().saveToByteArray(), before);
        m_dock->SlotRefreshAll();

        // Time marching, method and the residual-drop switch.
        ui()->m_pSimulationTypeCB->setCurrentIndex(0);
        // In heat transfer it is time marching, and not the type, that switches the step rows on.
        ui()->m_pTimeMarchingCB->setCurrentIndex(1);
        QCOMPARE(s.getParameterInt(QStringLiteral("Numerical.TimeMarching"), 0), 1);
        QVERIFY(ui()->m_pStepsE->isEnabled());
        ui()->m_pMethodCB->setCurrentIndex(1);
        QCOMPARE(s.getParameterInt(QStringLiteral("Numerical.Method"), 0), 1);
        const int count = c->getUndoList().size();
        // The click stores the flag and enables the value's editor, which makes one step.
        ui()->m_pNSResDropT->click();
        QCOMPARE(s.getParameterBool(QStringLiteral("Steps.UseResConverge"), false), true);
        QVERIFY(ui()->m_pNSResDropE->isEnabled());
        QCOMPARE(c->getUndoList().size(), count + 1);
        ui()->m_pNSResDropE->setValue(4.5);
        QCOMPARE(s.getParameterDouble(QStringLiteral("Steps.ResConverge"), 6), 4.5);
        m_dock->hide();
    }

    void edits_data()
    {
        // Typed rows send the text key by key and count a step for each text that converts. The
        // others enter it whole and then leave the editor. An invalid QVariant in the stored
        // column means that the key must be absent.
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("steps");
        const QVariant absent;
        // The test stores 2e5 first, so this row and the two with nan and inf expect that value to
        // remain.
        QTest::newRow("pressure empty keeps") << "m_pPressureE" << "" << false << "Flow.Pressure" << QVariant(2e5) << 0;
        // 101325 is the default, so entering it removes the stored 2e5, which is one step.
        QTest::newRow("pressure 101325 removes") << "m_pPressureE" << "101325" << false << "Flow.Pressure" << absent << 1;
        QTest::newRow("pressure nan") << "m_pPressureE" << "nan" << false << "Flow.Pressure" << QVariant(2e5) << 0;
        QTest::newRow("pressure inf") << "m_pPressureE" << "inf" << false << "Flow.Pressure" << QVariant(2e5) << 0;
        // Blanks around a number are dropped, unlike those in the save directory below.
        QTest::newRow("temperature") << "m_pTemperatureE" << " 300.5 " << false << "Flow.Temperature" << QVariant(300.5) << 1;
        QTest::newRow("time step 0") << "m_pTimeStepE" << "0" << false << "Steps.TimeStep" << QVariant(0.0) << 1;
        // A negative step is refused while 0 in the row above is accepted. The key was not set
        // before, so it stays absent.
        QTest::newRow("time step -0.5") << "m_pTimeStepE" << "-0.5" << false << "Steps.TimeStep" << absent << 0;
        QTest::newRow("time step empty") << "m_pTimeStepE" << "" << false << "Steps.TimeStep" << absent << 0;
        // Two characters give two steps, as 1 is stored first and then 12.
        QTest::newRow("kappa 12") << "m_pKappaE" << "12" << true << "HeatTransfer.Kappa" << QVariant(qint64(12)) << 2;
        // The value is an integer: "1" and "12" are stored, while "12." and "12.5" do not convert.
        // Four keystrokes therefore make two steps, and 12 remains.
        QTest::newRow("kappa 12.5") << "m_pKappaE" << "12.5" << true << "HeatTransfer.Kappa" << QVariant(qint64(12)) << 2;
        // The test stores 12 first. The Backspace that empties the editor is the one step, and it
        // removes the key.
        QTest::newRow("kappa empty") << "m_pKappaE" << "" << true << "HeatTransfer.Kappa" << absent << 1;
        QTest::newRow("vol.source 7") << "m_pVolSourceE" << "7" << true << "HeatTransfer.VolSource" << QVariant(qint64(7)) << 1;
        // "1" and "1e-3" convert, "1e" and "1e-" do not, which makes two steps out of four
        // characters.
        QTest::newRow("relaxation 1e-3 typed") << "m_pUnderRelaxationE" << "1e-3" << true << "Numerical.Relaxation"
                                               << QVariant(1e-3) << 2;
        QTest::newRow("reference area empty") << "m_pRefAreaE" << "" << false << "Ref.Area" << absent << 1;
        QTest::newRow("reference length") << "m_pRefLengthE" << "2.5" << false << "Ref.Length" << QVariant(2.5) << 1;
        // A path is stored exactly as entered, including the blanks at both ends.
        QTest::newRow("save directory with blanks") << "m_pSaveDirectoryE" << " run 1/ " << false << "Steps.SaveDirectory"
                                                    << QVariant(QStringLiteral(" run 1/ ")) << 1;
        const QString point = QStringLiteral("Ref.MomentPoint");
        QTest::newRow("moments 1 2 3") << "m_pRefMomentsPointE" << "1 2 3" << false << point << QVariant("1 2 3") << 1;
        // A comma followed by one blank separates just as a single blank does, and both forms
        // store the same vector.
        QTest::newRow("moments 1, 2, 3") << "m_pRefMomentsPointE" << "1, 2, 3" << false << point << QVariant("1 2 3") << 1;
        // Missing components are filled with 0, so one number is enough.
        QTest::newRow("moments 0.5") << "m_pRefMomentsPointE" << "0.5" << false << point << QVariant("0.5 0 0") << 1;
        QTest::newRow("moments 4,5") << "m_pRefMomentsPointE" << "4,5" << false << point << QVariant("4 5 0") << 1;
        QTest::newRow("moments a,b") << "m_pRefMomentsPointE" << "a,b" << false << point << absent << 0;
        QTest::newRow("moments 1,2,3,4") << "m_pRefMomentsPointE" << "1,2,3,4" << false << point << absent << 0;
        // Two blanks in a row leave an empty part between them, and the whole text is refused, as
        // it is for letters, a fourth number or nan.
        QTest::newRow("moments two blanks") << "m_pRefMomentsPointE" << "1  2 3" << false << point << absent << 0;
        QTest::newRow("moments nan") << "m_pRefMomentsPointE" << "nan" << false << point << absent << 0;
        QTest::newRow("moments length empty") << "m_pRefMomentsLengthE" << "" << false << "Ref.MomentLength" << absent << 1;
    }

    void edits()
    {
        QFETCH(QString, editor);
        QFETCH(QString, text);
        QFETCH(bool, typed);
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(int, steps);
        // Each row gets its own case, so the steps and keys of one row cannot reach the next.
        CDravoSimulation* c = newCase();
        CDravoSolver& s = c->getDravoSolver();
        // Values that the edits below may keep.
        s.setParameter(QStringLiteral("Flow.Pressure"), 2e5, 101325.0);
        // Emptied editors of set values: the key goes.
        if (text.isEmpty() && key == QStringLiteral("HeatTransfer.Kappa"))
            s.setParameter(key, qint64(12), qint64(999999));
        // The values to be emptied are stored before the dock is bound, so that the editor shows
        // them and clearing it is a real change.
        if (text.isEmpty() && key == QStringLiteral("Ref.Area"))
            s.setParameter(key, 3.0, 999999.0);
        if (text.isEmpty() && key == QStringLiteral("Ref.MomentLength"))
            s.setMomentLength(DVector3D(1, 2, 3));
        bind(c);
        auto* edit = m_dock->findChild<QLineEdit*>(editor);
        QVERIFY(edit);
        // Both the step count and the bytes are taken after binding, so only the edit itself is
        // measured.
        const int undo = c->getUndoList().size();
        const QByteArray before = c->getDravoSolver().saveToByteArray();
        if (typed)
            type(edit, text);
        else
            typeAndLeave(edit, text);
        QCOMPARE(c->getUndoList().size(), undo + steps);
        // The type of the expected value picks the reader. The rows wrap integers as qint64 so
        // that they are not taken for doubles, and vectors, which are written as text, are told
        // from plain strings by their key.
        if (!stored.isValid()) {
            QVERIFY2(!hasKey(s, key), qPrintable(key));
        } else if (stored.userType() == QMetaType::Double) {
            QCOMPARE(s.getParameterDouble(key, -1), stored.toDouble());
        } else if (stored.userType() == qMetaTypeId<qint64>()) {
            QCOMPARE(s.getParameterInt(key, -1), stored.toLongLong());
        } else if (key.startsWith(QStringLiteral("Ref.Moment"))) {
            // The default of -1 in each component differs from all the expected vectors, so a
            // missing key cannot pass.
            QCOMPARE(s.getParameterDVector3D(key, DVector3D(-1, -1, -1)).toString(QStringLiteral(" ")), stored.toString());
        } else {
            QCOMPARE(s.getParameterString(key, QString()), stored.toString());
        }
        // Undoing every step gives back the settings as they were.
        for (int i = 0; i < steps; ++i)
            c->undoAction();
        // For typed rows this takes one undo per stored text: 12 goes back to 1, and 1 back to
        // unset.
        QCOMPARE(c->getDravoSolver().saveToByteArray(), before);
        m_dock->hide();
    }

    void untouchedAndUnbound()
    {
        CDravoSimulation* c = newCase();
        // Both numbers have more digits than their editors show, so reading the shown text back
        // would change them.
        c->getDravoSolver().setParameter(QStringLiteral("Flow.Pressure"), 101325.25, 101325.0);
        c->getDravoSolver().setParameter(QStringLiteral("Ref.Length"), 1.23456789, 999999.0);
        bind(c);
        const QByteArray before = c->getDravoSolver().saveToByteArray();
        const int undo = c->getUndoList().size();
        // Leaving fields that show rounded values writes nothing.
        for (QLineEdit* edit : {static_cast<QLineEdit*>(ui()->m_pPressureE), static_cast<QLineEdit*>(ui()->m_pRefLengthE),
                                static_cast<QLineEdit*>(ui()->m_pTimeStepE), static_cast<QLineEdit*>(ui()->m_pSaveDirectoryE),
                                static_cast<QLineEdit*>(ui()->m_pRefMomentsPointE)})
            QMetaObject::invokeMethod(edit, "editingFinished");
        // Binding, two refreshes and tab switches write nothing either.
        m_dock->SlotRefreshAll();
        m_dock->SlotRefreshAll();
        // Walking through all the pages shows that bringing one up does not store anything either.
        for (int page = 0; page < ui()->m_pToolBox->count(); ++page)
            ui()->m_pToolBox->setCurrentIndex(page);
        ui()->m_pOutputTabWidget->setCurrentIndex(1);
        ui()->m_pOutputTabWidget->setCurrentIndex(0);
        QCOMPARE(c->getDravoSolver().saveToByteArray(), before);
        QCOMPARE(c->getUndoList().size(), undo);
        // The quarter pascal that the editor does not show is still in the settings.
        QCOMPARE(c->getDravoSolver().getParameterDouble(QStringLiteral("Flow.Pressure"), 0), 101325.25);

        // Unbound: nothing is written anywhere.
        ui()->m_pCloseB->click();
        // The dock is now bound to no case, so these edits have no target. The bytes and steps of
        // the last bound case show that it is not written to by mistake.
        typeAndLeave(ui()->m_pPressureE, QStringLiteral("5"));
        type(ui()->m_pKappaE, QStringLiteral("3"));
        ui()->m_pStepsE->setValue(17);
        ui()->m_pSimulationTypeCB->setCurrentIndex(1);
        ui()->m_pSimulationTypeCB->setCurrentIndex(0);
        QCOMPARE(c->getDravoSolver().saveToByteArray(), before);
        QCOMPARE(c->getUndoList().size(), undo);
    }

    // ---- The input file and the case's bytes ---------------------------------

    void inputFileAndBytes()
    {
        // Two blocks let the material count be edited, though the case still starts with one
        // material.
        CDravoSimulation* c = newCase(2);
        bind(c);
        QCOMPARE(ui()->m_pMaterialCountE->text(), QStringLiteral("1"));
        QVERIFY(ui()->m_pMaterialCountE->isEnabled());
        // The type comes first because it switches time marching to Unsteady. That enables the
        // step rows and leads to the "-unsteady" line with 20 steps of 0.002.
        ui()->m_pSimulationTypeCB->setCurrentIndex(1);
        typeAndLeave(ui()->m_pPressureE, QStringLiteral("95000.5"));
        typeAndLeave(ui()->m_pTemperatureE, QStringLiteral("301.25"));
        type(ui()->m_pUnderRelaxationE, QStringLiteral("0.7"));
        ui()->m_pMethodCB->setCurrentIndex(0);
        ui()->m_pStepsE->setValue(20);
        typeAndLeave(ui()->m_pTimeStepE, QStringLiteral("0.002"));
        ui()->m_pIterationE->setValue(40);
        ui()->m_pSaveEveryE->setValue(10);
        typeAndLeave(ui()->m_pSaveDirectoryE, QStringLiteral("./ckpt/"));
        // The switch comes before the value, since the editor is disabled until the flag is on.
        // The 5.5 is written to the input file with its sign reversed, as -5.5.
        ui()->m_pNSResDropT->click();
        ui()->m_pNSResDropE->setValue(5.5);
        typeAndLeave(ui()->m_pRefLengthE, QStringLiteral("1.5"));
        typeAndLeave(ui()->m_pRefAreaE, QStringLiteral("2.25"));
        typeAndLeave(ui()->m_pRefVelocityE, QStringLiteral("340"));
        typeAndLeave(ui()->m_pRefMomentsLengthE, QStringLiteral("1, 2, 3"));
        typeAndLeave(ui()->m_pRefMomentsPointE, QStringLiteral("0.5 0 -1"));

        QString text;
        QTextStream stream(&text);
        QVERIFY(c->getDravoSolver().exportInputFile(stream));
        // The text is split so that whole lines are compared: "-save 10" would otherwise also be
        // found in "-save 100".
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const char* line : {"\t-Ts 301.25", "\t-Pg 95000.5", "\t-relax 0.7", "\t-iteration.convergence -5.5",
                                 "\t-reference.velocity 340", "\t-reference.longitudinal 1.5", "\t-reference.area 2.25",
                                 "\t-reference.len 1 2 3", "\t-reference.point 0.5 0 -1", "\t-iterations 40",
                                 "\t-unsteady 20 0.002", "\t-save 10", "\t-save.path ./ckpt/",
                                 "\t-time.march implicit.petsc"})
            QVERIFY2(lines.contains(QLatin1String(line)), line);
        // Recession was not touched and is on by default, so the line that switches it off must be
        // missing.
        QVERIFY(!lines.contains(QStringLiteral("\t-no.recession")));

        // The case's bytes keep every key.
        auto* reopened = new CDravoSimulation;
        // The second case has its own view and starts empty, so whatever it exports comes from the
        // loaded bytes.
        SimulationManager()->addSimulation(reopened, ++m_nextView);
        QVERIFY(reopened->loadStateFromByteArray(c->saveStateByteArray()));
        QString again;
        QTextStream againStream(&again);
        QVERIFY(reopened->getDravoSolver().exportInputFile(againStream));
        // Comparing the complete text also covers the lines that the list above does not name.
        QCOMPARE(again, text);
        // The keys are looked up as well, because a lost key whose default leads to the same line
        // would not change the text.
        for (const char* key : {"Flow.Pressure", "Flow.Temperature", "Physical.SimulationType", "Numerical.TimeMarching",
                                "Numerical.Relaxation", "Steps.StepCount", "Steps.TimeStep", "Steps.IterationCount",
                                "Steps.SaveCheckPointEvery", "Steps.SaveDirectory", "Steps.UseResConverge",
                                "Steps.ResConverge", "Ref.Length", "Ref.Area", "Ref.Velocity", "Ref.MomentLength",
                                "Ref.MomentPoint"})
            QVERIFY2(hasKey(reopened->getDravoSolver(), QLatin1String(key)), key);
        m_dock->hide();
    }
};

} // namespace tst_dravo_solver_dock

using tst_dravo_solver_dock::TestDravoSolverDock;
// The macro takes the bare class name, which the using line above brings out of the namespace, and
// sets up the QApplication that the widgets need.
QTEST_MAIN(TestDravoSolverDock)
#include "tst_dravo_solver_dock.moc"
