// What the Selka and Dravo BC docks share: a BC of a selection (its block
// item and its id under the block's "BC"), the selection each simulation
// keeps while the dock stays open, and the work on the selected faces of the
// dock's view (their transparency, the colormap dialog, the title and the
// list of the selected BC names), and the text of a combined parameter.
#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

#include <limits>

class ISelectable;
class ISimulation;
class QWidget;

namespace bcdock {

struct SBCReference
{
    qint64 blockId = -1;
    qint64 bcId = -1;
    bool operator==(const SBCReference& other) const { return blockId == other.blockId && bcId == other.bcId; }
};

using Selection = QVector<SBCReference>;

// A BC parameter that is not set, and the value of one that differs between
// the selected BCs.
constexpr double kUnset = 999999.0;
constexpr double kMixed = std::numeric_limits<double>::lowest();
// What an editor shows for such a combined parameter value: empty when not
// set, "-Multiple-" when mixed, else six significant digits.
QString parameterText(double value);

// The BC id of a BC face selectable; -1 for any other selectable.
qint64 bcIdOf(const ISelectable* selectable);

// The selection of the list when every entry is a BC face (mask 2) of the
// simulation; false (selection untouched) otherwise.
bool selectionOf(const QVector<ISelectable*>& selectables, qint64 simulationId, Selection& selection);

// The selections kept per simulation, in the order of their first store.
class CSelectionMemory
{
public:
    void store(qint64 simulationId, const Selection& selection);
    // The simulation's kept selection; false (and empty) when none is kept.
    bool recall(qint64 simulationId, Selection& selection) const;
    // Drops the face from the simulation's kept selection: false when it is
    // not there. A selection left empty is forgotten.
    bool drop(qint64 simulationId, const SBCReference& face);
    void clear();

private:
    QVector<qint64> m_simulationIdList;
    QVector<Selection> m_selectionList;
};

// The face of the BC in the view, or none.
ISelectable* faceOf(qint64 viewId, qint64 simulationId, const SBCReference& reference);
// Gives every selected face of the view the opacity 100 - transparency (in
// percent) and refreshes the view.
void applyTransparency(qint64 viewId, qint64 simulationId, const Selection& selection, int transparency);
// Makes the face the view's only selected selectable and runs the colormap
// dialog for the view.
void runColormapDialog(qint64 viewId, qint64 simulationId, ISelectable* face);
// "Boundary: <name>", the "Multiple Selection" link, or "Boundary: Not
// Selected" when there is no simulation, no selection or no such block.
QString titleText(const ISimulation* simulation, const Selection& selection);
// The "Selected Items" box listing the names of the BCs whose blocks exist.
void showSelectedNames(QWidget* parent, const ISimulation* simulation, const Selection& selection);

} // namespace bcdock
