// The scope dialogs of the Selka and Dravo solver docks over cases of many
// blocks with 20 BCs each and a help-text fixture of the same number of
// parameters in every scope (Selka: 50 and 500 blocks, 60 parameters;
// Dravo: 200 blocks, 30 parameters in each of its seven scopes): the tree's
// fill (initializeData) and one filter keystroke, next to a plain
// QTreeWidget filled with the same rows (same texts, flags and check
// states) and the same filter walk, in one run. The peak resident size is
// reported after each case.
#include "modules/unstructured/dravo/dravoscopedialog.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/selka/selkascopedialog.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "modules/unstructured/common/unstructuredblock.h"
#include "modules/unstructured/common/unstructuredparsers.h"
#include "simulation/simulationmanager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Multiplies the tree faster than any other constant: with 60 parameters each BC adds 61 rows, so
// 50 Selka blocks give 50 * 20 * 61 = 61,000 rows under "Boundary Condition" alone, and 64,285 in
// the whole plain tree.
constexpr int kBCs = 20;

// One solver's fixture: its help-text sections in scope order (blocks and
// BCs first), the names of its case-wide scopes, and its parameters per scope.
struct SSolver
{
    // Must hold exactly two entries more than globalScopes: plainFill takes entry 0 for blocks,
    // entry 1 for BCs and entry 2 + s for global scope s. For Selka, "Mean-Flow" (s = 1) uses
    // entry 3, "ideal.gas.mf.viscous".
    std::vector<const char*> sections;
    QStringList globalScopes;
    int parameters;
};

const SSolver kSelka{{"--uns", "--bc", "--solve", "ideal.gas.mf.viscous", "turbulent.kw.sst"},
                     {"Solve", "Mean-Flow", "Turbulence"},
                     60};
const SSolver kDravo{{"--uns", "--bc", "--solve", "ablation.energy.eq", "ablation.gas", "ablation.decomposition",
                      "ablation.grid.movement"},
                     {"Solve", "Ablation Energy Eq", "Ablation Gas", "Ablation Decomposition",
                      "Ablation Grid Movement"},
                     30};

// Reads the process's resident high-water mark from Linux's /proc, given in kB, and divides by
// 1024. The mark does not come down when memory is freed, so a case also reports the peak of
// whatever ran before it in the same process. Returns 0 where the file or the VmHWM line is
// absent.
double peakMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Writes one help-text section per scope in the order of solver.sections, replacing an existing
// file. False means the file could not be opened.
bool writeVocabulary(const QString& path, const SSolver& solver)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    for (const char* section : solver.sections) {
        file.write(QStringLiteral("[%1]\n{-plot}\n").arg(QLatin1String(section)).toUtf8());
        // The names must match those of plainFill, because both filter benchmarks search for the
        // same text. Parameter 17 of "--bc" becomes "<q--bc.17> quantity 17 of --bc>".
        for (int p = 0; p < solver.parameters; ++p)
            file.write(QStringLiteral("<q%1.%2> quantity %2 of %1>\n").arg(QLatin1String(section)).arg(p).toUtf8());
    }
    return true;
}

// Returns the id of a case with the given number of blocks, building it on the first request.
// Callers ask for it before their timing loop, so building is not measured.
template <class Simulation>
qint64 caseOf(int blocks)
{
    // One map per Simulation type, so Selka and Dravo cases of equal size stay apart. The
    // benchmark library may call a function several times while it settles on an iteration count;
    // the map keeps those calls from building the case again.
    static std::map<int, qint64> cases;
    auto found = cases.find(blocks);
    if (found != cases.end())
        return found->second;
    auto* simulation = new Simulation;
    // The map's size goes into the view number to keep cases of one solver in separate views: 50
    // blocks built first get 150, then 500 blocks get 100 + 500 + 10000 = 10600.
    const qint64 id = SimulationManager()->addSimulation(simulation, 100 + blocks + 10000 * int(cases.size()));
    for (int b = 0; b < blocks; ++b) {
        const qint64 item = simulation->createItem(0, -1, false, -1, -1, 0);
        auto* block = dynamic_cast<CUnstructuredBlock*>(simulation->getItem(item, -1));
        block->setName(QStringLiteral("block %1").arg(b), 0);
        for (int c = 0; c < kBCs; ++c)
            block->createBC(QStringLiteral("bc %1").arg(c), 4, false);
    }
    simulation->getSolverSettings().addOutputFile();
    cases[blocks] = id;
    return id;
}

