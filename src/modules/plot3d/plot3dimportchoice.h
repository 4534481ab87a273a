// SPlot3DImportChoice is what the user chose in the Plot3D import dialog:
// the probed grid, Q and function files, the transient choice, a FieldView
// restart set read there, a display file and the "No Data Read" box.
#pragma once

#include "core/datapack.h"
#include "modules/plot3d/fieldviewrestartparser.h"

#include <QString>
#include <QVector>

class CPlot3DDialog;

struct SPlot3DImportChoice
{
    bool accepted = false;
    QVector<CDataPack> gridInfoList;
    QVector<CDataPack> qInfoList;
    QVector<CDataPack> functionInfoList;
    bool isTransient = false;
    bool isFieldViewLoaded = false;
    CFieldViewRestartParser fieldViewParser;
    QString fieldViewFile;
    QString displayFile;
    bool isNoDataRead = false;

    // Runs the dialog modally and reads its results when it is accepted.
    static SPlot3DImportChoice fromDialog(CPlot3DDialog& dialog);
};
