// CPlot3DSimulation: the display files of a view (backup when the main
// window closes, restore of a file found under the document's folder,
// import of a given file) and the data files a display file names.
#include "modules/plot3d/plot3dsimulation.h"

#include "modules/plot3d/misc.h"
#include "modules/plot3d/plot3ddialog.h"
#include "simulation/displaystate/displaystatefile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

#include <cmath>
#include <limits>

namespace {

QJsonArray jsonStringArray(const QStringList& list)
{
    QJsonArray array;
    for (const QString& s : list)
        array.append(s);
    return array;
}

// A missing key or a value that is not an array gives an empty list. An element that is not a
// string becomes an empty string and keeps its place, so the entries after it do not move up.
QStringList jsonStringList(const QJsonValue& value)
{
    QStringList list;
    for (const QJsonValue& v : value.toArray())
        list << v.toString();
    return list;
}

// A number truncated to a 64-bit integer; -1 for anything else.
qint64 jsonIndexValue(const QJsonValue& value)
{
    if (!value.isDouble())
        return -1;
    // Truncation goes towards zero: 3.7 becomes 3 and -2.9 becomes -2.
    const double t = std::trunc(value.toDouble());
    // The bound lies below 2^63 (about 9.22e18), so the cast that follows stays in the range of a
    // 64-bit integer; NaN and infinities are turned away here too.
    if (!std::isfinite(t) || std::fabs(t) > 9.0e18)
        return -1;
    return qint64(t);
}

// The path itself when it names a file (or is empty); else its file name
// beside the display file, then in the document's folder; else unchanged.
QString resolveDataFile(const QString& path, const QString& displayFolder, const QString& directory)
{
    if (path.isEmpty() || QFileInfo(path).isFile())
        return path;
    // Either separator ends a folder: a file moved from another platform too.
    const QString name = path.mid(std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1);
    // A path that ends in a separator leaves no name to look for. Without any separator both
    // searches give -1 and the name is the whole path; "C:\runs\a.x" gives "a.x".
    if (name.isEmpty())
        return path;
    const QString beside = QDir(displayFolder).filePath(name);
    if (QFileInfo(beside).isFile())
        return beside;
    // A copy beside the display file wins over one in the document's folder, which is tried second
    // and left out when the document has no folder.
    if (!directory.isEmpty()) {
        const QString inDirectory = QDir(directory).filePath(name);
        if (QFileInfo(inDirectory).isFile())
            return inDirectory;
    }
    return path;
}

// 0, 1, ... for every block of a probed grid file.
QVector<long long> allBlocks(const CDataPack& grid)
{
    QVector<long long> indices;
    // The count comes from the list of block dimensions, so a pack without that list gives no
    // indices at all.
    const int count = grid.getParameterIVector3DList(QStringLiteral("GridDimList"), {}).size();
    for (int n = 0; n < count; ++n)
        indices << n;
    return indices;
}

} // namespace

// Writes the keys that loadDataFilesFromDispRoot reads. The single-file keys are written even when
// empty; the list keys appear from two files on, since the reader falls back to the single key
// when a list is absent.
QJsonObject CPlot3DSimulation::dataFileOverrides(bool withEmptyFunctionFiles) const
{
    QJsonObject keys;
    keys.insert(QStringLiteral("dataFiles.gridFile"), getGridFile());
    keys.insert(QStringLiteral("dataFiles.qFile"), getQFile());
    const QStringList grids = getGridFileList();
    if (grids.size() >= 2)
        keys.insert(QStringLiteral("dataFiles.gridFiles"), jsonStringArray(grids));
    const QStringList qs = getQFileList();
    if (qs.size() >= 2)
        keys.insert(QStringLiteral("dataFiles.qFiles"), jsonStringArray(qs));
    const QStringList functions = getFunctionFileList();
    // With withEmptyFunctionFiles an empty array is written as well, so that a caller merging
    // these keys into a document replaces function files already named there.
    if (!functions.isEmpty() || withEmptyFunctionFiles)
        keys.insert(QStringLiteral("dataFiles.functionFiles"), jsonStringArray(functions));
    const QVector<qint64> indices = getGridFileIndexList();
    if (!indices.isEmpty()) {
        QJsonArray array;
        // JSON numbers are doubles, which hold whole numbers exactly up to 2^53.
        for (qint64 index : indices)
            array.append(double(index));
        keys.insert(QStringLiteral("dataFiles.gridFileIndexList"), array);
    }
    return keys;
}

bool CPlot3DSimulation::backupDisplayToFile(qint64 viewId)
{
    return CDisplayStateFile::backupSimulation(this, viewId, dataFileOverrides(false));
}

