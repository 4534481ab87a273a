// CSurfaceDataDock: its place, title and answers to the main window.
#include "docks/surfacedatadock.h"

CSurfaceDataDock::CSurfaceDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    setObjectName(QStringLiteral("CSurfaceDataDock"));
    setWindowTitle(QStringLiteral("Surface: Not Selected"));
}
