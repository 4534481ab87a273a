// Writing the zone sections of a Nubra case (500 zones, each cut into 8 crop
// ranges, with 20 boundary conditions, an envelope and chimera relations to
// other zones) and the output-file and log-file blocks of its solver
// settings (100 output files and 100 log files of 50 rows each, scoped to
// cropped zones), next to writing the same text, kept in memory line by
// line, to the same kind of stream. The ratio is what building the lines
// from the stored settings costs over moving their bytes.
#include "io/dataservices.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/items/zone.h"
#include "simulation/simulationmanager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStringList>
#include <QTextStream>

namespace
{

constexpr int kZones = 500;
constexpr int kCrops = 8;
constexpr int kBCs = 20;
constexpr int kFiles = 100;
constexpr int kRows = 50;
const IVector3D kDimension(161, 41, 41);

CNubraSimulation* g_case = nullptr;
// Entry z is the zone made in round z of buildCase. The relations and the solver rows look zones
// up by that position, so a second call, which would append, would find the first case's zones.
QVector<CZone*> g_zones;

// Goes over the zones twice, because each zone refers to others by item id and the ids of later
// zones exist only after the first pass. The solver's files come last, since their rows are scoped
// to the same ids.
CNubraSimulation* buildCase()
{
    auto* simulation = new CNubraSimulation;
    SimulationManager()->addSimulation(simulation, 1);
    for (int z = 0; z < kZones; ++z) {
        const qint64 id = simulation->createItem(0, -1, false, -1, -1, 0);
        auto* zone = dynamic_cast<CZone*>(simulation->getItem(id, 0));
        zone->setName(QStringLiteral("Block %1").arg(z), 0);
        zone->setDimension(kDimension);
        zone->setIsRightHand(z % 2 == 0);
        // Eight crop ranges along I, sharing their end planes.
        QVector<IVector3D> starts;
        QVector<IVector3D> ends;
        for (int c = 0; c < kCrops; ++c) {
            // Crop 0 runs from I 1 to 21, crop 1 from 21 to 41 and crop 7 from 141 to 161, each
            // over the full J and K range.
            starts << IVector3D(1 + 20 * c, 1, 1);
            ends << IVector3D(21 + 20 * c, kDimension.y, kDimension.z);
        }
        zone->setCropData(starts, ends, {});
        for (int b = 1; b <= kBCs; ++b) {
            const QString key = QStringLiteral("BC.%1.").arg(b);
            zone->setParameter(key + "FaceIndex", static_cast<long long>(b % 6), -1LL);
            // Conditions 3, 6, 9, 12, 15 and 18 get type 1 with subtype 4, the other fourteen type
            // 0 with subtype 1. Both lines test the same remainder, so they must change together.
            zone->setParameter(key + "BCType", static_cast<long long>(b % 3 == 0 ? 1 : 0), -1LL);
            zone->setParameter(key + "BCSubType", static_cast<long long>(b % 3 == 0 ? 4 : 1), -2LL);
            zone->setParameter(key + "Priority", static_cast<long long>(b % 4), -1LL);
            zone->setParameter(key + "IStart", static_cast<long long>(1 + 7 * (b % 5)), -1LL);
            zone->setParameter(key + "JStart", static_cast<long long>(1 + b % 9), -1LL);
            zone->setParameter(key + "Parameter.Pressure", 90000.0 + b, -1.0);
            zone->setParameter(key + "Parameter.Temperature", 280.0 + b, -1.0);
            zone->setParameter(key + "Parameter.UseFlux", 0.0, -1.0);
        }
        zone->setEnvelopeUsage(1, ENVELOPE_USAGE_KILL);
        zone->setParameter(QStringLiteral("Envelope.1.IStart"), 30LL, 1LL);
        zone->setParameter(QStringLiteral("Envelope.1.IEnd"), 90LL, 1LL);
        g_zones << zone;
    }
    for (int z = 0; z < kZones; ++z) {
        CZone* zone = g_zones[z];
        for (int k = 1; k <= 3; ++k) {
            // The modulus wraps the last zones round to the first: zone 499 refers to zones 0, 1
            // and 2, with priorities 1, 2 and 3.
            const qint64 other = g_zones[(z + k) % kZones]->getItemId();
            zone->setInterpolationPriority(other, k);
            zone->addEnvelopeSubject(1, other);
        }
        zone->setItemSurfaceCut(g_zones[(z + 4) % kZones]->getItemId(), 3);
    }

    CSolver& solver = simulation->getSolver();
    for (int f = 0; f < kFiles; ++f) {
        const qint64 file = solver.addOutputFile(false);
        solver.setOutputFileName(file, QStringLiteral("out%1").arg(f));
        solver.setOutputFileType(file, f % 3);
        solver.setOutputFileParameterList(file, {QStringLiteral("p"), QStringLiteral("mach"), QStringLiteral("cp")});
        for (int r = 0; r < kRows; ++r) {
            const qint64 row = solver.addOutputFileData(file);
            // File 0 takes zones 0 to 49 and file 9 zones 450 to 499, then file 10 starts again at
            // zone 0, so the 5,000 rows name each zone ten times.
            solver.setOutputFileDataScopeId(file, row, g_zones[(f * kRows + r) % kZones]->getItemId());
            solver.setOutputFileDataType(file, row, r % 3);
            solver.setOutputFileDataIJKMin(file, row, IVector3D(1 + r, 1, 1));
            solver.setOutputFileDataIJKMax(file, row, IVector3D(60 + r, 30, 41));
        }
        const qint64 log = solver.addLogFile();
        solver.setLogFileName(log, QStringLiteral("log%1").arg(f));
        QStringList parameters;
        QVector<qint64> scopes;
        for (int r = 0; r < kRows; ++r) {
            parameters << (r % 2 ? QStringLiteral("CL") : QStringLiteral("FX"));
            // Both lists get one entry per row and so keep the same length. Rows 0, 5, 10 and so
            // on carry -2 in place of a zone id, ten of the 50.
            scopes << (r % 5 == 0 ? -2 : g_zones[(f + r) % kZones]->getItemId());
        }
        solver.setLogFileParameterList(log, parameters);
        solver.setLogFileScopeIdList(log, scopes);
    }
    return simulation;
}

QString zoneSections()
{
    QString text;
    QTextStream stream(&text);
    for (CZone* zone : g_zones)
        for (qint64 crop = 0; crop < zone->getCropCount(); ++crop)
            zone->exportInputFileData(stream, {}, crop);
    stream.flush();
    return text;
}

QString fileBlocks()
{
    QString text;
    QTextStream stream(&text);
    const CSolver& solver = g_case->getSolver();
    for (qint64 file = 0; file < solver.getOutputFileCount(); ++file)
        solver.exportOutputFile(file, stream, {});
    for (qint64 log = 0; log < solver.getLogFileCount(); ++log)
        solver.exportLogFile(log, stream, {});
    stream.flush();
    return text;
}

// The same text from its lines in memory, each written with its line feed.
QString fromMemory(const QStringList& lines)
{
    QString text;
    QTextStream stream(&text);
    for (const QString& line : lines)
        stream << line << "\n";
    stream.flush();
    return text;
}

// Times write from an empty string to the finished text, so growing the string is part of each
// iteration, as it is in memory.
void writer(benchmark::State& state, QString (*write)())
{
    qint64 bytes = 0;
    for (auto _ : state) {
        const QString text = write();
        bytes = text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    state.counters["lines"] = double(write().count(QLatin1Char('\n')));
    state.SetBytesProcessed(state.iterations() * bytes);
}

void memory(benchmark::State& state, QString (*write)())
{
    const QString reference = write();
    QStringList lines = reference.split(QLatin1Char('\n'));
    // The text is expected to end with a line feed, which makes split leave an empty last piece.
    // Kept, that piece would come back from fromMemory as one line feed too many.
    lines.removeLast();
    // A text without that final line feed has lost its last line above and is caught here. The
    // return is needed, as SkipWithError does not leave the function.
    if (fromMemory(lines) != reference) {
        state.SkipWithError("the text from memory differs");
        return;
    }
    for (auto _ : state) {
        const QString text = fromMemory(lines);
        benchmark::DoNotOptimize(text.constData());
    }
    state.counters["lines"] = double(lines.size());
    state.SetBytesProcessed(state.iterations() * reference.size());
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the variable has to be
    // set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installDataServices();
    ExtractP3DData();
    ExtractLogData();
    g_case = buildCase();
    // The sizes in the name are plain text and must be edited along with kZones, kCrops and kBCs.
    // The last argument is passed on to the benchmark function as write.
    benchmark::RegisterBenchmark("zone_sections/500x8x20/writer", writer, zoneSections)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("zone_sections/500x8x20/from_memory", memory, zoneSections)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("output_log_blocks/100x50/writer", writer, fileBlocks)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("output_log_blocks/100x50/from_memory", memory, fileBlocks)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A copy: removing a view changes the registry's list.
    for (qint64 view : QVector<qint64>(SimulationManager()->getViewIdList()))
        SimulationManager()->removeView(view);
    return 0;
}
