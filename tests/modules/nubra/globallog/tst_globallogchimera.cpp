// The scheme, chimera and hole-cutting lines of a Nubra global log read back
// into a case: every stored change of the solver and of the zones, row by
// row, against zones and bodies that an earlier import left with the same
// log names; and the conflict warning in the registry's process output.
#include "modules/nubra/globallog/nubralogimport.h"
#include "modules/nubra/items/body.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "simulation/widgetmanager.h"
#include "support/globallogcase.h"
#include "support/logdump.h"
#include "support/nubracase.h"
#include "support/stubmainwindow.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

namespace tst_globallogchimera {

using namespace nubracase;

// Counts the terminal requests of the readers.
class CTerminalWindow : public CStubMainWindow
{
public:
    // Records the call and starts nothing. The hole-cutting test reads the counter to see whether
    // a message also asked for the terminal.
    void SlotTerminalRun() override { ++m_terminalRuns; }
    int m_terminalRuns = 0;
};

using globallogcase::CGlobalLogCase;
using globallogcase::sorted;

// What every scheme reading ends with when the section says nothing of
// them: no "uniform.dt", and the implicit method with B2.
const QString kSchemeAfter = QStringLiteral("solver:Numerical.Method=2 solver:Numerical.UniformDT=false");


// Each test builds its own simulation, feeds it log lines, runs one reader of CNubraLogImport and
// compares what changed. The private slots ending in _data supply the rows of the slot with the
// same name, and Qt Test runs that slot once per row, so a renamed slot must keep the pair
// matching.
class TestGlobalLogChimera : public QObject
{
    Q_OBJECT

    qint64 m_view = 400;

private slots:
    // Qt Test calls this once before the first test.
    void initTestCase()
    {
        // The list is shared by the whole process, so the extraction runs only while it is still
        // empty.
        if (getComponentNameList().isEmpty())
            ExtractVyreComponents();
    }

