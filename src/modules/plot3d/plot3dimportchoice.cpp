// SPlot3DImportChoice: the results of the import dialog after it was shown.
#include "modules/plot3d/plot3dimportchoice.h"

#include "modules/plot3d/plot3ddialog.h"

// Shows the dialog modally and, once it is accepted, copies its results into a plain value that no
// longer depends on the dialog. After a cancel the other fields keep their defaults, so callers
// must test accepted before using them.
SPlot3DImportChoice SPlot3DImportChoice::fromDialog(CPlot3DDialog& dialog)
{
    SPlot3DImportChoice choice;
    choice.accepted = dialog.exec() == QDialog::Accepted;
    if (!choice.accepted)
        return choice;
    choice.gridInfoList = dialog.getGridInfoList();
    choice.qInfoList = dialog.getQInfoList();
    choice.functionInfoList = dialog.getFunctionInfoList();
    choice.isTransient = dialog.getIsTransient();
    choice.isFieldViewLoaded = dialog.getIsFieldViewLoaded();
    choice.fieldViewParser = dialog.getFieldViewParser();
    choice.fieldViewFile = dialog.getFieldViewFile();
    choice.displayFile = dialog.getDisplayFile();
    choice.isNoDataRead = dialog.getIsNoDataRead();
    return choice;
}
