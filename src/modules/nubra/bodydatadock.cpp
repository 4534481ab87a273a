// CBodyDataDock: the dock's frame, titled "Body".
#include "modules/nubra/bodydatadock.h"

CBodyDataDock::CBodyDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    setObjectName(QStringLiteral("CBodyDataDock"));
    setWindowTitle(QStringLiteral("Body"));
}

CBodyDataDock::~CBodyDataDock() = default;
