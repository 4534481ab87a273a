// The solver section of the Nubra input file written from seeded random
// settings, in and out of their ranges, and read back by an independent
// Python reader (read_solver_section.py) that knows only the file's line
// forms; and the section of a process whose species list was never read.
#include "modules/nubra/solver/inputfiletext.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/solver/solver.h"
#include "simulation/support/recordingdocumentgui.h"
#include "simulation/support/testsimulation.h"
#include "support/peers.h"

#include "core/debugger.h"
#include "core/dvector3d.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

// Draws random settings for 400 solvers, exports the input file of each and stores it in a
// temporary folder as a text file beside a JSON description of what was set. Three stored
// reference texts and a table of formatted numbers join them, and one run of a Python script over
// the folder decides whether everything reads back. All draws for the cases come from one seeded
// generator, so the order of the draws is part of what a seed means. A separate test exports a
// solver while the species list is still empty; it has to come first, because the random test
// fills that list for the rest of the process.
enum class Kind { Int, Real, Bool };

// A setting the generator varies: integers and reals draw mostly from
// [low, high] (for a choice: its values and a few beyond on both sides),
// sometimes from far outside.
struct SKey
{
    // Serves both as the parameter name given to the solver and as the key in the JSON
    // description.
    const char* key;
    Kind kind;
    // The limits are doubles for all kinds: an Int row casts them to qint64 and includes both
    // ends, and a Bool row ignores them, since randomCase tosses a coin instead.
    double low;
    double high;
};