    // Each row holds the lines of the scheme section and the expected changes, written as
    // owner:key=value and separated by blanks. A setting that ends at its default does not show up
    // as a change, so a missing key in the expected text is part of the check.
    void scheme_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("expected");
        const QString after = kSchemeAfter;
        // The expected text is sorted here, so a row may name its changes in whatever order reads
        // best. The test compares it with changes() as it stands.
        auto row = [](const char* name, const QStringList& lines, const QString& expected) {
            QTest::newRow(name) << lines << sorted(expected);
        };
        // An empty section still yields two changes, because the closing steps of the reading do
        // not depend on a line being found.
        row("no section line", {}, after);
        // The letter picks the key: j leads to the key ending in 1. The next row shows that the
        // match is case-sensitive.
        row("T1 j", {"No virtual time step calculation in: j"},
            after + " solver:Numerical.ExcludedTimeStepCalculation1=true");
        row("T1 J in capitals", {"No virtual time step calculation in: J"}, after);
        // The shared ending is not used here, since uniform.dt takes away its UniformDT=false part
        // and leaves just the method.
        row("T2 uniform.dt removes the key", {"Dimensions: 3d, uniform.dt"}, "solver:Numerical.Method=2");
        row("T2 axisymmetric with a comma and an angle",
            {"Dimensions: axisymmetric, angle.deg = 5.0"},
            after + " solver:Numerical.AxisymmetricMode=true solver:Numerical.AxisymmetricAngleDeg=5");
        // The two kinds of value follow different rules. The second line lacks "axisymmetric", so
        // the flag set by the first is gone, and its uniform.dt counts. Its angle "x" is no
        // number, so 7.5 from the first line survives.
        row("T2 flags from the last line, angle from the last that reads",
            {"Dimensions: axisymmetric, angle.deg = 7.5", "Dimensions: uniform.dt, angle.deg = x"},
            "solver:Numerical.Method=2 solver:Numerical.AxisymmetricAngleDeg=7.5");
        row("T2 an angle that does not read stays unset", {"Dimensions: axisymmetric, angle.deg ="},
            after + " solver:Numerical.AxisymmetricMode=true");
        // The three letters become one number, digit by digit, with i as 1, j as 2 and k as 3: k;
        // j; i gives 321.
        row("T3 k; j; i", {"Sweeps: k; j; i"}, after + " solver:Numerical.SweepOrder=321");
        // The first line stores 321 and the second returns to the default order, so no key is left
        // over from the first.
        row("T3 i; j; k removes the key", {"Sweeps: k; j; i", "Sweeps: i; j; k"}, after);
        // A repeated letter, two letters, four letters and capitals are each refused as a whole,
        // and nothing is stored for a part that would have read.
        row("T3 refused forms", {"Sweeps: i; i; k", "Sweeps: i; j", "Sweeps: i; j; k; l", "Sweeps: I; J; K"}, after);
        // Method 2 is the implicit method with B2, which applies here because no line turns B2
        // off. The number after "sweeps" becomes the sub-iteration count.
        row("T4 ddadii with its count, then B2", {"MF/NS Scheme: ddadii sweeps 5"},
            "solver:Numerical.UniformDT=false solver:Numerical.ImplicitNumericalScheme=4 "
            "solver:Numerical.Method=2 solver:Numerical.SubIterAmount=5");
        row("T4 DDADII in capitals finds nothing", {"MF/NS Scheme: DDADII sweeps 5"}, after);
        // An explicit scheme stores its own key and method 0, so the closing step that brings in
        // B2 must leave it alone.
        row("T4 rk3 is explicit, no B2", {"MF/NS Scheme: rk3"},
            "solver:Numerical.UniformDT=false solver:Numerical.ExplicitNumericalScheme=1 solver:Numerical.Method=0");
        // The method does not appear because it stays at the value 1 the case starts with, the
        // implicit method without B2. The word lgs stores no scheme key either.
        row("T4 lgs with Not using b2 scheme after it", {"MF/NS Scheme: lgs", "Not using b2 scheme"},
            "solver:Numerical.UniformDT=false");
        // The B2 line works from either side of the scheme line. The reader therefore cannot
        // settle the method while it is still going through the lines.
        row("Not using b2 scheme before the scheme line", {"Not using b2 scheme", "MF/NS Scheme: pgs"},
            "solver:Numerical.UniformDT=false solver:Numerical.ImplicitNumericalScheme=0");
        row("T5 simple", {"Realizability: simple"}, after + " solver:Turb.RealizeRSM=1");
        row("T5 omin", {"Realizability: omin"}, after);
        // The "follows" form wins over the scheme word in front of it: ddadii alone would have
        // stored TurbScheme=4, as the next row shows.
        row("T6 follows MF/NS scheme", {"Turbulence Scheme: ddadii follows MF/NS scheme"}, after);
        // The count of the turbulence scheme goes to the same key as the count on the MF/NS line,
        // Numerical.SubIterAmount.
        row("T6 ddadii with its count", {"Turbulence Scheme: ddadii sweeps 3"},
            after + " solver:Turb.TurbScheme=4 solver:Numerical.SubIterAmount=3");
        row("T7 HLLC.Roe delta = 0.2", {"Convection RHS: HLLC.Roe delta = 0.2"},
            after + " solver:Numerical.ConvectionFlux=1 solver:Numerical.ConvectionFluxDelta=0.2");
        // The words after the scheme are taken two by two: "delta 0.1", "delta 0.3", "x delta",
        // and a lone "0.7". The second pair overwrites the first, and the third does not start
        // with "delta", so 0.7 is never reached as a value.
        row("T7 a later delta wins, an odd position is no pair",
            {"Convection RHS: ausm.up delta 0.1 delta 0.3 x delta 0.7"},
            after + " solver:Numerical.ConvectionFlux=2 solver:Numerical.ConvectionFluxDelta=0.3");
        row("T8 rossow.lowmach delta=0.5", {"Convection Jacs: rossow.lowmach delta = 0.5"},
            after + " solver:Numerical.ConvectionJacobian=7 solver:Numerical.ConvectionJacobianDelta=0.5");
        // One line feeds two rules. The word 2021 stores the Jacobian, and thin.layer stores both
        // diffusion keys, as it would on a diffusion line of its own.
        row("T9 2021, then the diffusion form on the same line",
            {"Turbulent Jacs: 2021 Diffusion Central-Differencing thin.layer"},
            after + " solver:Turb.ConvectionJacobian=0 solver:Turb.TurbLHS=1 solver:Turb.TurbRHS=0");
        row("T10 metrics", {"Diffusion Central-Differencing: metrics"}, after + " solver:Turb.TurbLHS=1");
        // The thin.layer line sets TurbLHS and TurbRHS, thin.metrics clears the two again, and the
        // unknown word does not bring them back or add anything.
        row("T10 thin.metrics removes both, an unknown word stores nothing",
            {"Diffusion Central-Differencing: thin.layer", "Diffusion Central-Differencing: thin.metrics",
             "Diffusion Central-Differencing: other"},
            after);
        row("T11 uw3.prim epsilon = 0.25", {"Order: uw3.prim epsilon = 0.25"},
            after + " solver:Numerical.SpatialOrderSubType=1 solver:Numerical.SpatialOrderEpsilon=0.25");
        row("T11 uw2", {"Order: uw2"}, after + " solver:Numerical.SpatialOrder=1");
        // The order 6 is stored, but the sub-type 2 equals the solver's default and so is no
        // change.
        row("T11 weno5.char: the sub-type 2 is the default", {"Order: weno5.char"},
            after + " solver:Numerical.SpatialOrder=6");
        row("T12 epsilon on a line of its own", {"Order epsilon = 0.5"},
            after + " solver:Numerical.SpatialOrderEpsilon=0.5");
        // Here vanalbada stores no limiter key, so the parameter is the only change beside the
        // usual ending.
        row("T13 vanalbada eps=0.3", {"Limiter: vanalbada eps=0.3"}, after + " solver:Numerical.LimiterParameter=0.3");
        row("T13 minmod eps= 0.3 with a blank", {"Limiter: minmod eps= 0.3"},
            after + " solver:Numerical.Limiter=3 solver:Numerical.LimiterParameter=0.3");
        // Without a blank, "minmod,eps=0.3" is a single word. It names no limiter and gives no
        // parameter, so neither key is stored.
        row("T13 the comma case", {"Limiter: minmod,eps=0.3"}, after);
        row("T14 and T15", {"Limiter for turbulence: koren", "Limiter for neq: mlp"},
            after + " solver:Turb.TurbLimiter=2 solver:Vyre.NeqLimiter=5");
        row("T16 MP5.Prim on a zone of the import", {"Zone: wing ; Order: MP5.Prim"},
            after + " wing:1D.SpatialOrder=5 wing:1D.SpatialOrderSubType=1");
        // The zone exists in the simulation under this log name, but it belongs to an earlier
        // import, and the reading must not touch it.
        row("T16 the zone of an earlier import", {"Zone: relic ; Order: MP5.Prim"}, after);
        row("T16 without Order:", {"Zone: wing ; MP5.Prim"}, after);
        // The solver gets order 5 with sub-type 1. The wing zone gets the same pair, which is
        // cleared as redundant. The tail zone gets 6 with 2 and keeps both, the sub-type included,
        // because the solver now has 1.
        row("post-pass clears orders equal to the solver's",
            {"Order: mp5.prim", "Zone: wing ; Order: MP5.Prim", "Zone: tail ; Order: WENO5.Char"},
            after + " solver:Numerical.SpatialOrder=5 solver:Numerical.SpatialOrderSubType=1 "
                    "tail:1D.SpatialOrder=6 tail:1D.SpatialOrderSubType=2");
    }

