// CScaleDataDock: its place, title and answers to the main window.
#include "docks/scaledatadock.h"

CScaleDataDock::CScaleDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    setObjectName(QStringLiteral("CScaleDataDock"));
    setWindowTitle(QStringLiteral("Scale Items"));
}

bool CScaleDataDock::getIsSelectableReceiver() const
{
    return false;
}
