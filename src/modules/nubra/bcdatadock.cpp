// CBCDataDock: the dock's frame, titled "Boundary Condition".
#include "modules/nubra/bcdatadock.h"

CBCDataDock::CBCDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    setObjectName(QStringLiteral("CBCDataDock"));
    setWindowTitle(QStringLiteral("Boundary Condition"));
}

CBCDataDock::~CBCDataDock() = default;
