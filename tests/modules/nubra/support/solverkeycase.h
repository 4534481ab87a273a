// Nubra cases whose solver settings sit off their defaults, page by page,
// and the check that binding the solver dock to a case, refreshing it and
// switching to another case and back leave the case as it is: the same
// settings bytes, the same state bytes, no undo step. Header-only; the dock
// tests of the pages and of the frame share it.
#pragma once

#include "core/dvector3d.h"
#include "modules/nubra/docks/advancebuttonstate.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/solver/solver.h"
#include "modules/nubra/module/nubramodule.h"
#include "modules/nubra/solver/schemetables.h"
#include "modules/nubra/solver/thermotables.h"
#include "modules/nubra/docks/solver/solverdatadock.h"
#include "simulation/modulemanager.h"
#include "simulation/simulationmanager.h"
#include "nubracase.h"
#include "zoneblocks.h"

#include <QDir>
#include <QFile>

#include <QByteArray>
#include <QString>
#include <QtTest>

namespace solverkeycase {

constexpr double kUnset = 999999.0;

// Execution, flow condition, numerical scheme, reference values and
// chimera; the numerical and chimera advanced toggles expanded.
inline void setSchemePages(CNubraSimulation& simulation)
{
    CSolver& solver = simulation.getSolver();
    solver.setParameter("Exec.DetectTolerance", 1e-5, 1e-8);
    solver.setParameter("Exec.WallFunction", 3LL, 0LL);
    solver.setParameter("Exec.BCDetect", 7LL, 0LL);
    solver.setParameter("Exec.ThreadLimit", 4LL, 0LL);
    solver.setParameter("Flow.Entry", 3LL, 0LL);
    solver.setUVW(1, 25.0);
    solver.setParameter("Flow.UseISA", true, false);
    solver.setParameter("Flow.ISA", 150LL, 0LL);
    solver.setParameter("Flow.Pressure", 101325.5, 101325.0);
    solver.setParameter("Flow.SolveGas", true, false);
    solver.setParameter("Flow.GasFraction", 12.5, 0.0);
    solver.setPhysicalModel(2);
    solver.setEquationSet(1);
    solver.setTimeMarching(1);
    solver.setMethod(0);
    solver.setExplicitNumericalScheme(3);
    solver.setParameter("Numerical.SpatialOrder", 3LL, 2LL);
    solver.setParameter("Numerical.HybridBlendFunction", 6LL, 0LL);
    solver.setConvectionFlux(3);
    solver.setParameter("Numerical.MultigridLevel", 11LL, 1LL);
    solver.setParameter("Numerical.SubIterAmount", 150LL, 1LL);
    solver.setParameter("Numerical.MultigridCoarsestIterations", 20000LL, 6LL);
    solver.setParameter("Numerical.HybridSigma0", 0.123456789, kUnset);
    solver.setParameter("Numerical.IsRunningTalmo", true, false);
    solver.setParameter("Turb.TurbRHS", 0LL, 1LL);
    solver.setExcludedTimeStepCalculation(2, true);
    solver.setRefPoint(DVector3D(1.5, 2.5, 3.5));
    solver.setParameter("Chimera.Layers", 5LL, 0LL);
    solver.setParameter("Chimera.MinInterpPoints", 200LL, 0LL);
    solver.setParameter("Chimera.AutoOverlap", true, false);
    solver.setParameter("Chimera.MinimizationPriority", 5LL, 2LL);
    solver.setSuitabilityValue(0, 0.25);
    solver.setParameter("Chimera.LeafSize", 7LL, 3LL);
    setAdvanceButtonState(simulation, 0, true);
    setAdvanceButtonState(simulation, 1, true);
}

// Turbulence model, multiple phase gas and multiple component gas, with
// the given reaction file (which must exist); the gas advanced toggle
// expanded.
inline void setGasPages(CNubraSimulation& simulation, const QString& reactionFile)
{
    CSolver& solver = simulation.getSolver();
    solver.setTurbModel(2);
    solver.setParameter("Turb.HybridModel", 4LL, 0LL);
    solver.setParameter("Turb.FkMethod", 3LL, 1LL);
    solver.setParameter("Turb.FkValue", 0.123456789, kUnset);
    solver.setParameter("Turb.SGSLength", 5LL, 1LL);
    solver.setParameter("Turb.GISShield", 4LL, 0LL);
    solver.setParameter("Turb.GISWallDistanceShield", true, false);
    solver.setParameter("Turb.GISWallDistanceValue", 0.01, kUnset);
    solver.setParameter("Turb.TurbOrder", 5LL, 0LL);
    solver.setTurbLimiter(3);
    solver.setTurbScheme(2);
    solver.setParameter("Turb.TurbSubIterAmount", 123456LL, 1LL);
    solver.setParameter("Turb.TurbIntensity", 250.0, kUnset);
    solver.setParameter("Turb.TurbViscousity", 0.5, kUnset);
    solver.setParameter("Turb.CompressCorrection", true, false);
    solver.setParameter("Turb.MixLayerCorrection", true, false);
    solver.setParameter("Turb.RealizeRSM", 7LL, 0LL);
    solver.setParameter("Turb.ConvectionJacobian", 2LL, 1LL);
    solver.setParameter("Chimera.ExactWallDistance", true, false);
    solver.setPhysicalModel(4);
    solver.setChemicalKinetics(0);
    solver.setTransportModel(3);
    solver.setChemicalEquillibrium(3);
    solver.setThermalRelaxation(1);
    solver.setMassDiffusion(1);
    solver.setNeqLimiter(2);
    solver.setParameter("Vyre.NeqSubIterAmount", 500LL, 1LL);
    solver.setParameter("Vyre.MassDiffusionValue", 0.3, kUnset);
    solver.setParameter("Vyre.TurbSchmidtValue", 0.9, kUnset);
    solver.setParameter("Vyre.VibTemperature", 0.1234567, kUnset);
    solver.setParameter("Vyre.CreateKestal", true, false);
    solver.setParameter("Vyre.TabulationPressureMax", 1e7, 5000000.0);
    solver.setParameter("Vyre.TabulationResolution", 800LL, 500LL);
    solver.setParameter("Vyre.DisableChemicalKinetics", true, false);
    solver.setKestalDBPath("/data/kestal");
    solver.setCanteraDBFile("/data/gri30.yaml");
    solver.setChemicalKinetics(1);
    solver.setMCGPreset(0);
    solver.setComponentActive(6, true);
    solver.setParameter("Vyre.DominantComponent", 1LL, 0LL);
    solver.setComponentFraction(2, 5.0);
    solver.setReactionFile(reactionFile);
    setAdvanceButtonState(simulation, 2, true);
}

// Steps and iterations, cutoff, CFL, one output file and one log file
// (the output and log parameters must have been read).
inline void setRunPages(CSolver& solver)
{
    solver.setParameter(QStringLiteral("Steps.Steps"), qint64(800), qint64(500));
    solver.setParameter(QStringLiteral("Steps.Iterations"), qint64(12000000), qint64(500));
    solver.setParameter(QStringLiteral("Steps.TimeStep"), 0.0125, 0.001);
    solver.setParameter(QStringLiteral("Steps.SaveOverwrite"), false, true);
    solver.setParameter(QStringLiteral("Steps.UseNSResDrop"), true, false);
    solver.setParameter(QStringLiteral("Steps.NSResDrop"), 4.25, 6.0);
    solver.setWallDistanceSave(QStringLiteral("/tmp/wall"));
    solver.setChimeraLoad(QStringLiteral("chimera in"));
    solver.setCutoff(0, 100.0, 999999.0);
    solver.setCutoff(1, 200.0, 3000.0);
    SCFL first, second, turbulence;
    first.cfl = 2.0;
    second.iteration = 200;
    second.cfl = 8.0;
    turbulence.cfl = 3.0;
    solver.setCFLList(0, {first, second});
    solver.setCFLList(1, {turbulence});
    solver.setParameter(QStringLiteral("CFL.TurbCFL"), qint64(2), qint64(1));
    solver.setParameter(QStringLiteral("CFL.NeqCFL"), qint64(0), qint64(1));
    solver.setParameter(QStringLiteral("CFL.InitialMFCFL"), 0.75, 1.0);
    solver.addOutputFile(true);
    const qint64 output = solver.getOutputFileCount() - 1;
    solver.setOutputFileName(output, QStringLiteral("wake"));
    solver.setOutputFileWriteOnNodes(output, false);
    solver.setOutputFileParameterList(output, getOutputParameterExtractedNames(TAMRIX_SOLVER_TALMO).mid(0, 2));
    solver.addLogFile();
    const qint64 log = solver.getLogFileCount() - 1;
    solver.setLogFileName(log, QStringLiteral("forces"));
    solver.setLogFileWriteEvery(log, 1);
    solver.setLogFileParameterList(log, getLogParameterExtractedNames(TAMRIX_SOLVER_TALMO).mid(0, 2));
    solver.setLogFileScopeIdList(log, {-3, 4242});
}

// "Default" (the last code) in every combo that offers all codes but the
// last, codes past the offered entries of the index combos, and values
// beyond the spin boxes' ranges.
inline void setDefaultCodesAndBeyondRanges(CSolver& solver)
{
    solver.setParameter("Exec.WallFunction", 2LL, 0LL);
    solver.setParameter("Numerical.SpatialOrder", 3LL, 2LL);
    solver.setParameter("Numerical.SpatialOrderSubType", 3LL, 2LL);
    solver.setParameter("Numerical.HybridBlendFunction", 6LL, 0LL);
    solver.setTurbModel(2);
    solver.setParameter("Turb.HybridModel", 4LL, 0LL);
    solver.setParameter("Turb.FkMethod", 3LL, 1LL);
    solver.setParameter("Turb.SGSLength", 5LL, 1LL);
    solver.setParameter("Turb.GISShield", 4LL, 0LL);
    solver.setParameter("Chimera.MinimizationPriority", 6LL, 2LL);
    solver.setParameter("Chimera.SurfacePriority", 4LL, 0LL);
    solver.setParameter("Numerical.MultigridLevel", 11LL, 1LL);
    solver.setParameter("Numerical.SubIterAmount", 100000000LL, 1LL);
    solver.setParameter("Numerical.MultigridCoarsestIterations", 100000000LL, 6LL);
    solver.setParameter("Turb.TurbSubIterAmount", 123456LL, 1LL);
    solver.setParameter("Vyre.NeqSubIterAmount", 500LL, 1LL);
    solver.setParameter("Chimera.Layers", 5LL, 0LL);
    solver.setParameter("Chimera.MinInterpPoints", 200LL, 0LL);
    solver.setParameter("Chimera.LeafSize", 20000LL, 3LL);
    solver.setParameter(QStringLiteral("Steps.Steps"), qint64(12000000), qint64(500));
    solver.setParameter(QStringLiteral("Steps.Iterations"), qint64(-4), qint64(500));
}

// Binds the shown dock to the case, refreshes it twice, binds the other
// case and the first again: the case keeps its settings and state bytes,
// and neither case gets an undo step.
inline void checkBindingKeepsCase(CSolverDataDock& dock, CNubraSimulation* simulation, CNubraSimulation* other)
{
    const QByteArray settings = simulation->getSolver().saveToByteArray();
    const QByteArray state = simulation->saveToByteArray();
    const QByteArray otherSettings = other->getSolver().saveToByteArray();
    dock.setSimulationId(simulation->getId());
    dock.SlotRefreshAll();
    dock.SlotRefreshAll();
    dock.setSimulationId(other->getId());
    dock.setSimulationId(simulation->getId());
    QCOMPARE(simulation->getSolver().saveToByteArray(), settings);
    QCOMPARE(simulation->saveToByteArray(), state);
    QCOMPARE(other->getSolver().saveToByteArray(), otherSettings);
    QVERIFY(simulation->getUndoList().isEmpty());
    QVERIFY(other->getUndoList().isEmpty());
}

// The cases of the key check: a fresh case; one with every page off its
// defaults, saved by the module and reopened; one holding "Default" codes
// and values beyond the spin boxes' ranges, bound after a case at
// multigrid level 3.
enum EKeyCase
{
    KEY_CASE_FRESH,
    KEY_CASE_SAVED,
    KEY_CASE_BEYOND
};

inline void addKeyCaseRows()
{
    QTest::addColumn<int>("keyCase");
    QTest::newRow("fresh case") << int(KEY_CASE_FRESH);
    QTest::newRow("every page off its defaults, saved and reopened") << int(KEY_CASE_SAVED);
    QTest::newRow("Default codes and values beyond the ranges") << int(KEY_CASE_BEYOND);
}

// Runs one row against the shown dock, with cases in views after the given
// one and files in the folder; the output and log parameters and the gas
// components must have been read. In the window state the lists the module
// pruned lack a few codes, which a refresh stores as the list's first entry
// by design: that case keeps to listed codes there.
inline void checkKeyCase(CSolverDataDock& dock, int keyCase, qint64& view, const QString& folder)
{
    zoneblocks::installNubraModule();
    CNubraSimulation* simulation = nubracase::registeredCase(++view);
    simulation->setOpenMode(0);
    simulation->getSolver().initializeData();
    CNubraSimulation* other = nubracase::registeredCase(++view);
    other->setOpenMode(0);
    other->getSolver().initializeData();
    if (keyCase == KEY_CASE_SAVED) {
        const QString reactions = QDir(folder).filePath(QStringLiteral("key-reactions.txt"));
        QFile file(reactions);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("N2 + O2 | 2NO\n") > 0);
        file.close();
        setSchemePages(*simulation);
        setGasPages(*simulation, reactions);
        setRunPages(simulation->getSolver());
        CSolver& solver = simulation->getSolver();
        if (!getTransportModelValueList().contains(int(solver.getTransportModel())))
            solver.setTransportModel(getTransportModelValueList().last());
        if (!getChemicalEquillibriumValueList().contains(int(solver.getChemicalEquillibrium())))
            solver.setChemicalEquillibrium(getChemicalEquillibriumValueList().last());
        auto* nubra = dynamic_cast<CNubraModule*>(ModuleManager()->getModule(MODULE_NUBRA));
        QVERIFY(nubra);
        const QString path = QDir(folder).filePath(QStringLiteral("key.orvel"));
        QVERIFY(nubra->startSaveSimulation(path, simulation->getId()));
        const qint64 opened = nubra->startOpenNubraSimulation(path, ++view, NUBRA_LOAD_DATA_ONLY, QString());
        auto* reopened = dynamic_cast<CNubraSimulation*>(SimulationManager()->getSimulation(opened));
        QVERIFY(reopened);
        // The reopened case holds the settings (its bytes differ by the
        // simulation id the settings carry).
        const CSolver& read = reopened->getSolver();
        QCOMPARE(read.getParameterInt(QStringLiteral("Numerical.MultigridLevel"), 1), qint64(11));
        QCOMPARE(read.getParameterInt(QStringLiteral("Turb.SGSLength"), 1), qint64(5));
        QCOMPARE(read.getParameterInt(QStringLiteral("Steps.Steps"), 500), qint64(800));
        QCOMPARE(read.getOutputFileCount(), solver.getOutputFileCount());
        QCOMPARE(read.getLogFileScopeIdList(read.getLogFileCount() - 1), (QVector<qint64>{-3, 4242}));
        simulation = reopened;
    } else if (keyCase == KEY_CASE_BEYOND) {
        setDefaultCodesAndBeyondRanges(simulation->getSolver());
        other->getSolver().setParameter("Numerical.MultigridLevel", 3LL, 1LL);
        dock.setSimulationId(other->getId());
    }
    checkBindingKeepsCase(dock, simulation, other);
}

} // namespace solverkeycase
