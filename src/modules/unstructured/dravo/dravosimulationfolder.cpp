// CDravoSimulation: a case read from the folder or CGNS file that the
// simulation's "Directory" names.
#include "modules/unstructured/dravo/dravosimulation.h"

#include "core/documentgui.h"
#include "io/readfilesutils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
void dravoFolderError(const QString& text)
{
    TellUser(IDocumentGui::ICON_CRITICAL, QCoreApplication::translate("CDravoSimulation", "Analyze Error"), text);
}
} // namespace

bool CDravoSimulation::readDravoUnstructuredBlockData()
{
    const QString path = getDirectory();
    // An empty setting is the one failure without a message.
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.exists()) {
        dravoFolderError(QStringLiteral("Failed to analyze simulation. Path '%1' not found").arg(path));
        return false;
    }
    // Every file goes on by its absolute path: the grids load later, when the
    // working folder may be another's.
    QString gridFile;
    QString layout;
    QStringList layoutFiles;
    qint64 step = 0;
    // The suffix is compared without regard to case, so "wing.CGNS" counts as well. The grid is
    // the file itself; layout stays empty and step stays 0.
    if (info.isFile() && info.suffix().compare(QLatin1String("cgns"), Qt::CaseInsensitive) == 0) {
        gridFile = info.absoluteFilePath();
    } else if (info.isDir()) {
        const QStringList layouts = layoutFilesIn(path);
        if (layouts.isEmpty()) {
            dravoFolderError(
                QStringLiteral("Failed to analyze simulation. No fvlayout files found in '%1'").arg(path));
            return false;
        }
        // Only the first layout is read, even when the folder holds several.
        layout = layouts.first();
        layoutFiles = ReadFilesUtils::readFvlayout(layout);
        if (layoutFiles.isEmpty()) {
            dravoFolderError(
                QStringLiteral("Failed to read fvlayout file '%1'").arg(QFileInfo(layout).fileName()));
            return false;
        }
        // The time index comes from the layout's file name and serves both as the time value and
        // as the step.
        step = layoutTimeIndex(QFileInfo(layout).fileName());
        addTimeCode(double(step), step);
        // The first file that the layout lists supplies the grid; the check above ensures that
        // there is one.
        gridFile = layoutFiles.first();
    } else {
        // Here the path exists but is neither a folder nor a CGNS file.
        dravoFolderError(
            QStringLiteral("Invalid path '%1'. Expected a CGNS file or directory with fvlayout files").arg(path));
        return false;
    }
    createBlocksWithBCs(gridFile, gridFile, {}, {});
    refreshViews();
    // Runs after the blocks exist, and only for a folder: a CGNS file has no layout to take
    // solutions from.
    if (!layout.isEmpty())
        updateComputationalData(layoutFiles, layout, step);
    return true;
}