bool CPlot3DSimulation::restoreDisplayFromFile(qint64 viewId)
{
    // The flag works once: an import that has just applied a display sets it, the next restore
    // clears it and returns false, and the one after that reads the file again.
    if (m_bSkipDisplayRestore) {
        m_bSkipDisplayRestore = false;
        return false;
    }
    return CDisplayStateFile::restoreIntoSimulation(this, viewId, displayLoader(), dataFilesReader());
}

bool CPlot3DSimulation::importDispFromFile(const QString& path, qint64 viewId)
{
    return CDisplayStateFile::importIntoSimulation(this, path, viewId, displayLoader(), dataFilesReader());
}

CDisplayStateFile::JsonLoader CPlot3DSimulation::displayLoader()
{
    // The returned function holds this simulation's pointer and must not be called after the
    // simulation is gone. The same holds for dataFilesReader.
    return [this](const QJsonObject& display, qint64 view, double version) {
        return loadDispFromJson(display, view, version);
    };
}

CDisplayStateFile::OverridesReader CPlot3DSimulation::dataFilesReader()
{
    return [this](const QJsonObject& overrides, const QString& path) {
        // The overrides are put back under their root key, so that one function can read them from
        // here and from a whole display document.
        loadDataFilesFromDispRoot(QJsonObject{{QStringLiteral("userCustomSettings"), overrides}}, path);
    };
}

// Loads the files a display names into a simulation that has no grid yet. With a grid file already
// set it returns at once, so a display laid over loaded data does not replace them.
void CPlot3DSimulation::loadDataFilesFromDispRoot(const QJsonObject& root, const QString& path)
{
    const QStringList current = getGridFileList();
    if (!current.isEmpty() || !getGridFile().isEmpty())
        return;

    const QJsonObject keys = root.value(QStringLiteral("userCustomSettings")).toObject();
    const QString gridFile = keys.value(QStringLiteral("dataFiles.gridFile")).toString();
    const QString qFile = keys.value(QStringLiteral("dataFiles.qFile")).toString();
    QStringList grids = jsonStringList(keys.value(QStringLiteral("dataFiles.gridFiles")));
    QStringList qs = jsonStringList(keys.value(QStringLiteral("dataFiles.qFiles")));
    QStringList functions = jsonStringList(keys.value(QStringLiteral("dataFiles.functionFiles")));
    if (grids.isEmpty() && !gridFile.isEmpty())
        grids << gridFile;
    if (qs.isEmpty() && !qFile.isEmpty())
        qs << qFile;

    const QString displayFolder = QFileInfo(path).absolutePath();
    const QString directory = getDirectory();
    // The list holds pointers, so the names are replaced in the three lists themselves and not in
    // copies.
    for (QStringList* list : {&grids, &qs, &functions})
        for (QString& file : *list)
            file = resolveDataFile(file, displayFolder, directory);

    // The first grid file decides: if it is not found, nothing is loaded, even when later files
    // exist.
    if (grids.isEmpty() || grids.first().isEmpty() || !QFileInfo(grids.first()).isFile())
        return;

    QVector<qint64> indices;
    // An entry that is not a usable number becomes -1 and is kept, so the list keeps its length.
    for (const QJsonValue& v : keys.value(QStringLiteral("dataFiles.gridFileIndexList")).toArray())
        indices << jsonIndexValue(v);
    // Without stored indices the first grid file is probed and all its blocks are taken: a file of
    // three blocks gives 0, 1, 2.
    if (indices.isEmpty())
        for (long long n : allBlocks(CMisc::getFileInfo(grids.first())))
            indices << n;

    // The dialog is not run here; it is filled with the names and then asked for the data packs
    // that updateComputationalData takes.
    CPlot3DDialog dialog(nullptr);
    dialog.setData(grids, indices, qs, functions, QVector<QStringList>(), false);
    const QVector<CDataPack> gridPacks = dialog.getGridInfoList();
    if (gridPacks.isEmpty())
        return;
    const QVector<CDataPack> qPacks = dialog.getQInfoList();
    const bool transient = dialog.getIsTransient();
    // The first pair goes in with false as its last argument, the further ones with true, so the
    // order of the grid files matters. The function files go with the first pair alone.
    updateComputationalData(gridPacks.first(), qPacks.isEmpty() ? CDataPack() : qPacks.first(),
                            dialog.getFunctionInfoList(), transient, false);
    for (int n = 1; n < gridPacks.size(); ++n) {
        CDataPack grid = gridPacks[n];
        if (grid.getParameterString(QStringLiteral("FileName"), QString()).isEmpty())
            continue;
        // The stored indices belong to the first grid file; a further file
        // brings all its blocks, as it did when it was appended.
        if (grid.getParameterIntList(QStringLiteral("FileIndexList"), {}).isEmpty())
            grid.setParameter(QStringLiteral("FileIndexList"), allBlocks(grid), QVector<long long>());
        updateComputationalData(grid, n < qPacks.size() ? qPacks[n] : CDataPack(), {}, transient, true);
    }
}