// The dialog's rows built straight into a QTreeWidget.
void plainFill(QTreeWidget& tree, int blocks, const SSolver& solver)
{
    // Deletes the rows of the previous pass. From the second pass on, this is part of the measured
    // fill.
    tree.clear();
    // With the auto-tristate flag a group's check state follows its children, and setting it is
    // passed down to them. The add lambda sets it while the group is still childless, so nothing
    // is passed down during the fill.
    const auto group = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsAutoTristate;
    const auto leafFlags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    auto leaves = [&](QTreeWidgetItem* parent, const char* section) {
        const QString scope = QLatin1String(section);
        for (int p = 0; p < solver.parameters; ++p) {
            // The parent item owns the leaf, so tree.clear() or the tree's destructor frees it.
            auto* leaf = new QTreeWidgetItem(parent);
            leaf->setText(0, QStringLiteral("q%1.%2").arg(scope).arg(p));
            leaf->setText(1, QStringLiteral("quantity %2 of %1").arg(scope).arg(p));
            leaf->setFlags(leafFlags);
            leaf->setCheckState(0, Qt::Unchecked);
        }
    };
    auto add = [&](QTreeWidgetItem* parent, const QString& name) {
        // A null parent makes a top-level row, owned by the tree itself.
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
        item->setText(0, name);
        item->setFlags(group);
        item->setCheckState(0, Qt::Unchecked);
        return item;
    };
    QTreeWidgetItem* blocksItem = add(nullptr, QStringLiteral("Blocks"));
    for (int b = 0; b < blocks; ++b)
        leaves(add(blocksItem, QStringLiteral("block %1").arg(b)), solver.sections[0]);
    QTreeWidgetItem* bcItem = add(nullptr, QStringLiteral("Boundary Condition"));
    for (int b = 0; b < blocks; ++b) {
        QTreeWidgetItem* block = add(bcItem, QStringLiteral("block %1").arg(b));
        for (int c = 0; c < kBCs; ++c)
            leaves(add(block, QStringLiteral("bc %1").arg(c)), solver.sections[1]);
    }
    for (int s = 0; s < solver.globalScopes.size(); ++s)
        leaves(add(nullptr, solver.globalScopes[s]), solver.sections[2 + s]);
    // Expanding and measuring the column come after the last row, and both count towards the fill
    // time.
    tree.expandAll();
    tree.resizeColumnToContents(0);
}

// Hides an item unless its own text in either column or some descendant matches, and returns
// whether it stays visible. Parents of a hit therefore remain, while children of a matching parent
// are still judged by themselves.
bool plainFilter(QTreeWidgetItem* item, const QString& text)
{
    bool shown = item->text(0).contains(text, Qt::CaseInsensitive) || item->text(1).contains(text, Qt::CaseInsensitive);
    // The recursive call stands left of || on purpose: with shown first, a match would skip the
    // remaining children and leave their hidden flags from the previous text.
    for (int i = 0; i < item->childCount(); ++i)
        shown = plainFilter(item->child(i), text) || shown;
    item->setHidden(!shown);
    return shown;
}

// One keystroke: "q--bc.1" gains or loses its last character.
QString keystroke(bool& odd)
{
    // The text has to differ on every call, since a QLineEdit given the text it already holds
    // emits no textChanged. Going from "q--bc.17" to "q--bc.1" raises the matching leaves per BC
    // from 1 to 11 (numbers 1 and 10 to 19).
    odd = !odd;
    return odd ? QStringLiteral("q--bc.17") : QStringLiteral("q--bc.1");
}

// Dialog and Simulation must belong to the same solver. One dialog is filled again on each pass,
// like the single tree in plainTreeFill, so constructing it is not measured.
template <class Dialog, class Simulation>
void scopeDialogFill(benchmark::State& state, qint64 kind)
{
    const qint64 id = caseOf<Simulation>(int(state.range(0)));
    Dialog dialog(nullptr);
    for (auto _ : state)
        dialog.initializeData(id, 0, kind, {});
    state.counters["peak_MB"] = peakMegabytes();
}

