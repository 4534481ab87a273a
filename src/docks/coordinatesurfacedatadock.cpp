// CCoordinateSurfaceDataDock: its place, title and answers to the main window.
#include "docks/coordinatesurfacedatadock.h"

CCoordinateSurfaceDataDock::CCoordinateSurfaceDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    setObjectName(QStringLiteral("CCoordinateSurfaceDataDock"));
    setWindowTitle(QStringLiteral("Coordinate Surface: Not Selected"));
}
