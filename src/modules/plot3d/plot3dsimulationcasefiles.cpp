// CPlot3DSimulation: the data files of a saved case found where the case is
// now, and what its load could not read.
#include "modules/plot3d/plot3dsimulation.h"

#include "simulation/casefilelocator.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

const QString kNotFound = QStringLiteral("not found");

} // namespace

QStringList CPlot3DSimulation::getDataFileList() const
{
    QStringList files = getGridFileList();
    if (files.isEmpty())
        files << getGridFile();
    const QStringList qs = getQFileList();
    files += qs.isEmpty() ? QStringList{getQFile()} : qs;
    files += getFunctionFileList();
    for (const SAppendedPair& pair : getAppendedPairList())
        files << pair.gridFile << pair.qFile;
    QStringList clean;
    for (const QString& file : qAsConst(files))
        if (!file.isEmpty())
            clean << QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    clean.sort();
    clean.removeDuplicates();
    return clean;
}

void CPlot3DSimulation::locateCaseDataFiles()
{
    if (!getIsLoadingCaseFile())
        return;
    const CCaseFileLocator& locator = getCaseFileLocator();
    QSet<QString> reported;
    // The file found for a stored name; a name found nowhere becomes the
    // place it was looked for (so that the original of a copied case is not
    // read after all) and is recorded once, with the items it costs.
    const auto locate = [&](const QString& stored, qint64 items) {
        if (stored.isEmpty())
            return stored;
        const QString found = locator.locateFile(stored);
        if (!found.isEmpty())
            return found;
        const QString expected = locator.expectedFile(stored);
        if (!reported.contains(stored)) {
            reported.insert(stored);
            addLoadProblem(expected, kNotFound, items);
        }
        return expected;
    };
    const auto locateList = [&](const QStringList& stored) {
        QStringList found;
        for (const QString& file : stored)
            found << locate(file, 1);
        return found;
    };
    setGridFile(locate(getGridFile(), getGridFileIndexList().size()));
    setGridFileList(locateList(getGridFileList()));
    setQFile(locate(getQFile(), 1));
    setQFileList(locateList(getQFileList()));
    setFunctionFileList(locateList(getFunctionFileList()));
    QVector<SAppendedPair> pairs = getAppendedPairList();
    for (SAppendedPair& pair : pairs) {
        pair.gridFile = locate(pair.gridFile, pair.blockIndices.size());
        pair.qFile = locate(pair.qFile, 1);
    }
    setAppendedPairList(pairs);
}

void CPlot3DSimulation::recordLostBlocks(const QString& gridFile, const QVector<qint64>& blockIndices,
                                         const QVector<SAppendedPair>& pairs)
{
    if (!getIsLoadingCaseFile())
        return;
    // A missing grid file is recorded already, with its blocks.
    const auto check = [this](const QString& grid, const QVector<long long>& indices, long long first) {
        if (grid.isEmpty() || !QFileInfo(grid).isFile())
            return;
        qint64 lost = 0;
        for (long long index : indices)
            if (getBlockId(first + index) < 0)
                ++lost;
        if (lost > 0)
            addLoadProblem(grid, QStringLiteral("%1 of its blocks could not be read").arg(lost), lost);
    };
    check(gridFile, QVector<long long>(blockIndices.begin(), blockIndices.end()), 0);
    for (const SAppendedPair& pair : pairs)
        check(pair.gridFile, pair.blockIndices, pair.firstFileIndex);
}
