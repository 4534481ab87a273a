// CLogDataDock: the dock's frame, titled "Log File".
#include "modules/nubra/logdatadock.h"

CLogDataDock::CLogDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    setObjectName(QStringLiteral("CLogDataDock"));
    setWindowTitle(QStringLiteral("Log File"));
}

CLogDataDock::~CLogDataDock() = default;
