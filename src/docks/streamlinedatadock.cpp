// CStreamlineDataDock: its place, title and answers to the main window.
#include "docks/streamlinedatadock.h"

CStreamlineDataDock::CStreamlineDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    setObjectName(QStringLiteral("CStreamlineDataDock"));
    setWindowTitle(QStringLiteral("Streamlines: Not Selected"));
}
