// CNubraModule's view masks: the twenty kinds of Nubra selectables with their
// names, icons and show actions, which of them a simulation offers and
// draws, and the item panel's categories.
#include "modules/nubra/module/nubramodule.h"

#include "modules/nubra/document/nubrasimulation.h"

#include <QAction>

namespace {

// Mask indices of the show actions, in the order in which a simulation
// offers them: every case first, then what only an analysed run has.
const int kCaseMasks[] = {0, 3, 4, 5, 6, 7, 8, 9, 10, 12, 11, 19};
const int kAnalysisMasks[] = {14, 15, 16, 17, 18, 1, 2, 13};

const qint64 kCaseCategories[] = {512, 256, 128, 32, 16, 8, 1, 2048, 4096, 1024, 524288};
const qint64 kAnalysisCategories[] = {2, 4, 8192, 262144, 32768, 16384, 65536, 131072};

} // namespace

void CNubraModule::initializeMasks()
{
    // The show actions are in m_maskActionList already, in mask order.
    m_maskNameList.clear();
    m_maskIconList.clear();
    for (QAction* action : qAsConst(m_maskActionList)) {
        action->setChecked(true);
        m_maskIconList << action->icon();
    }
    m_maskNameList << QStringLiteral("Surfaces") << QStringLiteral("Coordinate Surfaces")
                   << QStringLiteral("ISO Surfaces") << QStringLiteral("Envelopes")
                   << QStringLiteral("Boundary Conditions") << QStringLiteral("Phantoms") << QStringLiteral("Faces")
                   << QStringLiteral("Zones") << QStringLiteral("Bodies") << QStringLiteral("Formations")
                   << QStringLiteral("Force Overlap") << QStringLiteral("Integrators") << QStringLiteral("Vertexs")
                   << QStringLiteral("Extreme Points") << QStringLiteral("Solver Warning Cells")
                   << QStringLiteral("Interpolation Error Cells") << QStringLiteral("Used Interpolation Cells")
                   << QStringLiteral("Polygon Overlap") << QStringLiteral("Log Files") << QStringLiteral("Streamlines");
}

QVector<QAction*> CNubraModule::getMaskActionList() const
{
    return m_maskActionList;
}

QVector<QAction*> CNubraModule::getMaskVisibleActionList(qint64 simulationId) const
{
    const CNubraSimulation* simulation = ownSimulation(simulationId);
    if (!simulation || m_maskActionList.size() != 20)
        return {};
    QVector<QAction*> list;
    for (int index : kCaseMasks)
        list << m_maskActionList.at(index);
    if (simulation->getOpenMode() != 0)
        for (int index : kAnalysisMasks)
            list << m_maskActionList.at(index);
    return list;
}

qint64 CNubraModule::getMask(qint64 simulationId) const
{
    const CNubraSimulation* simulation = ownSimulation(simulationId);
    if (!simulation || m_maskActionList.size() != 20)
        return 0;
    // The offered kinds are fixed per mode: no list to search.
    qint64 mask = 0;
    auto add = [this, &mask](int index) {
        if (m_maskActionList.at(index)->isChecked())
            mask |= qint64(1) << index;
    };
    for (int index : kCaseMasks)
        add(index);
    if (simulation->getOpenMode() != 0)
        for (int index : kAnalysisMasks)
            add(index);
    return mask;
}

QVector<qint64> CNubraModule::getCategoryMaskList(qint64 simulationId) const
{
    const CNubraSimulation* simulation = ownSimulation(simulationId);
    if (!simulation)
        return {};
    QVector<qint64> list(std::begin(kCaseCategories), std::end(kCaseCategories));
    if (simulation->getOpenMode() != 0)
        for (qint64 mask : kAnalysisCategories)
            list << mask;
    return list;
}

QString CNubraModule::getCategoryName(qint64 mask) const
{
    return m_maskNameList.value(int(getMaskIndex(mask)));
}

QIcon CNubraModule::getCategoryIcon(qint64 mask) const
{
    return m_maskIconList.value(int(getMaskIndex(mask)));
}
