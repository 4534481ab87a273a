// CEllipsoidDataDock: the dock's frame, titled "Ellipsoid".
#include "modules/nubra/ellipsoiddatadock.h"

CEllipsoidDataDock::CEllipsoidDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    setObjectName(QStringLiteral("CEllipsoidDataDock"));
    setWindowTitle(QStringLiteral("Ellipsoid"));
}

CEllipsoidDataDock::~CEllipsoidDataDock() = default;
