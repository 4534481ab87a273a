// The item panel under a large simulation: announcing 20,000 selectables to
// one panel (rows in two trees, ordered, counted) and selecting all of them
// through the selectable manager, next to filling a plain QTreeWidget with
// the same rows under three category items and selecting all of it.
#include "app/itempanel.h"
#include "selectables/selectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/modulemanager.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/stubmainwindow.h"
#include "simulation/support/stubmodule.h"
#include "simulation/support/testsimulation.h"
#include "simulation/widgetmanager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include <memory>
#include <vector>

namespace
{
// Measures what a large simulation costs the item panel, with stubs in place of the real main
// window and module. The stub window names the active simulation, the stub module names three
// categories, and each bench selectable registers itself on construction and unregisters on
// destruction. Every pass of the panel benchmark builds a new simulation, fills it, selects
// everything and tears it down, pausing the clock around the parts not measured. main has to
// install the module factory, the panel creator and the window before the benchmarks run.
constexpr int kCount = 20000;

class CBenchModule : public CStubModule
{
public:
    CBenchModule() : CStubModule(MODULE_PLOT3D, QStringLiteral("Bench")) {}
    QVector<qint64> getCategoryMaskList(qint64) const override { return {1, 2, 4}; }
    QString getCategoryName(qint64 mask) const override { return QStringLiteral("Category %1").arg(mask); }
    // -1 has all bits set, so an AND with category mask 1, 2 or 4 keeps that bit.
    qint64 getMask(qint64) const override { return -1; }
};

class CBenchMainWindow : public CStubMainWindow
{
public:
    qint64 getActiveViewId() const override { return 1; }
    qint64 getActiveSimulationId(qint64) const override { return m_simulationId; }
    // Stays -1 until a benchmark pass stores the id of the simulation it just added.
    qint64 m_simulationId = -1;
};

class CBenchSelectable : public CSelectable
{
public:
    CBenchSelectable(qint64 mask, qint64 simulationId, int index) : CSelectable(mask, simulationId, 1, -1, false)
    {
        // The text is set before registration, so whoever is told of the selectable can already
        // read its row label.
        setColumnText(0, QStringLiteral("Block %1").arg(index));
        SelectableManager()->addSelectable(this);
    }
    ~CBenchSelectable() override { unregister(); }
    ISelectable* createDuplicate(qint64, qint64) override { return nullptr; }
};

CBenchMainWindow* mainWindow()
{
    // Built on the first call, which main makes once the QApplication exists.
    static CBenchMainWindow window;
    return &window;
}

// Argument 1 times the announcements and the selection, 0 the selection
// alone, 2 both without any panel: the selectable registry's own share.
void BM_ItemPanelAnnounceAndSelectAll(benchmark::State& state)
{
    // 2 counts as announcing too, so cases 1 and 2 time the same steps and differ only in the
    // panel.
    const bool announce = state.range(0) != 0;
    if (state.range(0) == 2)
        SimulationManager()->setItemPanelCreator(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        auto* simulation = new CTestSimulation;
        simulation->setModuleType(MODULE_PLOT3D);
        SimulationManager()->addSimulation(simulation, 1);
        mainWindow()->m_simulationId = simulation->getId();
        std::vector<std::unique_ptr<CBenchSelectable>> owned;
        owned.reserve(kCount);
        QVector<ISelectable*> all;
        if (announce)
            state.ResumeTiming();

        for (int i = 0; i < kCount; ++i) {
            // The shift cycles through the module's masks: i = 0, 1, 2, 3 gives 1, 2, 4, 1, so
            // 20,000 selectables split 6667, 6667 and 6666.
            owned.emplace_back(new CBenchSelectable(qint64(1) << (i % 3), simulation->getId(), i));
            all.append(owned.back().get());
        }
        if (!announce)
            state.ResumeTiming();
        SelectableManager()->selectOnly(1, simulation->getId(), all);

        state.PauseTiming();
        // Destroying the selectables unregisters them while their simulation and view still exist;
        // the raw pointers in the selection list are not used after this.
        owned.clear();
        CTestSimulation::removeAllViews();
        state.ResumeTiming();
    }
    // Puts the creator back, so a case run after this one has its panel again.
    if (state.range(0) == 2)
        CItemPanel::installItemPanelCreator();
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_PlainTreeWidgetFillAndSelectAll(benchmark::State& state)
{
    for (auto _ : state) {
        QTreeWidget tree;
        tree.setColumnCount(2);
        // In the default single-selection mode selectAll would select nothing.
        tree.setSelectionMode(QAbstractItemView::ExtendedSelection);
        // The tree owns these items and their children, and frees them at the end of each pass,
        // within the timed span.
        QTreeWidgetItem* categories[3];
        for (int c = 0; c < 3; ++c)
            categories[c] = new QTreeWidgetItem(&tree, {QStringLiteral("Category %1").arg(1 << c)});
        for (int i = 0; i < kCount; ++i)
            new QTreeWidgetItem(categories[i % 3], {QStringLiteral("Block %1").arg(i)});
        tree.selectAll();
        benchmark::DoNotOptimize(tree.selectedItems().size());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
} // namespace

BENCHMARK(BM_ItemPanelAnnounceAndSelectAll)->Arg(1)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTreeWidgetFillAndSelectAll)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform plugin on construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ModuleManager()->setModuleFactory(MODULE_PLOT3D, [] { return new CBenchModule; });
    ModuleManager()->createModules();
    CItemPanel::installItemPanelCreator();
    WidgetManager()->addWidget(mainWindow(), WIDGET_MAIN_WINDOW);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    WidgetManager()->removeWidget(mainWindow());
    return 0;
}