template <class Dialog, class Simulation>
void scopeDialogFilterKey(benchmark::State& state, qint64 kind)
{
    const qint64 id = caseOf<Simulation>(int(state.range(0)));
    Dialog dialog(nullptr);
    // The fill happens before the loop, so only the reaction to the changed filter text is timed.
    dialog.initializeData(id, 0, kind, {});
    bool odd = false;
    for (auto _ : state)
        dialog.form().m_pFilterE->setText(keystroke(odd));
    state.counters["peak_MB"] = peakMegabytes();
}

void plainTreeFill(benchmark::State& state, const SSolver& solver)
{
    QTreeWidget tree;
    // A QTreeWidget starts with one column, but the leaves carry a name and a description. The
    // setting survives tree.clear(), so once is enough.
    tree.setColumnCount(2);
    for (auto _ : state)
        plainFill(tree, int(state.range(0)), solver);
    state.counters["peak_MB"] = peakMegabytes();
}

void plainTreeFilterKey(benchmark::State& state, const SSolver& solver)
{
    QTreeWidget tree;
    tree.setColumnCount(2);
    plainFill(tree, int(state.range(0)), solver);
    bool odd = false;
    for (auto _ : state) {
        const QString text = keystroke(odd);
        // The top-level rows have no common parent item to start from, so each is walked
        // separately: five walks per keystroke for Selka, seven for Dravo.
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            plainFilter(tree.topLevelItem(i), text);
    }
    state.counters["peak_MB"] = peakMegabytes();
}

void BM_PlainTreeFill(benchmark::State& state) { plainTreeFill(state, kSelka); }
void BM_ScopeDialogFill(benchmark::State& state)
{
    scopeDialogFill<CSelkaScopeDialog, CSelkaSimulation>(state, SelkaTable_OutputParameters);
}
void BM_PlainTreeFilterKey(benchmark::State& state) { plainTreeFilterKey(state, kSelka); }
void BM_ScopeDialogFilterKey(benchmark::State& state)
{
    scopeDialogFilterKey<CSelkaScopeDialog, CSelkaSimulation>(state, SelkaTable_OutputParameters);
}
void BM_DravoPlainTreeFill(benchmark::State& state) { plainTreeFill(state, kDravo); }
void BM_DravoScopeDialogFill(benchmark::State& state)
{
    scopeDialogFill<CDravoScopeDialog, CDravoSimulation>(state, DravoTable_OutputParameters);
}
void BM_DravoPlainTreeFilterKey(benchmark::State& state) { plainTreeFilterKey(state, kDravo); }
void BM_DravoScopeDialogFilterKey(benchmark::State& state)
{
    scopeDialogFilterKey<CDravoScopeDialog, CDravoSimulation>(state, DravoTable_OutputParameters);
}

} // namespace

// Benchmarks run in the order registered here, which matters for peak_MB: the 500-block plain tree
// runs before the dialogs and already sets a floor for their figures. Times are not tied to the
// order in this way.
BENCHMARK(BM_PlainTreeFill)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScopeDialogFill)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTreeFilterKey)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScopeDialogFilterKey)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DravoPlainTreeFill)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DravoScopeDialogFill)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DravoPlainTreeFilterKey)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DravoScopeDialogFilterKey)->Arg(200)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Has to precede the QApplication, which picks its platform plugin when constructed; the
    // benchmark then runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir dir;
    // Starts from the default paths and replaces just the two help texts. The files lie in dir,
    // which removes them at the end of main.
    SUnstructuredResourcePaths paths = defaultUnstructuredResourcePaths();
    paths.selkaHelpPath = dir.filePath(QStringLiteral("selka.txt"));
    paths.dravoHelpPath = dir.filePath(QStringLiteral("dravo.txt"));
    if (!writeVocabulary(paths.selkaHelpPath, kSelka) || !writeVocabulary(paths.dravoHelpPath, kDravo))
        return 1;
    // The fixture paths must be in place before the two extract calls, and the lists are cleared
    // ahead of them, so that the dialogs' parameters come from the files just written.
    setUnstructuredResourcePaths(paths);
    clearExtractedUnstructuredLists();
    extractSelkaData();
    extractDravoData();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
