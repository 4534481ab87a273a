// CIntegratorDataDock: the dock's frame, titled "Integrator".
#include "modules/nubra/integratordatadock.h"

// Sets only the object name, which identifies the dock to Qt, and the title the user sees.
CIntegratorDataDock::CIntegratorDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    setObjectName(QStringLiteral("CIntegratorDataDock"));
    setWindowTitle(QStringLiteral("Integrator"));
}

CIntegratorDataDock::~CIntegratorDataDock() = default;
