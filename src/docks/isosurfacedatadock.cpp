// CISOSurfaceDataDock: its place, title and answers to the main window.
#include "docks/isosurfacedatadock.h"

CISOSurfaceDataDock::CISOSurfaceDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    setObjectName(QStringLiteral("CISOSurfaceDataDock"));
    setWindowTitle(QStringLiteral("ISO Surface: Not Selected"));
}