// randomCase walks this table from top to bottom and draws as it goes, so adding, removing or
// moving a row changes the values that a given seed produces for the rows after it and for all
// later cases.
const SKey kKeys[] = {
    {"Exec.DetectTolerance", Kind::Real, 1e-12, 1e-3},
    {"Exec.ChimeraTolerance", Kind::Real, 1e-12, 1e-3},
    {"Exec.BCDetect", Kind::Int, -2, 6},
    {"Exec.WallFunction", Kind::Int, -2, 6},
    {"Exec.ThreadLimit", Kind::Int, -2, 64},
    {"Flow.Pressure", Kind::Real, 1000, 200000},
    {"Flow.Temperature", Kind::Real, 150, 400},
    {"Flow.R", Kind::Real, 200, 400},
    {"Flow.Gamma", Kind::Real, 1.1, 1.7},
    {"Flow.Velocity", Kind::Real, 0, 400},
    {"Flow.Entry", Kind::Int, -2, 6},
    {"Flow.Alpha", Kind::Real, -30, 30},
    {"Flow.Beta", Kind::Real, -30, 30},
    {"Flow.Mach", Kind::Real, 0, 5},
    {"Flow.UVW0", Kind::Real, -300, 300},
    {"Flow.UVW1", Kind::Real, -300, 300},
    {"Flow.UVW2", Kind::Real, -300, 300},
    {"Flow.SolveGas", Kind::Bool, 0, 1},
    {"Flow.GasFraction", Kind::Real, 0, 1},
    {"Flow.SolveVapor", Kind::Bool, 0, 1},
    {"Flow.VaporFraction", Kind::Real, 0, 1},
    {"Numerical.IsRunningTalmo", Kind::Bool, 0, 1},
    {"Numerical.EquationSet", Kind::Int, -2, 5},
    {"Numerical.PhysicalModel", Kind::Int, -2, 7},
    {"Numerical.TimeMarching", Kind::Int, -2, 5},
    {"Numerical.TemporalOrder", Kind::Int, -2, 5},
    {"Numerical.Method", Kind::Int, -2, 5},
    {"Numerical.ExplicitNumericalScheme", Kind::Int, -2, 6},
    {"Numerical.ImplicitNumericalScheme", Kind::Int, -2, 7},
    {"Numerical.SubIterAmount", Kind::Int, -2, 20},
    {"Numerical.SpatialOrder", Kind::Int, -2, 9},
    {"Numerical.SpatialOrderSubType", Kind::Int, -2, 6},
    {"Numerical.SpatialOrderEpsilon", Kind::Real, 1e-8, 1},
    {"Numerical.Limiter", Kind::Int, -2, 10},
    {"Numerical.LimiterParameter", Kind::Real, 0, 3},
    {"Numerical.ConvectionFlux", Kind::Int, -2, 17},
    {"Numerical.ConvectionFluxDelta", Kind::Real, -1, 1},
    {"Numerical.ConvectionJacobian", Kind::Int, -2, 11},
    {"Numerical.ConvectionJacobianDelta", Kind::Real, -1, 1},
    {"Numerical.MFSOR", Kind::Real, -1, 3},
    {"Numerical.TurbSOR", Kind::Real, -1, 3},
    {"Numerical.NEQSOR", Kind::Real, -1, 3},
    {"Numerical.HybridBlendFunction", Kind::Int, -2, 9},
    {"Numerical.HybridCentralOrder", Kind::Int, -2, 4},
    {"Numerical.HybridSigma0", Kind::Real, 0, 1},
    {"Numerical.AxisymmetricMode", Kind::Bool, 0, 1},
    {"Numerical.AxisymmetricAngleDeg", Kind::Real, 0, 360},
    {"Numerical.UniformDT", Kind::Bool, 0, 1},
    {"Numerical.LowMachPreconditioning", Kind::Bool, 0, 1},
    {"Numerical.DeltaQMass", Kind::Real, 0, 2},
    {"Numerical.DeltaQMom", Kind::Real, 0, 2},
    {"Numerical.DeltaQEnergy", Kind::Real, 0, 2},
    {"Numerical.DeltaQTurb", Kind::Real, 0, 2},
    {"Numerical.DeltaQPhi", Kind::Real, 0, 2},
    {"Numerical.SweepOrder", Kind::Int, -4000, 4000},
    {"Numerical.MultigridLevel", Kind::Int, -2, 6},
    {"Numerical.MultigridDamp", Kind::Bool, 0, 1},
    {"Numerical.MultigridDefectIterations", Kind::Int, -3, 10},
    {"Numerical.MultigridFineToCoarseIterations", Kind::Int, -3, 10},
    {"Numerical.MultigridCoarsestIterations", Kind::Int, -3, 10},
    {"Numerical.MultigridCoarseToFineIterations", Kind::Int, -3, 10},
    {"Numerical.MultigridInitIterations", Kind::Int, -5, 100},
    {"Numerical.ExcludedTimeStepCalculation0", Kind::Bool, 0, 1},
    {"Numerical.ExcludedTimeStepCalculation1", Kind::Bool, 0, 1},
    {"Numerical.ExcludedTimeStepCalculation2", Kind::Bool, 0, 1},
    {"Turb.TurbModel", Kind::Int, -2, 8},
    {"Turb.HybridModel", Kind::Int, -2, 7},
    {"Turb.ConvectionJacobian", Kind::Int, -2, 4},
    {"Turb.MixLayerCorrection", Kind::Bool, 0, 1},
    {"Turb.TurbOrder", Kind::Int, -2, 7},
    {"Turb.CompressCorrection", Kind::Bool, 0, 1},
    {"Turb.SGSLength", Kind::Int, -2, 8},
    {"Turb.FkMethod", Kind::Int, -2, 6},
    {"Turb.FkValue", Kind::Real, 0, 1},
    {"Turb.GISShield", Kind::Int, -2, 7},
    {"Turb.GISWallDistanceShield", Kind::Bool, 0, 1},
    {"Turb.GISWallDistanceValue", Kind::Real, -1, 1},
    {"Turb.RealizeRSM", Kind::Int, -2, 5},
    {"Turb.TurbScheme", Kind::Int, -2, 7},
    {"Turb.TurbSubIterAmount", Kind::Int, -2, 20},
    {"Turb.TurbLimiter", Kind::Int, -2, 8},
    {"Turb.TurbLHS", Kind::Int, -1, 3},
    {"Turb.TurbRHS", Kind::Int, -1, 3},
    {"Turb.TurbViscousity", Kind::Real, 0, 10},
    {"Turb.TurbIntensity", Kind::Real, 0, 1},
    {"Vyre.MCGPreset", Kind::Int, -2, 10},
    {"Vyre.ChemicalKinetics", Kind::Int, -2, 5},
    {"Vyre.DisableChemicalKinetics", Kind::Bool, 0, 1},
    {"Vyre.ThermalRelaxation", Kind::Int, -2, 4},
    {"Vyre.VibTemperature", Kind::Real, 100, 10000},
    {"Vyre.MassDiffusion", Kind::Int, -2, 6},
    {"Vyre.MassDiffusionValue", Kind::Real, 0, 2},
    {"Vyre.TurbSchmidtValue", Kind::Real, 0, 2},
    {"Vyre.CreateKestal", Kind::Bool, 0, 1},
    {"Vyre.TabulationResolution", Kind::Int, -5, 2000},
    {"Vyre.TabulationPressureMin", Kind::Real, 1, 1e5},
    {"Vyre.TabulationPressureMax", Kind::Real, 1e5, 1e8},
    {"Vyre.TabulationTemperatureMin", Kind::Real, 10, 500},
    {"Vyre.TabulationTemperatureMax", Kind::Real, 500, 30000},
    {"Vyre.NeqLimiter", Kind::Int, -2, 8},
    {"Vyre.ThermodynamicalProperties", Kind::Int, -2, 4},
    {"Vyre.TransportModel", Kind::Int, -2, 6},
    {"Vyre.ViscousModel", Kind::Int, -2, 5},
    {"Vyre.ChemicalEquillibrium", Kind::Int, -2, 6},
    {"Vyre.DominantComponent", Kind::Int, -3, 40},
    {"Steps.Iterations", Kind::Int, -10, 100000},
    {"Steps.TimeStep", Kind::Real, 1e-9, 1},
    {"Steps.Steps", Kind::Int, -10, 100000},
    {"Steps.BackupAmount", Kind::Int, -3, 10},
    {"Steps.SaveOverwrite", Kind::Bool, 0, 1},
    {"Steps.SaveEvery", Kind::Int, -10, 10000},
    {"Steps.UseNSResDrop", Kind::Bool, 0, 1},
    {"Steps.NSResDrop", Kind::Real, 0, 16},
    {"CFL.InitialMFCFL", Kind::Real, 0.01, 100},
    {"CFL.TurbCFL", Kind::Int, -2, 5},
    {"CFL.InitialTurbCFL", Kind::Real, 0.01, 100},
    {"CFL.NeqCFL", Kind::Int, -2, 5},
    {"CFL.InitialNeqCFL", Kind::Real, 0.01, 100},
    {"Reference.ReynoldsLength", Kind::Real, 0.001, 100},
    {"Reference.TurbVelocity", Kind::Real, 0, 500},
    {"Reference.ForceSummationPressure", Kind::Real, 1000, 200000},
    {"Reference.RefArea", Kind::Real, 0.001, 1000},
    {"Chimera.MinInterpPoints", Kind::Int, -2, 10},
    {"Chimera.Layers", Kind::Int, -2, 5},
    {"Chimera.AllowSingleLayer", Kind::Bool, 0, 1},
    {"Chimera.AllowInnerInterp", Kind::Bool, 0, 1},
    {"Chimera.AllowFSInterp", Kind::Bool, 0, 1},
    {"Chimera.AllowUnhandledInterpolation", Kind::Bool, 0, 1},
    {"Chimera.DisableInterpolation", Kind::Bool, 0, 1},
    {"Chimera.Interpolation", Kind::Int, -2, 6},
    {"Chimera.Trilinear", Kind::Int, -2, 5},
    {"Chimera.SurfaceCut", Kind::Int, -2, 7},
    {"Chimera.ExactWallDistance", Kind::Bool, 0, 1},
    {"Chimera.AutoOverlap", Kind::Bool, 0, 1},
    {"Chimera.CuttingAlgorithm", Kind::Int, -2, 5},
    {"Chimera.LeafSize", Kind::Int, -2, 20},
    {"Chimera.AutoEnclave", Kind::Int, -2, 6},
    {"Chimera.MinimizationPriority", Kind::Int, -2, 9},
    {"Chimera.SuitabilityValue0", Kind::Real, 0, 10},
    {"Chimera.SuitabilityValue1", Kind::Real, 0, 10},
    {"Chimera.SuitabilityValue2", Kind::Real, 0, 10},
    {"Chimera.SuitabilityValue3", Kind::Real, 0, 10},
    {"Chimera.SuitabilityValue4", Kind::Real, 0, 10},
    {"Chimera.SuitabilityValue5", Kind::Real, 0, 10},
    {"Chimera.AutoLogi", Kind::Bool, 0, 1},
    {"Chimera.AutoForce", Kind::Bool, 0, 1},
    {"Chimera.SurfaceDistanceTolerance", Kind::Real, 1e-6, 1},
    {"Chimera.SurfaceAngleTolerance", Kind::Real, 0, 90},
    {"Chimera.SurfacePriority", Kind::Int, -2, 7},
};

