// CZone: the reset of a boundary condition's gas-component fractions, which
// the global-log import stores anew from the log.
#include "modules/nubra/items/zone.h"

void CZone::clearBCComponentFractions(qint64 bcId) { clearSubParameter(QStringLiteral("BCComp.%1").arg(bcId)); }
