// CZoneDataDock: the dock's frame, titled "Zone".
#include "modules/nubra/zonedatadock.h"

CZoneDataDock::CZoneDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    setObjectName(QStringLiteral("CZoneDataDock"));
    setWindowTitle(QStringLiteral("Zone"));
}

CZoneDataDock::~CZoneDataDock() = default;