// Texts from the case that reach a line: folders, reaction, Cantera and
// Kestal paths, with blanks, line breaks and Unicode separators among them.
const QStringList kPaths = {
    QString(), QStringLiteral("/data/run 1"), QStringLiteral("/data/wd/"), QStringLiteral("rel\nfolder"),
    QStringLiteral("/a\r\n-sim detect no\n"), QStringLiteral("x") + QChar(0x2028) + QStringLiteral("y/"),
    QStringLiteral("tab\there") + QChar(0x2029), QString::fromUtf8("/donn\xc3\xa9" "es/run")};

// The single source of chance for the cases. Every call advances the same engine, so an extra draw
// anywhere shifts all that follow. The engine's sequence is fixed by the C++ standard but the
// distributions are not, so another standard library may give other cases for the same seed.
class CRandomSettings
{
public:
    explicit CRandomSettings(quint64 seed) : m_random(seed) {}

    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_random) < p; }
    // Both ends can be drawn, unlike in uniform(), whose upper end is excluded; low must not be
    // greater than high.
    qint64 integer(qint64 low, qint64 high) { return std::uniform_int_distribution<qint64>(low, high)(m_random); }
    double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(m_random); }

    // A real: unset, zero, in range, of any exponent, or a whole number.
    double real(double low, double high)
    {
        // One draw picks the class by cumulative thresholds: 10% unset, 5% zero, 50% in range, 25%
        // any exponent and 10% whole. A pick of 0.7, for example, passes the first three tests and
        // lands in the exponent branch.
        const double pick = uniform(0, 1);
        if (pick < 0.1)
            return CSolver::kNotSet;
        if (pick < 0.15)
            return 0.0;
        if (pick < 0.65)
            return uniform(low, high);
        // Magnitudes run from 1e-15 to just under 1e16 with either sign, so both very small and
        // very large texts come up. Sign -1, factor 2.5 and exponent -3 give -0.0025.
        if (pick < 0.9)
            return (chance(0.5) ? -1 : 1) * uniform(1, 10) * std::pow(10.0, double(integer(-15, 15)));
        return double(integer(-100000, 100000));
    }

    qint64 wideInteger(qint64 low, qint64 high)
    {
        // The far limits stay inside a signed 32-bit integer (2147483647), and so does the value
        // plus one that randomCase passes along with it.
        return chance(0.85) ? integer(low, high) : integer(-2000000000LL, 2000000000LL);
    }

    // The upper index is size minus one because integer() includes its high end. One path in eight
    // is the empty string.
    QString path() { return kPaths.at(static_cast<int>(integer(0, kPaths.size() - 1))); }

