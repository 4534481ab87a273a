// CPlot3DSimulation: the Plot3D export, which writes the grids of the
// document's blocks (all of them or those selected in a view) to a new
// multi-block Plot3D grid file.
#include "modules/plot3d/plot3dsimulation.h"

#include "core/disposer.h"
#include "core/filerefusal.h"
#include "dialogs/filebrowser.h"
#include "io/gridio.h"
#include "io/samefile.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/solutionmanager.h"
#include "selectables/selectablemanager.h"
#include "simulation/selectable.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Fortran unformatted, double precision, 3D multi-block, without iblank.
const FileType_e kExportFileType = FileType_e(2);

} // namespace

// The per-block names from the grid and solution managers are added to the simulation's own lists,
// so a file that a block uses is recognised even if none of those lists names it.
bool CPlot3DSimulation::isOwnDataFile(const QString& path) const
{
    if (path.isEmpty())
        return false;
    QStringList files;
    files << getGridFile() << getGridFileList() << getQFile() << getQFileList() << getFunctionFileList();
    const qint64 simulationId = getId();
    for (qint64 itemId : getItemIdList(PLOT3D_ITEM_BLOCK)) {
        files << GridManager()->getItemGridNameList(simulationId, itemId);
        files << SolutionManager()->getItemSolutionNameList(simulationId, itemId);
    }
    return listNamesFile(files, path);
}

// Picks the blocks and the file name, then hands over to the other overload. It returns false with
// an empty failure text when there is no block or the user cancels, so a caller can tell these
// from a failed export.
bool CPlot3DSimulation::exportPlot3D(long long viewId, QString path, bool selectedOnly)
{
    m_exportFailure.clear();
    QVector<long long> ids;
    if (selectedOnly) {
        for (ISelectable* selectable : SelectableManager()->getSelectedSelectableList(viewId, getId(), 16))
            ids.append(selectable->getItemId());
    }
    // An empty selection falls back to all blocks, even with selectedOnly set.
    if (ids.isEmpty()) {
        for (qint64 id : getItemIdList(PLOT3D_ITEM_BLOCK))
            ids.append(id);
    }
    if (ids.isEmpty())
        return false;

    if (path.isEmpty()) {
        path = CFileBrowser::getSaveFileName(nullptr, QStringLiteral("Select grid file"), QString(),
                                             QCoreApplication::translate("CPlot3DSimulation", "All Files (*)"));
        if (path.isEmpty())
            return false;
    }
    // A name without a suffix gets ".x": "wing" becomes "wing.x", while "wing.v2" stays, because
    // "v2" counts as its suffix.
    if (QFileInfo(path).suffix().isEmpty())
        path = QStringLiteral("%1.x").arg(path);
    return exportPlot3D(path, ids, kExportFileType, 0.0, true);
}

// Writes the given blocks to one file and leaves the reason in m_exportFailure when it returns
// false. With transformed set the grids come from getTransformGrid, else as getGrid gives them.
bool CPlot3DSimulation::exportPlot3D(QString path, QVector<long long> itemIds, FileType_e fileType,
                                     double timeCode, bool transformed)
{
    m_exportFailure.clear();
    // This comes before any grid is fetched or the file is opened, as writing over a source file
    // would destroy the data the case is read from.
    if (isOwnDataFile(path)) {
        m_exportFailure = QStringLiteral("The file \"%1\" holds data of this simulation and cannot be "
                                         "overwritten by the export. Choose another file.")
                              .arg(QFileInfo(path).fileName());
        return false;
    }

    const qint64 simulationId = getId();
    CDisposer disposer;
    QVector<IGrid*> grids;
    for (long long itemId : itemIds) {
        IGrid* grid = transformed ? GridManager()->getTransformGrid(simulationId, itemId, timeCode)
                                  : GridManager()->getGrid(simulationId, itemId, -1, timeCode);
        disposer.append(grid);
        // A block without a grid is left out and the others are still written: of three blocks
        // with one lacking a grid, two reach the file. The export fails here if none is left.
        if (grid)
            grids.append(grid);
    }
    if (grids.isEmpty()) {
        m_exportFailure = QStringLiteral("None of the blocks to export has a grid; nothing was written.");
        return false;
    }

    // Empty range lists: every block whole. (Braces alone would pick the
    // revolving writer's overload.)
    CGridIO writer;
    const bool written = writer.Write(path, fileType, grids, QVector<IVector3D>(), QVector<IVector3D>());
    // The grids are released after the write and not before, since the writer works on these same
    // pointers.
    disposer.disposeSelf();
    // The writer's own reason is added to the message when it gives one; otherwise the message
    // names just the file.
    if (!written)
        m_exportFailure = writer.getWriteFailure().isEmpty()
                              ? QStringLiteral("Failed to write the grid file \"%1\".").arg(path)
                              : CFileRefusal::describe(QStringLiteral("Failed to write the grid file \"%1\".").arg(path),
                                                       path, writer.getWriteFailure());
    return written;
}
