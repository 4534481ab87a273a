// The tricks, thermochemistry, steps, output, log and file lines of a Nubra
// global log read back into a case: every stored change of the solver and
// of the zones, row by row, against zones that an earlier import left with
// the same log names; the output and log files the case keeps.
#include "modules/nubra/globallog/nubralogimport.h"
#include "modules/nubra/items/logitem.h"
#include "modules/nubra/solver/chimeratables.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/solver/thermotables.h"
#include "support/globallogcase.h"

#include <QtTest>

namespace tst_globallogsettings {

using globallogcase::CGlobalLogCase;
using globallogcase::sorted;

// What every steps reading stores when the section has no CFL block: both
// modes "own ramp".
const QString kStepsAfter = QStringLiteral("solver:CFL.NeqCFL=2 solver:CFL.TurbCFL=2");

// The output files of the case: per file its name, "nodes" or "cells",
// type, write-every code and amount, overwrite and parameters, then its data
// rows as "zone:min-max:type" with the zone's label.
QString outputFiles(const CGlobalLogCase& simulation)
{
    const CSolver& solver = simulation->getSolver();
    auto ijk = [](const IVector3D& v) { return QStringLiteral("%1,%2,%3").arg(v.x).arg(v.y).arg(v.z); };
    QStringList files;
    for (qint64 f = 0; f < solver.getOutputFileCount(); ++f) {
        QStringList rows;
        for (qint64 r = 0; r < solver.getOutputFileDataCount(f); ++r) {
            const qint64 scope = solver.getOutputFileDataScopeId(f, r);
            // The number is the fallback for a scope that fits none of the labels. The default
            // data row keeps its -1 this way.
            QString zone = QString::number(scope);
            // A label may have no item in the case, so the pointer is tested before its id is
            // read.
            for (const char* label : {"wing", "tail", "fin", "old wing"})
                if (simulation.item(QLatin1String(label)) && simulation.item(QLatin1String(label))->getItemId() == scope)
                    zone = QLatin1String(label);
            rows << QStringLiteral("%1:%2-%3:%4")
                        .arg(zone, ijk(solver.getOutputFileDataIJKMin(f, r)), ijk(solver.getOutputFileDataIJKMax(f, r)))
                        .arg(solver.getOutputFileDataType(f, r));
        }
        // One file reads for example "field nodes type0 every2/5 ow1 [] {-1:1,1,1-1,1,1:0}". The
        // name and place fill %1 and %2, the numbers %3 to %6, and the two joined lists %7 and %8.
        files << QStringLiteral("%1 %2 type%3 every%4/%5 ow%6 [%7] {%8}")
                     .arg(solver.getOutputFileName(f),
                          solver.getOutputFileWriteOnNodes(f) ? QStringLiteral("nodes") : QStringLiteral("cells"))
                     .arg(solver.getOutputFileType(f))
                     .arg(solver.getOutputFileWriteEvery(f))
                     .arg(solver.getOutputFileWriteEveryAmount(f))
                     .arg(solver.getOutputFileOverwrite(f))
                     .arg(solver.getOutputFileParameterList(f).join(QLatin1Char(',')), rows.join(QLatin1Char(' ')));
    }
    return files.join(QLatin1String(" | "));
}

// Most tests here come in pairs: a _data function lists log lines with the changes they should
// cause, and readRow() feeds them to one reader in a fresh case. The expected text names just what
// differs from the start, so a value equal to the one already in effect must not appear, and an
// empty text means that nothing was stored.
class TestGlobalLogSettings : public QObject
{
    Q_OBJECT

    qint64 m_view = 500;

    // The expected changes are sorted here, so a row may list them in any order that reads well. A
    // row without an expected change passes an empty string.
    void addRow(const char* name, const QStringList& lines, const QString& expected)
    {
        QTest::newRow(name) << lines << sorted(expected);
    }

    // The reader comes as a pointer to a member function, so one body serves all sections. The
    // reader has to return true in every row, also where it refuses the lines.
    void readRow(const QString& heading, bool (CNubraLogImport::*reader)())
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, expected);
        CGlobalLogCase simulation(++m_view);
        simulation.setSection(heading, lines);
        // The inner parentheses are needed, because the call binds tighter than the .* operator.
        QVERIFY((CNubraLogImport(*simulation).*reader)());
        QCOMPARE(simulation.changes(), expected);
    }

    // Has to run before the first addRow(), as Qt Test wants the columns before the rows.
    // Functions with other columns or without sorting declare their own.
    void columns()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("expected");
    }

