// CMisc probes the files a user picks for a Plot3D import before anything is
// loaded: their type, block sizes and numbered series, and the variable
// names of function files.
#pragma once

#include "core/datapack.h"

#include <QString>
#include <QStringList>

class CMisc
{
public:
    // The file-information pack of a grid, Q or function file; never fails
    // ("IsValid" false for a file neither probe recognises).
    static CDataPack getFileInfo(const QString& path);
    // The files of the numbered series a file belongs to, as getFileInfo's
    // "TransientFileList" (empty when it belongs to none); nothing is read.
    static QStringList getSeriesFileList(const QString& path);
    // The names of a function file's variables: the given ones when their
    // number fits, else defaults overridden by a ".nam" companion file and
    // confirmed in a modal dialog (GUI thread). Empty when the count cannot
    // be read or the dialog is cancelled.
    static QStringList getFunctionVariableNameList(const QString& path, const QStringList& names);
};