private:
    std::mt19937_64 m_random;
};

// The exact value of a double, as Python's float.fromhex reads it.
QString hex(double value)
{
    char buffer[64];
    // The %a form writes the significand in hexadecimal with a binary exponent, so no decimal
    // rounding comes between the value stored here and the one the reader compares; 0.5 is
    // typically written 0x1p-1.
    std::snprintf(buffer, sizeof buffer, "%a", value);
    return QString::fromLatin1(buffer);
}

QJsonArray hexArray(std::initializer_list<double> values)
{
    QJsonArray array;
    for (double value : values)
        array.append(hex(value));
    return array;
}

// Stores random settings into the solver and describes them for the reader.
QJsonObject randomCase(CSolver& solver, CRandomSettings& random)
{
    QJsonObject settings;
    for (const SKey& key : kKeys) {
        // About 60% of the keys are skipped in a case. They keep what initializeData() gave them
        // and have no entry in the JSON, so a missing key means a setting left alone.
        if (!random.chance(0.4))
            continue;
        const QString name = QLatin1String(key.key);
        switch (key.kind) {
        case Kind::Bool: {
            const bool value = random.chance(0.5);
            solver.setParameter(name, value, !value);
            // Each setting is a pair of type letter and text: "b", "i" or "d". Keeping the value
            // as text means that no number is reshaped by JSON on its way to the reader.
            settings[name] = QJsonArray{"b", value ? "true" : "false"};
            break;
        }
        case Kind::Int: {
            const qint64 value = random.wideInteger(qint64(key.low), qint64(key.high));
            solver.setParameter(name, static_cast<long long>(value), static_cast<long long>(value + 1));
            settings[name] = QJsonArray{"i", QString::number(value)};
            break;
        }
        case Kind::Real: {
            const double value = random.real(key.low, key.high);
            // The third argument is built to differ from the value. Negation does that for 2.5,
            // which passes -2.5, but would leave zero equal to itself, so 0.0 passes 1.0.
            solver.setParameter(name, value, value == 0.0 ? 1.0 : -value);
            settings[name] = QJsonArray{"d", hex(value)};
            break;
        }
        }
    }
    // Choices whose lines are rare among uniform draws: the multi-component
    // gas (with the custom reaction preset whose missing file stops the
    // export) and the speed entries.
    const auto force = [&](const char* key, qint64 value) {
        // Solver and description are overwritten together, because the loop above may already have
        // drawn another value for the same key; changing only one of them would make the reader
        // expect the wrong line.
        solver.setParameter(QLatin1String(key), static_cast<long long>(value), value + 1LL);
        settings[QLatin1String(key)] = QJsonArray{"i", QString::number(value)};
    };
    // The table alone yields the value 4 in about 3% of cases (0.4 for the key, 0.85 for staying
    // in range, one of ten values). Forcing it lifts that to about 32%.
    if (random.chance(0.3))
        force("Numerical.PhysicalModel", 4);
    // Drawn independently of the model above, so both are forced together in about 9% of cases, or
    // some 36 of 400.
    if (random.chance(0.3))
        force("Vyre.MCGPreset", 0);
    if (random.chance(0.3)) {
        force("Flow.Entry", random.integer(1, 2));
        // The speed replaces whatever the loop drew for Flow.Velocity, which could be unset or of
        // any exponent, so a forced speed entry comes with a plain value from 0 to 300.
        const double speed = random.uniform(0, 300);
        solver.setParameter(QStringLiteral("Flow.Velocity"), speed, -speed);
        settings["Flow.Velocity"] = QJsonArray{"d", hex(speed)};
    }
    // The standard atmosphere, within the heights and offsets it is made for.
    if (random.chance(0.4)) {
        const qint64 offset = random.integer(-60, 60);
        // One height in five is a whole number, so that heights without a fractional part are
        // written as well. None of the three keys set here is in kKeys; in the other 60% of cases
        // the description does not mention them.
        const double height = random.chance(0.2) ? double(random.integer(-500, 20000)) : random.uniform(-500, 20000);
        solver.setParameter(QStringLiteral("Flow.UseISA"), true, false);
        solver.setParameter(QStringLiteral("Flow.ISA"), static_cast<long long>(offset), offset + 1LL);
        solver.setParameter(QStringLiteral("Flow.Height"), height, height + 1.0);
        settings["Flow.UseISA"] = QJsonArray{"b", "true"};
        settings["Flow.ISA"] = QJsonArray{"i", QString::number(offset)};
        settings["Flow.Height"] = QJsonArray{"d", hex(height)};
    }

    QJsonObject data;
    data["settings"] = settings;

    QJsonArray ramps;
    // A scope without rows still appends its empty array, because the position in "cfl" is all
    // that tells the reader which scope a ramp belongs to.
    for (qint64 scope = 0; scope < 3; ++scope) {
        QVector<SCFL> rows;
        QJsonArray described;
        for (qint64 row = random.integer(0, 3); row > 0; --row) {
            SCFL cfl;
            cfl.growth = static_cast<Growth_e>(random.integer(-1, 3));
            cfl.iteration = random.wideInteger(0, 5000);
            cfl.cfl = random.real(0.01, 100);
            rows << cfl;
            // The iteration can be stored as a JSON number without loss: its size is at most
            // 2000000000, far below the 2^53 up to which a double holds every integer. The CFL
            // value can have any fraction and goes as hex text.
            described.append(QJsonArray{int(cfl.growth), double(cfl.iteration), hex(cfl.cfl)});
        }
        solver.setCFLList(scope, rows);
        ramps.append(described);
    }
    data["cfl"] = ramps;

    QJsonArray cutoffs;
    for (int code = 0; code < 6; ++code) {
        // The two limits are left unset independently, so a pair can have both, one or neither.
        // Since real() itself returns unset in a tenth of its draws, each limit is unset in about
        // 55% of cases.
        const QPointF limits(random.chance(0.5) ? CSolver::kNotSet : random.real(-10, 1e6),
                             random.chance(0.5) ? CSolver::kNotSet : random.real(0, 1e7));
        solver.setCutoff(static_cast<NUBRA_CutoffParameter_e>(code), limits);
        cutoffs.append(hexArray({limits.x(), limits.y()}));
    }
    data["cutoff"] = cutoffs;

    // The generator is captured by reference so that these draws advance the shared sequence; a
    // copy would hand the same numbers out again to the draws that follow.
    const auto vector = [&random]() {
        return DVector3D(random.real(-10, 10), random.real(-10, 10), random.real(-10, 10));
    };
    const DVector3D point = vector(), lengths = vector(), velocity = vector();
    solver.setRefPoint(point);
    solver.setMomentsLength(lengths);
    solver.setDynamicPressureVelocity(velocity);
    data["refPoint"] = hexArray({point.x, point.y, point.z});
    data["momentsLength"] = hexArray({lengths.x, lengths.y, lengths.z});
    data["dynamicPressureVelocity"] = hexArray({velocity.x, velocity.y, velocity.z});

    QJsonArray folders;
    const QString wallSave = random.path(), wallLoad = random.path(), chimeraSave = random.path(),
                  chimeraLoad = random.path();
    solver.setWallDistanceSave(wallSave);
    solver.setWallDistanceLoad(wallLoad);
    solver.setChimeraSave(chimeraSave);
    solver.setChimeraLoad(chimeraLoad);
    // The reader gets the four folders by position only: wall distance save and load, then Chimera
    // save and load. The order must stay in step with the script.
    data["folders"] = QJsonArray{wallSave, wallLoad, chimeraSave, chimeraLoad};

    // The file name is empty in a little over half the cases, about 56%, because random.path() can
    // return the empty text too.
    const QString reactionFile = random.chance(0.5) ? QString() : random.path();
    solver.setReactionFile(reactionFile);
    // This path and the next go into the solver but not into the JSON, so the description holds no
    // expected text for them.
    solver.setCanteraDBFile(random.path());
    solver.setKestalDBPath(random.path());
    data["reactionFile"] = reactionFile;

    // Active species and fractions, some of them outside the species list.
    for (qint64 n = random.integer(0, 5); n > 0; --n) {
        // Four in five indices lie from 0 to 12. The rest mostly run from -5 to 500, and about 3%
        // of all can be as far out as two billion either way. The same species may be drawn twice
        // in one case.
        const qint64 species = random.chance(0.8) ? random.integer(0, 12) : random.wideInteger(-5, 500);
        solver.setParameter(QStringLiteral("Vyre.Active.%1.data").arg(species), true, false);
        const double fraction = random.real(0, 100);
        solver.setParameter(QStringLiteral("Vyre.ComponentFraction.%1.data").arg(species), fraction,
                            fraction == 0.0 ? 1.0 : -fraction);
    }
    return data;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // False stands for a file that would not open as well as for a short write. The file is closed
    // when the function returns, so it is complete on disk before the Python process starts.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Qt Test calls the private slots in the order of their declaration, so moving the two tests
// changes the state they meet. A failed check returns from its test function at once, and
// cleanup() still runs after it.
class TestSolverSectionReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { IDocumentGui::install(&m_gui); }
    // The installed pointer refers to a member of this object, so it is withdrawn before the
    // object is destroyed.
    void cleanupTestCase() { IDocumentGui::install(nullptr); }
    // Also removes the simulation left registered when a check fails halfway through a case.
    void cleanup() { CTestSimulation::removeAllViews(); }

    // Runs first: the species list has not been read in this process.
    void compositionWithoutSpeciesList();
    void randomSettingsReadBack();

private:
    CRecordingDocumentGui m_gui;
    // The outcome comes back through a pointer, apart from the text, because the random test keeps
    // the text of a failed export too and hands both to the reader.
    QString write(CSolver& solver, InputFileMode_e mode, bool* result);
};

