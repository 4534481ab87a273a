// CPossibleForceOverlapDock: the dock's frame, titled "Possible Force Overlap".
#include "modules/nubra/possibleforceoverlapdock.h"

CPossibleForceOverlapDock::CPossibleForceOverlapDock(QWidget* parent)
    : CDockWidget(parent)
{
    setObjectName(QStringLiteral("CPossibleForceOverlapDock"));
    setWindowTitle(QStringLiteral("Possible Force Overlap"));
}

CPossibleForceOverlapDock::~CPossibleForceOverlapDock() = default;
