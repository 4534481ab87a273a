// CRotateDataDock: its place, title and answers to the main window.
#include "docks/rotatedatadock.h"

CRotateDataDock::CRotateDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    setObjectName(QStringLiteral("CRotateDataDock"));
    setWindowTitle(QStringLiteral("Rotate Items"));
}

bool CRotateDataDock::getIsSelectableReceiver() const
{
    return false;
}