QString TestSolverSectionReader::write(CSolver& solver, InputFileMode_e mode, bool* result)
{
    QString text;
    QTextStream stream(&text);
    *result = solver.exportInputFile(stream, QStringLiteral("/tmp"), {}, mode);
    // Whatever the stream still holds must be in the text before the return; the stream's own
    // destructor would run too late for that.
    stream.flush();
    return text;
}

void TestSolverSectionReader::compositionWithoutSpeciesList()
{
    // The list belongs to the whole process. If something filled it earlier, the checks below
    // would no longer cover the empty list, so the test fails here instead.
    QVERIFY(getComponentNameList().isEmpty());
    CSolver solver;
    solver.initializeData();
    // The solver is created on its own, not taken from a simulation, so it is given the id of a
    // freshly registered one.
    solver.setParameter(QStringLiteral("#SimulationId"),
                        static_cast<long long>(CTestSimulation::createRegistered(1)->getId()), -1LL);
    // Model 4 is the multi-component gas. With species 3 active but no names to look it up in, the
    // export is still expected to succeed and to leave the composition out.
    solver.setPhysicalModel(4);
    solver.setComponentActive(3, true);
    bool result = false;
    const QString text = write(solver, INPUT_FILE_SOLVER, &result);
    QVERIFY(result);
    // The line break is part of the match, so anything written after trns.wilke on that line fails
    // the test.
    QVERIFY(text.contains(QStringLiteral("-mcg trns.wilke\n")));
    QVERIFY(!text.contains(QStringLiteral("composition")));
    QVERIFY(text.contains(QStringLiteral("#        Chimera       #\n")));
}

