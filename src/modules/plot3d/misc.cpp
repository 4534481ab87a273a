// Probing Plot3D files and numbered file series for the import.
#include "modules/plot3d/misc.h"

#include "dialogs/multiplerenamingdialog.h"
#include "io/gridio.h"
#include "io/solutionio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// Whole-text base-10 integer with an optional sign; false when it does not
// fit 64 bits.
bool toTimeCode(const QString& text, long long& value)
{
    // Checked before the conversion because toLongLong by itself also takes text with spaces
    // around the number.
    static const QRegularExpression integer(QStringLiteral("^[+-]?\\d+$"));
    if (!integer.match(text).hasMatch())
        return false;
    bool ok = false;
    value = text.toLongLong(&ok, 10);
    return ok;
}

// Fills two parallel lists, so codes[i] belongs to files[i]; both end up empty or with at least
// two entries. The order is by name, not by code: flow1.q, flow10.q, flow2.q give the codes 1, 10,
// 2.
void findSeries(const QString& path, QStringList& files, QVector<long long>& codes)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const QString base = info.completeBaseName();
    // Keeps the dot: "wing.0010.q" has the base "wing.0010" and the suffix ".q".
    const QString suffix = name.mid(base.size());

    // The lazy first group leaves all trailing digits to the second. A greedy one would split
    // "flow0010" into "flow001" and "0" and miss most of the series.
    static const QRegularExpression numbered(QStringLiteral("^(.*?)(\\d+)$"));
    const QRegularExpressionMatch match = numbered.match(base);
    if (!match.hasMatch())
        return;
    const QString prefix = match.captured(1);

    // The listing of "prefix*suffix" matched without regard to case, sorted
    // by name without regard to case. Only files: a folder named like a
    // member could never be loaded as a time level.
    const QDir folder = info.absoluteDir();
    if (!folder.exists())
        return;
    const QFileInfoList entries = folder.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        const QString entryName = entry.fileName();
        // The length test keeps prefix and suffix from overlapping: with "a." and ".q" the name
        // "a.q" passes both text tests but has no room for a number.
        if (entryName.size() < prefix.size() + suffix.size()
            || !entryName.startsWith(prefix, Qt::CaseInsensitive)
            || !entryName.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        const QString entryBase = entry.completeBaseName();
        // The prefix must match exactly here, while the suffix may differ in case: "flow2.Q" joins
        // the series of "flow1.q", "Flow2.q" does not.
        if (!entryBase.startsWith(prefix, Qt::CaseSensitive))
            continue;
        long long code = 0;
        // The whole rest has to be an integer, so "flow2a.q" drops out, while "flow-5.q" joins
        // with the code -5.
        if (!toTimeCode(entryBase.mid(prefix.size()), code))
            continue;
        files.append(entry.absoluteFilePath());
        codes.append(code);
    }
    if (files.size() < 2) {
        files.clear();
        codes.clear();
    }
}

}   // namespace

// Runs both probes and lets the grid probe win. A file neither knows gets a pack without sizes or
// series, so readers of those keys fall back on their own defaults.
CDataPack CMisc::getFileInfo(const QString& path)
{
    CDataPack info;
    info.setParameter(QStringLiteral("FileName"), path, QString());

    const FileType_e gridType = CGridIO::getFileType(path, true, true);
    const FileType_e solutionType = CSolutionIO::getFileType(path);
    const FileType_e type = gridType != FILETYPE_NONE ? gridType : solutionType;
    info.setParameter(QStringLiteral("FileType"), (long long)type, 999999LL);
    info.setParameter(QStringLiteral("IsValid"), type != FILETYPE_NONE, true);
    if (type == FILETYPE_NONE)
        return info;

    // The sizes must come from the reader whose probe recognised the file.
    const QVector<IVector3D> dims = gridType != FILETYPE_NONE ? CGridIO::getGridDimensionList(path)
                                                               : CSolutionIO::getGridDimensionList(path);
    info.setParameter(QStringLiteral("GridDimList"), dims, QVector<IVector3D>());

    QStringList files;
    QVector<long long> codes;
    findSeries(path, files, codes);
    info.setParameter(QStringLiteral("IsTransient"), files.size() >= 2, true);
    info.setParameter(QStringLiteral("TransientFileList"), files, QStringList());
    info.setParameter(QStringLiteral("TransientTimeCodeList"), codes, QVector<long long>());
    return info;
}

QStringList CMisc::getSeriesFileList(const QString& path)
{
    QStringList files;
    QVector<long long> codes;
    findSeries(path, files, codes);
    return files;
}

QStringList CMisc::getFunctionVariableNameList(const QString& path, const QStringList& names)
{
    const long long count = CSolutionIO::getSolutionCount(path);
    if (count <= 0)
        return {};
    // A fitting list is returned unchanged and no dialog opens.
    if (names.size() == count)
        return names;

    const QFileInfo info(path);
    const QString base = info.completeBaseName();
    QStringList current;
    // A base "flow" with three functions starts as flow-F1, flow-F2, flow-F3.
    for (long long i = 1; i <= count; ++i)
        current.append(QStringLiteral("%1-F%2").arg(base).arg(i));

    QFile nameFile(info.absoluteDir().filePath(base + QStringLiteral(".nam")));
    if (nameFile.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&nameFile);
        QString line;
        // A short name file leaves the remaining defaults in place, surplus lines are not read,
        // and a blank line replaces its default with an empty name.
        for (int k = 0; k < current.size() && in.readLineInto(&line); ++k)
            current[k] = line;
    }

    CMultipleRenamingDialog dialog(nullptr);
    dialog.setWindowTitle(QStringLiteral("Function %1 Variables").arg(base));
    dialog.setHeadline(QStringLiteral("Set variable names"));
    dialog.setNameList(current);
    // Cancelling looks the same to the caller as an unreadable count.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.m_NameList;
}
