// CFormationDataDock: the dock's frame, titled "Formation".
#include "modules/nubra/formationdatadock.h"

CFormationDataDock::CFormationDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    setObjectName(QStringLiteral("CFormationDataDock"));
    setWindowTitle(QStringLiteral("Formation"));
}

CFormationDataDock::~CFormationDataDock() = default;
