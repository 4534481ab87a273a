// Dravo cases for the Dravo solver dock's page tests: blocks made in the
// document with the BC names given (no grid files), a small help text of
// the solver's parameters with one empty scope (the ablation energy
// equation) read as the process's vocabulary, and a test whether a pack
// holds a key. Header-only.
#pragma once

#include "core/datapack.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/dravo/dravounsblock.h"
#include "modules/unstructured/common/unstructuredparsers.h"
#include "simulation/simulationmanager.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVector>

namespace dravodockcase {

constexpr long long kAny = 999999;

// The help text: blocks T, rho; BCs q; solve res; gas p.gas;
// decomposition rate; grid movement recession; log lists for the blocks,
// the BCs and the solve. Read once per process.
inline bool readVocabulary(const QString& folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("dravo_help.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("[--uns]\n{-plot}\n<T> Temperature\n<rho> Density\n{-log}\n<T.max> Maximum temperature\n"
               "[--bc]\n{-plot}\n<q> Heat flux\n{-log}\n<T.avg> Wall temperature\n"
               "[--solve]\n{-plot}\n<res> Residual\n{-log}\n<iter> Iteration\n"
               "[ablation.gas]\n{-plot}\n<p.gas> Gas pressure\n"
               "[ablation.decomposition]\n{-plot}\n<rate> Decomposition rate\n"
               "[ablation.grid.movement]\n{-plot}\n<recession> Recession\n");
    file.close();
    clearExtractedUnstructuredLists();
    SUnstructuredResourcePaths paths = defaultUnstructuredResourcePaths();
    paths.dravoHelpPath = path;
    setUnstructuredResourcePaths(paths);
    extractDravoData();
    return true;
}

// A registered Dravo case with one block per entry, named block1, block2,
// ..., each with the BCs named; no materials, files or components but those
// of a new case.
inline CDravoSimulation* newCase(qint64 viewId, const QVector<QStringList>& blocks)
{
    auto* simulation = new CDravoSimulation;
    SimulationManager()->addSimulation(simulation, viewId);
    for (int b = 0; b < blocks.size(); ++b) {
        const qint64 itemId = simulation->createItem(0, -1, false, -1, -1, 0);
        auto* block = dynamic_cast<CDravoUnsBlock*>(simulation->getItem(itemId, -1));
        block->setName(QStringLiteral("block%1").arg(b + 1), 0);
        for (const QString& bc : blocks[b])
            block->createBC(bc, 0, false);
    }
    return simulation;
}

// Whether the pack holds the key (an absent key reads back any default).
inline bool hasKey(const CDataPack& pack, const QString& key)
{
    return pack.getParameterDouble(key, -7.25e-300) != -7.25e-300 || pack.getParameterInt(key, -7351) != -7351 ||
           pack.getParameterString(key, QStringLiteral("#")) != QStringLiteral("#") ||
           pack.getParameterBool(key, true) == pack.getParameterBool(key, false);
}

} // namespace dravodockcase
