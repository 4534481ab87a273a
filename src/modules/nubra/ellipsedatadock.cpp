// CEllipseDataDock: the dock's frame, titled "Ellipse".
#include "modules/nubra/ellipsedatadock.h"

CEllipseDataDock::CEllipseDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    setObjectName(QStringLiteral("CEllipseDataDock"));
    setWindowTitle(QStringLiteral("Ellipse"));
}

CEllipseDataDock::~CEllipseDataDock() = default;
