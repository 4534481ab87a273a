// CRegionDataDock: the dock's frame, titled "Region".
#include "modules/nubra/regiondatadock.h"

CRegionDataDock::CRegionDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    setObjectName(QStringLiteral("CRegionDataDock"));
    setWindowTitle(QStringLiteral("Region"));
}

CRegionDataDock::~CRegionDataDock() = default;