void TestSolverSectionReader::randomSettingsReadBack()
{
    ExtractVyreComponents();
    ExtractP3DData();
    ExtractLogData();
    // With an empty list the cases below would all run in the state of the previous test, so a
    // failed extraction is caught before any of them is written.
    QVERIFY(!getComponentNameList().isEmpty());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A fixed seed, so that a failure repeats; ORVEL_SEED tries others.
    const quint64 seed = qEnvironmentVariableIsSet("ORVEL_SEED") ? qgetenv("ORVEL_SEED").toULongLong() : 74;
    // The generator runs on through all the cases, so case 250 depends on the 249 before it and
    // more; repeating one means running the loop from its start with the same seed.
    CRandomSettings random(seed);
    // The debug lines of values outside their lists go to a file.
    Debugger()->setFileName(dir.filePath(QStringLiteral("debug.log")));
    const int cases = 400;
    for (int n = 0; n < cases; ++n) {
        // A new solver for every pass keeps the settings of one case from leaking into the next,
        // where the description would not mention them.
        CSolver solver;
        solver.initializeData();
        solver.setParameter(QStringLiteral("#SimulationId"),
                            static_cast<long long>(CTestSimulation::createRegistered(1)->getId()), -1LL);
        QJsonObject data = randomCase(solver, random);
        // The second chance is drawn only when the first fails, which gives mode 1 in 10% of cases
        // and modes 0 and 2 in 45% each. As the reference names below show, 0 is the whole file, 1
        // the geometry and 2 the solver part.
        const int mode = random.chance(0.1) ? 1 : random.chance(0.5) ? 0 : 2;
        bool result = false;
        const QString text = write(solver, static_cast<InputFileMode_e>(mode), &result);
        data["mode"] = mode;
        // A false result is not a failure here, since some drawn settings rightly stop the export.
        // It is recorded so that the reader can judge the text by it.
        data["result"] = result;
        // The number is padded to four digits, so case 7 becomes case_0007 and the names sort in
        // the order of writing.
        const QString base = dir.filePath(QStringLiteral("case_%1").arg(n, 4, 10, QLatin1Char('0')));
        QVERIFY(writeFile(base + ".txt", text.toUtf8()));
        QVERIFY(writeFile(base + ".json", QJsonDocument(data).toJson(QJsonDocument::Compact)));
        // Each pass registers another simulation in view 1; without this, 400 of them would pile
        // up until cleanup().
        CTestSimulation::removeAllViews();
    }
    // The log file lies in the temporary folder, which is deleted at the end of this function, so
    // its name is cleared once the cases are written.
    Debugger()->setFileName(QString());

    // The reviewed goldens of a new case, described as settings left alone.
    const double u = CSolver::kNotSet;
    // This description must keep the shape that randomCase builds, with three ramps, six cutoff
    // pairs and four folders, because the same script reads both.
    QJsonObject untouched;
    untouched["settings"] = QJsonObject();
    untouched["cfl"] = QJsonArray{QJsonArray(), QJsonArray(), QJsonArray()};
    untouched["cutoff"] = QJsonArray{hexArray({u, u}), hexArray({u, u}), hexArray({u, u}), hexArray({u, u}),
                                     hexArray({u, u}), hexArray({u, u})};
    for (const char* name : {"refPoint", "momentsLength", "dynamicPressureVelocity"})
        untouched[QLatin1String(name)] = hexArray({u, u, u});
    untouched["folders"] = QJsonArray{"", "", "", ""};
    untouched["reactionFile"] = QString();
    untouched["result"] = true;
    const QString data = QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/solver/data/");
    int goldens = 0;
    const char* const names[] = {"solver_section_whole.txt", "solver_section_geometry.txt",
                                 "solver_section_solver.txt"};
    // The loop index is both the mode told to the reader and the position in names, so the order
    // of the file names is fixed.
    for (int mode = 0; mode < 3; ++mode) {
        QFile file(data + QLatin1String(names[mode]));
        QVERIFY2(file.open(QIODevice::ReadOnly), names[mode]);
        untouched["mode"] = mode;
        const QString base = dir.filePath(QStringLiteral("case_golden_%1").arg(mode));
        // The reference text is copied byte for byte and judged by the same rules as fresh output,
        // so a reader that misunderstands the format also fails on known text.
        QVERIFY(writeFile(base + ".txt", file.readAll()));
        QVERIFY(writeFile(base + ".json", QJsonDocument(untouched).toJson(QJsonDocument::Compact)));
        ++goldens;
    }

    // The number helper against Python's "%.<p>g" on doubles of wide exponents.
    std::mt19937_64 numbers(seed);
    // The numbers have their own engine started from the same seed, so this table stays the same
    // when randomCase changes how much it draws.
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-300, 300);
    QByteArray lines;
    for (int i = 0; i < 10000; ++i) {
        // ldexp multiplies by a power of two: 1.5 with exponent 3 gives 12. Exponents up to 300
        // either way reach magnitudes of about 1e91, well inside the range of a double.
        const double value = std::ldexp(mantissa(numbers), exponent(numbers));
        // Each value is written at four precisions, 40000 lines in all, each holding the hex
        // value, the digits and the text, split by blanks. Seventeen digits are enough to tell
        // doubles apart, so 20 also checks the digits beyond that.
        for (int digits : {6, 10, 15, 20})
            lines += hex(value).toLatin1() + ' ' + QByteArray::number(digits) + ' ' + nubraNumber(value, digits).toLatin1()
                     + '\n';
    }
    QVERIFY(writeFile(dir.filePath("numbers.txt"), lines));

    REQUIRE_PEER(QFileInfo(QStringLiteral("/usr/bin/python3")).isExecutable(), "/usr/bin/python3");
    QProcess reader;
    // Error output is merged in so that a Python traceback appears in the failure message below.
    reader.setProcessChannelMode(QProcess::MergedChannels);
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(ORVEL_SOURCE_DIR "/tests/modules/nubra/solver/read_solver_section.py"), dir.path()});
    // The limit is five minutes for the whole folder. A script that could not be started fails
    // here as well.
    QVERIFY(reader.waitForFinished(300000));
    const QString output = QString::fromUtf8(reader.readAll());
    // The exit status is tested first because the exit code means nothing after a crash.
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        // This has to come before QFAIL, which returns from the function; the folder's destructor
        // would otherwise delete the files that the message points to.
        dir.setAutoRemove(false);
        QFAIL(qPrintable(QStringLiteral("seed %1, files kept in %2:\n%3").arg(seed).arg(dir.path(), output)));
    }
    // A clean exit is not enough, as a reader that skipped files could end that way too. The count
    // must be 403, the 400 cases and the three references; the number table is not part of it.
    QVERIFY2(output.contains(QStringLiteral("read %1 written sections: 0 faults").arg(cases + goldens)), qPrintable(output));
}

QTEST_MAIN(TestSolverSectionReader)
#include "tst_solversectionreader.moc"
