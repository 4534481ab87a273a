// CExtremeDataDock: its place, title and answers to the main window.
#include "docks/extremedatadock.h"

CExtremeDataDock::CExtremeDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    setObjectName(QStringLiteral("CExtremeDataDock"));
    setWindowTitle(QStringLiteral("Extreme Point: Not Selected"));
}
