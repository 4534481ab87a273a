// CCylinderDataDock: the dock's frame, titled "Cylinder".
#include "modules/nubra/cylinderdatadock.h"

// Sets the object name and the window title of the cylinder dock; it adds no content itself.
CCylinderDataDock::CCylinderDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    setObjectName(QStringLiteral("CCylinderDataDock"));
    setWindowTitle(QStringLiteral("Cylinder"));
}

CCylinderDataDock::~CCylinderDataDock() = default;