    void scheme()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, expected);
        // The view number goes up for each case, so no two simulations of this test class are
        // built with the same one.
        CGlobalLogCase simulation(++m_view);
        simulation.setSection(QStringLiteral("## Scheme ####"), lines);
        // The reader reports success for refused or unknown words too; only the comparison of the
        // changes shows what was accepted.
        QVERIFY(CNubraLogImport(*simulation).readSolverScheme());
        QCOMPARE(simulation.changes(), expected);
    }

    // The log has no scheme heading at all, and the reading must still succeed, drop old values
    // and run its closing steps.
    void schemeSectionMissing()
    {
        CGlobalLogCase simulation(++m_view);
        // These values stand for the state before the reading: an angle that the log does not
        // mention, one zone order equal to the solver's and one that differs.
        simulation->getSolver().setParameter(QStringLiteral("Numerical.AxisymmetricAngleDeg"), 4.0, 999999.0);
        simulation.zone("tail")->setSpatialOrder(2);
        simulation.zone("fin")->setSpatialOrder(5);
        simulation->setGlobalLogLineList({QStringLiteral("# Execution H-hour: 2026-12-19 07:30:00")});
        QVERIFY(CNubraLogImport(*simulation).readSolverScheme());
        // The angle key goes (the default read back), the method 1 becomes
        // 2, tail's order equal to the solver's default 2 is cleared, fin's 5
        // stays.
        QCOMPARE(simulation->getSolver().getParameterDouble("Numerical.AxisymmetricAngleDeg", -1.0), -1.0);
        QCOMPARE(simulation->getSolver().getMethod(), 2LL);
        // After its own order is cleared the zone reads 3 and not the solver's 2, so the getter
        // does not pass on the solver's value.
        QCOMPARE(simulation.zone("tail")->getSpatialOrder(), 3LL);
        QCOMPARE(simulation.zone("fin")->getSpatialOrder(), 5LL);
        // The fallback is true, so a result of false proves that a value was stored.
        QCOMPARE(simulation->getSolver().getParameterBool("Numerical.UniformDT", true), false);
    }

    // Without the module's pruning (the batch state) the word finds its
    // code; the pruned lists are the other test executable's.
    void convectionFluxOfTheBatchState()
    {
        CGlobalLogCase simulation(++m_view);
        simulation.setSection(QStringLiteral("## Scheme ####"), {QStringLiteral("Convection RHS: ausm.jcam13")});
        QVERIFY(CNubraLogImport(*simulation).readSolverScheme());
        QCOMPARE(simulation->getSolver().getConvectionFlux(), 4LL);
    }

    // The rows are built like those of the scheme, with one change put in front of each: the
    // minimization priority 5, which the reading stores whatever the section says.
    void chimera_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("expected");
        const QString always = QStringLiteral("solver:Chimera.MinimizationPriority=5 ");
        auto row = [&always](const char* name, const QStringList& lines, const QString& expected) {
            QTest::newRow(name) << lines << sorted(always + expected);
        };
        row("no line", {}, "");
        // A zone line switches the target of the lines after it. The first "minimum" goes to the
        // solver, the second to the wing zone.
        row("minimum 3 solver-wide and in a zone block", {"minimum: 3", "zone: wing", "minimum: 3"},
            "solver:Chimera.MinInterpPoints=3 wing:1D.MinInterpPoints=3");
        row("minimum no is the default", {"minimum: no"}, "");
        // A value that is no number is skipped and does not reset the 2 read before it.
        row("layers, a non-number", {"layers: 2", "layers: x"}, "solver:Chimera.Layers=2");
        // The word "maybe" switches the inner interpolation on just as "yes" does for the others,
        // while "no" for the freestream adds no change.
        row("yes/no rows", {"allow.1st: yes", "allow.inner.interpolation: maybe", "allow.freestream.interpolation: no",
                            "allow.unhandled.interpolation: yes", "disable.interpolation: yes",
                            "auto.overlap.minimization: yes", "detect: yes"},
            "solver:Chimera.AllowSingleLayer=true solver:Chimera.AllowInnerInterp=true "
            "solver:Chimera.AllowUnhandledInterpolation=true solver:Chimera.DisableInterpolation=true "
            "solver:Chimera.AutoOverlap=true solver:Chimera.BCDetect=true");
        // Nine lines give eight changes: the max.diag value 1 leaves SuitabilityValue2 unchanged.
        // The zone block row below uses 3 for it, and there it does show.
        row("integer and real rows",
            {"auto.leaf.size: 5", "auto.length.tolerance: 0.25", "auto.angle.tolerance.deg: 12",
             "auto.suitability.distance: 0.5", "auto.suitability.volume: 2", "auto.suitability.max.diag: 1",
             "auto.suitability.min.diag: 3", "auto.suitability.live: 4", "auto.suitability.constant: 6"},
            "solver:Chimera.LeafSize=5 solver:Chimera.SurfaceDistanceTolerance=0.25 "
            "solver:Chimera.SurfaceAngleTolerance=12 solver:Chimera.SuitabilityValue0=0.5 "
            "solver:Chimera.SuitabilityValue1=2 solver:Chimera.SuitabilityValue3=3 "
            "solver:Chimera.SuitabilityValue4=4 solver:Chimera.SuitabilityValue5=6");
        row("word rows in lower case", {"forceoverlap: auto.force.index", "interpolationtype: Shepard1",
                                        "interpolationtype: shepard2"},
            "solver:Chimera.SurfacePriority=2 solver:Chimera.Interpolation=1");
        // The word rows share one set of words. The word "tight" has the code 3 from the surface
        // cut and lands as 3 in the surface priority; auto.force.priority likewise lands as 3 in
        // the interpolation type.
        row("any option word on any word row", {"forceoverlap: tight", "interpolationtype: auto.force.priority"},
            "solver:Chimera.SurfacePriority=3 solver:Chimera.Interpolation=3");
        // The values are chosen to differ from the defaults, so that each line leaves a change. A
        // key that went to the solver by mistake would show up with the solver prefix.
        row("every keyword row in a zone block",
            {"zone: tail", "minimum: 2", "layers: 3", "allow.1st: yes", "allow.inner.interpolation: yes",
             "allow.freestream.interpolation: yes", "allow.unhandled.interpolation: yes", "disable.interpolation: yes",
             "interpolationtype: microsphere1", "surface.cut: tight", "auto.overlap.minimization: yes",
             "auto.leaf.size: 4", "auto.length.tolerance: 0.5", "auto.angle.tolerance.deg: 10",
             "auto.suitability.distance: 1", "auto.suitability.volume: 2", "auto.suitability.max.diag: 3",
             "auto.suitability.min.diag: 4", "auto.suitability.live: 5", "auto.suitability.constant: 6",
             "forceoverlap: auto.force.surface", "detect: yes"},
            "tail:1D.MinInterpPoints=2 tail:1D.Layers=3 tail:1D.AllowSingleLayer=true tail:1D.AllowInnerInterp=true "
            "tail:1D.AllowFSInterp=true tail:1D.AllowUnhandledInterpolation=true tail:1D.DisableInterpolation=true "
            "tail:1D.Interpolation=2 tail:1D.SurfaceCut=3 tail:1D.AutoOverlap=true tail:1D.LeafSize=4 "
            "tail:1D.SurfaceDistanceTolerance=0.5 tail:1D.SurfaceAngleTolerance=10 tail:1D.SuitabilityValue0=1 "
            "tail:1D.SuitabilityValue1=2 tail:1D.SuitabilityValue2=3 tail:1D.SuitabilityValue3=4 "
            "tail:1D.SuitabilityValue4=5 tail:1D.SuitabilityValue5=6 tail:1D.SurfacePriority=1 tail:1D.BCDetect=true");
        row("surface.cut far is the default, solver-wide and in a zone",
            {"surface.cut: far", "zone: wing", "surface.cut: far"}, "");
        // The zone's 2 equals the solver's 2, so it is cleared as redundant and only the solver's
        // value remains.
        row("surface cut near and near: the zone is reset",
            {"surface.cut: near", "zone: wing", "surface.cut: near"}, "solver:Chimera.SurfaceCut=2");
        // The solver has 3 and the zone 2, so the zone's value says something of its own and
        // stays.
        row("surface cut tight and near: the zone keeps 2",
            {"surface.cut: tight", "zone: wing", "surface.cut: near"},
            "solver:Chimera.SurfaceCut=3 wing:1D.SurfaceCut=2");
        row("rule 6 tri.linear", {"tri.linear: yes"}, "solver:Chimera.Trilinear=1");
        row("rule 6 tri.linear.or.logical", {"tri.linear.or.logical: yes"}, "solver:Chimera.Trilinear=2");
        row("rule 6 tri.linear no", {"tri.linear: no"}, "");
        row("rule 7 cutting algorithms", {"autoalgorithm: auto.alg.front"}, "solver:Chimera.CuttingAlgorithm=1");
        // The unknown word leaves the earlier choice in place. The 0 is listed, so it is a stored
        // value and not the default.
        row("rule 7 global, then an unknown word", {"autoalgorithm: auto.alg.global", "autoalgorithm: other"},
            "solver:Chimera.CuttingAlgorithm=0");
        row("rule 8 exact", {"walldistance: exact.distance"}, "solver:Chimera.ExactWallDistance=true");
        row("rule 8 other", {"walldistance: approximate"}, "");
        row("rule 9 auto.logical.interpolation", {"auto.logical.interpolation: yes"}, "solver:Chimera.AutoLogi=true");
        // The key is the reverse of the word. A "yes" stores false, which equals the default and
        // is no change; a "no" stores true, as the next row shows.
        row("rule 10 yes stores false", {"auto.force.overlapping: yes"}, "");
        row("rule 10 no stores true", {"auto.force.overlapping: no"}, "solver:Chimera.AutoForce=true");
        // Match counts 1 and differ counts 2, and the two add up to 3. The next row swaps the
        // lines and expects the same, so neither line may overwrite the other.
        row("enclave match then differ", {"auto.enclave.match: yes", "auto.enclave.differ: yes"},
            "solver:Chimera.AutoEnclave=3");
        row("enclave differ then match", {"auto.enclave.differ: yes", "auto.enclave.match: yes"},
            "solver:Chimera.AutoEnclave=3");
        row("enclave match no", {"auto.enclave.match: no"}, "");
        row("enclave differ alone", {"auto.enclave.differ: yes"}, "solver:Chimera.AutoEnclave=2");
        // These rules write to the solver even inside a zone block. The "minimum" line belongs to
        // the block's zone; as that zone is unknown, its value is dropped and does not fall back
        // to the solver.
        row("rules 6 to 12 inside a block of an unknown zone",
            {"zone: ghost", "tri.linear: yes", "minimum: 4", "auto.enclave.match: yes"},
            "solver:Chimera.Trilinear=1 solver:Chimera.AutoEnclave=1");
        // Both lines name the same range, one with blanks around the dash and one without. The
        // second must find the envelope of the first and change its usage to 2, not add another.
        row("kill then revive leaves one envelope with usage 2",
            {"zone: wing", "kill: [1,1,1 - 33,17,5]", "revive: [1,1,1-33,17,5]"},
            "wing:Envelope.1.KEnd=5 wing:Envelope.1.Usage=2");
        // In turn: an index below 1, an upper corner with two numbers, a start of 2 beyond the end
        // of 1, an end of 34 where the row above accepts 33, and a letter in place of a number.
        row("refused envelope ranges",
            {"zone: wing", "kill: [0,1,1 - 33,17,5]", "kill: [1,1,1 - 33,17]", "kill: [2,1,1 - 1,17,5]",
             "kill: [1,1,1 - 34,17,5]", "kill: [1,1,x - 3,3,3]"},
            "");
        // The names are split at the semicolons with or without blanks around them, and the
        // unknown zone is passed over without losing its neighbours.
        row("surface cut towards zones and no interpolation",
            {"zone: wing", "surface.cut.tight: tail ; fin; ghost", "do.not.interpolate.from: fin"},
            "wing:2D.SurfaceCut.tail.Data=3 wing:2D.SurfaceCut.fin.Data=3 wing:2D.InterpolationPriority.fin.Data=0");
        // These three kinds of line have no solver-wide meaning, so without a zone they have no
        // target.
        row("zone lines before any zone change nothing",
            {"kill: [1,1,1 - 2,2,2]", "surface.cut.near: tail", "do.not.interpolate.from: fin"}, "");
        // A line with a second colon is refused as a whole; the 3 is not taken from it.
        row("three fields", {"minimum: 3: 4"}, "");
        row("the zone's name ends at the first blank", {"zone: tail extra words", "layers: 4"},
            "tail:1D.Layers=4");
        row("a zone of an earlier import only", {"zone: relic", "layers: 4", "minimum: 2"}, "");
    }

    void chimera()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, expected);
        CGlobalLogCase simulation(++m_view);
        simulation.setSection(QStringLiteral("## Chimera ####"), lines);
        QVERIFY(CNubraLogImport(*simulation).readSolverChimera());
        QCOMPARE(simulation.changes(), expected);
    }

    void chimeraSectionMissing()
    {
        CGlobalLogCase simulation(++m_view);
        // The value is set directly and the log does not mention it, so it can only go if the
        // reading resets it.
        simulation->getSolver().setParameter(QStringLiteral("Chimera.AutoEnclave"), 3LL, 0LL);
        simulation->setGlobalLogLineList({QStringLiteral("# Execution H-hour: 2026-12-19 07:30:00")});
        QVERIFY(CNubraLogImport(*simulation).readSolverChimera());
        QCOMPARE(simulation.changes(), QStringLiteral("solver:Chimera.MinimizationPriority=5"));
        // The enclave value set before the reading is removed.
        QCOMPARE(simulation->getSolver().getParameterInt("Chimera.AutoEnclave", -1), -1LL);
    }

    // "### Chimera #####" before "## Chimera": the body section is the one
    // read; after it, the chimera section is.
    void chimeraHeadingOrders_data()
    {
        QTest::addColumn<bool>("bodySectionFirst");
        QTest::newRow("body section first") << true;
        QTest::newRow("chimera section first") << false;
    }
    void chimeraHeadingOrders()
    {
        QFETCH(bool, bodySectionFirst);
        CGlobalLogCase simulation(++m_view);
        // The text "## Chimera" is also found inside "### Chimera", from its second character on.
        // Whichever of the two headings comes first therefore decides which section is read.
        const QStringList bodies{"### Chimera #####", "# body: b1", "# zone: wing", "#############"};
        const QStringList chimera{"## Chimera ####", "# zone: tail", "#   layers: 4", "#############"};
        QStringList kept{QStringLiteral("# Execution H-hour: 2026-12-19 07:30:00")};
        kept << (bodySectionFirst ? bodies + chimera : chimera + bodies);
        // A second chimera section closes the log in both orders. The layers of fin are in neither
        // expected text, so reading stops after the first section found.
        kept << "## Chimera again" << "# zone: fin" << "#   layers: 5" << "#############";
        simulation->setGlobalLogLineList(kept);
        QVERIFY(CNubraLogImport(*simulation).readSolverChimera());
        QCOMPARE(simulation.changes(), sorted(QStringLiteral("solver:Chimera.MinimizationPriority=5 ") +
                                              (bodySectionFirst ? QString() : QStringLiteral("tail:1D.Layers=4"))));
    }

    // A third column holds the warning the row should produce; an empty text means that none may
    // be sent.
    void holeCutting_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("message");
        // The texts are compared character by character. This one has a blank after "WARNING:" and
        // the next one has none, and both must stay so.
        const QString first = QStringLiteral(
            "WARNING: Conflict detected in Zone %1: one rule uses 'all.bodies' or 'all.zones', while the other "
            "contains also values.");
        const QString second = QStringLiteral(
            "WARNING:Conflict detected in Zone %1: '%2' appear in both 'do.not.cut.me.with' and 'entity cut by'.");
        auto row = [](const char* name, const QStringList& lines, const QString& expected, const QString& message) {
            QTest::newRow(name) << lines << sorted(expected) << message;
        };
        row("all.bodies", {"zone: wing", "do.not.cut.me.with: all.bodies"}, "wing:1D.CutByBodies=false", "");
        row("all.zones", {"zone: wing", "do.not.cut.me.with: all.zones"}, "wing:1D.CutByBodies=false", "");
        // Blanks inside a name are dropped, so "b 2" finds the body b2. The zone's name and the
        // unknown name make nothing exclusive.
        row("two bodies and a zone's name", {"zone: wing", "do.not.cut.me.with: b1 ; b 2 ; tail ; ghost"},
            "wing:2D.ExclusiveBodies.b1.Data=true wing:2D.ExclusiveBodies.b2.Data=true", "");
        // This line works by exclusion: the case has the bodies b1, b2 and b3, and those not named
        // as cutting the zone become exclusive.
        row("cut by one of three bodies", {"zone: wing", "entity cut by: b2"},
            "wing:2D.ExclusiveBodies.b1.Data=true wing:2D.ExclusiveBodies.b3.Data=true", "");
        // An empty list is not the same as a missing line: no body may cut the zone, so all three
        // become exclusive.
        row("cut by no entity makes every body exclusive", {"zone: wing", "entity cut by:"},
            "wing:2D.ExclusiveBodies.b1.Data=true wing:2D.ExclusiveBodies.b2.Data=true "
            "wing:2D.ExclusiveBodies.b3.Data=true",
            "");
        row("cut by all.bodies changes nothing", {"zone: wing", "entity cut by: all.bodies"}, "", "");
        // All three bodies are named as cutting, so none is left to become exclusive, and just the
        // flag of the first line is stored. The contradiction is reported but does not undo it.
        row("all against a body: the first message",
            {"zone: wing", "do.not.cut.me.with: all.bodies", "entity cut by: b1 ; b2 ; b3"},
            "wing:1D.CutByBodies=false", first.arg("wing"));
        // The first line makes b2 exclusive and the second adds b1, the one body it does not name.
        // As b2 stands in both lines, it is the one reported.
        row("B in both: the second message naming B",
            {"zone: tail", "do.not.cut.me.with: b2", "entity cut by: b2; b3"},
            "tail:2D.ExclusiveBodies.b1.Data=true tail:2D.ExclusiveBodies.b2.Data=true",
            second.arg("tail", "b2"));
        // Both lines name b3 first, yet the message names b2: the order of the entities counts,
        // not the order in the log.
        row("two shared bodies: the first in the entity list",
            {"zone: tail", "do.not.cut.me.with: b3 ; b2", "entity cut by: b3 ; b2"},
            "tail:2D.ExclusiveBodies.b1.Data=true tail:2D.ExclusiveBodies.b2.Data=true "
            "tail:2D.ExclusiveBodies.b3.Data=true",
            second.arg("tail", "b2"));
        row("all in both lines: the first message",
            {"zone: wing", "do.not.cut.me.with: all.bodies", "entity cut by: all.zones"}, "wing:1D.CutByBodies=false",
            first.arg("wing"));
        // Both zones conflict and both keep their changes, but one message is sent. It names wing
        // although fin comes first in the log, so the order of the zones decides here too.
        row("two conflicts: only the lower zone",
            {"zone: fin", "do.not.cut.me.with: b1", "entity cut by: b1", "zone: wing",
             "do.not.cut.me.with: all.bodies", "entity cut by: b1"},
            "fin:2D.ExclusiveBodies.b1.Data=true fin:2D.ExclusiveBodies.b2.Data=true "
            "fin:2D.ExclusiveBodies.b3.Data=true wing:1D.CutByBodies=false wing:2D.ExclusiveBodies.b2.Data=true "
            "wing:2D.ExclusiveBodies.b3.Data=true",
            first.arg("wing"));
        row("a cut-by line before the first zone line", {"entity cut by: b1", "zone: wing"}, "", "");
        // On this reader's zone line a semicolon ends the name as well as a blank does, so "tail;
        // more" still opens the block of tail.
        row("the zone's name before a blank or a ;",
            {"zone: wing extra", "do.not.cut.me.with: b1", "zone: tail; more", "do.not.cut.me.with: b3"},
            "wing:2D.ExclusiveBodies.b1.Data=true tail:2D.ExclusiveBodies.b3.Data=true", "");
        row("a zone line with a blank before the colon opens no block",
            {"zone : wing", "do.not.cut.me.with: b1"}, "", "");
        row("an earlier import's zone", {"zone: relic", "do.not.cut.me.with: all.bodies"}, "", "");
    }

    void holeCutting()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, expected);
        QFETCH(QString, message);
        CTerminalWindow window;
        // The reader sends its message only while a main window is registered, so the counting
        // window takes that place for the call.
        WidgetManager()->addWidget(&window, WIDGET_MAIN_WINDOW);
        CGlobalLogCase simulation(++m_view);
        simulation.setSection(QStringLiteral("## Chimera ####"), lines);
        // The spy is created after the section is set, so that it counts signals of the reading
        // alone.
        QSignalSpy spy(SimulationManager(), SIGNAL(SignalSimulationProcessDataChanged(qint64)));
        const bool read = CNubraLogImport(*simulation).readSolverHoleCutting();
        // The window is a local object, and a failing check returns from the function at once. It
        // is taken out of the registry before the first check, so that no pointer to it outlives
        // it.
        WidgetManager()->removeWidget(&window);
        QVERIFY(read);
        QCOMPARE(simulation.changes(), expected);
        const QStringList output = SimulationManager()->getSimulationProcessOutput(simulation->getId());
        QCOMPARE(output, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(spy.count(), message.isEmpty() ? 0 : 1);
        // The spy's first entry exists only if a signal came, hence the guard. The signal must
        // carry the id of this simulation.
        if (!message.isEmpty())
            QCOMPARE(spy.first().first().toLongLong(), simulation->getId());
        QCOMPARE(window.m_terminalRuns, message.isEmpty() ? 0 : 1);
    }

    // A body named as a zone is the body on both kinds of line: the zone is
    // never made one of another zone's exclusive bodies.
    void holeCuttingBodyNamedAsAZone()
    {
        CGlobalLogCase simulation(++m_view);
        dynamic_cast<CNubraItem*>(simulation.item(QStringLiteral("b3")))->setAnalyzeName(QStringLiteral("tail"));
        // The new name is part of the setup, so the comparison has to start after it; otherwise
        // the rename itself would count as a change.
        simulation.rebase();
        simulation.setSection(QStringLiteral("## Chimera ####"),
                              {"zone: wing", "entity cut by: b2", "zone: fin", "do.not.cut.me.with: tail"});
        QVERIFY(CNubraLogImport(*simulation).readSolverHoleCutting());
        // The changes still call the body b3, although the log knows it as tail. For wing, b2 is
        // the cutting body, which leaves b1 and b3; for fin, "tail" leads to b3.
        QCOMPARE(simulation.changes(), sorted(QStringLiteral("wing:2D.ExclusiveBodies.b1.Data=true "
                                                             "wing:2D.ExclusiveBodies.b3.Data=true "
                                                             "fin:2D.ExclusiveBodies.b3.Data=true")));
    }

    // Without a main window no line is sent; a simulation that the registry
    // does not hold gets none either.
    void holeCuttingSendsNothing()
    {
        // These lines contradict each other on purpose: with a window and a registered simulation
        // they would produce the first message.
        const QStringList lines{"zone: wing", "do.not.cut.me.with: all.bodies", "entity cut by: b1"};
        {
            // No window is registered in this block, and its simulation is gone before the second
            // half begins.
            CGlobalLogCase simulation(++m_view);
            simulation.setSection(QStringLiteral("## Chimera ####"), lines);
            QSignalSpy spy(SimulationManager(), SIGNAL(SignalSimulationProcessDataChanged(qint64)));
            QVERIFY(CNubraLogImport(*simulation).readSolverHoleCutting());
            QCOMPARE(spy.count(), 0);
            QCOMPARE(SimulationManager()->getSimulationProcessOutput(simulation->getId()), QStringList());
            // The setting is stored all the same, so only the message depends on the window.
            QCOMPARE(simulation.zone("wing")->getCutByBodies(), false);
        }
        CTerminalWindow window;
        WidgetManager()->addWidget(&window, WIDGET_MAIN_WINDOW);
        // This simulation is made directly and not through the registry, so it is the missing
        // entry that keeps the message back, since a window is now present.
        CNubraSimulation loose;
        CZone* zone = createItem<CZone>(&loose, 0, QStringLiteral("wing"));
        zone->setAnalyzeName(QStringLiteral("wing"));
        CBody* body = createItem<CBody>(&loose, 1, QStringLiteral("b1"));
        body->setAnalyzeName(QStringLiteral("b1"));
        // The section is written by hand, with the "# " in front of each line. No closing line
        // follows, so the section ends with the log.
        QStringList kept{QStringLiteral("## Chimera ####")};
        for (const QString& line : lines)
            kept << QStringLiteral("# ") + line;
        loose.setGlobalLogLineList(kept);
        QSignalSpy spy(SimulationManager(), SIGNAL(SignalSimulationProcessDataChanged(qint64)));
        QVERIFY(CNubraLogImport(loose).readSolverHoleCutting());
        WidgetManager()->removeWidget(&window);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(zone->getCutByBodies(), false);
    }
};

} // namespace tst_globallogchimera

using tst_globallogchimera::TestGlobalLogChimera;

// Supplies the main function of this test program. The .moc file is included after it because the
// class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestGlobalLogChimera)
#include "tst_globallogchimera.moc"
