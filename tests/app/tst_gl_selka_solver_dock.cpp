// The Selka solver dock in the real main window: its form (pages, names,
// classes, texts, entries, ranges, validators and the quirks the form keeps),
// its binding to the active Selka case through the module's "Solver...", and
// pictures of its eleven pages compared with references.
#include "app/itempanel.h"
#include "app/mainwindow.h"
#include "app/modulefactories.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "io/dataservices.h"
#include "dialogs/iddragpayload.h"
#include "dialogs/support/modalanswer.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/unstructured/cgns/cgnsunstructsimulation.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/selka/internal/selkasolverdatadockui.h"
#include "modules/unstructured/selka/selkamodule.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/selka/selkasolver.h"
#include "modules/unstructured/selka/selkasolverdatadock.h"
#include "simulation/modulemanager.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/recordingdocumentgui.h"
#include "support/boxcatcher.h"
#include "support/menuaction.h"
#include "support/unscase.h"
#include "support/widgetimage.h"

#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QFile>
#include <QMetaMethod>
#include <QMimeData>
#include <QTextStream>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBox>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace tst_gl_selka_solver_dock {

// Lives at namespace scope because a Qt message handler is a plain function pointer and can't
// carry state of its own. slotsConnectByName clears it before each use.
QStringList g_warnings;

// While installed, this replaces Qt's default handler, so nothing is printed. Messages of other
// severities are dropped, which keeps the list free of debug output.
void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        g_warnings << message;
}

// The counterpart of g_warnings for slotsReachedOnce, which reads the connection listing that
// dumpObjectInfo prints.
QStringList g_messages;

// Keeps every severity, because dumpObjectInfo reports at debug level and collectWarnings would
// drop its lines.
void collectMessages(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages << message;
}

// Stores a value so that it is kept even when it equals the reader's default.
void storeValue(CSelkaSolver& solver, const QString& key, const QVariant& value)
{
    // setParameter takes the reader's default as its third argument and keeps no key for a value
    // equal to it. Each branch therefore passes a default that differs from the value: 0.4 goes in
    // with 1.4, true with false, "/a" with "/ax", 3 with 4. For a vector the default is fixed at
    // -1, -1, -1, so a vector with just these values would not be kept. Integers of either width
    // end in the last branch as long long.
    if (value.userType() == QMetaType::Double)
        solver.setParameter(key, value.toDouble(), value.toDouble() + 1.0);
    else if (value.userType() == QMetaType::Bool)
        solver.setParameter(key, value.toBool(), !value.toBool());
    else if (value.userType() == QMetaType::QString)
        solver.setParameter(key, value.toString(), value.toString() + QLatin1Char('x'));
    else if (value.userType() == qMetaTypeId<DVector3D>())
        solver.setParameter(key, value.value<DVector3D>(), DVector3D(-1, -1, -1));
    else
        solver.setParameter(key, value.toLongLong(), value.toLongLong() + 1);
}

// The stored value of the key typed as like (the catalogue's type when like
// is invalid); invalid when the key is absent.
QVariant storedValue(const CSelkaSolver& solver, const QString& key, const QVariant& like)
{
    // A reader can't say whether a key exists, so each branch reads twice with two different
    // defaults. Equal answers mean a stored value; different answers are the defaults themselves,
    // so the key is absent. An absent Flow.Mach gives -1.5e300 and then 1.5e300, and the result is
    // an invalid QVariant. The type comes from like, then from the catalogue's default, and is
    // double when neither is valid.
    const QVariant def = CSelkaSolver::getSettingDefault(key);
    const int type = like.isValid() ? like.userType() : (def.isValid() ? def.userType() : int(QMetaType::Double));
    if (type == QMetaType::Double) {
        const double a = solver.getParameterDouble(key, -1.5e300), b = solver.getParameterDouble(key, 1.5e300);
        return a == b ? QVariant(a) : QVariant();
    }
    // The two defaults cover both values a bool can have. A stored false answers false twice,
    // while an absent key answers false and then true.
    if (type == QMetaType::Bool) {
        const bool a = solver.getParameterBool(key, false), b = solver.getParameterBool(key, true);
        return a == b ? QVariant(a) : QVariant();
    }
    if (type == QMetaType::QString) {
        const QString a = solver.getParameterString(key, QStringLiteral("<a>"));
        return a == solver.getParameterString(key, QStringLiteral("<b>")) ? QVariant(a) : QVariant();
    }
    // Comparing x is enough here: an absent key returns the defaults whole, so x is -7 in one
    // reading and 7 in the other.
    if (type == qMetaTypeId<DVector3D>()) {
        const DVector3D a = solver.getParameterDVector3D(key, DVector3D(-7, -7, -7));
        const DVector3D b = solver.getParameterDVector3D(key, DVector3D(7, 7, 7));
        return a.x == b.x ? QVariant::fromValue(a) : QVariant();
    }
    // Whatever is neither double, bool, string nor vector is read as an integer, so a new kind of
    // setting needs its own branch above this line.
    const long long a = solver.getParameterInt(key, -123456789), b = solver.getParameterInt(key, 123456789);
    return a == b ? QVariant(a) : QVariant();
}

// A value as text for comparisons; "<absent>" for an invalid one.
QString describe(const QVariant& value)
{
    // A fixed word makes "absent as expected" an ordinary text match, and a failure message then
    // shows which side had no key.
    if (!value.isValid())
        return QStringLiteral("<absent>");
    if (value.userType() == qMetaTypeId<DVector3D>()) {
        const DVector3D p = value.value<DVector3D>();
        return QStringLiteral("%1 %2 %3").arg(p.x).arg(p.y).arg(p.z);
    }
    // Text also evens out integer widths: a stored long long 3 and an expected int 3 both give
    // "3".
    return value.toString();
}

// The settings' sections of an input file: from the equation of state to
// the gas components, and from the mean-flow system to the solve section.
QString settingsSections(const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    // The title must be a whole line of the form "! title !". The index returned is one line
    // higher, so that the line above the title belongs to the section. A title that is missing, or
    // on the very first line with nothing above it, gives -1.
    auto banner = [&lines](const char* title) {
        const int at = lines.indexOf(QStringLiteral("! %1 !").arg(QLatin1String(title)));
        return at > 0 ? at - 1 : -1;
    };
    const int eos = banner("Equation Of State"), plot = banner("Plot");
    const int meanFlow = banner("MF System"), krylov = banner("Krylov");
    // Missing or misplaced titles give an empty text, so golden() fails on its comparison instead
    // of cutting the wrong lines. The test plot < eos also catches a missing "Plot", as -1 is
    // below any valid eos.
    if (eos < 0 || plot < eos || meanFlow < 0 || krylov < meanFlow)
        return QString();
    return (lines.mid(eos, plot - eos) + lines.mid(meanFlow, krylov - meanFlow)).join(QLatin1Char('\n'));
}

