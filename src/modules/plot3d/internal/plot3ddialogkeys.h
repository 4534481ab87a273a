// Keys of the file-information packs and names of the row kinds that the
// Plot3D import dialog and its actions share.
#pragma once

#include "core/datapack.h"

#include <QString>

namespace plot3ddialog
{
const QString kFileName = QStringLiteral("FileName");
const QString kFileType = QStringLiteral("FileType");
const QString kIsValid = QStringLiteral("IsValid");
const QString kFileIndexList = QStringLiteral("FileIndexList");
const QString kGridDimList = QStringLiteral("GridDimList");
const QString kTransientFileList = QStringLiteral("TransientFileList");
const QString kTransientTimeCodeList = QStringLiteral("TransientTimeCodeList");
const QString kVariableNameList = QStringLiteral("VariableNameList");
const QString kFileNameList = QStringLiteral("FileNameList");

// The kinds getDisplayText and the probes tell apart.
const QString kKindGrid = QStringLiteral("Plot3D");
const QString kKindQ = QStringLiteral("Q");
const QString kKindFunction = QStringLiteral("Function");

const QString kAddIcon = QStringLiteral(":/Icons/200-add.png");
const QString kDeleteIcon = QStringLiteral(":/Icons/Delete.png");
const QString kBrowseIcon = QStringLiteral(":/Icons/Browse.png");

// Top-level rows of the tree.
enum TopRow_e : qint64
{
    TopPairs = 0,
    TopFieldView = 1,
    TopDisplay = 2,
    TopNoData = 3
};

// Row kinds: the x of a row widget's address.
enum RowKind_e : int
{
    RowGrid = 0,
    RowQ = 1,
    RowFunction = 2,
    RowFieldView = 3,
    RowDisplay = 4
};

// A pack that is valid (default true) and names a file.
inline bool isValidPack(const CDataPack& pack)
{
    return pack.getParameterBool(kIsValid, true) && !pack.getParameterString(kFileName, QString()).isEmpty();
}
}   // namespace plot3ddialog
