// CForcingDataDock: the dock's frame, titled "Force Overlap".
#include "modules/nubra/forcingdatadock.h"

CForcingDataDock::CForcingDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    setObjectName(QStringLiteral("CForcingDataDock"));
    setWindowTitle(QStringLiteral("Force Overlap"));
}

CForcingDataDock::~CForcingDataDock() = default;