QStringList comboTexts(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// One window and one solver dock serve all slots, which run in declaration order. binding()
// creates the case whose id is kept in m_simulationId, and later slots reach it through
// boundCase(). Slots that need an untouched case take one from freshCase() and give it back to
// dropFreshCase(). Most checks follow one pattern: set values on the solver or in a widget, then
// compare the widgets, the stored keys, the solver's bytes and the length of the undo list.
class TestGlSelkaSolverDock : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // Shared by golden, filesGolden and savedAndOpened, so the file names written here must differ
    // between them.
    QTemporaryDir m_grids;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_window;
    // The module and its dock are borrowed pointers. initTestCase looks them up once, after the
    // window is built, and nothing in this class deletes them.
    CSelkaModule* m_module = nullptr;
    CSelkaSolverDataDock* m_dock = nullptr;
    // The case is kept by id and looked up again in the manager for each use. The starting value
    // -1 is also what the dock reports while it is bound to no case.
    qint64 m_simulationId = -1;
    // The view id last given out by freshCase, which raises it before use, so the first one is
    // 7001. dropFreshCase removes its case under the current value, so a fresh case has to be
    // dropped before the next is made.
    qint64 m_freshView = 7000;

    Ui::CSelkaSolverDataDock* ui() const { return m_dock->form(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // Has to precede the services and the window, so that configuration they read or write
        // lands in the temporary folder.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        // A steady text cursor: the pictures of the dialogs with a focused
        // filter must not depend on the moment of the cursor's blink.
        QApplication::setCursorFlashTime(0);
        // The services, the module factories, the panel creator and the recording GUI are all in
        // place before the CMainWindow constructor runs. Keep new installations above that line
        // too.
        installDataServices();
        installModuleFactories();
        CItemPanel::installItemPanelCreator();
        IDocumentGui::install(&m_gui);
        QApplication::setQuitOnLastWindowClosed(false);
        m_window = std::make_unique<CMainWindow>();
        m_window->resize(1200, 1000);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_module = dynamic_cast<CSelkaModule*>(ModuleManager()->getModule(MODULE_SELKA));
        QVERIFY(m_module);
        m_dock = m_module->getSolverDock();
        QVERIFY(m_dock);
    }

    void cleanupTestCase()
    {
        // A copy of the list, since removing a view alters the manager's own set of ids during the
        // loop.
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
        // The window goes first and the recording GUI is uninstalled after it, so a document GUI
        // is still installed while the window is torn down.
        m_window.reset();
        IDocumentGui::install(nullptr);
    }

    // Building the form connects every slot by name without a warning.
    void slotsConnectByName()
    {
        g_warnings.clear();
        // Qt's connectSlotsByName prints "No matching signal" for an on_ slot that fits no object
        // and signal. It runs while a form is being built, and m_dock's form is long finished, so
        // a second dock is built here under the collecting handler. The previous handler returns
        // before any check, as a failing check would leave the slot with the collector still
        // installed.
        QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
        auto dock = std::make_unique<CSelkaSolverDataDock>(nullptr);
        qInstallMessageHandler(previous);
        QVERIFY2(g_warnings.filter(QStringLiteral("No matching signal")).isEmpty(), qPrintable(g_warnings.join('\n')));
        QCOMPARE(dock->objectName(), QStringLiteral("CSelkaSolverDataDock"));
        QCOMPARE(dock->windowTitle(), QStringLiteral("Solver"));
        QCOMPARE(dock->size(), QSize(785, 919));
        // A dock just built is bound to no case and stays hidden; binding() relies on the same
        // starting state for m_dock.
        QCOMPARE(dock->getSimulationId(), qint64(-1));
        QVERIFY(dock->isHidden());
    }

    // The eleven pages: objects, titles (one ampersand shown) and icons; the
    // dock starts on the first page.
    void pages()
    {
        QToolBox* box = ui()->m_pToolBox;
        // The order is that of the tool box. pictures() numbers its reference images by the same
        // index, so moving a page changes which image it is compared with.
        const QStringList objects{"m_pFlowConditionPage", "m_pPhysicalModelPage", "m_pNumericalSchemePage",
                                  "m_pTurbulenceModelPage", "m_pStepsAndIterationsPage", "m_pCFLPage",
                                  "MultiComponentGas", "m_pOutputPage", "Table", "m_pLogPage",
                                  "m_pReferenceValuePage"};
        // A single ampersand in a tool box title marks a shortcut letter, so the title holds two
        // and itemText returns it that way.
        const QStringList titles{"Flow Condition", "Physical Model", "Numerical Scheme", "Turbulence Model",
                                 "Steps && Iterations", "CFL", "Multi Component Gas", "Output", "Table", "Log",
                                 "Reference Values"};
        QCOMPARE(box->count(), 11);
        for (int i = 0; i < 11; ++i) {
            QCOMPARE(box->widget(i)->objectName(), objects[i]);
            QCOMPARE(box->itemText(i), titles[i]);
            QVERIFY2(!box->itemIcon(i).isNull(), qPrintable(titles[i]));
        }
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(ui()->m_pCloseB->text(), QStringLiteral("Close"));
        // The gas page is off while the equation of state is the first entry; loadedCases and
        // editTable show it turned on by entry 1.
        QVERIFY(!ui()->MultiComponentGas->isEnabled());
    }

    // Objects by name with their classes, as the dock's code and its slots
    // address them.
    void namesAndClasses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        const char* const rows[][2] = {
            {"m_pFlowEntryCB", "QComboBox"},       {"m_pMachE", "CLineEdit"},
            {"m_pPressureCB", "QRadioButton"},     {"m_pISACB", "QRadioButton"},
            {"m_pAtmosphereE", "QSpinBox"},        {"m_pExternalAccelerationXE", "QLineEdit"},
            {"m_pLimiterParameterE", "CLineEdit"}, {"m_pUnderRelaxationE", "QDoubleSpinBox"},
            {"m_pSweepsE", "QSpinBox"},            {"m_pTurbIntensityE", "QSpinBox"},
            {"m_pTimeStepE", "CLineEdit"},         {"m_pSaveDirectoryE", "QLineEdit"},
            {"m_pNSResDropT", "QCheckBox"},        {"m_pNSResDropE", "QDoubleSpinBox"},
            {"m_pInitialMFCFLE", "CLineEdit"},     {"m_pTimeStepReductionE", "QSpinBox"},
            {"m_pComponentsTable", "CTableWidget"}, {"m_pTabulateCB", "QCheckBox"},
            {"m_pOutputFilesTable", "CTableWidget"}, {"m_pOutputParametersTable", "CTableWidget"},
            {"m_pTableFilesTable", "CTableWidget"}, {"m_pLogParametersTable", "CTableWidget"},
            {"m_pOutputTabWidget", "QTabWidget"},  {"m_pStartingPointXE", "CLineEdit"},
            {"m_pBCNameE", "QLineEdit"},           {"m_pRefMomentsPointE", "CLineEdit"},
            {"label_13", "QLabel"},                {"m_pCloseB", "QPushButton"},
        };
        // Each row is named after its widget, so a failure names the object at once.
        for (const auto& row : rows)
            QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
    }

    void namesAndClasses()
    {
        QFETCH(QString, name);
        QFETCH(QString, className);
        // Asking for all matches also catches a name used twice. Slots are connected by object
        // name and the tests look widgets up by name, so a duplicate could send either to the
        // wrong widget.
        const QList<QWidget*> found = m_dock->findChildren<QWidget*>(name);
        QCOMPARE(found.size(), 1);
        // metaObject() reports the object's actual class, so a QLineEdit where a CLineEdit is
        // expected fails, although one derives from the other.
        QCOMPARE(QString::fromLatin1(found.first()->metaObject()->className()), className);
    }

    // The entries the form owns, and the vocabulary lists the dock fills.
    void comboEntries()
    {
        // Combo indices are what the other tests select and compare, so these lists fix their
        // meaning: 3 is "UVW" for the flow entry and "Custom" for the CFL preset. Reordering an
        // entry would change what an index stands for.
        QCOMPARE(comboTexts(ui()->m_pFlowEntryCB), (QStringList{"Mach", "Velocity TAS", "Velocity CAS", "UVW"}));
        QCOMPARE(comboTexts(ui()->m_pFlowRegimeCB), (QStringList{"Inviscid", "Laminar", "Turbulent"}));
        QCOMPARE(comboTexts(ui()->m_pLowMachCB), (QStringList{"No", "Yes"}));
        QCOMPARE(comboTexts(ui()->m_pCFLPresetCB), (QStringList{"Stable", "Balanced", "Fast", "Custom"}));
        QCOMPARE(comboTexts(ui()->m_pTurbCFLGrowthMethodCB), (QStringList{"Linear", "Exponential", "Tangential"}));
        QCOMPARE(comboTexts(ui()->m_pTableTypeCB), (QStringList{"ray", "plane.bc", "bc"}));
        QCOMPARE(comboTexts(ui()->m_pLogWriteIntervalCB), (QStringList{"Iteration", "Step", "Pos"}));
        QCOMPARE(comboTexts(ui()->m_pDistributionTypeCB), (QStringList{"Tanh", "Linear", "Log"}));
        // For the lists the dock fills, just the presence of entries is checked here, not their
        // texts.
        QVERIFY(ui()->m_pEOSCB->count() > 0);
        QVERIFY(ui()->m_pTurbModelCB->count() > 0);
        QVERIFY(ui()->m_pWallDistanceEstimationCB->count() > 0);
        QVERIFY(!ui()->m_pWallDistanceEstimationCB->isEditable());
        QVERIFY(!ui()->m_pExplicitMultiStageCB->isEnabled());
        // No case is bound yet and the form is in its steady state, in which the time step can't
        // be edited. loadedCases shows it enabled by an unsteady time marching.
        QVERIFY(!ui()->m_pTimeStepE->isEnabled());
    }

    // What the spin boxes show before any case is bound, and their ranges.
    void spinBoxesBeforeBinding()
    {
        // text() gives what the box displays, with its prefix and suffix, while value() would give
        // the bare number.
        QCOMPARE(ui()->m_pAtmosphereE->text(), QString::fromUtf8("ISA 15\302\260"));
        QCOMPARE(ui()->m_pAtmosphereE->minimum(), -100);
        QCOMPARE(ui()->m_pAtmosphereE->maximum(), 100);
        // A spin box can show a special text in place of its lowest value. "Default" is that text,
        // so the box stands at its minimum, here -1. The "<minimum>" rows of editTable choose this
        // state again.
        QCOMPARE(ui()->m_pTurbIntensityE->text(), QStringLiteral("Default"));
        QCOMPARE(ui()->m_pTurbIntensityE->minimum(), -1);
        QCOMPARE(ui()->m_pSweepsE->text(), QStringLiteral("Default"));
        QCOMPARE(ui()->m_pUnderRelaxationE->text(), QStringLiteral("Default"));
        QCOMPARE(ui()->m_pUnderRelaxationE->maximum(), 1.0);
        QCOMPARE(ui()->m_pSaveEveryE->text(), QStringLiteral("1"));
        QCOMPARE(ui()->m_pTimeStepReductionE->text(), QStringLiteral("4"));
        QCOMPARE(ui()->m_pNSResDropE->text(), QStringLiteral("0.00 [Magnitude]"));
        QCOMPARE(ui()->m_pStepsE->maximum(), 1000000);
        QCOMPARE(ui()->m_pIterationE->maximum(), 10000000);
        QCOMPARE(ui()->m_pMFCFLGrowthStepsE->minimum(), 1);
        QCOMPARE(ui()->m_pOutputWriteIntervalE->maximum(), 1000000);
    }

    // Validators: three numbers by commas or blanks for the moments, one
    // number (or nothing) elsewhere.
    void validators_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // The text "1 2 3" appears with both outcomes: it fits the moments editors and is refused
        // by the Mach editor. That shows that the validator belongs to the single editor and not
        // to the class.
        QTest::newRow("moments commas") << "m_pRefMomentsLengthE" << "1,2,3" << true;
        QTest::newRow("moments blanks") << "m_pRefMomentsPointE" << "1 2 3" << true;
        QTest::newRow("moments two") << "m_pRefMomentsPointE" << "1 2" << false;
        QTest::newRow("mach one") << "m_pMachE" << "0.8" << true;
        QTest::newRow("mach empty") << "m_pMachE" << "" << true;
        QTest::newRow("mach three") << "m_pMachE" << "1 2 3" << false;
        QTest::newRow("cfl word") << "m_pInitialMFCFLE" << "fast" << false;
    }

    void validators()
    {
        QFETCH(QString, editor);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        auto* edit = m_dock->findChild<CLineEdit*>(editor);
        QVERIFY(edit);
        // setText puts the text in without asking the validator, so an unusable text can be tested
        // as well. No editingFinished follows, so nothing is committed to a case.
        edit->setText(text);
        QCOMPARE(edit->isValid(), valid);
        // Leaves the editor empty for the next row and for the slots that follow.
        edit->clear();
    }

    // The quirks the form keeps: exclusive radio buttons, drop-only
    // parameter tables, selection modes, the swapped X/Y labels.
    void formQuirks()
    {
        // The dock starts in pressure-and-temperature entry.
        QVERIFY(ui()->m_pPressureCB->isChecked() && !ui()->m_pISACB->isChecked());
        QVERIFY(!ui()->m_pHeightE->isEnabled() && ui()->m_pPressureE->isEnabled());
        QVERIFY(ui()->m_pPressureCB->text().isEmpty());
        // Each button is checked in turn and must release the other. The last switch goes back to
        // pressure entry, the state the dock was found in.
        ui()->m_pPressureCB->setChecked(true);
        ui()->m_pISACB->setChecked(true);
        QVERIFY(!ui()->m_pPressureCB->isChecked());
        ui()->m_pPressureCB->setChecked(true);
        QVERIFY(!ui()->m_pISACB->isChecked());
        // The three parameter tables share one set-up: rows come from a drop or from the dock's
        // own code, never from typing in a cell.
        for (CTableWidget* t : {ui()->m_pOutputParametersTable, ui()->m_pTableParametersTable,
                                ui()->m_pLogParametersTable}) {
            QCOMPARE(t->dragDropMode(), QAbstractItemView::DropOnly);
            QCOMPARE(t->editTriggers(), QAbstractItemView::NoEditTriggers);
            QCOMPARE(t->columnCount(), 3);
            QCOMPARE(t->horizontalHeaderItem(2)->text(), QStringLiteral("Description"));
        }
        QCOMPARE(ui()->m_pLogFilesTable->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(ui()->m_pOutputFilesTable->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(ui()->m_pTableFilesTable->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(ui()->m_pTableYT->text(), QStringLiteral("X"));
        QCOMPARE(ui()->m_pTableXT->text(), QStringLiteral("Y"));
        // The blank at the end of this label, and the one at the start of the next, belong to the
        // expected texts and must not be trimmed.
        QCOMPARE(ui()->m_pEndPointT->text(), QStringLiteral("Direction Vector "));
        QCOMPARE(ui()->m_pWallDistanceEstimationT->text(), QStringLiteral(" Wall Distance Estimation"));
        QCOMPARE(ui()->m_pNSResDropE->geometry(), QRect(190, 180, 141, 22));
        QCOMPARE(ui()->m_pComponentsTable->minimumHeight(), 350);
        QCOMPARE(ui()->m_pRemoveComponentB->maximumWidth(), 28);
        QCOMPARE(ui()->m_pAddOutputParameterB->statusTip(), QStringLiteral("Set output file parameters"));
    }

    // Binding: a hidden dock ignores an id; "Solver..." shows it bound to the
    // active Selka case; an unknown id hides it and keeps the id; Close
    // forgets the case.
    void binding()
    {
        // The dock has not been shown so far, so even a made-up id must leave it at -1. freshCase
        // shows the dock before it sets an id for the same reason.
        m_dock->setSimulationId(12345);
        QCOMPARE(m_dock->getSimulationId(), qint64(-1));
        QAction* create = visibleMenuAction(m_window.get(), {"File", "New Simulation...", "Selka"});
        QVERIFY(create);
        {
            // Ends with this block, so boxes that later steps raise are not swallowed. Its texts
            // become the failure message.
            CBoxCatcher boxes;
            create->trigger();
            QVERIFY2(boxes.m_texts.isEmpty(), qPrintable(boxes.m_texts.join(QLatin1Char('\n'))));
        }
        ISimulation* simulation = m_window->getActiveSimulation(m_window->getActiveViewId());
        QVERIFY(simulation);
        QCOMPARE(qint64(simulation->getModuleType()), qint64(MODULE_SELKA));
        // From here on the later slots depend on this id; they fail at their first lookup if
        // binding() did not get this far.
        m_simulationId = simulation->getId();

        m_module->getSolverAction()->trigger();
        QVERIFY(m_dock->isVisible());
        QCOMPARE(m_dock->getSimulationId(), m_simulationId);

        // An id that no simulation of this run has. The dock hides but still reports the earlier
        // case, unlike Close below, which brings the id back to -1.
        m_dock->setSimulationId(m_simulationId + 1000);
        QVERIFY(m_dock->isHidden());
        QCOMPARE(m_dock->getSimulationId(), m_simulationId);

        m_module->getSolverAction()->trigger();
        QVERIFY(m_dock->isVisible());
        QTest::mouseClick(ui()->m_pCloseB, Qt::LeftButton);
        QVERIFY(m_dock->isHidden());
        QCOMPARE(m_dock->getSimulationId(), qint64(-1));
    }

    // The eleven pages of the bound dock in the window, each against its
    // reference.
    void pictures()
    {
        // Needs the case from binding(). The action also shows the dock again after Close hid it
        // there.
        m_module->getSolverAction()->trigger();
        QVERIFY(m_dock->isVisible());
        QCOMPARE(m_dock->getSimulationId(), m_simulationId);
        QVERIFY(!m_dock->isFloating());
        QCOMPARE(m_window->dockWidgetArea(m_dock), Qt::RightDockWidgetArea);
        // Widened as a user drags the dock's edge.
        m_window->resizeDocks({m_dock}, {520}, Qt::Horizontal);
        for (int page = 0; page < 11; ++page) {
            ui()->m_pToolBox->setCurrentIndex(page);
            // A short wait lets the tool box lay out and paint the new page before it is grabbed.
            QTest::qWait(50);
            const QString failure =
                checkWidgetImage(settledGrab(m_dock), QStringLiteral("app"),
                                 QStringLiteral("selka_solver_dock_docked_page_%1").arg(page), 24, 300);
            // Checked inside the loop, so the first page that differs ends the slot and is named
            // by its number.
            QVERIFY2(failure.isEmpty(), qPrintable(QStringLiteral("docked page %1: %2").arg(page).arg(failure)));
        }
        // The second pass uses its own set of references, because a floating dock has another
        // frame and height. The width of 520 is the same as when docked.
        m_dock->setFloating(true);
        m_dock->resize(520, 760);
        QVERIFY(QTest::qWaitForWindowExposed(m_dock));
        for (int page = 0; page < 11; ++page) {
            ui()->m_pToolBox->setCurrentIndex(page);
            QTest::qWait(50);
            const QString failure = checkWidgetImage(settledGrab(m_dock), QStringLiteral("app"),
                                                     QStringLiteral("selka_solver_dock_page_%1").arg(page), 24, 300);
            QVERIFY2(failure.isEmpty(), qPrintable(QStringLiteral("floating page %1: %2").arg(page).arg(failure)));
        }
        m_dock->setFloating(false);
        // Returns to the first page so that later slots find the dock as the form left it.
        ui()->m_pToolBox->setCurrentIndex(0);
    }

    // The display of a case with settings off their defaults; a refresh
    // writes nothing and adds no undo step.
    void display()
    {
        m_module->getSolverAction()->trigger();
        auto* simulation = dynamic_cast<CSelkaSimulation*>(SimulationManager()->getSimulation(m_simulationId));
        QVERIFY(simulation);
        CSelkaSolver& solver = simulation->getSelkaSolver();
        // The third argument is the default the value is measured against. All of these differ
        // from it, so each becomes a stored key. They go straight to the solver, past the dock,
        // and add no undo step.
        solver.setParameter(QStringLiteral("Flow.Entry"), 3LL, 0LL);
        solver.setParameter(QStringLiteral("Flow.U"), 12.3456789, 0.0);
        solver.setParameter(QStringLiteral("Flow.UseISA"), true, false);
        solver.setParameter(QStringLiteral("Physical.FlowRegime"), 1LL, 2LL);
        solver.setParameter(QStringLiteral("Turb.ViscosityRatio"), 5.0, 999999.0);
        solver.setParameter(QStringLiteral("Ref.Length"), 2.5, 999999.0);
        solver.setParameter(QStringLiteral("Steps.UseResConverge"), false, true);
        // Taken after the settings and before the first refresh, so a later difference can only
        // come from the dock.
        const QByteArray before = solver.saveToByteArray();
        const int undo = simulation->getUndoList().size();
        m_dock->SlotRefreshAll();
        // The second refresh starts with filled widgets, where setting a value again may or may
        // not emit a change signal. Neither path may write back.
        m_dock->SlotRefreshAll();
        QCOMPARE(ui()->m_pFlowEntryCB->currentIndex(), 3);
        QVERIFY(ui()->m_pMachE->isHidden() && !ui()->m_pUE->isHidden());
        // The editor shows six significant digits, so 12.3456789 appears as 12.3457. The stored
        // number keeps all its digits, and that makes writing back an untouched text harmful.
        QCOMPARE(ui()->m_pUE->text(), QStringLiteral("12.3457"));
        QVERIFY(ui()->m_pISACB->isChecked() && ui()->m_pHeightE->isEnabled() && !ui()->m_pPressureE->isEnabled());
        // Flow regime 1 is "Laminar", for which the turbulence page is disabled as a whole.
        QVERIFY(!ui()->m_pTurbulenceModelPage->isEnabled());
        QCOMPARE(ui()->m_pTurbViscosityE->text(), QStringLiteral("5"));
        // Ref.Length has a stored 2.5 and shows it. Ref.Area has no key, and its editor stays
        // empty instead of showing a number.
        QCOMPARE(ui()->m_pRefLengthE->text(), QStringLiteral("2.5"));
        QCOMPARE(ui()->m_pRefAreaE->text(), QString());
        QVERIFY(!ui()->m_pNSResDropT->isChecked() && !ui()->m_pNSResDropE->isEnabled());
        // Leaving a field untouched after the fill writes nothing: no rounding.
        emit ui()->m_pUE->editingFinished();
        // Had the editor been written back, 12.3457 would have replaced 12.3456789 and the bytes
        // would differ.
        QCOMPARE(solver.saveToByteArray(), before);
        QCOMPARE(simulation->getUndoList().size(), undo);
        m_dock->hide();
    }

    // Edits: one undo step each, a value equal to the default removes its
    // key, unusable text writes nothing.
    void edits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<double>("value");
        QTest::newRow("number") << "0.85" << true << 0.85;
        QTest::newRow("blanks") << " 0.7 " << true << 0.7;
        // The default of Flow.Mach is 0.4, so this edit is a change that ends with no key. The
        // last three rows are refused, and their value column is not used.
        QTest::newRow("default") << "0.4" << false << 0.4;
        QTest::newRow("nan") << "nan" << false << 0.0;
        QTest::newRow("word") << "fast" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
    }

    void edits()
    {
        QFETCH(QString, text);
        QFETCH(bool, stored);
        QFETCH(double, value);
        m_module->getSolverAction()->trigger();
        auto* simulation = dynamic_cast<CSelkaSimulation*>(SimulationManager()->getSimulation(m_simulationId));
        QVERIFY(simulation);
        CSelkaSolver& solver = simulation->getSelkaSolver();
        // Every row starts from a stored 0.5, which none of the texts equals. A refused edit
        // therefore shows as 0.5 and can't be mistaken for an accepted one.
        solver.setParameter(QStringLiteral("Flow.Mach"), 0.5, 0.4);
        m_dock->SlotRefreshAll();
        const int undo = simulation->getUndoList().size();
        ui()->m_pMachE->setText(text);
        // setText clears the modified flag, and the dock ignores an unmodified editor. Setting the
        // flag imitates typing.
        ui()->m_pMachE->setModified(true);
        emit ui()->m_pMachE->editingFinished();
        const bool changed = text != QLatin1String("nan") && text != QLatin1String("fast") && !text.isEmpty();
        QCOMPARE(simulation->getUndoList().size(), undo + (changed ? 1 : 0));
        // A sentinel default tells an absent key from a stored one.
        const double read = solver.getParameterDouble(QStringLiteral("Flow.Mach"), -7.0);
        // Three outcomes are told apart: a refused text leaves 0.5, an accepted one gives its
        // value, and the default "0.4" removes the key, so that the reader falls back to -7.
        QCOMPARE(read, !changed ? 0.5 : (stored ? value : -7.0));
        // The state entry radio buttons store their choice.
        QTest::mouseClick(ui()->m_pPressureCB, Qt::LeftButton);
        // Passes for a stored false as well as for an absent key, because the reader's default is
        // false too.
        QVERIFY(!solver.getParameterBool(QStringLiteral("Flow.UseISA"), false));
        m_dock->hide();
    }

    // extractPoint with either separator.
    void extractPoint_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QVector<double>>("point");
        // Empty text is not an error: it succeeds and gives 999999 in each coordinate, which the
        // form shows as an empty editor.
        const QVector<double> unset{999999, 999999, 999999};
        QTest::newRow("empty comma") << "" << "," << true << unset;
        QTest::newRow("empty blank") << "" << " " << true << unset;
        QTest::newRow("one") << "5" << "," << true << QVector<double>{5, 0, 0};
        QTest::newRow("commas with blanks") << "1, 2, 3" << "," << true << QVector<double>{1, 2, 3};
        // Too many parts are refused before any is read, so the point stays 0, 0, 0. In "two
        // commas" the empty second part stops the reading after x, which leaves 1, 0, 0.
        QTest::newRow("four") << "1,2,3,4" << "," << false << QVector<double>{0, 0, 0};
        QTest::newRow("two commas") << "1,,3" << "," << false << QVector<double>{1, 0, 0};
        QTest::newRow("blanks only") << "   " << " " << false << QVector<double>{0, 0, 0};
        QTest::newRow("two blanks") << "1  2" << " " << false << QVector<double>{1, 0, 0};
        // With a comma as separator the whole text "1 2 3" is one part and not a number, so even x
        // stays 0.
        QTest::newRow("blanks, comma separator") << "1 2 3" << "," << false << QVector<double>{0, 0, 0};
        QTest::newRow("blanks, blank separator") << "1 2 3" << " " << true << QVector<double>{1, 2, 3};
        // "nan" converts to a double but is refused as a coordinate; x was read before it and is
        // kept.
        QTest::newRow("nan") << "1,nan" << "," << false << QVector<double>{1, 0, 0};
    }

    void extractPoint()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(bool, ok);
        QFETCH(QVector<double>, point);
        // Starts as the opposite of the expected answer, so a call that forgets to set the flag
        // fails the row.
        bool read = !ok;
        const DVector3D p = m_dock->extractPoint(text, separator, read);
        QCOMPARE(read, ok);
        QCOMPARE((QVector<double>{p.x, p.y, p.z}), point);
    }

    // Reference values: an empty length removes its key; moments by commas
    // or blanks, one number filling x, four numbers storing nothing.
    void referenceEdits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVector<double>>("stored");
        // The same numbers that referenceEdits stores first. A row expecting them says that the
        // edit was refused.
        const QVector<double> before{7, 8, 9};
        QTest::newRow("blanks") << "1 2 3" << QVector<double>{1, 2, 3};
        QTest::newRow("commas") << "1,2,3" << QVector<double>{1, 2, 3};
        QTest::newRow("commas and blanks") << "1, 2, 3" << QVector<double>{1, 2, 3};
        QTest::newRow("one") << "5" << QVector<double>{5, 0, 0};
        QTest::newRow("four") << "1 2 3 4" << before;
        // Emptying the moments editor is an accepted edit: the point reads back as 999999 three
        // times, not as the 7, 8, 9 stored before.
        QTest::newRow("empty") << "" << QVector<double>{999999, 999999, 999999};
    }

    void referenceEdits()
    {
        QFETCH(QString, text);
        QFETCH(QVector<double>, stored);
        m_module->getSolverAction()->trigger();
        auto* simulation = dynamic_cast<CSelkaSimulation*>(SimulationManager()->getSimulation(m_simulationId));
        QVERIFY(simulation);
        CSelkaSolver& solver = simulation->getSelkaSolver();
        solver.setMomentPoint(DVector3D(7, 8, 9));
        solver.setParameter(QStringLiteral("Ref.Length"), 3.0, 999999.0);
        m_dock->SlotRefreshAll();
        // Shows that the stored point has reached the editor before it is overwritten. A point is
        // displayed with a comma and a blank between the numbers.
        QCOMPARE(ui()->m_pRefMomentsPointE->text(), QStringLiteral("7, 8, 9"));
        ui()->m_pRefMomentsPointE->setText(text);
        ui()->m_pRefMomentsPointE->setModified(true);
        emit ui()->m_pRefMomentsPointE->editingFinished();
        const DVector3D p = solver.getMomentPoint();
        QCOMPARE((QVector<double>{p.x, p.y, p.z}), stored);
        // The same slot checks the second rule: the stored length of 3 is cleared, and the reader
        // must then return its own fallback of -7, which means that the key is gone.
        ui()->m_pRefLengthE->clear();
        ui()->m_pRefLengthE->setModified(true);
        emit ui()->m_pRefLengthE->editingFinished();
        QCOMPARE(solver.getParameterDouble(QStringLiteral("Ref.Length"), -7.0), -7.0);
        m_dock->hide();
    }

    // ---- Helpers of the tests below -----------------------------------------------

    // A new Selka case with the defaults and an empty undo list, the dock
    // shown and bound to it.
    CSelkaSimulation* freshCase()
    {
        // Qt Test runs just those private slots that return nothing and take no arguments, so
        // these helpers can stand among the tests without being run as such. The manager gets the
        // new object, and it is later removed through the manager rather than deleted here.
        auto* simulation = new CSelkaSimulation;
        const qint64 id = SimulationManager()->addSimulation(simulation, ++m_freshView);
        // Shown first because a hidden dock ignores setSimulationId. The last line then confirms
        // the binding and returns null if the dock did not take the id.
        m_dock->show();
        m_dock->setSimulationId(id);
        return m_dock->getSimulationId() == id ? simulation : nullptr;
    }

    void dropFreshCase(CSelkaSimulation* simulation)
    {
        // The dock lets go of the screen before its case is removed. Callers must not use the
        // pointer after this call.
        m_dock->hide();
        SimulationManager()->removeSimulation(simulation->getId(), m_freshView);
    }

    CSelkaSimulation* boundCase()
    {
        // The action binds the dock to the case of the active view. This is the case of
        // m_simulationId as long as no other case has become active, which is why savedAndOpened
        // has to stay the last test.
        m_module->getSolverAction()->trigger();
        return dynamic_cast<CSelkaSimulation*>(SimulationManager()->getSimulation(m_simulationId));
    }

    // Every slot named after an object and a signal is connected to that
    // signal exactly once.
    void slotsReachedOnce()
    {
        const QMetaObject* meta = &CSelkaSolverDataDock::staticMetaObject;
        int checked = 0;
        // Starting at methodOffset skips what the dock inherits, so just the class's own methods
        // are looked at.
        for (int m = meta->methodOffset(); m < meta->methodCount(); ++m) {
            const QMetaMethod slot = meta->method(m);
            const QString name = QString::fromLatin1(slot.name());
            if (!name.startsWith(QLatin1String("on_")))
                continue;
            // Object names contain underscores themselves, so the last one separates the object
            // from the signal. In a name like on_m_pMachE_editingFinished it stands at position
            // 11, and the eight characters from position 3 give m_pMachE.
            const int split = name.lastIndexOf(QLatin1Char('_'));
            const QString object = name.mid(3, split - 3);
            QObject* sender = m_dock->findChild<QObject*>(object);
            QVERIFY2(sender, qPrintable(object));
            g_messages.clear();
            // dumpObjectInfo prints an object's connections through the message handler, and that
            // printed text is searched. The collector is installed just around the call, so that
            // the checks report normally.
            QtMessageHandler previous = qInstallMessageHandler(collectMessages);
            sender->dumpObjectInfo();
            qInstallMessageHandler(previous);
            const QString receiver = QStringLiteral("CSelkaSolverDataDock %1").arg(QString::fromLatin1(slot.methodSignature()));
            // None would mean a slot that never runs. Two would run it twice for one signal and
            // could store an edit as two undo steps.
            QCOMPARE(g_messages.filter(receiver).size(), 1);
            ++checked;
        }
        // Guards against a loop that finds nothing: without slots named on_ every check above
        // would be skipped and the test would pass.
        QVERIFY(checked > 60);
    }

    // Binding to other kinds of case, to the same case again, and after Close.
    void bindingCases()
    {
        CSelkaSimulation* simulation = boundCase();
        QVERIFY(simulation && m_dock->isVisible());
        CSelkaSolver& solver = simulation->getSelkaSolver();
        // Other modules' cases hide the dock and keep the bound id.
        for (ISimulation* other : {static_cast<ISimulation*>(new CDravoSimulation),
                                   static_cast<ISimulation*>(new CNubraSimulation),
                                   static_cast<ISimulation*>(new CCgnsUnstructSimulation)}) {
            // The module type is added to 9000 so that each foreign case gets a view id of its
            // own, away from those of freshCase.
            const qint64 otherId = SimulationManager()->addSimulation(other, 9000 + other->getModuleType());
            // Binds and shows the dock again in every round, since the foreign case of the round
            // before has hidden it.
            m_module->getSolverAction()->trigger();
            QVERIFY(m_dock->isVisible());
            m_dock->setSimulationId(otherId);
            QVERIFY2(m_dock->isHidden(), qPrintable(QString::number(other->getModuleType())));
            QCOMPARE(m_dock->getSimulationId(), m_simulationId);
        }
        // The same id again hides the other docks and does not refill.
        m_module->getSolverAction()->trigger();
        // value(0) gives null for an empty list, and the check below then fails in place of a
        // crash.
        QDockWidget* other = m_module->getDockWidgetList().value(0);
        QVERIFY(other && other != m_dock);
        other->show();
        m_dock->SlotRefreshAll();
        const QString shown = ui()->m_pMachE->text();
        // Changed behind the dock's back. The editor must still show the old text after the same
        // id is set again, which proves that this path does not refill.
        solver.setParameter(QStringLiteral("Flow.Mach"), 0.77, 0.4);
        m_dock->setSimulationId(m_simulationId);
        QVERIFY(other->isHidden() && m_dock->isVisible());
        QCOMPARE(ui()->m_pMachE->text(), shown);
        // Close, then the next binding refills.
        QTest::mouseClick(ui()->m_pCloseB, Qt::LeftButton);
        // With the id back at -1 the next binding counts as new, and the 0.77 stored above finally
        // appears.
        QCOMPARE(m_dock->getSimulationId(), qint64(-1));
        m_module->getSolverAction()->trigger();
        QCOMPARE(ui()->m_pMachE->text(), QStringLiteral("0.77"));
        m_dock->hide();
    }

    // A pack without any key shows the defaults; stored values without an
    // entry show none; moments and the drop.
    void displayEdgeCases()
    {
        CSelkaSimulation* simulation = boundCase();
        QVERIFY(simulation);
        CSelkaSolver& solver = simulation->getSelkaSolver();
        // The shared case is about to be emptied. These bytes bring it back at the end, because
        // later slots use the same case.
        const QByteArray kept = solver.saveToByteArray();
        // The pack of a solver just constructed holds no keys, so loading it makes every reader
        // fall back to its default.
        QVERIFY(solver.loadFromByteArray(CSelkaSolver().saveToByteArray(), 1.0));
        m_dock->SlotRefreshAll();
        QCOMPARE(ui()->m_pFlowEntryCB->currentIndex(), 0);
        QVERIFY(!ui()->m_pMachE->isHidden() && ui()->m_pUE->isHidden());
        QCOMPARE(ui()->m_pMachE->text(), QStringLiteral("0.4"));
        for (QLineEdit* zero : {ui()->m_pVelocityE, ui()->m_pAlphaE, ui()->m_pBetaE, ui()->m_pUE, ui()->m_pVE,
                                ui()->m_pWE, ui()->m_pHeightE})
            QCOMPARE(zero->text(), QStringLiteral("0"));
        // The expected numbers from here on are the defaults the dock uses for display. An
        // editTable row that enters one of them, such as 101325 for the pressure, expects its key
        // to vanish.
        QCOMPARE(ui()->m_pPressureE->text(), QStringLiteral("101325"));
        QCOMPARE(ui()->m_pTemperatureE->text(), QStringLiteral("288"));
        QCOMPARE(ui()->m_pAtmosphereE->value(), 0);
        QVERIFY(ui()->m_pPressureCB->isChecked() && !ui()->m_pISACB->isChecked());
        QCOMPARE(ui()->m_pEOSCB->currentText(), QStringLiteral("Ideal Air"));
        QCOMPARE(ui()->m_pFlowRegimeCB->currentIndex(), 2);
        QCOMPARE(ui()->m_pLowMachCB->currentText(), QStringLiteral("No"));
        QCOMPARE(ui()->m_pSpatialOrderCB->currentIndex(), 1);
        // -1 is a combo without a selection. A setting whose default matches no entry must show
        // this and not the first entry, which would look like a choice.
        QCOMPARE(ui()->m_pTurbOrderCB->currentIndex(), -1);
        QCOMPARE(ui()->m_pExplicitMultiStageCB->currentIndex(), -1);
        QCOMPARE(ui()->m_pUnderRelaxationE->value(), 0.6);
        QCOMPARE(ui()->m_pSweepsE->value(), 10);
        QCOMPARE(ui()->m_pTurbIntensityE->value(), 1);
        QCOMPARE(ui()->m_pStepsE->value(), 1000);
        QCOMPARE(ui()->m_pTimeStepE->text(), QStringLiteral("0.1"));
        QCOMPARE(ui()->m_pIterationE->value(), 5000);
        QCOMPARE(ui()->m_pSaveEveryE->value(), 200);
        QVERIFY(ui()->m_pNSResDropT->isChecked() && ui()->m_pNSResDropE->isEnabled());
        QCOMPARE(ui()->m_pNSResDropE->value(), 6.0);
        QCOMPARE(ui()->m_pCFLPresetCB->currentIndex(), 1);
        // 50 comes from preset 1, "Balanced". Outside "Custom" the editor shows the preset's
        // number and can't be changed.
        QCOMPARE(ui()->m_pFinalMFCFLE->text(), QStringLiteral("50"));
        QVERIFY(!ui()->m_pFinalMFCFLE->isEnabled() && ui()->m_pTimeStepReductionE->isHidden());
        // The reduction box is hidden under this preset but still carries its default.
        QCOMPARE(ui()->m_pTimeStepReductionE->value(), 4);
        for (QLineEdit* empty : {static_cast<QLineEdit*>(ui()->m_pLimiterParameterE),
                                 static_cast<QLineEdit*>(ui()->m_pTurbViscosityE),
                                 static_cast<QLineEdit*>(ui()->m_pRefLengthE), static_cast<QLineEdit*>(ui()->m_pRefAreaE),
                                 static_cast<QLineEdit*>(ui()->m_pRefVelocityE),
                                 static_cast<QLineEdit*>(ui()->m_pRefMomentsLengthE),
                                 static_cast<QLineEdit*>(ui()->m_pRefMomentsPointE)})
            QVERIFY2(empty->text().isEmpty(), qPrintable(empty->objectName()));

        // The list has four entries, 0 to 3, so 5 matches none. The combo loses its selection and
        // the editors of all entry modes are hidden, rather than one mode being guessed.
        solver.setParameter(QStringLiteral("Flow.Entry"), 5LL, 0LL);
        solver.setParameter(QStringLiteral("Turb.WallFunction"), 2LL, 0LL);
        solver.setParameter(QStringLiteral("Numerical.TimeMarching"), 7LL, 0LL);
        // An x of 999999 marks the whole vector as unset: the editor stays empty although y and z
        // hold 2 and 3.
        solver.setMomentLength(DVector3D(999999, 2, 3));
        solver.setMomentPoint(DVector3D(1, 2, 3));
        m_dock->SlotRefreshAll();
        QCOMPARE(ui()->m_pFlowEntryCB->currentIndex(), -1);
        for (QWidget* hidden : {static_cast<QWidget*>(ui()->m_pMachE), static_cast<QWidget*>(ui()->m_pVelocityE),
                                static_cast<QWidget*>(ui()->m_pAlphaE), static_cast<QWidget*>(ui()->m_pBetaE),
                                static_cast<QWidget*>(ui()->m_pUE), static_cast<QWidget*>(ui()->m_pWE)})
            QVERIFY(hidden->isHidden());
        // Stored numbers and list positions differ for the wall function: 2 is shown at index 1,
        // and 1 at index 2 below. The two wall function rows of editTable check the same exchange
        // on the way back, so both directions have to change together.
        QCOMPARE(ui()->m_pWallFuncCB->currentIndex(), 1);
        QCOMPARE(ui()->m_pTimeMarchingCB->currentIndex(), -1);
        QCOMPARE(ui()->m_pRefMomentsLengthE->text(), QString());
        QCOMPARE(ui()->m_pRefMomentsPointE->text(), QStringLiteral("1, 2, 3"));
        solver.setParameter(QStringLiteral("Turb.WallFunction"), 1LL, 0LL);
        m_dock->SlotRefreshAll();
        QCOMPARE(ui()->m_pWallFuncCB->currentIndex(), 2);

        // Items dragged from the item panel onto the parameter tables change nothing.
        const QByteArray before = solver.saveToByteArray();
        const int undo = simulation->getUndoList().size();
        // The ids are arbitrary. The three lists have the same length, two items each.
        CIdDragPayload payload;
        payload.m_nSimulationId = m_simulationId;
        payload.m_itemIdList = {1, 2};
        payload.m_categoryList = {1, 1};
        payload.m_selectableIdList = {3, 4};
        for (CTableWidget* table : {ui()->m_pOutputParametersTable, ui()->m_pLogParametersTable,
                                    ui()->m_pTableParametersTable}) {
            QVERIFY(table->m_pHandler == m_dock);
            const int rows = table->rowCount();
            // The drop event does not own its data, so the pointer must live until sendEvent has
            // returned.
            std::unique_ptr<QMimeData> mime(payload.toMimeData());
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
            // Item views receive drops through their viewport, so the event is sent there and not
            // to the table.
            QApplication::sendEvent(table->viewport(), &drop);
            QCOMPARE(table->rowCount(), rows);
        }
        QCOMPARE(solver.saveToByteArray(), before);
        QCOMPARE(simulation->getUndoList().size(), undo);
        QCOMPARE(ui()->m_pOutputFilesTable->m_nId, qint64(0));
        QCOMPARE(ui()->m_pTableParametersTable->m_nId, qint64(5));
        QCOMPARE(ui()->m_pComponentsTable->m_nId, qint64(6));
        // Undoes the emptied pack and the odd values for the slots that follow.
        QVERIFY(solver.loadFromByteArray(kept, 1.0));
        m_dock->hide();
    }

    // Cases as a load gives them: the fill applies the gas model's and the
    // time marching's widget rules and shows the stored convection entries.
    void loadedCases()
    {
        CSelkaSimulation* simulation = boundCase();
        QVERIFY(simulation);
        CSelkaSolver& solver = simulation->getSelkaSolver();
        const QByteArray kept = solver.saveToByteArray();
        // Counted before the settings below, and the same number is expected at the end. This
        // covers both the direct writes and the refresh.
        const int undo = simulation->getUndoList().size();
        solver.setParameter(QStringLiteral("Physical.EOS"), 1LL, 0LL);
        solver.setParameter(QStringLiteral("Numerical.ConvectionFlux"), 2LL, 0LL);
        solver.setParameter(QStringLiteral("Equillibrium.TablePath"), QStringLiteral("/data/air.table"), QString());
        solver.setParameter(QStringLiteral("Equillibrium.CreateTable"), true, false);
        // 999999 shows as an empty editor here too, although the key is stored. 2e5 in the next
        // line is shown as "200000".
        solver.setParameter(QStringLiteral("Equillibrium.MinPressure"), 999999.0, 0.0);
        solver.setParameter(QStringLiteral("Equillibrium.MaxPressure"), 2e5, 0.0);
        solver.setParameter(QStringLiteral("Equillibrium.SchmidtValue"), 0.72, 999999.0);
        solver.setParameter(QStringLiteral("Physical.ExternalAccelerationZ"), -9.81, -1.0);
        // Index 2 is the explicit unsteady scheme. It enables the steps and the time step,
        // disables the iterations and shows the explicit multistage list in place of the implicit
        // one.
        solver.setParameter(QStringLiteral("Numerical.TimeMarching"), 2LL, 0LL);
        solver.setParameter(QStringLiteral("Numerical.ExplicitMultiStage"), 1LL, -1LL);
        solver.setParameter(QStringLiteral("Numerical.Method"), 2LL, 0LL);
        const QByteArray stored = solver.saveToByteArray();
        m_dock->SlotRefreshAll();
        QVERIFY(ui()->MultiComponentGas->isEnabled());
        QVERIFY(ui()->m_pViscousModelCB->isHidden() && !ui()->m_pTabulateCB->isHidden());
        QVERIFY(ui()->m_pTabulateCB->isChecked() && !ui()->m_pTabulatePMaxE->isHidden());
        QVERIFY(ui()->m_pKineticsModelCB->isHidden() && ui()->m_pReverseReactionsCB->isHidden());
        // The gas model decides which list the stored number is looked up in, so the fill must
        // exchange the entries before it selects one. The stored 2 is "STEGER" here; in the ideal
        // gas list further down the same index is "AUFSR+".
        QCOMPARE(comboTexts(ui()->m_pConvectionFluxCB), (QStringList{"AUSM", "AUSM_DV", "STEGER"}));
        QCOMPARE(ui()->m_pConvectionFluxCB->currentText(), QStringLiteral("STEGER"));
        QCOMPARE(comboTexts(ui()->m_pConvectionJacobianCB), QStringList{"Steger"});
        QCOMPARE(ui()->m_pTablePathE->text(), QStringLiteral("/data/air.table"));
        QCOMPARE(ui()->m_pTabulatePMinE->text(), QString());
        QCOMPARE(ui()->m_pTabulatePMaxE->text(), QStringLiteral("200000"));
        QCOMPARE(ui()->m_pSchmidtE->text(), QStringLiteral("0.72"));
        QCOMPARE(ui()->m_pTurbulentSchmidtE->text(), QString());
        QCOMPARE(ui()->m_pExternalAccelerationZE->text(), QStringLiteral("-9.81"));
        // No key was stored for X, so the default of -1 is shown. Z shows its stored -9.81.
        QCOMPARE(ui()->m_pExternalAccelerationXE->text(), QStringLiteral("-1"));
        QVERIFY(ui()->m_pStepsE->isEnabled() && ui()->m_pTimeStepE->isEnabled() && !ui()->m_pIterationE->isEnabled());
        QVERIFY(ui()->m_pExplicitMultiStageCB->isEnabled() && !ui()->m_pExplicitMultiStageCB->isHidden());
        QCOMPARE(ui()->m_pExplicitMultiStageCB->currentText(), QStringLiteral("rk3-tvd"));
        QVERIFY(ui()->m_pImplicitMultiStageCB->isHidden());
        // Exchanging the entries of a combo can emit index changes, and none of them may reach the
        // solver.
        QCOMPARE(solver.saveToByteArray(), stored);
        QCOMPARE(simulation->getUndoList().size(), undo);
        // Back to the ideal gas and steady state: the rules follow.
        QVERIFY(solver.loadFromByteArray(kept, 1.0));
        m_dock->SlotRefreshAll();
        QVERIFY(!ui()->MultiComponentGas->isEnabled() && !ui()->m_pViscousModelCB->isHidden());
        // The lists go back together with the gas model, so the rules hold in both directions and
        // not just on the first fill.
        QCOMPARE(comboTexts(ui()->m_pConvectionFluxCB), (QStringList{"HLLC.ROE", "AUSM", "AUFSR+"}));
        QVERIFY(!ui()->m_pStepsE->isEnabled() && ui()->m_pIterationE->isEnabled());
        m_dock->hide();
    }

    // Every setting off its default: two refreshes and a pass through every
    // editor (by Tab and by editing finished) keep the bytes and the undo list.
    void keyCheck()
    {
        CSelkaSimulation* simulation = boundCase();
        QVERIFY(simulation);
        CSelkaSolver& solver = simulation->getSelkaSolver();
        const QByteArray kept = solver.saveToByteArray();
        // The keys of the catalogue, extended by the acceleration and custom CFL keys, so that
        // those are set off their defaults as well.
        QStringList keys = CSelkaSolver::getSettingKeyList();
        keys << QStringLiteral("Physical.ExternalAccelerationX") << QStringLiteral("Physical.ExternalAccelerationY")
             << QStringLiteral("Physical.ExternalAccelerationZ") << QStringLiteral("CFL.MFInitialCFL")
             << QStringLiteral("CFL.MFFinalCFL") << QStringLiteral("CFL.MFGrowthMethod")
             << QStringLiteral("CFL.MFGrowthSteps") << QStringLiteral("CFL.TurbInitialCFL")
             << QStringLiteral("CFL.TurbFinalCFL") << QStringLiteral("CFL.TurbGrowthMethod")
             << QStringLiteral("CFL.TurbGrowthSteps");
        int n = 0;
        for (const QString& key : keys) {
            // Entries starting with # are passed over and get no value.
            if (key.startsWith(QLatin1Char('#')))
                continue;
            // A key may contain the placeholder %1, which becomes 1 here to give a concrete name.
            // The default is still looked up under the original key.
            const QString name = QString(key).replace(QStringLiteral("%1"), QStringLiteral("1"));
            const QVariant def = CSelkaSolver::getSettingDefault(key);
            const int type = def.isValid() ? def.userType() : QMetaType::Double;
            ++n;
            // The counter gives each setting its own value, so mixed-up keys would show. The third
            // setting, if a double, gets 3.70370367, more digits than an editor displays; a value
            // written back from its text would change the bytes. The preset is set to 3, "Custom",
            // because the CFL editors are disabled under the other presets.
            if (type == QMetaType::Double)
                solver.setParameter(name, 1.23456789 * n, -1.0);
            else if (type == QMetaType::Bool)
                solver.setParameter(name, !def.toBool(), def.toBool());
            else if (type == QMetaType::QString)
                solver.setParameter(name, QStringLiteral("/cases/%1 x").arg(n), QString());
            else if (type == qMetaTypeId<DVector3D>())
                solver.setParameter(name, DVector3D(1.23456789, -2.5, 3.0000001), def.value<DVector3D>());
            else if (name == QLatin1String("CFL.Preset"))
                solver.setParameter(name, 3LL, 1LL);
            else
                solver.setParameter(name, def.toLongLong() + 1, def.toLongLong());
        }
        // Everything below may read these settings but must not alter a byte or add an undo step.
        const QByteArray before = solver.saveToByteArray();
        const int undo = simulation->getUndoList().size();
        m_dock->SlotRefreshAll();
        m_dock->SlotRefreshAll();
        QCOMPARE(solver.saveToByteArray(), before);
        QCOMPARE(simulation->getUndoList().size(), undo);

        m_window->activateWindow();
        // Keyboard focus needs an active window. Without it focusWidget() may be null and the Tab
        // pass would test nothing.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        for (int page = 0; page < ui()->m_pToolBox->count(); ++page) {
            ui()->m_pToolBox->setCurrentIndex(page);
            // The pass starts at the first child that a user could reach with Tab on this page. A
            // page without one is left out.
            QWidget* first = nullptr;
            for (QWidget* w : ui()->m_pToolBox->widget(page)->findChildren<QWidget*>())
                if (!first && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                    first = w;
            if (!first)
                continue;
            first->setFocus(Qt::TabFocusReason);
            // The focus widget is asked for again before each key, since Tab has moved it. A line
            // edit emits editingFinished when it loses the focus, so this goes the way a user
            // takes. Focus can run in a circle, so the count of 40 ends the walk.
            for (int i = 0; i < 40 && QApplication::focusWidget(); ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // Hidden or disabled editors are not reached by Tab, so the signal is also emitted by hand
        // for all of them. None has been typed in, so none may write.
        for (QLineEdit* edit : m_dock->findChildren<QLineEdit*>())
            emit edit->editingFinished();
        QCOMPARE(solver.saveToByteArray(), before);
        QCOMPARE(simulation->getUndoList().size(), undo);
        QVERIFY(solver.loadFromByteArray(kept, 1.0));
        ui()->m_pToolBox->setCurrentIndex(0);
        m_dock->hide();
    }

    // Edits: editor, input, the keys it leaves (absent or a value) and the
    // undo steps it adds.
    void editTable_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<QVariantMap>("setup");
        QTest::addColumn<QVariantMap>("expected");
        QTest::addColumn<int>("steps");
        // An invalid QVariant stands for "no such key". storedValue returns the same for a missing
        // key, and describe turns both into one text.
        const QVariant absent;
        // Tells editTable to leave the text as the refresh filled it and to emit just the signal.
        const QVariant untouched = QStringLiteral("<untouched>");
        // The columns in order: the widget, what is entered, the keys stored beforehand, the keys
        // expected afterwards and the undo steps added. Keys that a row does not list are not
        // checked.
        auto row = [](const char* name, const char* editor, const QVariant& input, const QVariantMap& setup,
                      const QVariantMap& expected, int steps) {
            QTest::newRow(name) << QString::fromLatin1(editor) << input << setup << expected << steps;
        };
        // Flow condition, physical model and reference values.
        row("mach default", "m_pMachE", "0.4", {{"Flow.Mach", 0.5}}, {{"Flow.Mach", absent}}, 1);
        row("pressure default", "m_pPressureE", "101325", {{"Flow.Pressure", 9e4}}, {{"Flow.Pressure", absent}}, 1);
        row("mach empty", "m_pMachE", "", {{"Flow.Mach", 0.5}}, {{"Flow.Mach", 0.5}}, 0);
        row("mach nan", "m_pMachE", "nan", {{"Flow.Mach", 0.5}}, {{"Flow.Mach", 0.5}}, 0);
        row("mach inf", "m_pMachE", "inf", {{"Flow.Mach", 0.5}}, {{"Flow.Mach", 0.5}}, 0);
        // The editor shows fewer digits than are stored, so writing its text back would lose some
        // of them.
        row("mach untouched keeps digits", "m_pMachE", untouched, {{"Flow.Mach", 0.123456789}},
            {{"Flow.Mach", 0.123456789}}, 0);
        // Changing the entry mode stores the mode alone; the Mach number keeps having no key.
        row("flow entry uvw", "m_pFlowEntryCB", 3, {}, {{"Flow.Entry", 3LL}, {"Flow.Mach", absent}}, 1);
        row("atmosphere", "m_pAtmosphereE", 15, {}, {{"Flow.ISA", 15LL}}, 1);
        row("low mach", "m_pLowMachCB", 1, {}, {{"Physical.IsLowMach", true}}, 1);
        // The convection lists depend on the gas model, so a stored choice loses its meaning and
        // both keys are removed. Each of the three changes is an undo step of its own here.
        row("equation of state 0 to 1", "m_pEOSCB", 1,
            {{"Numerical.ConvectionFlux", 2LL}, {"Numerical.ConvectionJacobian", 3LL}},
            {{"Physical.EOS", 1LL}, {"Numerical.ConvectionFlux", absent}, {"Numerical.ConvectionJacobian", absent}}, 3);
        // Leaving the turbulent regime also drops the stored wall distance choice, as a second
        // step.
        row("regime 2 to 1", "m_pFlowRegimeCB", 1, {{"Numerical.WallDistanceEstimation", 1LL}},
            {{"Physical.FlowRegime", 1LL}, {"Numerical.WallDistanceEstimation", absent}}, 2);
        // Clearing an acceleration stores 999999 instead of removing the key. With the key absent
        // the default of -1 would come back, as the row "acceleration default" shows, and the
        // editor could not stay empty.
        row("acceleration cleared", "m_pExternalAccelerationXE", "", {{"Physical.ExternalAccelerationX", 3.0}},
            {{"Physical.ExternalAccelerationX", 999999.0}}, 1);
        row("acceleration", "m_pExternalAccelerationYE", "9.81", {}, {{"Physical.ExternalAccelerationY", 9.81}}, 1);
        row("acceleration default", "m_pExternalAccelerationZE", "-1", {{"Physical.ExternalAccelerationZ", 3.0}},
            {{"Physical.ExternalAccelerationZ", absent}}, 1);
        // An unusable word counts as cleared for the accelerations. The Mach rows above keep the
        // old value for such input, so the two kinds of editor must not share one rule.
        row("acceleration word", "m_pExternalAccelerationZE", "up", {{"Physical.ExternalAccelerationZ", 3.0}},
            {{"Physical.ExternalAccelerationZ", 999999.0}}, 1);
        // The default of the length is already the unset value, so clearing it simply removes the
        // key.
        row("reference length cleared", "m_pRefLengthE", "", {{"Ref.Length", 3.0}}, {{"Ref.Length", absent}}, 1);
        row("moment length one number", "m_pRefMomentsLengthE", "5", {},
            {{"Ref.MomentLength", QVariant::fromValue(DVector3D(5, 0, 0))}}, 1);
        row("moment length four numbers", "m_pRefMomentsLengthE", "1 2 3 4",
            {{"Ref.MomentLength", QVariant::fromValue(DVector3D(7, 8, 9))}},
            {{"Ref.MomentLength", QVariant::fromValue(DVector3D(7, 8, 9))}}, 0);
        // Numerical scheme.
        row("explicit unsteady", "m_pTimeMarchingCB", 2, {},
            {{"Numerical.TimeMarching", 2LL}, {"Numerical.ExplicitMultiStage", 1LL}}, 1);
        // Two keys change in one undo step here, unlike the equation of state row, where each key
        // takes its own.
        row("steady after unsteady", "m_pTimeMarchingCB", 0,
            {{"Numerical.TimeMarching", 2LL}, {"Numerical.ExplicitMultiStage", 1LL}},
            {{"Numerical.TimeMarching", absent}, {"Numerical.ExplicitMultiStage", absent}}, 1);
        row("method PGS", "m_pMethodCB", 1, {}, {{"Numerical.Method", 1LL}}, 1);
        row("implicit multistage", "m_pImplicitMultiStageCB", 3, {}, {{"Numerical.ImplicitMultiStage", 3LL}}, 1);
        row("explicit multistage Euler", "m_pExplicitMultiStageCB", 0, {}, {{"Numerical.ExplicitMultiStage", 0LL}}, 1);
        // The second entry is the default, so choosing it removes the key, while the row below
        // stores index 0. The 0 is stored first because a combo emits no signal when its index
        // doesn't change.
        row("spatial order 2nd", "m_pSpatialOrderCB", 1, {{"Numerical.SpatialOrder", 0LL}},
            {{"Numerical.SpatialOrder", absent}}, 1);
        row("spatial order 1st", "m_pSpatialOrderCB", 0, {}, {{"Numerical.SpatialOrder", 0LL}}, 1);
        row("limiter", "m_pLimiterCB", 3, {}, {{"Numerical.Limiter", 3LL}}, 1);
        row("limiter parameter", "m_pLimiterParameterE", "7", {}, {{"Numerical.LimiterParameter", 7LL}}, 1);
        row("limiter parameter empty", "m_pLimiterParameterE", "", {{"Numerical.LimiterParameter", 5LL}},
            {{"Numerical.LimiterParameter", absent}}, 1);
        // Empty text and a word differ for this editor: the row above removes the key, and this
        // one keeps the 5 and adds no step.
        row("limiter parameter word", "m_pLimiterParameterE", "abc", {{"Numerical.LimiterParameter", 5LL}},
            {{"Numerical.LimiterParameter", 5LL}}, 0);
        row("convection flux", "m_pConvectionFluxCB", 2, {}, {{"Numerical.ConvectionFlux", 2LL}}, 1);
        row("convection jacobian", "m_pConvectionJacobianCB", 3, {}, {{"Numerical.ConvectionJacobian", 3LL}}, 1);
        row("cell gradient", "m_pCellGradientEstimationCB", 4, {}, {{"Numerical.CellGradientEstimation", 4LL}}, 1);
        row("face gradient", "m_pFaceGradientEstimationCB", 2, {}, {{"Numerical.FaceGradientEstimation", 2LL}}, 1);
        row("wall distance", "m_pWallDistanceEstimationCB", 2, {}, {{"Numerical.WallDistanceEstimation", 2LL}}, 1);
        row("relaxation", "m_pUnderRelaxationE", 0.8, {}, {{"Numerical.Relaxation", 0.8}}, 1);
        // "Default" is the text shown at the lowest value, and choosing it stores that number,
        // here 0. It is not the same as having no key, which gives 0.6.
        row("relaxation Default", "m_pUnderRelaxationE", "<minimum>", {}, {{"Numerical.Relaxation", 0.0}}, 1);
        row("sweeps Default", "m_pSweepsE", "<minimum>", {}, {{"Numerical.Sweeps", 0LL}}, 1);
        // Turbulence model.
        row("turbulence model", "m_pTurbModelCB", 2, {}, {{"Turb.Model", 2LL}}, 1);
        // Index 1 stores 2 and index 2 stores 1, the reverse of the display mapping checked in
        // displayEdgeCases.
        row("wall function automatic", "m_pWallFuncCB", 1, {}, {{"Turb.WallFunction", 2LL}}, 1);
        row("wall function Nichols", "m_pWallFuncCB", 2, {}, {{"Turb.WallFunction", 1LL}}, 1);
        row("turbulence order", "m_pTurbOrderCB", 0, {}, {{"Turb.Order", 0LL}}, 1);
        row("viscosity ratio", "m_pTurbViscosityE", "12.5", {}, {{"Turb.ViscosityRatio", 12.5}}, 1);
        row("viscosity ratio empty", "m_pTurbViscosityE", "", {{"Turb.ViscosityRatio", 5.0}},
            {{"Turb.ViscosityRatio", absent}}, 1);
        row("intensity Default", "m_pTurbIntensityE", "<minimum>", {}, {{"Turb.Intensity", -1LL}}, 1);
        // Steps and iterations.
        row("steps", "m_pStepsE", 20, {}, {{"Steps.StepCount", 20LL}}, 1);
        // Zero is accepted as a time step. The next two rows show that a negative number and an
        // empty text leave the stored 0.2 alone.
        row("time step", "m_pTimeStepE", "0", {}, {{"Steps.TimeStep", 0.0}}, 1);
        row("time step negative", "m_pTimeStepE", "-0.5", {{"Steps.TimeStep", 0.2}}, {{"Steps.TimeStep", 0.2}}, 0);
        row("time step empty", "m_pTimeStepE", "", {{"Steps.TimeStep", 0.2}}, {{"Steps.TimeStep", 0.2}}, 0);
        row("iterations", "m_pIterationE", 300, {}, {{"Steps.IterationCount", 300LL}}, 1);
        row("checkpoints", "m_pSaveEveryE", 50, {}, {{"Steps.SaveCheckPointEvery", 50LL}}, 1);
        row("save directory", "m_pSaveDirectoryE", "/runs/save", {}, {{"Steps.SaveDirectory", "/runs/save"}}, 1);
        row("save directory empty", "m_pSaveDirectoryE", "", {{"Steps.SaveDirectory", "/a"}},
            {{"Steps.SaveDirectory", absent}}, 1);
        // The box is on by default, so switching it off stores false, and switching it on again
        // removes the key.
        row("residual drop off", "m_pNSResDropT", "<click>", {}, {{"Steps.UseResConverge", false}}, 1);
        row("residual drop on", "m_pNSResDropT", "<click>", {{"Steps.UseResConverge", false}},
            {{"Steps.UseResConverge", absent}}, 1);
        row("residual drop", "m_pNSResDropE", 8.0, {}, {{"Steps.ResConverge", 8.0}}, 1);
        // CFL.
        row("initial CFL", "m_pInitialMFCFLE", "2.5", {{"CFL.Preset", 3LL}}, {{"CFL.MFInitialCFL", 2.5}}, 1);
        // The CFL rows store preset 3 first, because under the other presets these editors are
        // disabled. A word is refused and leaves no key behind.
        row("final CFL word", "m_pFinalMFCFLE", "fast", {{"CFL.Preset", 3LL}}, {{"CFL.MFFinalCFL", absent}}, 0);
        row("turbulence final CFL", "m_pFinalTurbCFLE", "80", {{"CFL.Preset", 3LL}}, {{"CFL.TurbFinalCFL", 80.0}}, 1);
        row("growth method", "m_pMFCFLGrowthMethodCB", 0, {{"CFL.Preset", 3LL}}, {{"CFL.MFGrowthMethod", 0LL}}, 1);
        row("growth steps", "m_pTurbCFLGrowthStepsE", 70, {{"CFL.Preset", 3LL}}, {{"CFL.TurbGrowthSteps", 70LL}}, 1);
        row("time step reduction", "m_pTimeStepReductionE", 6, {{"CFL.Preset", 3LL}},
            {{"CFL.TimeStepReduction", 6LL}}, 1);
        // Choosing a preset changes just the preset's own key. The custom numbers stay stored, so
        // 70 is still there while the editor shows the preset's 100, and a return to "Custom" can
        // find it.
        row("custom to fast", "m_pCFLPresetCB", 2,
            {{"CFL.Preset", 3LL}, {"CFL.MFGrowthMethod", 2LL}, {"CFL.TurbGrowthSteps", 80LL},
             {"CFL.MFFinalCFL", 70.0}},
            {{"CFL.Preset", 2LL}, {"CFL.MFGrowthMethod", 2LL}, {"CFL.TurbGrowthSteps", 80LL},
             {"CFL.MFFinalCFL", 70.0}},
            1);
    }

    void editTable()
    {
        QFETCH(QString, editor);
        QFETCH(QVariant, input);
        QFETCH(QVariantMap, setup);
        QFETCH(QVariantMap, expected);
        QFETCH(int, steps);
        // A new case for every row keeps the rows independent and starts each one with an empty
        // undo list.
        CSelkaSimulation* simulation = freshCase();
        QVERIFY(simulation);
        CSelkaSolver& solver = simulation->getSelkaSolver();
        // Taken before the setup. The undo check further down uses it for a row without setup,
        // where it is also the state just before the edit.
        const QByteArray kept = solver.saveToByteArray();
        for (auto it = setup.cbegin(); it != setup.cend(); ++it)
            storeValue(solver, it.key(), it.value());
        m_dock->SlotRefreshAll();
        // Counted after the setup and the refresh, so that the difference below belongs to the
        // edit alone.
        const int undo = simulation->getUndoList().size();
        QObject* object = m_dock->findChild<QObject*>(editor);
        QVERIFY2(object, qPrintable(editor));
        const QString word = input.toString();
        // The widget's class decides how the input is applied. Line edits commit on
        // editingFinished, while combos, spin boxes and buttons react to the change itself.
        if (auto* edit = qobject_cast<QLineEdit*>(object)) {
            if (word != QLatin1String("<untouched>")) {
                edit->setText(word);
                // Without the flag the dock would treat the new text as untouched and skip it.
                edit->setModified(true);
            }
            emit edit->editingFinished();
        } else if (auto* combo = qobject_cast<QComboBox*>(object)) {
            // Works through the change signal, so a row has to choose an index other than the one
            // the refresh has set; otherwise the slot would not run.
            combo->setCurrentIndex(input.toInt());
        } else if (auto* spin = qobject_cast<QSpinBox*>(object)) {
            spin->setValue(word == QLatin1String("<minimum>") ? spin->minimum() : input.toInt());
        } else if (auto* real = qobject_cast<QDoubleSpinBox*>(object)) {
            real->setValue(word == QLatin1String("<minimum>") ? real->minimum() : input.toDouble());
        } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
            button->click();
        } else {
            QFAIL("no editor of a known kind");
        }
        // A refused input must add nothing. An accepted one adds exactly the steps of its row.
        QCOMPARE(simulation->getUndoList().size() - undo, steps);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(describe(storedValue(solver, it.key(), it.value())), describe(it.value()));
        // The custom numbers of this row stay stored, and the editors must show those of preset 2
        // instead: 100 and 500, growth method 1 and 50 growth steps.
        if (editor == QLatin1String("m_pCFLPresetCB")) {
            QCOMPARE(ui()->m_pFinalMFCFLE->text(), QStringLiteral("100"));
            QCOMPARE(ui()->m_pFinalTurbCFLE->text(), QStringLiteral("500"));
            QCOMPARE(ui()->m_pMFCFLGrowthMethodCB->currentIndex(), 1);
            QCOMPARE(ui()->m_pTurbCFLGrowthStepsE->value(), 50);
            QVERIFY(!ui()->m_pFinalMFCFLE->isEnabled() && ui()->m_pTimeStepReductionE->isHidden());
        }
        if (editor == QLatin1String("m_pTimeMarchingCB") && input.toInt() == 2) {
            QCOMPARE(ui()->m_pExplicitMultiStageCB->currentText(), QStringLiteral("rk3-tvd"));
            QVERIFY(!ui()->m_pIterationE->isEnabled() && ui()->m_pStepsE->isEnabled());
            // One undo has to take back the time marching and the multistage key together, which
            // returns the bytes to those of the fresh case.
            simulation->undoAction();
            QCOMPARE(simulation->getSelkaSolver().saveToByteArray(), kept);
        }
        // Choosing the gas in the form has to apply the same widget rules that loadedCases checks
        // for a refresh.
        if (editor == QLatin1String("m_pEOSCB")) {
            QVERIFY(ui()->MultiComponentGas->isEnabled() && ui()->m_pViscousModelCB->isHidden());
            QVERIFY(!ui()->m_pTabulateCB->isHidden());
        }
        dropFreshCase(simulation);
    }

    // Scripted edits on a two-block case: the settings' sections of the
    // input file equal the stored text.
    void golden()
    {
        CSelkaSimulation* simulation = freshCase();
        QVERIFY(simulation);
        QVERIFY(m_grids.isValid());
        for (const char* name : {"wing", "body"}) {
            // The last argument differs between the two grids, 0 for the wing and 2 for the body,
            // so the cubes are not identical.
            const QString path = unscase::writeCube(m_grids.path(), QStringLiteral("%1.cgns").arg(name), 2,
                                                    name[0] == 'w' ? 0.0 : 2.0);
            QVERIFY(!path.isEmpty());
            unscase::addBlock(simulation, path, QString::fromLatin1(name), false);
        }
        m_dock->SlotRefreshAll();
        // Imitates typing followed by Enter: text, modified flag, commit signal. Without the flag
        // the edit would be ignored and the golden text would show a default.
        auto type = [](QLineEdit* edit, const QString& text) {
            edit->setText(text);
            edit->setModified(true);
            emit edit->editingFinished();
        };
        type(ui()->m_pMachE, QStringLiteral("0.85"));
        type(ui()->m_pAlphaE, QStringLiteral("2.5"));
        type(ui()->m_pPressureE, QStringLiteral("95000"));
        type(ui()->m_pTemperatureE, QStringLiteral("250"));
        ui()->m_pTurbModelCB->setCurrentIndex(1);
        ui()->m_pWallFuncCB->setCurrentIndex(1);
        type(ui()->m_pTurbViscosityE, QStringLiteral("10"));
        ui()->m_pTurbIntensityE->setValue(3);
        ui()->m_pSpatialOrderCB->setCurrentIndex(0);
        ui()->m_pLimiterCB->setCurrentIndex(1);
        ui()->m_pCellGradientEstimationCB->setCurrentIndex(2);
        ui()->m_pUnderRelaxationE->setValue(0.8);
        // Comes before the steps and the time step, which are disabled while the case is steady,
        // so the script follows an order that a user could take as well.
        ui()->m_pTimeMarchingCB->setCurrentIndex(1);
        ui()->m_pStepsE->setValue(500);
        type(ui()->m_pTimeStepE, QStringLiteral("0.01"));
        ui()->m_pIterationE->setValue(300);
        // Switches to "Custom" before the CFL values are typed, since the other presets disable
        // these editors and show their own numbers.
        ui()->m_pCFLPresetCB->setCurrentIndex(3);
        type(ui()->m_pInitialMFCFLE, QStringLiteral("2"));
        type(ui()->m_pFinalMFCFLE, QStringLiteral("80"));
        ui()->m_pMFCFLGrowthMethodCB->setCurrentIndex(0);
        ui()->m_pMFCFLGrowthStepsE->setValue(40);
        ui()->m_pTimeStepReductionE->setValue(6);
        ui()->m_pNSResDropE->setValue(8);

        QString text;
        QTextStream stream(&text);
        QVERIFY(simulation->exportInputFile(stream));
        // Empties the stream's buffer into the text before it is read.
        stream.flush();
        // Just the sections with settings are compared, so changes in other parts of the input
        // file do not touch this golden file. An empty result means that a title was not found.
        const QString sections = settingsSections(text);
        const QString goldenPath = QStringLiteral(ORVEL_SOURCE_DIR "/tests/golden/selka_dock_edits.inp");
        QFile golden(goldenPath);
        // Ends the test when the reference can't be opened, with its path in the message.
        QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable(goldenPath));
        const QString expected = QString::fromUtf8(golden.readAll());
        // Leaves the text that was produced in the working folder, so it can be compared with the
        // reference by hand. The comparison below still fails the test.
        if (sections != expected) {
            QFile actual(QDir::current().filePath(QStringLiteral("selka_dock_edits.actual.inp")));
            if (actual.open(QIODevice::WriteOnly))
                actual.write(sections.toUtf8());
        }
        QCOMPARE(sections, expected);
        dropFreshCase(simulation);
    }


    // Scripted edits of the gas and file pages on a two-block case, the
    // scope dialog among them (its picture too): the gas-model, output, log
    // and table sections and the blocks' and BCs' scope lines equal
    // tests/golden/selka_dock_files.inp.
    void filesGolden()
    {
        CSelkaSimulation* simulation = freshCase();
        QVERIFY(simulation);
        QVERIFY(m_grids.isValid());
        for (const char* name : {"wing", "body"}) {
            // The leading "f" keeps these grids apart from those that golden wrote to the same
            // folder.
            const QString path = unscase::writeCube(m_grids.path(), QStringLiteral("f%1.cgns").arg(name), 2,
                                                    name[0] == 'w' ? 0.0 : 2.0);
            QVERIFY(!path.isEmpty());
            unscase::addBlock(simulation, path, QString::fromLatin1(name), false);
        }
        m_dock->SlotRefreshAll();
        // Has to come first: the gas page is disabled and the tabulation box hidden until this gas
        // model is chosen.
        ui()->m_pEOSCB->setCurrentIndex(1);
        ui()->m_pTabulateCB->click();
        ui()->m_pTabulatePMinE->setText(QStringLiteral("100"));
        // setText does not emit textEdited, which Qt sends just for changes made by the user.
        // These editors are therefore given the signal by hand, in contrast to the editors of
        // golden, which commit on editingFinished.
        emit ui()->m_pTabulatePMinE->textEdited(QStringLiteral("100"));
        ui()->m_pSchmidtE->setText(QStringLiteral("0.7"));
        emit ui()->m_pSchmidtE->textEdited(QStringLiteral("0.7"));

        // Output: the default "plot" renamed, in FV_UNS, sequential, every
        // 50; a block and a BC parameter chosen in the scope dialog.
        ui()->m_pOutputFilesTable->item(0, 0)->setText(QStringLiteral("flow"));
        ui()->m_pOutputFileFormatCB->setCurrentIndex(1);
        ui()->m_pOutputPositionStampCB->setCurrentIndex(0);
        ui()->m_pOutputWriteIntervalE->setValue(50);
        // Starts as a failure and is replaced inside the callback. If no dialog with a tree
        // appears, this text remains and is reported.
        QString pictureFailure = QStringLiteral("no dialog");
        {
            // Has to exist before the button is clicked. The dialog blocks inside click(), and the
            // callback runs meanwhile and closes it; without it the test would hang there. The
            // scope ends right after, so the helper can't answer the log dialog below.
            const auto answer = std::make_unique<CModalAnswer>([&pictureFailure](QWidget* window) {
                auto* tree = window->findChild<QTreeWidget*>();
                if (tree) {
                    // A fixed size makes the picture independent of the size the dialog chooses
                    // for itself.
                    window->resize(496, 450);
                    QTest::qWait(50);
                    // Drawn as the active window, with the filter's focus frame:
                    // another test's window on the shared display can take the
                    // activation while this one opens.
                    window->activateWindow();
                    if (!QTest::qWaitForWindowActive(window))
                        pictureFailure = QStringLiteral("the data dialog did not become active");
                    else
                        pictureFailure = checkWidgetImage(settledGrab(window), QStringLiteral("app"),
                                                          QStringLiteral("selka_scope_dialog"), 24, 300);
                    // The search is recursive because BC names sit below other items, and "wall"
                    // can occur once per block. The last match and its second child are taken
                    // here, while for "wing" it is the first match and its first child. If an item
                    // or child is missing nothing is ticked, and the golden comparison shows it.
                    const QList<QTreeWidgetItem*> wall =
                        tree->findItems(QStringLiteral("wall"), Qt::MatchExactly | Qt::MatchRecursive, 0);
                    const QList<QTreeWidgetItem*> wing =
                        tree->findItems(QStringLiteral("wing"), Qt::MatchExactly | Qt::MatchRecursive, 0);
                    if (!wall.isEmpty() && wall.last()->childCount() > 1)
                        wall.last()->child(1)->setCheckState(0, Qt::Checked);
                    if (!wing.isEmpty() && wing.first()->childCount() > 0)
                        wing.first()->child(0)->setCheckState(0, Qt::Checked);
                }
                // Clicked whether or not the picture matched, as the modal dialog has to close for
                // the test to go on.
                window->findChild<QPushButton*>(QStringLiteral("m_pOKB"))->click();
            });
            ui()->m_pAddOutputParameterB->click();
            // Proves that the callback ran. Otherwise a click that opened no dialog would pass
            // this point unnoticed.
            QVERIFY(answer->m_answered);
        }
        // Reported out here because a check inside the callback would just leave the callback, and
        // the slot would carry on.
        QVERIFY2(pictureFailure.isEmpty(), qPrintable(pictureFailure));

        // Table: a plane through the BC "wall" with a point and a normal.
        ui()->m_pTableTypeCB->setCurrentIndex(1);
        ui()->m_pTableShapeCB->setCurrentIndex(1);
        // Unlike the helper in golden, this sends textEdited and no editingFinished, the signal
        // that the editors of the table page are driven by here.
        auto typed = [](QLineEdit* edit, const QString& text) {
            edit->setText(text);
            emit edit->textEdited(text);
        };
        typed(ui()->m_pBCNameE, QStringLiteral("wall"));
        typed(ui()->m_pStartingPointXE, QStringLiteral("0.5"));
        typed(ui()->m_pStartingPointYE, QStringLiteral("0.25"));
        typed(ui()->m_pStartingPointZE, QStringLiteral("1"));
        typed(ui()->m_pEndPointXE, QStringLiteral("0"));
        typed(ui()->m_pEndPointYE, QStringLiteral("0"));
        typed(ui()->m_pEndPointZE, QStringLiteral("1"));

        // Log: a second file per step on the terminal, with every solve
        // parameter.
        ui()->m_pAddLogFileB->click();
        // Row 1 is the file added by the click above; row 0 was already there. The settings that
        // follow are meant for the new file, which has to be the current one.
        ui()->m_pLogFilesTable->item(1, 0)->setText(QStringLiteral("steps"));
        ui()->m_pLogWriteIntervalCB->setCurrentIndex(1);
        ui()->m_pLogWriteToTerminalCB->setCurrentIndex(1);
        {
            // No recursive flag this time, so just a top-level item called "Solve" is found.
            // Ticking this parent stands for all its parameters. A missing tree gives an empty
            // list, and OK is still clicked.
            const auto answer = std::make_unique<CModalAnswer>([](QWidget* window) {
                auto* tree = window->findChild<QTreeWidget*>();
                const QList<QTreeWidgetItem*> solve =
                    tree ? tree->findItems(QStringLiteral("Solve"), Qt::MatchExactly, 0) : QList<QTreeWidgetItem*>();
                if (!solve.isEmpty())
                    solve.first()->setCheckState(0, Qt::Checked);
                window->findChild<QPushButton*>(QStringLiteral("m_pOKB"))->click();
            });
            ui()->m_pAddLogParameterB->click();
            QVERIFY(answer->m_answered);
        }
        // Rows in the table show that the choice came back from the dialog; the golden text then
        // checks which parameters they are.
        QVERIFY(ui()->m_pLogParametersTable->rowCount() > 0);

        QString text;
        QTextStream stream(&text);
        QVERIFY(simulation->exportInputFile(stream));
        stream.flush();
        // The gas model up to the table section, and every scope line of a
        // block or BC, with the grids' folder replaced.
        const QStringList lines = text.split(QLatin1Char('\n'));
        const int from = lines.indexOf(QStringLiteral("! Multi Component Gas !"));
        const int to = lines.indexOf(QStringLiteral("! MF System !"));
        QVERIFY(from > 0 && to > from);
        QStringList picked = lines.mid(from - 1, to - from);
        picked << QStringLiteral("! scope lines of the blocks and BCs !");
        QString section;
        // The text is read once with a memory: a line starting with "--" opens a section and is
        // remembered. Inside the --uns and --bc sections the opening line and the lines mentioning
        // -plot, -log or -table are picked. Keeping the opening lines shows which block or BC a
        // scope line belongs to.
        for (const QString& line : lines) {
            if (line.startsWith(QLatin1String("--")))
                section = line;
            if ((section.startsWith(QLatin1String("--uns")) || section.startsWith(QLatin1String("--bc"))) &&
                (line.contains(QLatin1String("-plot")) || line.contains(QLatin1String("-log")) ||
                 line.contains(QLatin1String("-table")) || line.startsWith(QLatin1String("--"))))
                picked << line;
        }
        // The temporary folder has another name in each run, so its path is replaced by a fixed
        // word before the comparison.
        const QString sections = picked.join(QLatin1Char('\n')).replace(m_grids.path(), QStringLiteral("$GRIDS"));
        const QString goldenPath = QStringLiteral(ORVEL_SOURCE_DIR "/tests/golden/selka_dock_files.inp");
        QFile golden(goldenPath);
        // A reference that can't be read counts as empty text. The produced text is then still
        // written below before the comparison fails, whereas golden stops earlier.
        const QString expected = golden.open(QIODevice::ReadOnly) ? QString::fromUtf8(golden.readAll()) : QString();
        if (sections != expected) {
            QFile actual(QDir::current().filePath(QStringLiteral("selka_dock_files.actual.inp")));
            if (actual.open(QIODevice::WriteOnly))
                actual.write(sections.toUtf8());
        }
        QCOMPARE(sections, expected);
        dropFreshCase(simulation);
    }

    // An equilibrium-gas, explicit unsteady case saved and opened again:
    // the dock bound to the opened case shows its gas page enabled and the
    // unsteady editors. (Last: the opened case stays the active one.)
    void savedAndOpened()
    {
        CSelkaSimulation* simulation = boundCase();
        QVERIFY(simulation);
        CSelkaSolver& solver = simulation->getSelkaSolver();
        // The case is reset to these bytes after saving, so that the opened case can be told apart
        // from the one still in memory.
        const QByteArray kept = solver.saveToByteArray();
        solver.setParameter(QStringLiteral("Physical.EOS"), 1LL, 0LL);
        solver.setParameter(QStringLiteral("Numerical.TimeMarching"), 2LL, 0LL);
        solver.setParameter(QStringLiteral("Numerical.ExplicitMultiStage"), 1LL, -1LL);
        // Every file key the output, table and log pages write.
        const qint64 output = solver.addOutputFile();
        // The values from here on are chosen to be recognisable, so that a setting lost on the way
        // through the file changes the bytes compared below.
        solver.setOutputFileName(output, QStringLiteral("extra"));
        solver.setOutputFileWriteInterval(output, 7);
        solver.setOutputFilePositionStamp(output, 0);
        solver.setOutputFileType(output, 1);
        solver.setOutputFileParameterList(output, {QStringLiteral("p"), QStringLiteral("mach")});
        solver.setOutputFileScopeInfoList(output, {{0, 12, 999999}, {1, 12, 3}});
        const qint64 table = solver.addTableFile();
        solver.setTableFileWriteInterval(table, 9);
        solver.setTableFilePositionStamp(table, 0);
        solver.setTableFileShape(table, 1);
        solver.setTableFileType(table, 1);
        solver.setTableFileBCName(table, QStringLiteral("wall"));
        solver.setTableFileStartingPointX(table, 0.125);
        // The coordinate and the mark that it exists are set separately, so both have to survive
        // the file.
        solver.setTableFileExistStartingPointX(table, true);
        solver.setTableFileEndPointZ(table, -2.5);
        solver.setTableFileExistEndPointZ(table, true);
        solver.setTableFileParameterList(table, {QStringLiteral("cp")});
        solver.setTableFileScopeInfoList(table, {{2, 999999, 999999}});
        const qint64 log = solver.addLogFile();
        solver.setLogFileWriteInterval(log, 2);
        solver.setLogFileWriteToScreen(log, true);
        // Joins the packs of the three groups into one byte string, so that a single comparison
        // covers every output, table and log key. The same function reads the original and the
        // opened case.
        auto filePacks = [](const CSelkaSolver& settings) {
            QByteArray bytes;
            for (const char* group : {"Output", "Table", "Log"})
                bytes += settings.getDataPack(QLatin1String(group)).saveToByteArray();
            return bytes;
        };
        // Taken before saving and before the reset to kept, since the reset removes the files just
        // added.
        const QByteArray saved = filePacks(solver);
        const QString file = m_grids.filePath(QStringLiteral("loaded"));
        {
            // Prepared before the slot is called, because the file dialog would otherwise wait for
            // a user.
            const auto answer = answerFileDialog(file);
            m_window->SlotSaveAsSimulation();
        }
        // The name was given without an ending, so this also checks that saving adds it.
        QVERIFY(QFile::exists(file + QStringLiteral(".orvel")));
        QVERIFY(solver.loadFromByteArray(kept, 1.0));
        m_dock->SlotRefreshAll();
        // The original case is back to an ideal gas. A gas page enabled later can therefore come
        // just from the opened file.
        QVERIFY(!ui()->MultiComponentGas->isEnabled());
        {
            CBoxCatcher boxes;
            m_window->SlotOpenSimulation(file + QStringLiteral(".orvel"));
            QVERIFY2(boxes.m_texts.isEmpty(), qPrintable(boxes.m_texts.join(QLatin1Char('\n'))));
        }
        ISimulation* opened = m_window->getActiveSimulation(m_window->getActiveViewId());
        // A new id shows that opening made a second case and did not load into the one already
        // there.
        QVERIFY(opened && opened->getId() != m_simulationId);
        auto* openedCase = dynamic_cast<CSelkaSimulation*>(opened);
        QVERIFY(openedCase);
        QCOMPARE(filePacks(openedCase->getSelkaSolver()), saved);
        // The file id from the original solver is used on the opened one, so ids must survive
        // saving. The scope triples are compared by themselves to give a clearer failure than
        // unequal bytes.
        QCOMPARE(openedCase->getSelkaSolver().getOutputFileScopeInfoList(output),
                 (QVector<IVector3D>{{0, 12, 999999}, {1, 12, 3}}));
        m_module->getSolverAction()->trigger();
        // The action follows the active view, which now shows the opened case, so the dock must
        // leave the earlier id behind.
        QCOMPARE(m_dock->getSimulationId(), opened->getId());
        QVERIFY(ui()->MultiComponentGas->isEnabled() && !ui()->m_pTabulateCB->isHidden());
        // The widget rules have to be applied on the first binding to a loaded case, without any
        // edit having triggered them.
        QCOMPARE(comboTexts(ui()->m_pConvectionJacobianCB), QStringList{"Steger"});
        QCOMPARE(ui()->m_pExplicitMultiStageCB->currentText(), QStringLiteral("rk3-tvd"));
        QVERIFY(!ui()->m_pIterationE->isEnabled() && ui()->m_pStepsE->isEnabled());
        m_dock->hide();
    }
};

} // namespace tst_gl_selka_solver_dock

using tst_gl_selka_solver_dock::TestGlSelkaSolverDock;

QTEST_MAIN(TestGlSelkaSolverDock)
#include "tst_gl_selka_solver_dock.moc"
