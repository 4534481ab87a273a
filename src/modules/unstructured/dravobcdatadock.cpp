// CDravoBCDataDock: construction.
#include "modules/unstructured/dravobcdatadock.h"

// Keeps an object name the base class may have set, then gives the dock a start size, a title and
// an empty content widget.
CDravoBCDataDock::CDravoBCDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CDravoBCDataDock"));
    resize(455, 509);
    setWindowTitle(QStringLiteral("Boundary: SYM"));
    setWidget(new QWidget(this));
}

CDravoBCDataDock::~CDravoBCDataDock() = default;
