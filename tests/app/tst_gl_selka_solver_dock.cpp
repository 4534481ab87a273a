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
#include "modules/unstructured/internal/selkasolverdatadockui.h"
#include "modules/unstructured/selkamodule.h"
#include "modules/unstructured/selkasimulation.h"
#include "modules/unstructured/selkasolver.h"
#include "modules/unstructured/selkasolverdatadock.h"
#include "simulation/modulemanager.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/recordingdocumentgui.h"
#include "support/boxcatcher.h"
#include "support/menuaction.h"
#include "support/widgetimage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBox>
#include <QtTest>

#include <memory>

namespace tst_gl_selka_solver_dock {

QStringList g_warnings;

void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        g_warnings << message;
}

QStringList comboTexts(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

class TestGlSelkaSolverDock : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_window;
    CSelkaModule* m_module = nullptr;
    CSelkaSolverDataDock* m_dock = nullptr;
    qint64 m_simulationId = -1;

    Ui::CSelkaSolverDataDock* ui() const { return m_dock->form(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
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
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
        m_window.reset();
        IDocumentGui::install(nullptr);
    }

    // Building the form connects every slot by name without a warning.
    void slotsConnectByName()
    {
        g_warnings.clear();
        QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
        auto dock = std::make_unique<CSelkaSolverDataDock>(nullptr);
        qInstallMessageHandler(previous);
        QVERIFY2(g_warnings.filter(QStringLiteral("No matching signal")).isEmpty(), qPrintable(g_warnings.join('\n')));
        QCOMPARE(dock->objectName(), QStringLiteral("CSelkaSolverDataDock"));
        QCOMPARE(dock->windowTitle(), QStringLiteral("Solver"));
        QCOMPARE(dock->size(), QSize(785, 919));
        QCOMPARE(dock->getSimulationId(), qint64(-1));
        QVERIFY(dock->isHidden());
    }

    // The eleven pages: objects, titles (one ampersand shown) and icons; the
    // dock starts on the first page.
    void pages()
    {
        QToolBox* box = ui()->m_pToolBox;
        const QStringList objects{"m_pFlowConditionPage", "m_pPhysicalModelPage", "m_pNumericalSchemePage",
                                  "m_pTurbulenceModelPage", "m_pStepsAndIterationsPage", "m_pCFLPage",
                                  "MultiComponentGas", "m_pOutputPage", "Table", "m_pLogPage",
                                  "m_pReferenceValuePage"};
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
        for (const auto& row : rows)
            QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
    }

    void namesAndClasses()
    {
        QFETCH(QString, name);
        QFETCH(QString, className);
        const QList<QWidget*> found = m_dock->findChildren<QWidget*>(name);
        QCOMPARE(found.size(), 1);
        QCOMPARE(QString::fromLatin1(found.first()->metaObject()->className()), className);
    }

    // The entries the form owns, and the vocabulary lists the dock fills.
    void comboEntries()
    {
        QCOMPARE(comboTexts(ui()->m_pFlowEntryCB), (QStringList{"Mach", "Velocity TAS", "Velocity CAS", "UVW"}));
        QCOMPARE(comboTexts(ui()->m_pFlowRegimeCB), (QStringList{"Inviscid", "Laminar", "Turbulent"}));
        QCOMPARE(comboTexts(ui()->m_pLowMachCB), (QStringList{"No", "Yes"}));
        QCOMPARE(comboTexts(ui()->m_pCFLPresetCB), (QStringList{"Stable", "Balanced", "Fast", "Custom"}));
        QCOMPARE(comboTexts(ui()->m_pTurbCFLGrowthMethodCB), (QStringList{"Linear", "Exponential", "Tangential"}));
        QCOMPARE(comboTexts(ui()->m_pTableTypeCB), (QStringList{"ray", "plane.bc", "bc"}));
        QCOMPARE(comboTexts(ui()->m_pLogWriteIntervalCB), (QStringList{"Iteration", "Step", "Pos"}));
        QCOMPARE(comboTexts(ui()->m_pDistributionTypeCB), (QStringList{"Tanh", "Linear", "Log"}));
        QVERIFY(ui()->m_pEOSCB->count() > 0);
        QVERIFY(ui()->m_pTurbModelCB->count() > 0);
        QVERIFY(ui()->m_pWallDistanceEstimationCB->count() > 0);
        QVERIFY(!ui()->m_pWallDistanceEstimationCB->isEditable());
        QVERIFY(!ui()->m_pExplicitMultiStageCB->isEnabled());
        QVERIFY(!ui()->m_pTimeStepE->isEnabled());
    }

    // What the spin boxes show before any case is bound, and their ranges.
    void spinBoxesBeforeBinding()
    {
        QCOMPARE(ui()->m_pAtmosphereE->text(), QString::fromUtf8("ISA 15\302\260"));
        QCOMPARE(ui()->m_pAtmosphereE->minimum(), -100);
        QCOMPARE(ui()->m_pAtmosphereE->maximum(), 100);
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
        edit->setText(text);
        QCOMPARE(edit->isValid(), valid);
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
        ui()->m_pPressureCB->setChecked(true);
        ui()->m_pISACB->setChecked(true);
        QVERIFY(!ui()->m_pPressureCB->isChecked());
        ui()->m_pPressureCB->setChecked(true);
        QVERIFY(!ui()->m_pISACB->isChecked());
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
        m_dock->setSimulationId(12345);
        QCOMPARE(m_dock->getSimulationId(), qint64(-1));
        QAction* create = visibleMenuAction(m_window.get(), {"File", "New Simulation...", "Selka"});
        QVERIFY(create);
        {
            CBoxCatcher boxes;
            create->trigger();
            QVERIFY2(boxes.m_texts.isEmpty(), qPrintable(boxes.m_texts.join(QLatin1Char('\n'))));
        }
        ISimulation* simulation = m_window->getActiveSimulation(m_window->getActiveViewId());
        QVERIFY(simulation);
        QCOMPARE(qint64(simulation->getModuleType()), qint64(MODULE_SELKA));
        m_simulationId = simulation->getId();

        m_module->getSolverAction()->trigger();
        QVERIFY(m_dock->isVisible());
        QCOMPARE(m_dock->getSimulationId(), m_simulationId);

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
        m_module->getSolverAction()->trigger();
        QVERIFY(m_dock->isVisible());
        QCOMPARE(m_dock->getSimulationId(), m_simulationId);
        QVERIFY(!m_dock->isFloating());
        QCOMPARE(m_window->dockWidgetArea(m_dock), Qt::RightDockWidgetArea);
        // Widened as a user drags the dock's edge.
        m_window->resizeDocks({m_dock}, {520}, Qt::Horizontal);
        for (int page = 0; page < 11; ++page) {
            ui()->m_pToolBox->setCurrentIndex(page);
            QTest::qWait(50);
            const QString failure =
                checkWidgetImage(m_dock->grab().toImage(), QStringLiteral("app"),
                                 QStringLiteral("selka_solver_dock_docked_page_%1").arg(page), 24, 300);
            QVERIFY2(failure.isEmpty(), qPrintable(QStringLiteral("docked page %1: %2").arg(page).arg(failure)));
        }
        m_dock->setFloating(true);
        m_dock->resize(520, 760);
        QVERIFY(QTest::qWaitForWindowExposed(m_dock));
        for (int page = 0; page < 11; ++page) {
            ui()->m_pToolBox->setCurrentIndex(page);
            QTest::qWait(50);
            const QString failure = checkWidgetImage(m_dock->grab().toImage(), QStringLiteral("app"),
                                                     QStringLiteral("selka_solver_dock_page_%1").arg(page), 24, 300);
            QVERIFY2(failure.isEmpty(), qPrintable(QStringLiteral("floating page %1: %2").arg(page).arg(failure)));
        }
        m_dock->setFloating(false);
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
        solver.setParameter(QStringLiteral("Flow.Entry"), 3LL, 0LL);
        solver.setParameter(QStringLiteral("Flow.U"), 12.3456789, 0.0);
        solver.setParameter(QStringLiteral("Flow.UseISA"), true, false);
        solver.setParameter(QStringLiteral("Physical.FlowRegime"), 1LL, 2LL);
        solver.setParameter(QStringLiteral("Turb.ViscosityRatio"), 5.0, 999999.0);
        solver.setParameter(QStringLiteral("Ref.Length"), 2.5, 999999.0);
        solver.setParameter(QStringLiteral("Steps.UseResConverge"), false, true);
        const QByteArray before = solver.saveToByteArray();
        const int undo = simulation->getUndoList().size();
        m_dock->SlotRefreshAll();
        m_dock->SlotRefreshAll();
        QCOMPARE(ui()->m_pFlowEntryCB->currentIndex(), 3);
        QVERIFY(ui()->m_pMachE->isHidden() && !ui()->m_pUE->isHidden());
        QCOMPARE(ui()->m_pUE->text(), QStringLiteral("12.3457"));
        QVERIFY(ui()->m_pISACB->isChecked() && ui()->m_pHeightE->isEnabled() && !ui()->m_pPressureE->isEnabled());
        QVERIFY(!ui()->m_pTurbulenceModelPage->isEnabled());
        QCOMPARE(ui()->m_pTurbViscosityE->text(), QStringLiteral("5"));
        QCOMPARE(ui()->m_pRefLengthE->text(), QStringLiteral("2.5"));
        QCOMPARE(ui()->m_pRefAreaE->text(), QString());
        QVERIFY(!ui()->m_pNSResDropT->isChecked() && !ui()->m_pNSResDropE->isEnabled());
        // Leaving a field untouched after the fill writes nothing: no rounding.
        emit ui()->m_pUE->editingFinished();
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
        solver.setParameter(QStringLiteral("Flow.Mach"), 0.5, 0.4);
        m_dock->SlotRefreshAll();
        const int undo = simulation->getUndoList().size();
        ui()->m_pMachE->setText(text);
        ui()->m_pMachE->setModified(true);
        emit ui()->m_pMachE->editingFinished();
        const bool changed = text != QLatin1String("nan") && text != QLatin1String("fast") && !text.isEmpty();
        QCOMPARE(simulation->getUndoList().size(), undo + (changed ? 1 : 0));
        // A sentinel default tells an absent key from a stored one.
        const double read = solver.getParameterDouble(QStringLiteral("Flow.Mach"), -7.0);
        QCOMPARE(read, !changed ? 0.5 : (stored ? value : -7.0));
        // The state entry radio buttons store their choice.
        QTest::mouseClick(ui()->m_pPressureCB, Qt::LeftButton);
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
        const QVector<double> unset{999999, 999999, 999999};
        QTest::newRow("empty comma") << "" << "," << true << unset;
        QTest::newRow("empty blank") << "" << " " << true << unset;
        QTest::newRow("one") << "5" << "," << true << QVector<double>{5, 0, 0};
        QTest::newRow("commas with blanks") << "1, 2, 3" << "," << true << QVector<double>{1, 2, 3};
        QTest::newRow("four") << "1,2,3,4" << "," << false << QVector<double>{0, 0, 0};
        QTest::newRow("two commas") << "1,,3" << "," << false << QVector<double>{1, 0, 0};
        QTest::newRow("blanks only") << "   " << " " << false << QVector<double>{0, 0, 0};
        QTest::newRow("two blanks") << "1  2" << " " << false << QVector<double>{1, 0, 0};
        QTest::newRow("blanks, comma separator") << "1 2 3" << "," << false << QVector<double>{0, 0, 0};
        QTest::newRow("blanks, blank separator") << "1 2 3" << " " << true << QVector<double>{1, 2, 3};
        QTest::newRow("nan") << "1,nan" << "," << false << QVector<double>{1, 0, 0};
    }

    void extractPoint()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(bool, ok);
        QFETCH(QVector<double>, point);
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
        const QVector<double> before{7, 8, 9};
        QTest::newRow("blanks") << "1 2 3" << QVector<double>{1, 2, 3};
        QTest::newRow("commas") << "1,2,3" << QVector<double>{1, 2, 3};
        QTest::newRow("commas and blanks") << "1, 2, 3" << QVector<double>{1, 2, 3};
        QTest::newRow("one") << "5" << QVector<double>{5, 0, 0};
        QTest::newRow("four") << "1 2 3 4" << before;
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
        QCOMPARE(ui()->m_pRefMomentsPointE->text(), QStringLiteral("7, 8, 9"));
        ui()->m_pRefMomentsPointE->setText(text);
        ui()->m_pRefMomentsPointE->setModified(true);
        emit ui()->m_pRefMomentsPointE->editingFinished();
        const DVector3D p = solver.getMomentPoint();
        QCOMPARE((QVector<double>{p.x, p.y, p.z}), stored);
        ui()->m_pRefLengthE->clear();
        ui()->m_pRefLengthE->setModified(true);
        emit ui()->m_pRefLengthE->editingFinished();
        QCOMPARE(solver.getParameterDouble(QStringLiteral("Ref.Length"), -7.0), -7.0);
        m_dock->hide();
    }
};

} // namespace tst_gl_selka_solver_dock

using tst_gl_selka_solver_dock::TestGlSelkaSolverDock;

QTEST_MAIN(TestGlSelkaSolverDock)
#include "tst_gl_selka_solver_dock.moc"