private slots:
    // Each list is extracted only when it is still empty. The component names serve the far field
    // rows, the output and log parameter names the tests of output and log files.
    void initTestCase()
    {
        if (getComponentNameList().isEmpty())
            ExtractVyreComponents();
        if (getOutputParameterExtractedNames(TAMRIX_SOLVER_TALMO).isEmpty())
            ExtractP3DData();
        if (getLogParameterExtractedNames(TAMRIX_SOLVER_TALMO).isEmpty())
            ExtractLogData();
    }

    void equationSet_data()
    {
        columns();
        // Low-Mach preconditioning is switched on by the absence of the line that denies it.
        // Nearly every row therefore carries this change, and the row with "No Low-Mach
        // preconditioning" is the exception.
        const QString after = QStringLiteral("solver:Numerical.LowMachPreconditioning=true");
        addRow("an empty section stores low Mach", {}, after);
        addRow("no low-Mach preconditioning", {"Gas Gamma: 1.3", "No Low-Mach preconditioning"}, "solver:Flow.Gamma=1.3");
        // Gamma 1.4 equals the default and leaves no entry, and the later line with "x" does not
        // read and changes nothing.
        addRow("gamma 1.4 unset and R 296.8", {"Gas Gamma: 1.4", "Gas Constant: 296.8", "Gas Gamma: x"},
               after + " solver:Flow.R=296.8");
        // The step is taken from the brackets on the line after the keyword, so 2.5e-4 gives
        // 0.00025.
        addRow("dual time .blend with the step on the next line",
               {"Time: dualtime.blend stepping", "physical time step [2.5e-4] s"},
               after + " solver:Numerical.TimeMarching=1 solver:Numerical.TemporalOrder=2 solver:Steps.TimeStep=0.00025");
        // There is no next line to look at, so the mode and order are stored without a step.
        addRow("dual time .blend as the last line", {"Time: dualtime.blend stepping"},
               after + " solver:Numerical.TimeMarching=1 solver:Numerical.TemporalOrder=2");
        // The brackets stand the wrong way round, so 1e-3 is not taken. Without ".blend" the order
        // stays as it was.
        addRow("dual time of order 0", {"dualtime stepping", "step ]1e-3["}, after + " solver:Numerical.TimeMarching=1");
        addRow("unsteady without a bracket", {"Unsteady physical delta time is", "0.1"},
               after + " solver:Numerical.TimeMarching=2");
        // The later line takes back the time marching, but the step of 0.1 read before it stays
        // stored.
        addRow("steady state", {"Unsteady physical delta time is", "[0.1]", "Steady state"},
               after + " solver:Steps.TimeStep=0.1");
        addRow("set laminar mcg", {"Set: mcg.laminar"},
               after + " solver:Numerical.EquationSet=1 solver:Numerical.PhysicalModel=4");
        // The second line undoes both changes of the first, so the solver ends where it started.
        addRow("set turbulent", {"Set: mcg.laminar", "Set: turbulent"}, after);
        addRow("sst.ddes.mp4 with mlc, sg.delta.lsq and fk.const 0.35",
               {"Turbulence Model: sst.ddes.mp4 mlc sg.delta.lsq fk.const 0.35"},
               after + " solver:Turb.TurbModel=2 solver:Turb.HybridModel=2 solver:Turb.TurbOrder=2"
                       " solver:Turb.MixLayerCorrection=true solver:Turb.SGSLength=2 solver:Turb.FkMethod=0"
                       " solver:Turb.FkValue=0.35");
        // A model line without sg. and fk. words still stores codes for both, 5 and 3, and a word
        // that names no model leaves the turbulence model alone.
        addRow("an unknown model word and the fallback codes", {"Turbulence Model: kw compressibility.correction"},
               after + " solver:Turb.CompressCorrection=true solver:Turb.SGSLength=5 solver:Turb.FkMethod=3");
        // An unreadable distance refuses the whole line, so the mode "central.upwind" is not
        // stored either.
        addRow("shield whose distance is no number", {"Hybrid Shield: far ; central.upwind"}, after);
        addRow("shield 0.01 central.upwind", {"Hybrid Shield: 0.01 ; central.upwind"},
               after + " solver:Turb.GISWallDistanceShield=true solver:Turb.GISWallDistanceValue=0.01"
                       " solver:Turb.GISShield=1");
        addRow("blend ducros.4th sigma 0.65", {"Hybrid Blend: ducros.4th ; sigma_0: 0.65"},
               after + " solver:Numerical.HybridBlendFunction=2 solver:Numerical.HybridCentralOrder=1"
                       " solver:Numerical.HybridSigma0=0.65");
        // The global line stores a model, the fallback length 5 and the value 0.2. fk.gah shows no
        // FkMethod, since its code is the one the case starts with.
        const QString gah = after + " solver:Turb.TurbModel=2 solver:Turb.SGSLength=5 solver:Turb.FkValue=0.2";
        // A zone keeps only what differs from the solver: 0.5 against 0.2 and length 0 against 5.
        // Model and f_k method are the same and leave no entry.
        addRow("zone f_k against the global values",
               {"Turbulence Model: sst fk.gah 0.2", "Zone: wing ; Turbulence Model: sst sg.delta.max fk.gah 0.5"},
               gah + " wing:1D.FkValue=0.5 wing:1D.SGSLength=0");
        // Further text follows the number here, so no value is read, while the length scale on the
        // same line is still stored. In the row before, the number ends the line.
        addRow("zone f_k value that does not read",
               {"Turbulence Model: sst fk.gah 0.2", "Zone: wing ; Turbulence Model: sst fk.gah 0.5 sg.delta.max"},
               gah + " wing:1D.SGSLength=0");
        addRow("zone f_k value equal to the global one",
               {"Turbulence Model: sst fk.gah 0.2", "Zone: wing ; Turbulence Model: sst fk.const 0.2"},
               gah + " wing:1D.FkMethod=0");
        addRow("zone grid length scale", {"Zone: fin ; Turbulence Model: sst gl.delta.max"},
               after + " fin:1D.GridLengthScale=1");
        // The solver has distance 0.01 and shield 1. The wing repeats the distance and differs in
        // the shield, the tail the other way round, so each zone stores one value.
        addRow("zone shield equal to the global one is cleared",
               {"Hybrid Shield: 0.01 ; central.upwind", "Zone: wing ; Hybrid Shield: 0.01 ; subgrid.scale.filter",
                "Zone: tail ; Hybrid Shield: 0.02 ; central.upwind"},
               after + " solver:Turb.GISWallDistanceShield=true solver:Turb.GISWallDistanceValue=0.01"
                       " solver:Turb.GISShield=1 wing:1D.GISShield=2 tail:1D.GISWallDistanceValue=0.02");
        addRow("zone blend", {"Zone: tail ; Hybrid Blend: des.2nd ; sigma_0: 0.3"},
               after + " tail:1D.HybridBlendFunction=1 tail:1D.HybridSigma0=0.3");
        // "relic" belongs to the earlier import and "nosuch" to no zone at all; neither may
        // receive a change.
        addRow("old and unknown zones", {"Zone: relic ; Hybrid Blend: des.2nd", "Zone: nosuch ; Hybrid Blend: des.2nd"},
               after);
    }
    void equationSet() { readRow(QStringLiteral("## Equation Set"), &CNubraLogImport::readSolverEquationSet); }

    void files_data()
    {
        columns();
        // Overwriting is on by default, so the word leaves no entry of its own.
        addRow("save with overwrite", {"save.every.overwrite: 50 iterations"}, "solver:Steps.SaveEvery=50");
        // Here the amount is the default and stays silent, while the missing "overwrite" turns the
        // flag off.
        addRow("save without overwrite at the default", {"save.every: 100"}, "solver:Steps.SaveOverwrite=false");
        // With no number the line is dropped as a whole, and the overwrite flag is not touched.
        addRow("save whose value is no number", {"save.every: often"}, "");
        addRow("backup reads the last word", {"backup: 3 files"}, "");
        addRow("backup with the number last", {"backup: keep 3"}, "solver:Steps.BackupAmount=3");
        // The keyword is matched with its case, so the capital letter makes this an unknown line.
        addRow("Backup in another case", {"Backup: 3"}, "");
        addRow("chimera save", {"chimera: save -> run/connect.dat"}, "solver:Chimera.ChimeraSave=run/connect.dat");
        addRow("chimera load and save", {"chimera: load -> a.dat", "chimera: save -> b.dat"},
               "solver:Chimera.ChimeraLoad=a.dat solver:Chimera.ChimeraSave=b.dat");
        addRow("chimera without an arrow or a path", {"chimera: save b.dat", "chimera: save ->  "}, "");
        addRow("wall distance load", {"wall.distance: load -> wd"}, "solver:Chimera.WallDistanceLoad=wd");
        // The test for a save line wins over the one for the wall distance, so 20 is stored as the
        // interval and the path "wd" is ignored.
        addRow("a save. key holding wall.distance is a save line", {"save.wall.distance: 20 -> wd"},
               "solver:Steps.SaveEvery=20 solver:Steps.SaveOverwrite=false");
        addRow("the later line wins", {"backup: 3", "backup: 4"}, "solver:Steps.BackupAmount=4");
    }
    void files() { readRow(QStringLiteral("## Files & Folders"), &CNubraLogImport::readSolverIO); }

    void steps_data()
    {
        columns();
        const QString after = kStepsAfter;
        addRow("no section line", {}, after);
        addRow("iterations with a blank in the number", {"Iterations: 1 000"}, after + " solver:Steps.Iterations=1000");
        // 0 and -4 are refused and leave Iterations alone. Of the two Steps lines the later one
        // counts.
        addRow("iterations 0, negative and the default",
               {"Iterations: 0", "Iterations: -4", "Steps: 500", "Steps: 20"}, after + " solver:Steps.Steps=20");
        // The -6 matches the default drop, so just the switch is stored. In the next row -8 is
        // stored without its sign, as 8.
        addRow("residual drop at the default",
               {"Convergence criteria for virtual time: LOG(NS)@global < -6"}, after + " solver:Steps.UseNSResDrop=true");
        addRow("residual drop -8", {"Convergence criteria for virtual time: LOG(NS)@global < -8"},
               after + " solver:Steps.UseNSResDrop=true solver:Steps.NSResDrop=8");
        // A segment stores its length, not its last iteration, with both ends counted: 1 to 100
        // gives 100 and 100 to 300 gives 300 - 100 + 1 = 201. The CFL stored is the one at the
        // segment's end.
        addRow("mean-flow segments",
               {"CFL(MF):", "1 [1] -> 100 [10] linear", "100 [10] -> 300 [50] exponential"},
               after + " solver:CFL.List0.0.CFL=10 solver:CFL.List0.0.Growth=0 solver:CFL.List0.0.Iteration=100"
                       " solver:CFL.List0.1.CFL=50 solver:CFL.List0.1.Growth=1 solver:CFL.List0.1.Iteration=201");
        // "const" adds no segment, so the second line is still allowed to replace the initial 2.5
        // with 0.5. Once a segment exists, the 7 at the start of the third line changes nothing.
        // The lengths are 50 - 1 + 1 = 50 and 60 - 50 + 1 = 11.
        addRow("initial CFL from the lines before the first segment",
               {"CFL(MF):", "1 [2.5] -> 10 [3] const", "1 [0.5] -> 50 [5] tangential", "50 [7] -> 60 [8] linear"},
               after + " solver:CFL.InitialMFCFL=0.5 solver:CFL.List0.0.CFL=5 solver:CFL.List0.0.Growth=2"
                       " solver:CFL.List0.0.Iteration=50 solver:CFL.List0.1.CFL=8 solver:CFL.List0.1.Growth=0"
                       " solver:CFL.List0.1.Iteration=11");
        // The refused first line still ends at 40, so the next segment has 50 - 40 + 1 = 11
        // iterations. It becomes entry 0, as entries are numbered by what was stored.
        addRow("an unreadable CFL adds no segment but moves the start",
               {"CFL(MF):", "1 [1] -> 40 [x] linear", "40 [1] -> 50 [2] linear"},
               after + " solver:CFL.List0.0.CFL=2 solver:CFL.List0.0.Growth=0 solver:CFL.List0.0.Iteration=11");
        addRow("turbulence = CFL(MF)", {"CFL(TRB):", "CFL(TRB) = CFL(MF)"}, "solver:CFL.NeqCFL=2");
        // The two blocks are independent: turbulence gets mode 0 without a ramp, and the
        // non-equilibrium ramp goes to list 2 with its own initial CFL of 3.
        addRow("turbulence infinite, own non-equilibrium ramp",
               {"CFL(TRB):", "Infinite", "CFL(NEQ):", "1 [3] -> 20 [4] linear"},
               "solver:CFL.TurbCFL=0 solver:CFL.NeqCFL=2 solver:CFL.InitialNeqCFL=3 solver:CFL.List2.0.CFL=4"
               " solver:CFL.List2.0.Growth=0 solver:CFL.List2.0.Iteration=20");
        addRow("Infinite in the mean-flow block is ignored", {"CFL(MF):", "Infinite"}, after);
        // The steps line is read and does not close the block, so the segment after it still
        // counts for the mean flow.
        addRow("a steps line inside a block", {"CFL(MF):", "Steps: 7", "1 [1] -> 9 [2] linear"},
               after + " solver:Steps.Steps=7 solver:CFL.List0.0.CFL=2 solver:CFL.List0.0.Growth=0"
                       " solver:CFL.List0.0.Iteration=9");
        // Only the wing has a usable factor. -1 is refused, fin has no number and relic comes from
        // the earlier import.
        addRow("zone CFL factors", {"wing: cfl factor: 0.5", "tail: cfl factor -1", "fin: cfl factor", "relic: cfl factor 2"},
               after + " wing:1D.CFLFactor=0.5");
    }
    void steps() { readRow(QStringLiteral("## Step / Iteration"), &CNubraLogImport::readSolverStepsIterations); }

    // Starts from a case that already has a non-equilibrium ramp and mode 1. The section has no
    // such block, and the reading has to clear the old ramp and store mode 2, or ramps of an
    // earlier import would live on.
    void stepsReplaceTheRamps()
    {
        CGlobalLogCase simulation(++m_view);
        simulation->getSolver().setCFLList(2, {SCFL{GROWTH_TANH, 40, 9.0}});
        simulation->getSolver().setParameter(QStringLiteral("CFL.NeqCFL"), 0LL, 1LL);
        simulation.setSection(QStringLiteral("## Step / Iteration"), {"CFL(MF):", "1 [1] -> 100 [10] linear"});
        QVERIFY(CNubraLogImport(*simulation).readSolverStepsIterations());
        QCOMPARE(simulation->getSolver().getCFLList(2), QVector<SCFL>());
        // The fallback 1 differs from the expected 2, so a parameter that is missing altogether
        // fails here too.
        QCOMPARE(simulation->getSolver().getParameterInt(QStringLiteral("CFL.NeqCFL"), 1), 2);
        QCOMPARE(simulation->getSolver().getCFLList(0), QVector<SCFL>({SCFL{GROWTH_LINEAR, 100, 10.0}}));
    }

    void tricks_data()
    {
        columns();
        addRow("sor.mf with three words", {"sor.mf : 1.2"}, "solver:Numerical.MFSOR=1.2");
        // The colon is glued to the keyword, which leaves two words in place of three, and the
        // line is refused.
        addRow("sor.mf with two words", {"sor.mf: 1.2"}, "");
        addRow("sor.tu and sor.neq", {"sor.tu : 0.9", "sor.neq : 0.7"},
               "solver:Numerical.TurbSOR=0.9 solver:Numerical.NEQSOR=0.7");
        // These factors accept the colon with or without a blank before it, and blanks inside the
        // number are dropped, so "0 .5" reads as 0.5. The factor 1 equals the default and leaves
        // no entry.
        addRow("update factors", {"dq.mom.factor: 0.8", "dq.nrg.factor: 1", "dq.phi.factor : 0 .5"},
               "solver:Numerical.DeltaQMom=0.8 solver:Numerical.DeltaQPhi=0.5");
        // The line is claimed by its keyword before the search for cutoffs, so "p < 3" in it does
        // not set a pressure bound.
        addRow("an unreadable factor is no cutoff", {"dq.mss.factor: p < 3"}, "");
        // A cutoff is a pair of lower and upper bound, and 999999 marks the side that is not set.
        addRow("upper bound", {"p < 1e7"}, "solver:Cutoff.0=(999999,1e+07)");
        addRow("lower bound", {"T > 20"}, "solver:Cutoff.1=(20,999999)");
        addRow("both bounds", {"0 < cY < 1"}, "solver:Cutoff.5=(0,1)");
        addRow("both bounds with Default", {"Default < cY < 1"}, "solver:Cutoff.5=(999999,1)");
        // None of these stores half a result: a second operator, missing blanks, a third bound, an
        // unknown name and a lower bound that is no number each refuse the whole line.
        addRow("refused shapes", {"p < 3 > 2", "p<3", "0 < cY < 1 < 2", "q < 3", "x < cY < 1"}, "");
    }
    void tricks() { readRow(QStringLiteral("### Tricks"), &CNubraLogImport::readSolverTricks); }

    void mcg_data()
    {
        columns();
        // A recognized line in this section also sets the preset to 0, which is why nearly all
        // rows begin with it. An empty section leaves the preset alone, and "cantera.split"
        // chooses 7.
        const QString custom = QStringLiteral("solver:Vyre.MCGPreset=0");
        // The words are built from the option lists, so the rows follow a renamed entry. The index
        // used here is the code expected in the solver: entry 1 gives ChemicalKinetics=1.
        const QString kinetics = getChemicalKineticsDisplayNameList().value(1).toLower();
        const QString wilke = QStringLiteral("trns.") + getTransportModelNameList().value(1);
        const QString cantera = QStringLiteral("trns.") + getTransportModelNameList().value(2);
        const QString blottner = QStringLiteral("vis.") + getViscousModelNameList().value(1);
        addRow("an empty section changes nothing", {}, "");
        addRow("no chemical kinetics", {"No chemical kinetics"},
               custom + " solver:Vyre.DisableChemicalKinetics=true");
        // "cantera" in the brackets is a keyword and not a file, so no ReactionFile is stored,
        // unlike "air5.reac" in the next row.
        addRow("chemical mode with cantera", {QStringLiteral("Chem. mode (db): %1 (cantera)").arg(kinetics)},
               custom + " solver:Vyre.ChemicalKinetics=1");
        addRow("chemical mode with a file", {QStringLiteral("Chem. mode (db): %1 (air5.reac)").arg(kinetics)},
               custom + " solver:Vyre.ChemicalKinetics=1 solver:Vyre.ReactionFile=air5.reac");
        addRow("equilibrium constants", {"Eq. constants: Gupta", "Eq. constants: gupta"},
               custom + " solver:Vyre.ChemicalEquillibrium=3");
        addRow("thermal mode", {"Thermal mode: equilibrium"}, custom);
        addRow("thermal mode other", {"Thermal mode: two-temperature"}, custom + " solver:Vyre.ThermalRelaxation=1");
        // The transport model is already the default and leaves no entry; the brackets hold a
        // viscous model here. With the cantera model in the next row they hold a database file.
        addRow("transport wilke with blottner",
               {QStringLiteral("Transport (db): %1 (%2)").arg(wilke, blottner)},
               custom + " solver:Vyre.ViscousModel=1");
        addRow("transport cantera with a file", {QStringLiteral("Transport (db): %1 (gri30.yaml)").arg(cantera)},
               custom + " solver:Vyre.TransportModel=2 solver:Vyre.CanteraDBFile=gri30.yaml");
        addRow("mass diffusion Lewis", {"Mass diffusion: constant Lewis (0.9)"},
               custom + " solver:Vyre.MassDiffusion=0 solver:Vyre.MassDiffusionValue=0.9");
        // An unknown phrase leaves the diffusion model as it is, but the number in the brackets is
        // stored all the same.
        addRow("mass diffusion without a phrase", {"Mass diffusion: other (0.7)"},
               custom + " solver:Vyre.MassDiffusionValue=0.7");
        addRow("cantera split", {"Cantera (db): cantera.split (mech.yaml)"},
               "solver:Vyre.MCGPreset=7 solver:Vyre.CanteraDBFile=mech.yaml");
        addRow("cantera with neither word", {"Cantera (db): other (mech.yaml)"},
               custom + " solver:Vyre.CanteraDBFile=mech.yaml");
    }
    void mcg() { readRow(QStringLiteral("### Multi-Component Gas (MCG)"), &CNubraLogImport::readSolverMCG); }

    void output_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("noZoneImported");
        QTest::addColumn<QString>("expected");
        const QString ow = getNubraOutputOverwriteNameList().value(1);
        // The places begin at %2, and arg() fills the lowest numbers first, so name, place and
        // step land in %2, %3 and %4 in this order.
        const QString p3d = QStringLiteral("p3d: %2 ; %3 ; ") + ow + QStringLiteral(" ; 1 ; 1 ; %4");
        auto record = [p3d](const char* name, const char* where, const char* step) {
            return p3d.arg(QLatin1String(name), QLatin1String(where), QLatin1String(step));
        };
        // "1:end:5" is read as write-every code 2 with the amount 5, and entry 1 of the overwrite
        // names gives ow1.
        const QString every = QStringLiteral("every2/5 ow1");
        // All zones are written from 1 to their full size, so the three ranges collapse into one
        // default row with scope -1.
        QTest::newRow("every imported zone covered in nodes: the default row")
            << QStringList{record("field", "node", "1:end:5"), "zone: wing ; I=1,33 ; J=1,17 ; K=1,9",
                           "zone: tail ; I=1,10 ; J=1,20 ; K=1,1", "zone: fin ; I=1,5 ; J=1,5 ; K=1,5"}
            << false << "field nodes type0 " + every + " [] {-1:1,1,1-1,1,1:0}";
        // In cells a full direction ends one below the node count: 10 and 20 nodes give 9 and 19.
        // A direction with a single layer still ends at 1, not at 0.
        QTest::newRow("cells: 10 x 20 x 1 covered by 9, 19, 1")
            << QStringList{record("field", "cell", "1:end:5"), "zone: wing ; I=1,32 ; J=1,16 ; K=1,8",
                           "zone: tail ; I=1,9 ; J=1,19 ; K=1,1", "zone: fin ; I=1,4 ; J=1,4 ; K=1,4"}
            << false << "field cells type0 " + every + " [] {-1:1,1,1-1,1,1:0}";
        // One partial zone is enough to keep a row for each known zone. The wing is complete and
        // gets type 0; the tail stops at 5 of 10 and fin starts at 2, so both get type 2. The
        // unknown zone adds no row.
        QTest::newRow("one zone in full, one in part, a start at 2")
            << QStringList{record("part", "node", "start"), "zone: wing ; I=1,33 ; J=1,17 ; K=1,9",
                           "zone: tail ; I=1,5 ; J=1,20 ; K=1,1", "zone: fin ; I=2,5 ; J=1,5 ; K=1,5",
                           "zone: nosuch ; I=1,2 ; J=1,2 ; K=1,2"}
            << false
            << "part nodes type0 every1/1 ow1 [] {wing:1,1,1-33,17,9:0 tail:1,1,1-5,20,1:2 fin:2,1,1-5,5,5:2}";
        QTest::newRow("no zone in the import: the default row only")
            << QStringList{record("field", "node", "end"), "zone: wing ; I=1,2 ; J=1,2 ; K=1,2"} << true
            << "field nodes type0 every1/1 ow1 [] {-1:1,1,1-1,1,1:0}";
        // A record without zone lines keeps its file but has no data rows, and the second record
        // starts a new file.
        QTest::newRow("two records")
            << QStringList{record("a", "node", "none"), record("b", "cell", "none")} << false
            << "a nodes type0 every0/1 ow1 [] {} | b cells type0 every0/1 ow1 [] {}";
        QTest::newRow("no section: no file") << QStringList() << false << "";
    }

    void output()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, noZoneImported);
        QFETCH(QString, expected);
        CGlobalLogCase simulation(++m_view);
        // Fixes the tail at 10 x 20 x 1, the size that the ranges in the rows are measured
        // against.
        simulation.zone("tail")->setDimension(IVector3D(10, 20, 1));
        // Moving the offset up to the id of b3 leaves no zone that counts as imported, so the zone
        // line in that row finds nothing.
        if (noZoneImported)
            simulation->setItemIdOffset(simulation.item("b3")->getItemId());
        // A row without lines stands for a log without the section, which is not the same as an
        // empty section. The reader still has to return true.
        if (lines.isEmpty())
            simulation->setGlobalLogLineList({QStringLiteral("## Scheme")});
        else
            simulation.setSection(QStringLiteral("###### Out ######"), lines);
        QVERIFY(CNubraLogImport(*simulation).readSolverOutput());
        QCOMPARE(outputFiles(simulation), expected);
    }

    void outputParameters()
    {
        const QStringList& fileNames = getOutputParameterExtractedFileNames(TAMRIX_SOLVER_TALMO);
        const QStringList& names = getOutputParameterExtractedNames(TAMRIX_SOLVER_TALMO);
        // The two lists run in parallel: file name k belongs to parameter name k. Two entries are
        // needed for the swapped order below.
        QVERIFY(fileNames.size() >= 2 && names.size() == fileNames.size());
        CGlobalLogCase simulation(++m_view);
        simulation.setSection(QStringLiteral("###### Out ######"),
                              {"p3d: f ; node ; x ; 1 ; 1 ; end",
                               QStringLiteral("contain:%1,nosuch,%2").arg(fileNames.at(1), fileNames.at(0))});
        QVERIFY(CNubraLogImport(*simulation).readSolverOutput());
        // The parameters come in the order of the "contain" line, 1 before 0, and the unknown word
        // between them is dropped.
        QCOMPARE(simulation->getSolver().getOutputFileParameterList(0), QStringList({names.at(1), names.at(0)}));
    }

    void logs()
    {
        CGlobalLogCase simulation(++m_view);
        simulation.setSection(QStringLiteral("###### Out ######"),
                              {"log: convergence ; per.iter", "   items: ITIME@global ; RESMF@wing",
                               "log: forces ; per.step", "   items: ITIME@global"});
        const qint64 itemsBefore = simulation->getItemCount();
        QVERIFY(CNubraLogImport(*simulation).readSolverLogs());
        const CSolver& solver = simulation->getSolver();
        QCOMPARE(solver.getLogFileCount(), 2);
        QCOMPARE(solver.getLogFileName(0), QStringLiteral("convergence"));
        QCOMPARE(solver.getLogFileName(1), QStringLiteral("forces"));
        // Parameters and scopes are parallel lists. "ITIME@global ; RESMF@wing" splits into the
        // two names and into -1 and the wing's id.
        QCOMPARE(solver.getLogFileParameterList(0), QStringList({"ITIME", "RESMF"}));
        QCOMPARE(solver.getLogFileScopeIdList(0), QVector<qint64>({-1, simulation.item("wing")->getItemId()}));
        const QVector<CItem*> items = simulation->getItemList(ITEM_TYPE_LOG);
        QCOMPARE(simulation->getItemCount(), itemsBefore + 2);
        QCOMPARE(items.size(), 2);
        for (int k = 0; k < 2; ++k) {
            auto* log = dynamic_cast<CLogItem*>(items.at(k));
            QVERIFY(log);
            // Unlike the list from extractLogItemList(), these items are registered: each one
            // belongs to the simulation and is found again under its own id.
            QCOMPARE(log->getSimulationId(), simulation->getId());
            QCOMPARE(log->getLogName(), solver.getLogFileName(k));
            QCOMPARE(log->getLogEvery(), solver.getLogFileWriteEvery(k));
            QCOMPARE(simulation->getItem(log->getItemId(), 0), items.at(k));
        }
        QVERIFY(items.at(0)->getItemId() != items.at(1)->getItemId());
        // A second reading replaces the log files and adds items again.
        QVERIFY(CNubraLogImport(*simulation).readSolverLogs());
        // The solver's log files are replaced and stay at two, while the items are added to the
        // old ones: 2 + 2 = 4.
        QCOMPARE(solver.getLogFileCount(), 2);
        QCOMPARE(simulation->getItemList(ITEM_TYPE_LOG).size(), 4);
        // A missing section empties both lists and adds no item.
        simulation->setGlobalLogLineList({QStringLiteral("## Scheme")});
        // A log without the section is no error for either reader. The solver's lists are emptied,
        // but the four items stay in the simulation.
        QVERIFY(CNubraLogImport(*simulation).readSolverOutput());
        QVERIFY(CNubraLogImport(*simulation).readSolverLogs());
        QCOMPARE(solver.getOutputFileCount(), 0);
        QCOMPARE(solver.getLogFileCount(), 0);
        QCOMPARE(simulation->getItemList(ITEM_TYPE_LOG).size(), 4);
    }

    void multigrid_data()
    {
        columns();
        addRow("an empty section changes nothing", {}, "");
        addRow("levels 3 and 1", {"Levels: 3"}, "solver:Numerical.MultigridLevel=3");
        // Level 1 is the default and leaves no entry, and the text after the 4 does not disturb
        // the number.
        addRow("levels at the default", {"Levels: 1", "Init Cycle: 4 its", "Defect correction: 2"},
               "solver:Numerical.MultigridInitIterations=4 solver:Numerical.MultigridDefectIterations=2");
        addRow("main cycles with three numbers", {"Main Cycles: 1, 8, 2"},
               "solver:Numerical.MultigridFineToCoarseIterations=1 solver:Numerical.MultigridCoarsestIterations=8"
               " solver:Numerical.MultigridCoarseToFineIterations=2");
        // All three numbers have to be there and readable; otherwise none is stored.
        addRow("main cycles with two numbers", {"Main Cycles: 1, 8", "Main Cycles: 1, x, 2"}, "");
        // The log counts levels from 0 and the zone stores their number, so "~2" gives 3. A zone
        // without a suffix is at level 0 and gives 1.
        addRow("zone at level 2", {"zone wing~2"}, "wing:1D.MultigridLevel=3");
        addRow("zone at level 0, damping No", {"zone tail", "Damp: No damping"},
               "tail:1D.MultigridLevel=1 tail:1D.MultigridDamp=0");
        addRow("damping at level 0 other text", {"zone tail", "Damp: yes"},
               "tail:1D.MultigridLevel=1 tail:1D.MultigridDamp=1");
        // Damping is taken only from a zone's level 0, so this "Damp" line stores nothing.
        addRow("damping at level 1 is ignored", {"zone tail~1", "Damp: No"}, "tail:1D.MultigridLevel=2");
        addRow("coarsening at level 1", {"zone fin~1", "Coarsening: do.no.coarse.in.k"},
               "fin:1D.MultigridLevel=2 fin:1D.MultigridCoarse2_2=false");
        // The zone keeps the highest level seen: 3 from the first line stays, although the second
        // would give 2.
        addRow("a lower level does not lower the zone's", {"zone fin~2", "zone fin~1"}, "fin:1D.MultigridLevel=3");
        // Lines without a zone name belong to the zone named last. After "relic" and after the
        // unreadable "wing~x" there is no such zone, so the damping and coarsening lines must not
        // fall back to the tail.
        addRow("an unknown or old zone clears the current one",
               {"zone tail", "zone relic", "Damp: No", "Coarsening: do.no.coarse.in.i", "zone wing~x", "Damp: No"},
               "tail:1D.MultigridLevel=1");
    }
    void multigrid() { readRow(QStringLiteral("## Multigrid"), &CNubraLogImport::readSolverMultigrid); }

    void reference_data()
    {
        columns();
        addRow("velocity with blanks", {"Velocity: (10.0, 0.0, 0.0)"},
               "solver:Reference.DynamicPressureVelocity=(10,0,0)");
        // The first line has two components. The second has three, but without the blanks after
        // the commas, and is refused as well.
        addRow("velocity refused", {"Velocity: (10.0, 0.0)", "Velocity: (10.0,0.0,0.0)"}, "");
        addRow("area with a unit", {"Area: 2.5 m^2", "Moments About: 1 2 3"},
               "solver:Reference.RefArea=2.5 solver:Reference.RefPoint=(1,2,3)");
        addRow("the later line wins", {"Longitudinal length: 3", "Longitudinal length: 4"},
               "solver:Reference.ReynoldsLength=4");
    }
    void reference() { readRow(QStringLiteral("## Global Reference Values"), &CNubraLogImport::readSolverReferenceValues); }

    void referenceUnsetRemoves()
    {
        CGlobalLogCase simulation(++m_view);
        simulation->getSolver().setParameter(QStringLiteral("Reference.ReynoldsLength"), 3.0, CSolver::kNotSet);
        simulation.setSection(QStringLiteral("## Global Reference Values"), {"Longitudinal length: 999999"});
        // Makes the stored length of 3 the new starting point. Without it the comparison would
        // start from a case that never had the length, and its removal would not show.
        simulation.rebase();
        QVERIFY(CNubraLogImport(*simulation).readSolverReferenceValues());
        // The minus sign after the key marks a parameter that was removed, here because the log
        // gives the value for "not set".
        QCOMPARE(simulation.changes(), QStringLiteral("solver:Reference.ReynoldsLength-"));
    }

    void farfield_data()
    {
        columns();
        addRow("an empty section changes nothing", {}, "");
        // farfield() starts with entry 2, whose default is 0. A line in the section sets it back
        // to 0, which shows as a removed parameter even when the label is unknown.
        addRow("labels that match no row still set the entry", {"speed: 3"}, "solver:Flow.Entry-");
        // The pressure is the default and "warm" is no number, so only the Mach number is left as
        // a change.
        addRow("p at its default, mach 0.85", {"p: 101325 Pa", "mach: 0.85", "T: warm"},
               "solver:Flow.Entry- solver:Flow.Mach=0.85");
    }
    void farfield()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, expected);
        CGlobalLogCase simulation(++m_view);
        simulation->getSolver().setParameter(QStringLiteral("Flow.Entry"), 2LL, 0LL);
        simulation.rebase();
        simulation.setSection(QStringLiteral("## Far Field Conditions "), lines);
        QVERIFY(CNubraLogImport(*simulation).readSolverFarfieldConditions());
        QCOMPARE(simulation.changes(), expected);
    }

    void farfieldComponents_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("expected");
        QTest::newRow("N2 starred then O2") << QStringList{"cY: N2* O2", "76.7 % 23.3 %"} << "N2=76.7 O2=23.3 dominant N2";
        // Names and fractions are paired by position. Without a star the first name is dominant,
        // even though O2 has the smaller share here.
        QTest::newRow("no star: the first") << QStringList{"cY: O2 N2", "23.3 % 76.7 %"} << "O2=23.3 N2=76.7 dominant O2";
        QTest::newRow("the later star wins") << QStringList{"cY: N2* O2*", "70 30"} << "N2=70 O2=30 dominant O2";
        // One bad name refuses the whole pair of lines. N2 is not stored either, as the remaining
        // fractions would no longer describe the mixture; the next two rows do the same for a bad
        // number and a missing one.
        QTest::newRow("an unknown name") << QStringList{"cY: N2* Xx", "76.7 % 23.3 %"} << "unchanged";
        QTest::newRow("an unreadable fraction") << QStringList{"cY: N2* O2", "76.7 % x %"} << "unchanged";
        QTest::newRow("counts differ") << QStringList{"cY: N2* O2", "76.7 %"} << "unchanged";
        // No names and no numbers agree in count, so this is a valid empty mixture: every
        // component is switched off and none is dominant.
        QTest::newRow("empty: all off") << QStringList{"cY:", "% %"} << "dominant -1";
        QTest::newRow("as the last line") << QStringList{"cY: N2"} << "unchanged";
    }
    void farfieldComponents()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, expected);
        CGlobalLogCase simulation(++m_view);
        CSolver& solver = simulation->getSolver();
        const QStringList names = getComponentNameList();
        solver.resetComponents();
        // The case starts with a component other than N2 and O2 where AR is listed, so a reading
        // that was refused can be told from one that was stored.
        solver.setComponentActive(names.indexOf(QStringLiteral("AR")) >= 0 ? names.indexOf(QStringLiteral("AR")) : 0, true);
        auto describe = [&solver, &names]() {
            QStringList parts;
            for (qint64 id : solver.getActiveComponentList())
                parts << QStringLiteral("%1=%2").arg(names.at(int(id))).arg(solver.getComponentFraction(id));
            // A negative id means that no component is dominant and must not be used as an index
            // into the names.
            const qint64 dominant = solver.getDominantComponent();
            parts << QStringLiteral("dominant %1").arg(dominant < 0 ? QStringLiteral("-1") : names.at(int(dominant)));
            return parts.join(QLatin1Char(' '));
        };
        // The text for "unchanged" is taken from the case itself, so the rows need not know which
        // fraction the starting component has.
        const QString before = describe();
        simulation.setSection(QStringLiteral("## Far Field Conditions "), lines);
        QVERIFY(CNubraLogImport(*simulation).readSolverFarfieldConditions());
        QCOMPARE(describe(), expected == QLatin1String("unchanged") ? before : expected);
    }
};

} // namespace tst_globallogsettings

using tst_globallogsettings::TestGlobalLogSettings;

QTEST_MAIN(TestGlobalLogSettings)
#include "tst_globallogsettings.moc"
