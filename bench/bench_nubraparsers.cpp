// The Nubra resource readers at the sizes of the real resources: a generated
// species database of about 1.3 MB and two help texts of about 120 KB, each
// next to reading the same bytes line by line, so the ratio shows what the
// parsing costs on top of the reading.
#include "modules/nubra/solver/nubraparsers.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Generates help texts and a species database in a temporary folder, points the Nubra readers at
// them, and times extraction beside plain line reading. Each benchmark first fetches the shared
// file set, which is built on the first call, so generation stays outside the timed loops. The
// extraction benchmarks clear the extracted lists in every iteration before they call the readers.
// Byte counts are set after the loop, which turns the times into throughput.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

// Both lists pad only the name to 12 characters, because rightJustified applies to the appended
// name and not to the whole line: k = 7 gives eight spaces and then LOG7. The section headings and
// the "Parameters:" and "Functions:" lines stand ahead of their entries.
QByteArray helpText(int entries)
{
    QByteArray text = "# Nubra benchmark help text\n#\n# Usage: nubra [options] input_file\n#\n";
    text += "# Log Options\n#\t-log new <name> <every>\n#\tParameters:\n";
    for (int k = 0; k < entries; ++k) {
        text += QByteArray("#\t") + QByteArray("LOG").append(QByteArray::number(k)).rightJustified(12, ' ')
                + " - Log column number " + QByteArray::number(k) + " of the benchmark text, a typical length\n";
    }
    text += "#\n# Post Processing Options\n#\t-p3d new <name> <do> <every> <amount>\n#\tFunctions:\n";
    for (int k = 0; k < entries; ++k) {
        text += QByteArray("#\t") + QByteArray("fn").append(QByteArray::number(k)).rightJustified(12, ' ')
                + " - Output function number " + QByteArray::number(k) + " of the benchmark <<<F"
                + QByteArray::number(k) + ">>>\n";
    }
    text += "#\n# Run-Time Options\n#\t-sim stop\n";
    return text;
}

// Each record takes 11 lines: a name line, a header line and three temperature ranges of three
// lines. 1500 records give 16,500 lines plus the closing END PRODUCTS. The columns matter when
// editing these strings, since a negative number directly follows its neighbour with no space
// between them, as in 2.345678901D+02-3.456789012D+00.
QByteArray database(int records)
{
    QByteArray text;
    for (int k = 0; k < records; ++k) {
        text += QByteArray("SP").append(QByteArray::number(k)).leftJustified(18, ' ')
                + "Benchmark record.                                             \n";
        text += " 3 bench  C   1.00H   2.00    0.00    0.00    0.00 0   14.0265800     390000.000\n";
        for (int r = 0; r < 3; ++r) {
            text += "    200.000   1000.000 7 -2.0 -1.0  0.0  1.0  2.0  3.0  4.0  0.0        10000.000\n";
            text += "-1.234567890D+04 2.345678901D+02-3.456789012D+00 4.567890123D-03-5.678901234D-06\n";
            text += " 6.789012345D-09-7.890123456D-12                 8.901234567D+04-9.012345678D+01\n";
        }
    }
    return text + "END PRODUCTS\n";
}

// The generated files, written once per run.
struct SFiles
{
    // Owns the folder, so the files last as long as this object and are removed with it.
    QTemporaryDir dir;
    QString plain, vyre, thermo;

    SFiles()
    {
        plain = dir.filePath("plain_help.txt");
        vyre = dir.filePath("vyre_help.txt");
        thermo = dir.filePath("thermo.inp");
        writeFile(plain, helpText(830));
        writeFile(vyre, helpText(860));
        writeFile(thermo, database(1500));
        // Comes last, once all three files are on disk under the paths it hands over.
        setNubraResourcePaths({{plain, vyre}, thermo});
    }
};

// A benchmark must call this before any extraction, because the constructor also sets the resource
// paths.
const SFiles& files()
{
    static const SFiles generated;
    return generated;
}

// Returns the characters without line ends, so the result is smaller than the file size. It gives
// the caller a value to keep, which stops the reading from being optimised away. One QString
// serves all lines.
qint64 readLines(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly | QIODevice::Text);
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    QString line;
    qint64 characters = 0;
    while (stream.readLineInto(&line)) {
        characters += line.size();
    }
    return characters;
}

void BM_HelpTexts(benchmark::State& state)
{
    const SFiles& f = files();
    for (auto _ : state) {
        // Inside the timed loop, so the cost of clearing is part of the result.
        clearExtractedNubraLists();
        ExtractP3DData();
        ExtractLogData();
        benchmark::DoNotOptimize(getLogParameterExtractedNames(TAMRIX_SOLVER_TALMO).size());
    }
    // The plain text once, the Vyre text twice (variants 1 and 2), per reader.
    state.SetBytesProcessed(state.iterations() * 2 * (QFile(f.plain).size() + 2 * QFile(f.vyre).size()));
}
BENCHMARK(BM_HelpTexts)->Unit(benchmark::kMillisecond);

void BM_HelpTextsReadOnly(benchmark::State& state)
{
    const SFiles& f = files();
    for (auto _ : state) {
        for (int reader = 0; reader < 2; ++reader) {
            benchmark::DoNotOptimize(readLines(f.plain) + 2 * readLines(f.vyre));
        }
    }
    state.SetBytesProcessed(state.iterations() * 2 * (QFile(f.plain).size() + 2 * QFile(f.vyre).size()));
}
BENCHMARK(BM_HelpTextsReadOnly)->Unit(benchmark::kMillisecond);

void BM_Species(benchmark::State& state)
{
    const SFiles& f = files();
    for (auto _ : state) {
        clearExtractedNubraLists();
        ExtractVyreComponents();
        benchmark::DoNotOptimize(getComponentNameList().size());
    }
    state.SetBytesProcessed(state.iterations() * QFile(f.thermo).size());
}
BENCHMARK(BM_Species)->Unit(benchmark::kMillisecond);

void BM_SpeciesReadOnly(benchmark::State& state)
{
    const SFiles& f = files();
    for (auto _ : state) {
        benchmark::DoNotOptimize(readLines(f.thermo));
    }
    // The same byte count as in BM_Species, so the two throughputs can be compared directly.
    state.SetBytesProcessed(state.iterations() * QFile(f.thermo).size());
}
BENCHMARK(BM_SpeciesReadOnly)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
