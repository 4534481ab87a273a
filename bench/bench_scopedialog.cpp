// The Selka scope dialog over a case of 50 and 500 blocks with 20 BCs each
// and 60 parameters in every scope (a help-text fixture): the tree's fill
// (initializeData) and one filter keystroke, next to a plain QTreeWidget
// filled with the same rows (same texts, flags and check states) and the
// same filter walk, in one run. The peak resident size is reported after
// each case.
#include "modules/unstructured/selkascopedialog.h"
#include "modules/unstructured/selkasimulation.h"
#include "modules/unstructured/unstructuredblock.h"
#include "modules/unstructured/unstructuredparsers.h"
#include "simulation/simulationmanager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <fstream>
#include <map>
#include <string>

namespace
{
constexpr int kBCs = 20;
constexpr int kParameters = 60;

double peakMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

bool writeVocabulary(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    for (const char* section : {"--uns", "--bc", "--solve", "ideal.gas.mf.viscous", "turbulent.kw.sst"}) {
        file.write(QStringLiteral("[%1]\n{-plot}\n").arg(QLatin1String(section)).toUtf8());
        for (int p = 0; p < kParameters; ++p)
            file.write(QStringLiteral("<q%1.%2> quantity %2 of %1>\n").arg(QLatin1String(section)).arg(p).toUtf8());
    }
    return true;
}

qint64 caseOf(int blocks)
{
    static std::map<int, qint64> cases;
    auto found = cases.find(blocks);
    if (found != cases.end())
        return found->second;
    auto* simulation = new CSelkaSimulation;
    const qint64 id = SimulationManager()->addSimulation(simulation, 100 + blocks);
    for (int b = 0; b < blocks; ++b) {
        const qint64 item = simulation->createItem(0, -1, false, -1, -1, 0);
        auto* block = dynamic_cast<CUnstructuredBlock*>(simulation->getItem(item, -1));
        block->setName(QStringLiteral("block %1").arg(b), 0);
        for (int c = 0; c < kBCs; ++c)
            block->createBC(QStringLiteral("bc %1").arg(c), 4, false);
    }
    simulation->getSelkaSolver().addOutputFile();
    cases[blocks] = id;
    return id;
}

// The dialog's rows built straight into a QTreeWidget.
void plainFill(QTreeWidget& tree, int blocks)
{
    tree.clear();
    const auto group = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsAutoTristate;
    const auto leafFlags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    auto leaves = [&](QTreeWidgetItem* parent, const QString& scope) {
        for (int p = 0; p < kParameters; ++p) {
            auto* leaf = new QTreeWidgetItem(parent);
            leaf->setText(0, QStringLiteral("q%1.%2").arg(scope).arg(p));
            leaf->setText(1, QStringLiteral("quantity %2 of %1").arg(scope).arg(p));
            leaf->setFlags(leafFlags);
            leaf->setCheckState(0, Qt::Unchecked);
        }
    };
    auto top = [&](const QString& name) {
        auto* item = new QTreeWidgetItem(&tree);
        item->setText(0, name);
        item->setFlags(group);
        item->setCheckState(0, Qt::Unchecked);
        return item;
    };
    auto child = [&](QTreeWidgetItem* parent, const QString& name) {
        auto* item = new QTreeWidgetItem(parent);
        item->setText(0, name);
        item->setFlags(group);
        item->setCheckState(0, Qt::Unchecked);
        return item;
    };
    QTreeWidgetItem* blocksItem = top(QStringLiteral("Blocks"));
    for (int b = 0; b < blocks; ++b)
        leaves(child(blocksItem, QStringLiteral("block %1").arg(b)), QStringLiteral("--uns"));
    QTreeWidgetItem* bcItem = top(QStringLiteral("Boundary Condition"));
    for (int b = 0; b < blocks; ++b) {
        QTreeWidgetItem* block = child(bcItem, QStringLiteral("block %1").arg(b));
        for (int c = 0; c < kBCs; ++c)
            leaves(child(block, QStringLiteral("bc %1").arg(c)), QStringLiteral("--bc"));
    }
    leaves(top(QStringLiteral("Solve")), QStringLiteral("--solve"));
    leaves(top(QStringLiteral("Mean-Flow")), QStringLiteral("ideal.gas.mf.viscous"));
    leaves(top(QStringLiteral("Turbulence")), QStringLiteral("turbulent.kw.sst"));
    tree.expandAll();
    tree.resizeColumnToContents(0);
}

bool plainFilter(QTreeWidgetItem* item, const QString& text)
{
    bool shown = item->text(0).contains(text, Qt::CaseInsensitive) || item->text(1).contains(text, Qt::CaseInsensitive);
    for (int i = 0; i < item->childCount(); ++i)
        shown = plainFilter(item->child(i), text) || shown;
    item->setHidden(!shown);
    return shown;
}

void BM_ScopeDialogFill(benchmark::State& state)
{
    const qint64 id = caseOf(int(state.range(0)));
    CSelkaScopeDialog dialog(nullptr);
    for (auto _ : state)
        dialog.initializeData(id, 0, SelkaTable_OutputParameters, {});
    state.counters["peak_MB"] = peakMegabytes();
}

void BM_PlainTreeFill(benchmark::State& state)
{
    QTreeWidget tree;
    tree.setColumnCount(2);
    for (auto _ : state)
        plainFill(tree, int(state.range(0)));
    state.counters["peak_MB"] = peakMegabytes();
}

void BM_ScopeDialogFilterKey(benchmark::State& state)
{
    const qint64 id = caseOf(int(state.range(0)));
    CSelkaScopeDialog dialog(nullptr);
    dialog.initializeData(id, 0, SelkaTable_OutputParameters, {});
    bool odd = false;
    for (auto _ : state) {
        // One keystroke: "q--bc.1" gains or loses its last character.
        dialog.form().m_pFilterE->setText(odd ? QStringLiteral("q--bc.1") : QStringLiteral("q--bc.17"));
        odd = !odd;
    }
    state.counters["peak_MB"] = peakMegabytes();
}

void BM_PlainTreeFilterKey(benchmark::State& state)
{
    QTreeWidget tree;
    tree.setColumnCount(2);
    plainFill(tree, int(state.range(0)));
    bool odd = false;
    for (auto _ : state) {
        const QString text = odd ? QStringLiteral("q--bc.1") : QStringLiteral("q--bc.17");
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            plainFilter(tree.topLevelItem(i), text);
        odd = !odd;
    }
    state.counters["peak_MB"] = peakMegabytes();
}

} // namespace

BENCHMARK(BM_PlainTreeFill)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScopeDialogFill)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTreeFilterKey)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScopeDialogFilterKey)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir dir;
    const QString help = dir.filePath(QStringLiteral("help.txt"));
    if (!writeVocabulary(help))
        return 1;
    SUnstructuredResourcePaths paths = defaultUnstructuredResourcePaths();
    paths.selkaHelpPath = help;
    setUnstructuredResourcePaths(paths);
    clearExtractedUnstructuredLists();
    extractSelkaData();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
