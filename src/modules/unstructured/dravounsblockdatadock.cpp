// CDravoUnsBlockDataDock: construction.
#include "modules/unstructured/dravounsblockdatadock.h"

// Sets an object name only if there is none yet, then the start size, a title and an empty content
// widget.
CDravoUnsBlockDataDock::CDravoUnsBlockDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CDravoUnsBlockDataDock"));
    resize(271, 429);
    setWindowTitle(QStringLiteral("DockWidget"));
    setWidget(new QWidget(this));
}

CDravoUnsBlockDataDock::~CDravoUnsBlockDataDock() = default;
