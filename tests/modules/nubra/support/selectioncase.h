// A Nubra case in a view for the selection tests: zones on generated curved
// Plot3D blocks (a row of three whose Jmin faces continue one another across
// the shared edges, and a block far off), the zones' selectables found by
// kind and face, selections made by hand, and the document's questions
// answered from a list and recorded. Header-only.
#pragma once

#include "selectables/selectablemanager.h"
#include "selectables/surfaceselectable.h"
#include "simulation/selectable.h"
#include "support/documentguirecorder.h"
#include "support/zoneblocks.h"

#include <QDir>
#include <QStringList>

namespace selectioncase {

using namespace zoneblocks;

// Each block of the row: 4 x 3 x 3 nodes.
const IVector3D kRowBlock(4, 3, 3);

// Block b of the row spans x from 3b to 3b + 3 on a gently bent sheet
// (y grows with x squared), so that faces meet along edges and bend a
// little there; block 3 lies far off.
inline DVector3D rowNode(qint64 block, qint64 i, qint64 j, qint64 k)
{
    const double x = double(i) + 3.0 * double(block) + (block == 3 ? 50.0 : 0.0);
    return DVector3D(x, 0.5 * double(j) + 0.01 * x * x, 0.7 * double(k));
}

// "row.x": the three blocks of the row and the far one.
inline bool writeRow(const QString& folder)
{
    return writeGrid(QDir(folder).filePath(QStringLiteral("row.x")), {kRowBlock, kRowBlock, kRowBlock, kRowBlock},
                     rowNode);
}

inline CZone* rowZone(CNubraSimulation* simulation, const QString& folder, qint64 block, const QString& name,
                      qint64 id = -1)
{
    CZone* zone = zoneOnBlock(simulation, name, QDir(folder).filePath(QStringLiteral("row.x")), block, kRowBlock, id);
    zone->createSelectable(-1);
    return zone;
}

inline QVector<ISelectable*> kindOf(CItem* item, qint64 view, qint64 mask)
{
    return SelectableManager()->getItemSelectableList(view, item->getSimulationId(), item->getItemId(), mask);
}

// The zone's block-face selectable (kind 64) of that face in the view.
inline ISelectable* faceOf(CZone* zone, qint64 view, Face_e face)
{
    for (ISelectable* s : kindOf(zone, view, 64))
        if (auto* surface = dynamic_cast<CSurfaceSelectable*>(s))
            if (surface->getFace() == face)
                return s;
    return nullptr;
}

inline void selectOnly(CNubraSimulation* simulation, qint64 view, const QVector<ISelectable*>& list)
{
    SelectableManager()->selectOnly(view, simulation->getId(), list);
}

inline QVector<ISelectable*> selectedIn(CNubraSimulation* simulation, qint64 view, qint64 mask = -1)
{
    return SelectableManager()->getSelectedSelectableList(view, simulation->getId(), mask);
}

// Answers the document's questions in order from the list (No once it is
// used up) and records "title|text" of each, as the user interface that
// install() puts in place until it goes.
struct SAnswers : CDocumentGuiRecorder
{
    QVector<bool> answers;
    QStringList asked;

    void install() { IDocumentGui::install(this); }
    bool ask(const QString& title, const QString& text) override
    {
        asked << title + QLatin1Char('|') + text;
        return asked.size() <= answers.size() && answers.at(asked.size() - 1);
    }
};

} // namespace selectioncase
